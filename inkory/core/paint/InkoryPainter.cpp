/*
 * Draws the editor's frame into the viewport and runs the caret's blinking. Paint either shows
 * loading progress or prepares the rows, narrows the work to the dirty ones where it can, and
 * hands over to PaintFrame, which lays its passes over one another in a fixed order. The place
 * recorded after a whole frame on the window lets PaintLastFrame reuse those pixels later. The
 * blink timer and the event filter only change the phase and ask for an update; the caret itself
 * is drawn by the frame that follows.
 */
#include "inkory/core/paint/InkoryPainter.h"

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/paint/InkoryCanvasImage.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>

TInkoryPainter::TInkoryPainter(QAbstractScrollArea* AWidget, TInkoryPaintSource* ASource)
    : QObject(AWidget)
    , FWidget(AWidget)
    , FSource(ASource)
    , FBlinkTimer(new QTimer(this))
    , FRows(AWidget, ASource)
{
    FBlinkTimer->setTimerType(Qt::CoarseTimer);
    connect(FBlinkTimer, &QTimer::timeout, this, &TInkoryPainter::BlinkCaret);
    // The filter brings in the widget's focus and key events. A widget that already has the focus
    // sends no FocusIn for it, so blinking is started by hand here.
    AWidget->installEventFilter(this);
    if (AWidget->hasFocus())
        RestartCaretBlink();
}

TInkoryPainter::~TInkoryPainter() = default;

// The view model

int TInkoryPainter::RowToLine(TInkoryPaintSource* AControl, int ARow)
{
    return AControl->ViewModel().RowToLine(ARow);
}

int TInkoryPainter::LineHeight(const TInkoryPaintSource* AControl)
{
    return AControl->ViewModel().LineHeight();
}

bool TInkoryPainter::ValidLine(const TInkoryPaintSource* AControl, int ALineIndex)
{
    return ALineIndex >= 0 && ALineIndex < AControl->Lines()->Count();
}

// Zero when the ruler is hidden or in simple mode, so callers can use it as the top of the text
// area without testing for either.
int TInkoryPainter::RulerHeight() const
{
    return FSource->Ruler()->Visible() && !FSource->SimpleMode() ? FSource->Ruler()->Height() : 0;
}

// The frame

void TInkoryPainter::Paint(QPainter* ACanvas)
{
    Paint(ACanvas, QRect());
}

// An empty ADirty asks for the whole frame; otherwise it is in viewport pixels and may cut the
// work down to the rows it touches.
void TInkoryPainter::Paint(QPainter* ACanvas, const QRect& ADirty)
{
    TInkoryPaintSource* c = FSource;
    // While progress is shown no text is drawn at all. The built-in bar appears only when no host
    // listens to the progress event and the widget has a parent.
    if (c->Lines()->ShowProgress()) {
        bool cancelled = false;
        if (!c->ReportLoadingProgress(cancelled) && FWidget->parentWidget())
            PaintProgress(ACanvas);
        // A cancel is never taken back by a later frame.
        if (cancelled)
            c->Lines()->SetLoadingCancelled(true);
        return;
    }
    c->ViewModel().CreateLineNumbersCache(false);
    // Rows still being laid out in idle slices: the frame's own come first.
    c->ViewModel().LayOutRowsUpTo(c->TopLine() + c->VisibleLineCount());
    const int rowCount = c->LineNumbersCount();
    // The last row in view, held between 1 and the row count: with top row 1, 40 visible lines and
    // 10 rows it is 10. The inner qMax keeps the upper bound from falling below the lower one when
    // there are no rows.
    const int last = qBound(1, c->TopLine() + c->VisibleLineCount(), qMax(rowCount, 1));
    // A caret that moved since the previous frame starts again in its lit phase, so it does not
    // vanish while it travels.
    if (c->ViewPosition() != FLastCaretPosition) {
        FLastCaretPosition = c->ViewPosition();
        RestartCaretBlink();
    }
    c->PaintHelper()->BeginDrawing(ACanvas);
    // A destructor closes the frame, so FramePainted and then EndDrawing run however this scope is
    // left, and only after the clip below has been restored.
    struct TClose {
        TInkoryPaintSource* Source;
        int RowCount;
        ~TClose()
        {
            Source->FramePainted(RowCount);
            Source->PaintHelper()->EndDrawing();
        }
    } close { c, rowCount };
    // Only the rows under the dirty rectangle: the canvas is clipped to it, so nothing
    // outside it could change anyway. The minimap and the search map show every row
    // elsewhere, so with them the whole frame is drawn.
    int first = c->TopLine();
    int lastDrawn = last;
    const int top = RulerHeight();
    const int lineHeight = LineHeight(c);
    const QRect client = FWidget->viewport()->rect();
    // A dirty area that reaches into the ruler also forces a whole frame, and the height test
    // guards the divisions below.
    const bool partial = !ADirty.isEmpty() && !ADirty.contains(client) && !c->SimpleMode() && !c->Minimap()->Visible()
        && !c->Search()->Map()->Visible() && ADirty.top() >= top && lineHeight > 0;
    if (partial) {
        // With top row 10, a ruler of 20 pixels, rows of 16 and dirty pixels 52 to 83, first is 10
        // + 32 / 16 = 12 and lastDrawn is 10 + 63 / 16 = 13.
        first = c->TopLine() + (ADirty.top() - top) / lineHeight;
        lastDrawn = qMin(last, c->TopLine() + (ADirty.bottom() - top) / lineHeight);
        ACanvas->save();
        // The clip covers complete rows rather than the dirty rectangle, because a touched row is
        // painted in full. Passes that still draw outside these rows are cut off here.
        ACanvas->setClipRect(QRect(0, RowTop(first), client.width(), (lastDrawn - first + 1) * lineHeight));
    }
    PaintFrame(ACanvas, first, lastDrawn, last);
    // Only a whole frame that landed on the window is recorded. A partial one leaves the earlier
    // record alone, and a frame drawn into some other device says nothing about the window's
    // pixels.
    if (partial)
        ACanvas->restore();
    else if (OnWindow(ACanvas))
        FWindowFrame = WindowPlace();
}

