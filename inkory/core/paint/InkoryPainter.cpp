#include "inkory/core/paint/InkoryPainter.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>

TInkoryPainter::TInkoryPainter(TCustomInkory* AControl)
    : QObject(AControl)
    , FControl(AControl)
    , FBlinkTimer(new QTimer(this))
    , FRows(AControl)
{
    FBlinkTimer->setTimerType(Qt::CoarseTimer);
    connect(FBlinkTimer, &QTimer::timeout, this, &TInkoryPainter::BlinkCaret);
    AControl->installEventFilter(this);
    if (AControl->hasFocus())
        RestartCaretBlink();
}

TInkoryPainter::~TInkoryPainter() = default;

// The view model

int TInkoryPainter::RowToLine(TCustomInkory* AControl, int ARow)
{
    return AControl->RowToLine(ARow);
}

int TInkoryPainter::LineHeight(const TCustomInkory* AControl)
{
    return AControl->LineHeight();
}

bool TInkoryPainter::ValidLine(const TCustomInkory* AControl, int ALineIndex)
{
    return ALineIndex >= 0 && ALineIndex < AControl->FLines->Count();
}

int TInkoryPainter::RulerHeight() const
{
    return FControl->FRuler->Visible() && !FControl->FSimpleMode ? FControl->FRuler->Height() : 0;
}

// The frame

void TInkoryPainter::Paint(QPainter* ACanvas)
{
    TCustomInkory* c = FControl;
    if (c->FLines->ShowProgress()) {
        bool cancelled = false;
        if (c->FEvents.OnLoadingProgress)
            c->FEvents.OnLoadingProgress(c, cancelled);
        else if (c->parentWidget())
            PaintProgress(ACanvas);
        // A cancel is never taken back by a later frame.
        if (cancelled)
            c->FLines->SetLoadingCancelled(true);
        return;
    }
    c->CreateLineNumbersCache(false);
    const int rowCount = c->FLineNumbers.Count;
    const int last = qBound(1, c->FLineNumbers.TopLine + c->FLineNumbers.VisibleCount, qMax(rowCount, 1));
    if (c->FViewPosition != FLastCaretPosition) {
        FLastCaretPosition = c->FViewPosition;
        RestartCaretBlink();
    }
    c->FPaintHelper->BeginDrawing(ACanvas);
    struct TClose {
        TCustomInkory* Control;
        int RowCount;
        ~TClose()
        {
            // The caret of the next frame and the input method's cursor rectangle.
            if (!Control->FCaret->NonBlinking()->Active() && Control->FMultiEdit.Carets.empty())
                Control->UpdateCaret();
            Control->FLast.TopLine = Control->FLineNumbers.TopLine;
            Control->FLast.LineNumberCount = RowCount;
            Control->FPaintHelper->EndDrawing();
        }
    } close { c, rowCount };
    PaintFrame(ACanvas, last);
}

QImage& TInkoryPainter::BackBuffer(const QSize& ASize, qreal ADevicePixelRatio, const QColor& AFill)
{
    const QSize pixels = (QSizeF(ASize) * ADevicePixelRatio).toSize().expandedTo(QSize(1, 1));
    if (FBackBuffer.size() != pixels || FBackBuffer.devicePixelRatio() != ADevicePixelRatio) {
        FBackBuffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        FBackBuffer.setDevicePixelRatio(ADevicePixelRatio);
        FBackBuffer.fill(AFill);
    }
    return FBackBuffer;
}

