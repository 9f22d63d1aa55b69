// What a collapsed fold range shows in the text area: the indicator after its first
// line's text (where the mouse can open it or see the hidden lines) and an optional rule
// under the row.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPolygon>

void TInkoryPainter::PaintCollapsedRows(QPainter* ACanvas, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryCodeFolding* folding = c->CodeFolding();
    if (c->SimpleMode() || !folding->Visible())
        return;
    const int rowCount = c->LineNumbersCount();
    for (int row = AFirstRow; row <= qMin(ALastRow, rowCount); ++row) {
        const int line = RowToLine(c, row);
        if (row > 1 && RowToLine(c, row - 1) == line)
            continue;
        TInkoryCodeFoldingRange* range = c->GetCollapsableFoldRangeForLine(line);
        if (!range || !range->Collapsed || range->ParentCollapsed || !ValidLine(c, line - 1))
            continue;
        const QRect rowRect(0, RowTop(row), FWidget->viewport()->width(), LineHeight(c));
        if (folding->Hint()->Indicator()->Visible())
            PaintCollapseMarkIndicator(ACanvas, range, rowRect, row, line - 1);
        if (folding->Options().Contains(cfoShowCollapsedLine)) {
            ACanvas->fillRect(QRect(c->LeftMarginWidth(), rowRect.bottom(), rowRect.width(), 1),
                TColorToQColor(c->Colors()->CodeFoldingCollapsedLine()));
        }
    }
}

void TInkoryPainter::PaintCollapseMarkIndicator(
    QPainter* ACanvas, TInkoryCodeFoldingRange* ARange, const QRect& ARowRect, int ARow, int ALineIndex)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryCodeFoldingHintIndicator* indicator = c->CodeFolding()->Hint()->Indicator();
    const TInkoryColors* colors = c->Colors();
    const QString& text = c->Lines()->Strings(ALineIndex);
    // One blank column after the text, one more for a shown line-break mark.
    int column = c->ViewModel().ExpandedLength(text, 0) + 2;
    if (c->SpecialChars()->Visible() && ALineIndex < c->Lines()->Count() - 1)
        ++column;
    const int x = c->ViewModel().ViewPositionToPixels({ column, ARow }).x();
    const int left = x - indicator->Padding()->Left();
    const int right = left + indicator->Padding()->Right() + indicator->Width();
    const int top = ARowRect.top() + indicator->Padding()->Top();
    const int bottom = ARowRect.top() + ARowRect.height() - indicator->Padding()->Bottom();
    const int leftArea = c->LeftMarginWidth();
    // Stored with the left area added; the mouse handling takes it off again.
    ARange->CollapseMarkRect
        = QRect(QPoint(leftArea + left, top), QPoint(leftArea + left + indicator->Width() - 1, bottom - 1));
    if (right <= leftArea)
        return;
    ACanvas->save();
    ACanvas->setClipRect(QRect(leftArea, ARowRect.top(), ARowRect.width(), ARowRect.height()));
    const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (indicator->Glyph()->Visible())
        indicator->Glyph()->Draw(ACanvas, left, ARowRect.top(), ARowRect.height());
    else {
        if (colors->CodeFoldingHintIndicatorBackground() != colors->EditorBackground())
            ACanvas->fillRect(box, TColorToQColor(colors->CodeFoldingHintIndicatorBackground()));
        if (indicator->Options().Contains(hioShowBorder)) {
            ACanvas->setPen(TColorToQColor(colors->CodeFoldingHintIndicatorBorder()));
            ACanvas->setBrush(Qt::NoBrush);
            ACanvas->drawRect(box.adjusted(0, 0, -1, -1));
        }
        if (indicator->Options().Contains(hioShowMark)) {
            const QColor mark = TColorToQColor(colors->CodeFoldingHintIndicatorMark());
            const int w = box.width();
            const int h = box.height();
            if (indicator->MarkStyle() == imsThreeDots) {
                const int s = (w - 8) / 4;
                const int y = top + h / 2;
                const int dot = left + s + (w - 4 * s - 6) / 2;
                for (int i = 0; i < 3; ++i)
                    ACanvas->fillRect(QRect(dot + i * (s + 2), y, 2, 2), mark);
            } else {
                const int d = (w - h) / 2;
                const int g = (w + 1) % 2;
                ACanvas->setPen(mark);
                ACanvas->setBrush(mark);
                ACanvas->drawPolygon(QPolygon({ QPoint(left + d + 2, top + 2), QPoint(right - d - g - 3, top + 2),
                    QPoint(left + w / 2 - g, bottom - 3) }));
            }
        }
    }
    ACanvas->restore();
}