// Compares the device under the paint engine with the window's backing store, which tells a normal
// repaint from drawing into, say, a separate image.
bool TInkoryPainter::OnWindow(QPainter* ACanvas) const
{
    QBackingStore* store = FWidget->viewport()->backingStore();
    const QPaintEngine* engine = ACanvas->paintEngine();
    return store && engine && engine->paintDevice() == store->paintDevice();
}

// The viewport's rectangle in window coordinates, cut to the backing store; empty when there is no
// store. A viewport that reaches beyond the store therefore comes out smaller than its real size.
QRect TInkoryPainter::WindowPlace() const
{
    const QWidget* viewport = FWidget->viewport();
    const QBackingStore* store = viewport->backingStore();
    if (!store)
        return QRect();
    return QRect(viewport->mapTo(viewport->window(), QPoint()), viewport->size()) & QRect(QPoint(), store->size());
}

const QImage* TInkoryPainter::WindowImage() const
{
    QBackingStore* store = FWidget->viewport()->backingStore();
    return PaintDeviceImage(store ? store->paintDevice() : nullptr);
}

// Shows the previous frame again without painting any rows. If the window still holds it and is
// the target, nothing needs doing; for another target the pixels are copied from the window;
// failing both, the area gets the editor background.
void TInkoryPainter::PaintLastFrame(QPainter* ACanvas, const QRect& ADirty)
{
    QWidget* viewport = FWidget->viewport();
    const QRect dirty = ADirty.isEmpty() ? viewport->rect() : ADirty;
    const QRect place = WindowPlace();
    // The recorded pixels count only while the viewport has the same place and size as then. The
    // size comparison also rejects a viewport that is partly outside the store.
    const bool held = !place.isEmpty() && place == FWindowFrame && place.size() == viewport->size();
    if (held && OnWindow(ACanvas))
        return;
    if (const QImage* window = held ? WindowImage() : nullptr) {
        const qreal ratio = window->devicePixelRatio();
        const QRect area = dirty.translated(place.topLeft());
        // The store's image is in device pixels, so logical coordinates are scaled: at a ratio of
        // 1.5, x 100 and width 200 become x 150 and width 300.
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
        // A source reaching past the image would leave part of the target undrawn, so that case
        // falls through to the plain fill.
        if (window->rect().contains(source.toAlignedRect())) {
            ACanvas->drawImage(QRectF(dirty), *window, source);
            return;
        }
    }
    ACanvas->fillRect(dirty, TColorToQColor(FSource->Colors()->EditorBackground()));
}