void TInkoryPainter::PaintFrame(QPainter* ACanvas, int ALastRow)
{
    TCustomInkory* c = FControl;
    const QRect client = c->viewport()->rect();
    ACanvas->setBrush(TColorToQColor(c->FColors->EditorBackground()));
    const int top = RulerHeight();
    const int topLine = c->FLineNumbers.TopLine;

    // The text font is the base font of every pass but the minimap's.
    c->FPaintHelper->SetBaseFont(&c->FFonts->Text()->Font());
    QRect textRect(QPoint(c->FLeftMarginWidth - c->FScrollHelper.HorizontalPosition, top),
        QPoint(client.width() - 1, client.height() - 1));
    if (c->FSimpleMode) {
        textRect.setLeft(c->FLeftMarginWidth);
        PaintTextLinesSimple(ACanvas, textRect, topLine, ALastRow);
    } else
        FRows.PaintTextLines(ACanvas, textRect, topLine, ALastRow, false);
    PaintRightMargin(ACanvas, textRect);

    if (c->FSyncEdit->Active() && c->FSyncEdit->Visible())
        PaintSyncItems(ACanvas);
    TInkoryCaret* caret = c->FCaret.get();
    if (caret->Visible()) {
        if (caret->NonBlinking()->Active() || (!c->FMultiEdit.Carets.empty() && c->FMultiEdit.Draw))
            PaintCarets(ACanvas);
        else if (c->FMultiEdit.Carets.empty())
            PaintBlinkingCaret(ACanvas);
        if (c->FState.Flags.Contains(sfDragging))
            PaintCaretBlock(ACanvas, c->FViewPosition, false);
        if (caret->MultiEdit()->Active() && c->FMultiEdit.Position.Row != -1)
            PaintCaretBlock(ACanvas, c->FMultiEdit.Position, true);
    }
    if (c->FRightMargin->Moving)
        PaintMovingEdge(ACanvas, c->FRightMarginMovePosition, c->FColors->RightMovingEdge());
    if (c->FRuler->Moving && !c->FSimpleMode)
        PaintMovingEdge(ACanvas, c->FRulerMovePosition, c->FColors->RulerMovingEdge());
    if (c->FMouse.IsScrolling)
        PaintMouseScrollPoint(ACanvas);

    // The left area: until the margin painter draws its numbers, its place is kept
    // in the margin's background so that nothing stale shows there.
    const int leftArea = c->FLeftMarginWidth;
    if (leftArea > 0)
        ACanvas->fillRect(
            QRect(0, top, leftArea, client.height() - top), TColorToQColor(c->FColors->LeftMarginBackground()));

    if (c->FEvents.OnPaint) {
        ACanvas->setFont(c->FFonts->Text()->Font());
        ACanvas->setBrush(TColorToQColor(c->FColors->EditorBackground()));
        c->FEvents.OnPaint(c, ACanvas);
    }
}

void TInkoryPainter::PaintProgress(QPainter* ACanvas)
{
    const TCustomInkory* c = FControl;
    const QRect client = c->viewport()->rect();
    const int bottom = client.height();
    const double right = std::nearbyint(client.width() * double(c->FLines->ProgressPosition()) / 100.0) - 8;
    const QColor color = TColorToQColor(c->FColors->LeftMarginLineNumbers());
    ACanvas->save();
    ACanvas->setPen(color);
    ACanvas->setBrush(color);
    if (right > 4)
        ACanvas->drawRect(QRect(QPoint(4, bottom - 14), QPoint(int(right) - 1, bottom - 7)));
    ACanvas->restore();
}

void TInkoryPainter::PaintRightMargin(QPainter* ACanvas, const QRect& ARect)
{
    const TCustomInkory* c = FControl;
    if (!c->FRightMargin->Visible())
        return;
    const int x = qFloor(c->FRightMargin->Position() * c->FPaintHelper->CharWidth()) + c->FLeftMarginWidth
        - c->FScrollHelper.HorizontalPosition;
    if (x < ARect.left() || x > ARect.left() + ARect.width())
        return;
    const int top = RulerHeight();
    ACanvas->fillRect(QRect(x, top, 1, c->viewport()->height() - top), TColorToQColor(c->FColors->RightMargin()));
}

