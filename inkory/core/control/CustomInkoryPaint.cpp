// Painting entry points; the passes live in inkory/core/paint.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/options/InkoryFonts.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPainter.h"

#include <QPaintEvent>
#include <QPainter>

TInkoryPainter* TCustomInkory::Painter()
{
    if (!FPainter)
        FPainter = new TInkoryPainter(this, this);
    return FPainter;
}

// Frames are painted straight into the window's backing store, which Qt already keeps
// off screen and flips whole, so a frame never flickers and needs no copy of its own.
// A paint event for part of the viewport (a typed character, the caret's blink) draws
// only the rows under it: Qt asks for exactly the parts that were marked for update,
// and the window keeps every other pixel of the last frame.
// While the paint lock is held or the highlighter loads, the last frame stays shown;
// the closing DecPaintLock repaints.
void TCustomInkory::paintEvent(QPaintEvent* AEvent)
{
    RunWaitingScans();
    QPainter painter(viewport());
    if (FPaintLock == 0 && !FHighlighter->Loading())
        Painter()->Paint(&painter, AEvent->region().boundingRect());
    else
        Painter()->PaintLastFrame(&painter, AEvent->region().boundingRect());
}

QVariant TCustomInkory::inputMethodQuery(Qt::InputMethodQuery AQuery) const
{
    if (AQuery == Qt::ImCursorRectangle) {
        const QRect caret = const_cast<TCustomInkory*>(this)->CaretRectangle();
        return QRect(caret.topLeft() + viewport()->geometry().topLeft(), caret.size());
    }
    if (AQuery == Qt::ImFont) // the composition window shows the text as the control does
        return FFonts->Text()->Font();
    return QAbstractScrollArea::inputMethodQuery(AQuery);
}

void TCustomInkory::Paint(QPainter* ACanvas)
{
    Painter()->Paint(ACanvas);
}

qreal TCustomInkory::GetTokenWidth(
    const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const
{
    return const_cast<TCustomInkory*>(this)->Painter()->Rows()->GetTokenWidth(
        AText, ACount, AColumn, AFixedWidth, ARightToLeft);
}

void TCustomInkory::FillRect(const QRect& ARect)
{
    if (QPainter* canvas = FPaintHelper->Handle())
        canvas->fillRect(ARect, TColorToQColor(FPaintHelper->BackgroundColor()));
}

QRect TCustomInkory::CaretRectangle()
{
    return Painter()->CaretRectangle();
}

// The paint source

bool TCustomInkory::ShowsNullCharacters() const
{
    return FOptions.Contains(eoShowNullCharacters);
}

bool TCustomInkory::ShowsControlCharacters() const
{
    return FOptions.Contains(eoShowControlCharacters);
}

bool TCustomInkory::ShowsNonBreakingSpaceAsSpace() const
{
    return FOptions.Contains(eoShowNonBreakingSpaceAsSpace);
}

bool TCustomInkory::HasTrailingLineBreak() const
{
    return FOptions.Contains(eoTrailingLineBreak);
}

void TCustomInkory::UnsortedSelection(TInkoryTextPosition& AAnchor, TInkoryTextPosition& AEnd) const
{
    AAnchor = FPosition.SelectionStart;
    AEnd = FPosition.SelectionEnd;
}

bool TCustomInkory::Dragging() const
{
    return FState.Flags.Contains(sfDragging);
}

bool TCustomInkory::CaretPlaced() const
{
    return FState.Flags.Contains(sfCaretVisible);
}

void TCustomInkory::FramePainted(int ARowCount)
{
    // The caret of the next frame and the input method's cursor rectangle.
    if (!FCaret->NonBlinking()->Active() && FMultiEdit.Carets.empty())
        UpdateCaret();
    FLast.TopLine = FViewModel->LineNumbers().TopLine;
    FLast.LineNumberCount = ARowCount;
}

bool TCustomInkory::ReportLoadingProgress(bool& ACancelled)
{
    if (!FEvents.OnLoadingProgress)
        return false;
    FEvents.OnLoadingProgress(this, ACancelled);
    return true;
}

void TCustomInkory::DoPaintEvent(QPainter* ACanvas)
{
    if (FEvents.OnPaint)
        FEvents.OnPaint(this, ACanvas);
}

void TCustomInkory::DoAfterLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineIndex, bool AMinimap)
{
    if (FEvents.OnAfterLinePaint)
        FEvents.OnAfterLinePaint(this, ACanvas, ARect, ALineIndex, AMinimap);
}

void TCustomInkory::DoCustomLineColors(int ALineIndex, bool& ACustom, TColor& AForeground, TColor& ABackground)
{
    if (FEvents.OnCustomLineColors)
        FEvents.OnCustomLineColors(this, ALineIndex, ACustom, AForeground, ABackground);
}

void TCustomInkory::DoCustomTokenAttribute(const QString& AText, int ALineIndex, int ACharIndex, TColor& AForeground,
    TColor& ABackground, TFontStyles& AStyles, TInkoryUnderline& AUnderline, TColor& AUnderlineColor)
{
    if (FEvents.OnCustomTokenAttribute)
        FEvents.OnCustomTokenAttribute(
            this, AText, ALineIndex, ACharIndex, AForeground, ABackground, AStyles, AUnderline, AUnderlineColor);
}