// The order of the passes is their layering: the text comes first, the left area then covers
// whatever scrolled beneath it, and the ruler, minimap, search map and shadows follow. AFirstRow
// to ALastRow are the rows to draw; AFrameLastRow is the last row in view and serves to recognise
// a whole frame.
void TInkoryPainter::PaintFrame(QPainter* ACanvas, int AFirstRow, int ALastRow, int AFrameLastRow)
{
    TInkoryPaintSource* c = FSource;
    const QRect client = FWidget->viewport()->rect();
    ACanvas->setBrush(TColorToQColor(c->Colors()->EditorBackground()));
    const int top = RulerHeight();
    const int topLine = AFirstRow;
    const bool wholeFrame = AFirstRow == c->TopLine() && ALastRow == AFrameLastRow;

    // The text font is the base font of every pass but the minimap's.
    c->PaintHelper()->SetBaseFont(&c->Fonts()->Text()->Font());
    // The left edge moves with scrolling: a margin of 60 scrolled by 200 gives -140, so the text
    // runs beneath the left area until that is painted over it. For a partial frame the top is
    // that of the first drawn row.
    QRect textRect(QPoint(c->LeftMarginWidth() - c->HorizontalScrollPosition(), wholeFrame ? top : RowTop(topLine)),
        QPoint(client.width() - 1, client.height() - 1));
    if (c->SimpleMode()) {
        // The simple painter leaves out scrolled-off characters itself, so its rectangle stays at
        // the margin; shifting it as well would scroll twice.
        textRect.setLeft(c->LeftMarginWidth());
        PaintTextLinesSimple(ACanvas, textRect, topLine, ALastRow);
    } else {
        FRows.PaintTextLines(ACanvas, textRect, topLine, ALastRow, false);
        PaintCollapsedRows(ACanvas, topLine, ALastRow);
    }
    PaintRightMargin(ACanvas, textRect);
    const TInkoryCodeFolding* folding = c->CodeFolding();
    if (!c->SimpleMode() && folding->Visible() && !folding->TextFolding()->Active() && folding->GuideLines()->Visible())
        // Over every row in view, also for a few dirty rows: the dash pattern runs on from
        // the top row (the clip keeps the other rows as they are).
        PaintGuideLines(ACanvas, c->TopLine(), qMin(c->TopLine() + c->VisibleLineCount(), c->LineNumbersCount()));

    if (c->SyncEdit()->Active() && c->SyncEdit()->Visible())
        PaintSyncItems(ACanvas);
    TInkoryCaret* caret = c->Caret();
    if (caret->Visible()) {
        // Three outcomes: a non-blinking caret or extra carets in their lit phase go to
        // PaintCarets, a lone caret goes to the blinking painter, and extra carets in their dark
        // phase are left out.
        if (caret->NonBlinking()->Active() || (!c->MultiCarets().empty() && c->MultiCaretsDrawn()))
            PaintCarets(ACanvas);
        else if (c->MultiCarets().empty())
            PaintBlinkingCaret(ACanvas);
        if (c->Dragging())
            PaintCaretBlock(ACanvas, c->ViewPosition(), false);
        if (caret->MultiEdit()->Active() && c->MultiEditPointer().Row != -1)
            PaintCaretBlock(ACanvas, c->MultiEditPointer(), true);
    }
    if (c->RightMargin()->Moving)
        PaintMovingEdge(ACanvas, c->RightMarginMovePosition(), c->Colors()->RightMovingEdge());
    if (c->Ruler()->Moving && !c->SimpleMode())
        PaintMovingEdge(ACanvas, c->RulerMovePosition(), c->Colors()->RulerMovingEdge());
    if (c->IsMouseScrolling())
        PaintMouseScrollPoint(ACanvas);

    // The left area: the gutter, then the folding column, both ending where the text starts.
    const int leftArea = c->LeftMarginWidth();
    // Simple mode has no folding column, so the gutter moves right to end directly at the text.
    const int foldingWidth = c->SimpleMode() ? 0 : c->CodeFolding()->GetWidth();
    const int marginWidth = c->LeftMargin()->GetWidth();
    const int marginLeft = leftArea - foldingWidth - marginWidth;
    // At least one row is assumed, so an empty text still gets its gutter and folding column
    // painted for row 1.
    const int lastTextRow = qMin(ALastRow, qMax(c->LineNumbersCount(), 1));
    if (marginWidth > 0)
        PaintLeftMargin(ACanvas, QRect(marginLeft, top, marginWidth, client.height() - top), topLine, lastTextRow,
            wholeFrame ? topLine + c->VisibleLineCount() : ALastRow);
    if (foldingWidth > 0)
        PaintCodeFoldingColumn(
            ACanvas, QRect(leftArea - foldingWidth, top, foldingWidth, client.height() - top), topLine, lastTextRow);

    if (top > 0)
        PaintRuler(ACanvas);
    // The minimap takes the whole client height, over the ruler's end.
    if (c->Minimap()->Visible())
        PaintMinimap(ACanvas, MinimapRect());
    const TInkorySearchMap* map = c->Search()->Map();
    if (map->Visible() && map->Width() > 0) {
        const int width = map->Width();
        PaintSearchMap(ACanvas,
            QRect(map->Align() == saLeft ? 0 : client.width() - width, 0, width, client.height()));
    }
    if (c->Minimap()->Visible() && c->Minimap()->Shadow()->Visible()) {
        const int left = leftArea - marginWidth - foldingWidth;
        // The shadow's area stops short of the minimap and the search map: a client 1000 wide with
        // 100 and 12 taken gives 1000 - 100 - 12 - 2 = 886. The qMax below keeps the width from
        // going negative in a narrow window.
        const int right = client.width() - c->Minimap()->GetWidth() - map->GetWidth() - 2;
        PaintMinimapShadow(ACanvas, QRect(left, 0, qMax(0, right - left), client.height()));
    }
    if (c->Scroll()->Shadow()->Visible() && c->HorizontalScrollPosition() != 0)
        PaintScrollShadow(ACanvas, QRect(leftArea, top, c->PageWidth(), client.height() - top));

    // The host paints last, over everything else, and starts with the text font and the editor
    // background whatever the earlier passes left set.
    if (c->HasPaintEvent()) {
        ACanvas->setFont(c->Fonts()->Text()->Font());
        ACanvas->setBrush(TColorToQColor(c->Colors()->EditorBackground()));
        c->DoPaintEvent(ACanvas);
    }
}