void TInkoryPainter::PaintMovingEdge(QPainter* ACanvas, int AX, TColor AColor)
{
    const int top = RulerHeight();
    ACanvas->save();
    QPen pen(TColorToQColor(AColor), 1, Qt::DotLine);
    ACanvas->setPen(pen);
    ACanvas->setBrush(Qt::NoBrush);
    ACanvas->drawLine(AX, top, AX, FControl->viewport()->height());
    ACanvas->restore();
}

void TInkoryPainter::PaintMouseScrollPoint(QPainter* ACanvas)
{
    const TInkoryGlyph* glyph = FControl->FScroll->Indicator();
    const QPoint point = FControl->FMouse.ScrollingPoint;
    const int half = glyph->Width() / 2;
    glyph->Draw(ACanvas, point.x() - half, point.y() - half, 0);
}

// Carets

void TInkoryPainter::PaintCarets(QPainter* ACanvas)
{
    const TCustomInkory* c = FControl;
    if (!(c->FPosition.SelectionStart == c->FPosition.SelectionEnd))
        return;
    if (c->FMultiEdit.Carets.empty()) {
        PaintCaretBlock(ACanvas, c->FViewPosition, false);
        return;
    }
    const int top = c->FLineNumbers.TopLine;
    const int bottom = top + c->FLineNumbers.VisibleCount;
    for (const TInkoryViewPosition& caret : c->FMultiEdit.Carets)
        if (caret.Row >= top && caret.Row <= bottom)
            PaintCaretBlock(ACanvas, caret, true);
}

bool TInkoryPainter::CaretShown() const
{
    const TCustomInkory* c = FControl;
    return c->FCaret->Visible() && (c->hasFocus() || c->FCaretHelper.ShowAlways);
}

// The caret that stands in for the system caret: the insert or overwrite shape,
// shown while the control has the focus (or AlwaysShowCaret), blinking.
void TInkoryPainter::PaintBlinkingCaret(QPainter* ACanvas)
{
    TCustomInkory* c = FControl;
    if (!CaretShown() || !FCaretBlinkOn)
        return;
    // Where the caret is placed (a position past a wrapped row's end shows on the next
    // row), less the offset of the caret's own settings, which the block adds again.
    c->UpdateCaret();
    if (!c->FState.Flags.Contains(sfCaretVisible))
        return;
    const TInkoryCaretStyle style
        = c->FOvertypeMode == omInsert ? c->FCaret->Styles()->Insert() : c->FCaret->Styles()->Overwrite();
    const QPoint cell = c->FCaretPoint - c->FCaretHelper.Offset - QPoint(InkoryCaretShape(style, 1, 1).ShiftX, 0);
    PaintCaretBlock(ACanvas, c->FViewPosition, false, &cell);
}

QChar TInkoryPainter::CharacterAt(const TInkoryViewPosition& APosition) const
{
    TCustomInkory* c = FControl;
    if (APosition.Row < 1 || APosition.Row > c->FLineNumbers.Count)
        return QChar();
    const TInkoryTextPosition position = c->ViewToTextPosition(APosition);
    if (!ValidLine(c, position.Line))
        return QChar();
    const QString& text = c->FLines->TextLines(position.Line);
    // Past the end of the line, or a tab: an empty cell.
    if (position.Char < 1 || position.Char > text.size() || text.at(position.Char - 1) == QLatin1Char('\t'))
        return QChar();
    return text.at(position.Char - 1);
}