void TInkoryPainter::PaintProgress(QPainter* ACanvas)
{
    const TInkoryPaintSource* c = FSource;
    const QRect client = FWidget->viewport()->rect();
    const int bottom = client.height();
    // At 50 percent of an 800 pixel client this is 400 - 8 = 392, and the bar runs from x 4 to
    // 391. At 1 percent it is 0, so the test below draws nothing.
    const double right = std::nearbyint(client.width() * double(c->Lines()->ProgressPosition()) / 100.0) - 8;
    const QColor color = TColorToQColor(c->Colors()->LeftMarginLineNumbers());
    ACanvas->save();
    ACanvas->setPen(color);
    ACanvas->setBrush(color);
    if (right > 4)
        ACanvas->drawRect(QRect(QPoint(4, bottom - 14), QPoint(int(right) - 1, bottom - 7)));
    ACanvas->restore();
}

void TInkoryPainter::PaintRightMargin(QPainter* ACanvas, const QRect& ARect)
{
    const TInkoryPaintSource* c = FSource;
    if (!c->RightMargin()->Visible())
        return;
    // The fractional character width is multiplied before rounding down, so the error does not
    // grow with the column: 80 * 7.81 = 624.8 gives 624, then a margin of 60 and a scroll of 100
    // make x 584.
    const int x = qFloor(c->RightMargin()->Position() * c->PaintHelper()->CharWidth()) + c->LeftMarginWidth()
        - c->HorizontalScrollPosition();
    // In simple mode this drops a line scrolled off to the left. Otherwise ARect starts left of
    // the margin when scrolled, and a line beneath the left area is covered later.
    if (x < ARect.left() || x > ARect.left() + ARect.width())
        return;
    const int top = RulerHeight();
    ACanvas->fillRect(
        QRect(x, top, 1, FWidget->viewport()->height() - top), TColorToQColor(c->Colors()->RightMargin()));
}

void TInkoryPainter::PaintMovingEdge(QPainter* ACanvas, int AX, TColor AColor)
{
    const int top = RulerHeight();
    ACanvas->save();
    QPen pen(TColorToQColor(AColor), 1, Qt::DotLine);
    ACanvas->setPen(pen);
    ACanvas->setBrush(Qt::NoBrush);
    ACanvas->drawLine(AX, top, AX, FWidget->viewport()->height());
    ACanvas->restore();
}