void TInkoryPainter::PaintCaretBlock(
    QPainter* ACanvas, const TInkoryViewPosition& APosition, bool AMultiEdit, const QPoint* ACell)
{
    TCustomInkory* c = FControl;
    const QPoint pixels = ACell ? *ACell : c->ViewPositionToPixels(APosition);
    const TInkoryCaret* caret = c->FCaret.get();
    const bool multi = AMultiEdit || !c->FMultiEdit.Carets.empty();
    const TInkoryCaretStyle style = multi ? caret->MultiEdit()->Style()
        : c->FOvertypeMode == omInsert    ? caret->Styles()->Insert()
                                          : caret->Styles()->Overwrite();
    const TColor background = multi ? c->FColors->CaretMultiEditBackground() : c->FColors->CaretNonBlinkingBackground();
    const TColor foreground = multi ? c->FColors->CaretMultiEditForeground() : c->FColors->CaretNonBlinkingForeground();
    const int height = LineHeight(c);
    const int width = qMax(1, qRound(c->FPaintHelper->CharWidth()));
    const TInkoryCaretShape shape = InkoryCaretShape(style, height, width);
    if (shape.Width <= 0 || shape.Height <= 0)
        return;

    // One cell in the caret's colours with the character under it, of which the
    // shape's part is copied: the caret never draws into the text itself.
    QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
    cell.fill(TColorToQColor(background));
    const QChar character = CharacterAt(APosition);
    if (!character.isNull() && !character.isSpace()) {
        QPainter cellPainter(&cell);
        cellPainter.setFont(c->FFonts->Text()->Font());
        cellPainter.setPen(TColorToQColor(foreground));
        cellPainter.drawText(
            QPointF(shape.CharX, QFontMetricsF(c->FFonts->Text()->Font()).ascent()), QString(character));
    }
    const QPoint target(
        pixels.x() + shape.ShiftX + caret->Offsets()->Left(), pixels.y() + shape.OffsetY + caret->Offsets()->Top());
    ACanvas->drawImage(target, cell, QRect(0, shape.OffsetY, shape.Width, shape.Height));
}

QRect TInkoryPainter::CaretRectangle()
{
    TCustomInkory* c = FControl;
    // Where UpdateCaret placed the caret; it tells the input method after each move.
    const QPoint point = c->FState.Flags.Contains(sfCaretVisible)
        ? c->FCaretPoint
        : c->ViewPositionToPixels(c->FViewPosition) + c->FCaretHelper.Offset;
    return QRect(point, QSize(qMax(1, qRound(c->FPaintHelper->CharWidth())), LineHeight(c)));
}

void TInkoryPainter::RestartCaretBlink()
{
    FCaretBlinkOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && FControl->hasFocus())
        FBlinkTimer->start(flash / 2);
    else
        FBlinkTimer->stop();
}

void TInkoryPainter::BlinkCaret()
{
    FCaretBlinkOn = !FCaretBlinkOn;
    // Extra carets blink in the same phase.
    FControl->FMultiEdit.Draw = FCaretBlinkOn;
    if (FControl->FMultiEdit.Carets.empty())
        FControl->viewport()->update(CaretRectangle().adjusted(-2, -2, 2, 2));
    else
        FControl->viewport()->update();
}