void TInkoryPainter::PaintMouseScrollPoint(QPainter* ACanvas)
{
    const TInkoryGlyph* glyph = FSource->Scroll()->Indicator();
    const QPoint point = FSource->MouseScrollingPoint();
    // Half the width serves both directions, so it is a square glyph that ends up centred on the
    // point.
    const int half = glyph->Width() / 2;
    glyph->Draw(ACanvas, point.x() - half, point.y() - half, 0);
}

// Carets

void TInkoryPainter::PaintCarets(QPainter* ACanvas)
{
    const TInkoryPaintSource* c = FSource;
    TInkoryTextPosition anchor;
    TInkoryTextPosition end;
    c->UnsortedSelection(anchor, end);
    // These carets are drawn only while the selection is empty, that is, while its anchor and end
    // coincide.
    if (!(anchor == end))
        return;
    if (c->MultiCarets().empty()) {
        PaintCaretBlock(ACanvas, c->ViewPosition(), false);
        return;
    }
    const int top = c->TopLine();
    // The bottom row is included in the test below: with top row 1 and 40 visible lines, carets on
    // rows 1 to 41 are drawn.
    const int bottom = top + c->VisibleLineCount();
    for (const TInkoryViewPosition& caret : c->MultiCarets())
        if (caret.Row >= top && caret.Row <= bottom)
            PaintCaretBlock(ACanvas, caret, true);
}

bool TInkoryPainter::CaretShown() const
{
    const TInkoryPaintSource* c = FSource;
    return c->Caret()->Visible() && (FWidget->hasFocus() || c->AlwaysShowCaret());
}

// The caret that stands in for the system caret: the insert or overwrite shape,
// shown while the control has the focus (or AlwaysShowCaret), blinking.
void TInkoryPainter::PaintBlinkingCaret(QPainter* ACanvas)
{
    TInkoryPaintSource* c = FSource;
    if (!CaretShown() || !FCaretBlinkOn)
        return;
    // Where the caret is placed (a position past a wrapped row's end shows on the next
    // row), less the offset of the caret's own settings, which the block adds again.
    c->UpdateCaret();
    if (!c->CaretPlaced())
        return;
    const TInkoryCaretStyle style
        = c->OvertypeMode() == omInsert ? c->Caret()->Styles()->Insert() : c->Caret()->Styles()->Overwrite();
    // PaintCaretBlock adds ShiftX, so it is taken off beforehand and the two cancel out. The shift
    // depends on the style alone, which is why a cell of 1 by 1 is enough to ask for it.
    const QPoint cell = c->CaretPoint() - c->CaretOffset() - QPoint(InkoryCaretShape(style, 1, 1).ShiftX, 0);
    PaintCaretBlock(ACanvas, c->ViewPosition(), false, &cell);
}

// A null character stands for an empty cell, which is also the answer for a row or line that does
// not exist. Char counts from 1, so Char 3 reads index 2 of the text.
QChar TInkoryPainter::CharacterAt(const TInkoryViewPosition& APosition) const
{
    TInkoryPaintSource* c = FSource;
    if (APosition.Row < 1 || APosition.Row > c->LineNumbersCount())
        return QChar();
    const TInkoryTextPosition position = c->ViewModel().ViewToTextPosition(APosition);
    if (!ValidLine(c, position.Line))
        return QChar();
    const QString& text = c->Lines()->TextLines(position.Line);
    // Past the end of the line, or a tab: an empty cell.
    if (position.Char < 1 || position.Char > text.size() || text.at(position.Char - 1) == QLatin1Char('\t'))
        return QChar();
    return text.at(position.Char - 1);
}

void TInkoryPainter::PaintCaretBlock(
    QPainter* ACanvas, const TInkoryViewPosition& APosition, bool AMultiEdit, const QPoint* ACell)
{
    TInkoryPaintSource* c = FSource;
    // ACell, when given, replaces the pixels worked out from APosition; the position still decides
    // which character is shown in the cell.
    const QPoint pixels = ACell ? *ACell : c->ViewModel().ViewPositionToPixels(APosition);
    const TInkoryCaret* caret = c->Caret();
    // While extra carets exist the main caret takes their style and colours too, even if the
    // caller passes false.
    const bool multi = AMultiEdit || !c->MultiCarets().empty();
    const TInkoryCaretStyle style = multi ? caret->MultiEdit()->Style()
        : c->OvertypeMode() == omInsert   ? caret->Styles()->Insert()
                                          : caret->Styles()->Overwrite();
    const TColor background
        = multi ? c->Colors()->CaretMultiEditBackground() : c->Colors()->CaretNonBlinkingBackground();
    const TColor foreground
        = multi ? c->Colors()->CaretMultiEditForeground() : c->Colors()->CaretNonBlinkingForeground();
    const int height = LineHeight(c);
    // The cell needs whole pixels: a width of 7.81 becomes 8, and the minimum of 1 keeps the image
    // from being empty.
    const int width = qMax(1, qRound(c->PaintHelper()->CharWidth()));
    const TInkoryCaretShape shape = InkoryCaretShape(style, height, width);
    // A half block in a row 1 pixel high comes out with height 0, for example, and there is
    // nothing to copy.
    if (shape.Width <= 0 || shape.Height <= 0)
        return;

    // One cell in the caret's colours with the character under it, of which the
    // shape's part is copied: the caret never draws into the text itself.
    QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
    cell.fill(TColorToQColor(background));
    const QChar character = CharacterAt(APosition);
    // A null character or white space leaves just the background colour, so no painter is set up
    // for it.
    if (!character.isNull() && !character.isSpace()) {
        QPainter cellPainter(&cell);
        cellPainter.setFont(c->Fonts()->Text()->Font());
        cellPainter.setPen(TColorToQColor(foreground));
        // Drawing at a point places the baseline there, so y is the ascent, which puts the top of
        // the font at the top of the cell.
        cellPainter.drawText(
            QPointF(shape.CharX, QFontMetricsF(c->Fonts()->Text()->Font()).ascent()), QString(character));
    }
    const QPoint target(
        pixels.x() + shape.ShiftX + caret->Offsets()->Left(), pixels.y() + shape.OffsetY + caret->Offsets()->Top());
    // The source starts at the same OffsetY as the target, so the piece of the character lines up
    // with the text. A horizontal line in a 20 pixel row copies rows 18 and 19 to 18 pixels below
    // the cell's top.
    ACanvas->drawImage(target, cell, QRect(0, shape.OffsetY, shape.Width, shape.Height));
}

QRect TInkoryPainter::CaretRectangle()
{
    TInkoryPaintSource* c = FSource;
    // Where UpdateCaret placed the caret; it tells the input method after each move.
    const QPoint point
        = c->CaretPlaced() ? c->CaretPoint() : c->ViewModel().ViewPositionToPixels(c->ViewPosition()) + c->CaretOffset();
    return QRect(point, QSize(qMax(1, qRound(c->PaintHelper()->CharWidth())), LineHeight(c)));
}

void TInkoryPainter::RestartCaretBlink()
{
    FCaretBlinkOn = true;
    // The flash time covers a full on and off cycle, so the timer runs at half of it: 1000 ms
    // gives a change every 500. A time of 0 or less means no blinking, and the caret stays lit.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && FWidget->hasFocus())
        FBlinkTimer->start(flash / 2);
    else
        FBlinkTimer->stop();
}

void TInkoryPainter::BlinkCaret()
{
    FCaretBlinkOn = !FCaretBlinkOn;
    // Extra carets blink in the same phase.
    FSource->SetMultiCaretsDrawn(FCaretBlinkOn);
    // The caret rectangle describes only the main caret, so extra carets need the whole viewport.
    // The 2 pixels around a lone caret take in the one-pixel shift some shapes have.
    if (FSource->MultiCarets().empty())
        FWidget->viewport()->update(CaretRectangle().adjusted(-2, -2, 2, 2));
    else
        FWidget->viewport()->update();
}