bool TInkoryPainter::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Focus can leave while the control is being destroyed: its parts may be gone.
    if (AWatched == FControl && !FControl->FDestroying) {
        switch (AEvent->type()) {
        case QEvent::FocusIn:
            RestartCaretBlink();
            FControl->viewport()->update();
            break;
        case QEvent::FocusOut:
            FBlinkTimer->stop();
            FCaretBlinkOn = true;
            FControl->viewport()->update();
            break;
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
    TCustomInkory* c = FControl;
    const TInkorySyncEdit* syncEdit = c->FSyncEdit.get();
    const std::vector<TInkoryTextPosition>& items = syncEdit->SyncItems();
    if (items.empty())
        return;
    const int width = syncEdit->EditEndPosition().Char - syncEdit->EditBeginPosition().Char;
    ACanvas->save();
    ACanvas->setBrush(Qt::NoBrush);
    ACanvas->setPen(TColorToQColor(c->FColors->SyncEditEditBorder()));
    PaintSyncRectangle(ACanvas, syncEdit->EditBeginPosition(), width);
    ACanvas->setPen(TColorToQColor(c->FColors->SyncEditWordBorder()));
    const int top = c->FLineNumbers.TopLine;
    const int bottom = top + c->FLineNumbers.VisibleCount;
    for (const TInkoryTextPosition& item : items) {
        // Compared by the row that shows the line: lines above may be folded or
        // wrapped, so the line number is not the row.
        const int row = c->TextToViewPosition(item).Row;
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
    TCustomInkory* c = FControl;
    TInkoryViewPosition begin = c->TextToViewPosition(APosition);
    TInkoryViewPosition end = begin;
    end.Column += AWidth;
    const QPoint from = c->ViewPositionToPixels(begin);
    const QPoint to = c->ViewPositionToPixels(end);
    ACanvas->drawRect(QRect(from.x(), from.y(), qMax(1, to.x() - from.x()) - 1, LineHeight(c) - 1));
}

// Simple mode: no highlighting, folding or wrapping; row numbers are line numbers.

void TInkoryPainter::PaintTextLinesSimple(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TCustomInkory* c = FControl;
    const TInkoryColors* colors = c->FColors.get();
    const int height = LineHeight(c);
    const qreal w = c->FPaintHelper->CharWidth();
    if (w <= 0)
        return;
    const int horizontal = c->FScrollHelper.HorizontalPosition;
    const int firstChar = qMax(1, int(horizontal / w)) + (horizontal != 0 ? 1 : 0);
    const int lastChar = int((c->width() - c->FLeftMarginWidth) / w) + firstChar;
    const int tabWidth = c->FTabs->Width();
    const qreal ascent = QFontMetricsF(c->FPaintHelper->CurrentFont()).ascent();
    ACanvas->fillRect(ARect, TColorToQColor(colors->EditorBackground()));

    TInkoryTextPosition selectionBegin = c->FPosition.SelectionStart;
    TInkoryTextPosition selectionEnd = c->FPosition.SelectionEnd;
    const bool selection = !(selectionBegin == selectionEnd);
    if (selectionEnd.Line < selectionBegin.Line
        || (selectionEnd.Line == selectionBegin.Line && selectionEnd.Char < selectionBegin.Char))
        std::swap(selectionBegin, selectionEnd);
    const int caretLine = RowToLine(c, c->FViewPosition.Row) - 1;
    const TColor activeLine = c->hasFocus() ? colors->ActiveLineBackground() : colors->ActiveLineBackgroundUnfocused();
    // A character index of the line (from 0) as an index into its tab-expanded text.
    const auto expandedIndex = [tabWidth](const QString& AText, int AIndex) {
        int result = 0;
        for (int i = 0; i < AIndex; ++i)
            result += i < AText.size() && AText.at(i) == QLatin1Char('\t') ? tabWidth : 1;
        return result;
    };

    ACanvas->save();
    ACanvas->setClipRect(ARect);
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        const int line = row - 1;
        if (!TInkoryPainter::ValidLine(c, line))
            break;
        const QRectF rowRect(ARect.left(), ARect.top() + (row - AFirstRow) * height, ARect.width(), height);
        const bool isCaretLine = line == caretLine && c->FActiveLine->Visible() && activeLine != clNone;
        if (isCaretLine)
            ACanvas->fillRect(rowRect, TColorToQColor(activeLine));
        const QString& raw = c->FLines->TextLines(line);
        QString text = raw;
        if (!c->FLines->Flags(line).Contains(sfHasNoTabs))
            text.replace(QLatin1Char('\t'), QString(tabWidth, QLatin1Char(' ')));
        if (text.size() < firstChar)
            continue;
        // Before, highlighted and after, as expanded indexes from 0.
        int from = int(text.size());
        int to = int(text.size());
        if (selection && line >= selectionBegin.Line && line <= selectionEnd.Line) {
            from = line == selectionBegin.Line ? expandedIndex(raw, selectionBegin.Char - 1) : 0;
            to = line == selectionEnd.Line ? expandedIndex(raw, selectionEnd.Char - 1) : int(text.size());
        }
        const int visibleFrom = firstChar - 1;
        const int visibleTo = qMin(int(text.size()), lastChar);
        qreal x = ARect.left();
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