// Only watches: it never consumes an event itself but passes each one on to the base class.
bool TInkoryPainter::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Focus can leave while the control is being destroyed: its parts may be gone.
    if (AWatched == FWidget && !FSource->Destroying()) {
        switch (AEvent->type()) {
        case QEvent::FocusIn:
            RestartCaretBlink();
            FWidget->viewport()->update();
            break;
        case QEvent::FocusOut:
            FBlinkTimer->stop();
            // The phase is left lit with the timer stopped, so a caret that is shown without focus
            // stays steady instead of freezing in its dark half.
            FCaretBlinkOn = true;
            FWidget->viewport()->update();
            break;
        // Typing restarts the cycle, which keeps the caret lit between quick keystrokes.
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            RestartCaretBlink();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}

// Sync edit

void TInkoryPainter::PaintSyncItems(QPainter* ACanvas)
{
    TInkoryPaintSource* c = FSource;
    const TInkorySyncEdit* syncEdit = c->SyncEdit();
    const std::vector<TInkoryTextPosition>& items = syncEdit->SyncItems();
    if (items.empty())
        return;
    // The length in characters of the part being edited. It is used for all items, so their frames
    // follow the edit as it grows or shrinks; it is a plain difference of Char values and takes
    // both ends to be on one line.
    const int width = syncEdit->EditEndPosition().Char - syncEdit->EditBeginPosition().Char;
    ACanvas->save();
    ACanvas->setBrush(Qt::NoBrush);
    ACanvas->setPen(TColorToQColor(c->Colors()->SyncEditEditBorder()));
    PaintSyncRectangle(ACanvas, syncEdit->EditBeginPosition(), width);
    ACanvas->setPen(TColorToQColor(c->Colors()->SyncEditWordBorder()));
    const int top = c->TopLine();
    const int bottom = top + c->VisibleLineCount();
    for (const TInkoryTextPosition& item : items) {
        // Compared by the row that shows the line: lines above may be folded or
        // wrapped, so the line number is not the row.
        const int row = c->ViewModel().TextToViewPosition(item).Row;
        // Leaving the loop at the first item below the view relies on the items being sorted by
        // position; an unsorted list would lose frames.
        if (row > bottom)
            break;
        if (row < top)
            continue;
        PaintSyncRectangle(ACanvas, item, width);
    }
    ACanvas->restore();
}

void TInkoryPainter::PaintSyncRectangle(QPainter* ACanvas, const TInkoryTextPosition& APosition, int AWidth)
{
    TInkoryPaintSource* c = FSource;
    // Only the start is converted from a text position and the width is added to its view column,
    // so the frame stays on the row where the item starts.
    TInkoryViewPosition begin = c->ViewModel().TextToViewPosition(APosition);
    TInkoryViewPosition end = begin;
    end.Column += AWidth;
    const QPoint from = c->ViewModel().ViewPositionToPixels(begin);
    const QPoint to = c->ViewModel().ViewPositionToPixels(end);
    // A one-pixel outline covers one pixel more than the rectangle's size, hence the -1: from x
    // 100 to 140 the width is 39 and the outline fills 100 to 139. An empty item still gets a thin
    // line.
    ACanvas->drawRect(QRect(from.x(), from.y(), qMax(1, to.x() - from.x()) - 1, LineHeight(c) - 1));
}

// Simple mode: no highlighting, folding or wrapping; row numbers are line numbers.

void TInkoryPainter::PaintTextLinesSimple(
    QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AMinimap)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryColors* colors = c->Colors();
    const int height = AMinimap ? qMax(1, c->Minimap()->CharHeight) : LineHeight(c);
    const qreal w = c->PaintHelper()->CharWidth();
    // Without a character width no column can be worked out, and the divisions below would fail.
    if (w <= 0)
        return;
    // The minimap shows every line from its start: it does not scroll sideways.
    const int horizontal = AMinimap ? 0 : c->HorizontalScrollPosition();
    // Scrolling here goes by whole characters, counted from 1: 100 pixels at a width of 8 give 12
    // + 1 = 13, so 12 characters are skipped. Unscrolled, it is 1.
    const int firstChar = qMax(1, int(horizontal / w)) + (horizontal != 0 ? 1 : 0);
    const int lastChar = int((FWidget->width() - c->LeftMarginWidth()) / w) + firstChar;
    const int tabWidth = c->Tabs()->Width();
    const qreal ascent = QFontMetricsF(c->PaintHelper()->CurrentFont()).ascent();
    ACanvas->fillRect(ARect, TColorToQColor(colors->EditorBackground()));

    TInkoryTextPosition selectionBegin;
    TInkoryTextPosition selectionEnd;
    c->UnsortedSelection(selectionBegin, selectionEnd);
    const bool selection = !AMinimap && !(selectionBegin == selectionEnd);
    // The selection comes as anchor and moving end, so one made backwards is turned round before
    // rows are compared with it.
    if (selectionEnd.Line < selectionBegin.Line
        || (selectionEnd.Line == selectionBegin.Line && selectionEnd.Char < selectionBegin.Char))
        std::swap(selectionBegin, selectionEnd);
    const int caretLine = RowToLine(c, c->ViewPosition().Row) - 1;
    const TColor activeLine
        = FWidget->hasFocus() ? colors->ActiveLineBackground() : colors->ActiveLineBackgroundUnfocused();
    // A character index of the line (from 0) as an index into its tab-expanded text.
    const auto expandedIndex = [tabWidth](const QString& AText, int AIndex) {
        // Tabs count at full width whatever their column, matching the replacement made for
        // drawing. With a tab width of 4, index 2 in a letter, a tab and a letter gives 1 + 4 = 5.
        // Indexes past the end add 1 each and are cut back by drawPart.
        int result = 0;
        for (int i = 0; i < AIndex; ++i)
            result += i < AText.size() && AText.at(i) == QLatin1Char('\t') ? tabWidth : 1;
        return result;
    };

    ACanvas->save();
    ACanvas->setClipRect(ARect);
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        const int line = row - 1;
        // Rows and lines match one to one here, so the first row without a line ends the text.
        if (!TInkoryPainter::ValidLine(c, line))
            break;
        const QRectF rowRect(ARect.left(), ARect.top() + (row - AFirstRow) * height, ARect.width(), height);
        const bool isCaretLine
            = !AMinimap && line == caretLine && c->ActiveLine()->Visible() && activeLine != clNone;
        if (isCaretLine)
            ACanvas->fillRect(rowRect, TColorToQColor(activeLine));
        else if (AMinimap && row >= c->TopLine() && row <= c->TopLine() + c->VisibleLineCount())
            ACanvas->fillRect(rowRect, TColorToQColor(colors->MinimapVisibleRows()));
        const QString& raw = c->Lines()->TextLines(line);
        QString text = raw;
        if (raw.contains(QLatin1Char('\t')))
            text.replace(QLatin1Char('\t'), QString(tabWidth, QLatin1Char(' ')));
        // A line that ends before the first visible character has nothing to draw, but its row
        // background is already filled by now.
        if (text.size() < firstChar)
            continue;
        // Before, highlighted and after, as expanded indexes from 0.
        int from = int(text.size());
        int to = int(text.size());
        // Outside the selection both bounds stay at the text's length, so the first part below
        // draws the whole line. Lines strictly between its ends run from 0 to the full length.
        if (selection && line >= selectionBegin.Line && line <= selectionEnd.Line) {
            from = line == selectionBegin.Line ? expandedIndex(raw, selectionBegin.Char - 1) : 0;
            to = line == selectionEnd.Line ? expandedIndex(raw, selectionEnd.Char - 1) : int(text.size());
        }
        const int visibleFrom = firstChar - 1;
        const int visibleTo = qMin(int(text.size()), lastChar);
        qreal x = ARect.left();
        // Each part is cut to the visible characters and moves x to its right end, so the parts
        // must be drawn from left to right. An empty part returns early and leaves x where it was.
        const auto drawPart = [&](int AFrom, int ATo, const QColor* ABackground, TColor AForeground) {
            AFrom = qMax(AFrom, visibleFrom);
            ATo = qMin(ATo, visibleTo);
            if (ATo <= AFrom)
                return;
            const QRectF part(x, rowRect.top(), (ATo - AFrom) * w, height);
            if (ABackground)
                ACanvas->fillRect(part, *ABackground);
            ACanvas->setPen(TColorToQColor(AForeground));
            ACanvas->drawText(QPointF(part.left(), part.top() + ascent), text.mid(AFrom, ATo - AFrom));
            x = part.right();
        };
        const QColor selectionBackground = TColorToQColor(colors->SelectionBackground());
        const QColor activeBackground = TColorToQColor(activeLine);
        drawPart(0, from, nullptr, colors->EditorForeground());
        drawPart(from, to, &selectionBackground, colors->SelectionForeground());
        drawPart(to, int(text.size()), isCaretLine ? &activeBackground : nullptr, colors->EditorForeground());
    }
    ACanvas->restore();
}
