// What code folding shows in the text area: for a collapsed range the indicator after its
// first row's text (where the mouse can open it or see the hidden lines) and an optional
// rule under the row; for open ranges the indent guide lines down through their rows.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/paint/InkoryCanvasImage.h"
#include "inkory/core/paint/InkoryCollapsedRow.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPolygon>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>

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
    // After the row as it is shown (shortened), not after the whole first line.
    const QString text
        = InkoryCollapsedRowText(c->Lines(), c->Highlighter(), c->CodeFolding(), *ARange, ALineIndex).Text;
    // One blank column after the text, one more for a shown line-break mark.
    int column = c->ViewModel().ExpandedLength(text, 0) + 2;
    if (c->SpecialChars()->Visible() && ALineIndex < c->Lines()->Count() - 1)
        ++column;
    const int x = c->ViewModel().ViewPositionToPixels({ column, ARow }, &text).x();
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

// Guide lines

namespace {

// The leading blanks of a line as view columns: the indent its guide line stands at.
int IndentColumns(const QString& AText, int ATabWidth, bool ATabColumns)
{
    int columns = 0;
    for (const QChar ch : AText) {
        const char16_t code = ch.unicode();
        if (code == u'\t')
            columns = ATabColumns ? (columns / ATabWidth + 1) * ATabWidth : columns + ATabWidth;
        else if (code == u' ' || code == 26)
            ++columns;
        else
            break;
    }
    return columns;
}

// Draws the visible part of ranges of one sibling list, and of their sub-ranges, that
// overlap lines AFirstLine..ALastLine. Siblings follow each other down the text, so
// the search starts at the first that ends at or after AFirstLine.
void CollectVisibleRanges(const TInkoryCodeFoldingRanges* AList, int AFirstLine, int ALastLine,
    std::vector<TInkoryCodeFoldingRange*>& ARanges)
{
    int low = 0;
    int high = AList->Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (AList->Items(middle)->ToLine < AFirstLine)
            low = middle + 1;
        else
            high = middle;
    }
    for (int i = low; i < AList->Count(); ++i) {
        TInkoryCodeFoldingRange* range = AList->Items(i);
        if (range->FromLine > ALastLine)
            break;
        if (range->ToLine < AFirstLine || range->Collapsed || range->ParentCollapsed)
            continue;
        // Some row strictly between its first and last line is in view.
        if (qMax(range->FromLine + 1, AFirstLine) <= qMin(range->ToLine - 1, ALastLine)) {
            range->GuideLineOffset = 0;
            ARanges.push_back(range);
        }
        CollectVisibleRanges(range->SubCodeFoldingRanges(), AFirstLine, ALastLine, ARanges);
    }
}

// Whether anything but the ground colour lies on column AX of the row (logical
// coordinates, mapped to the image's pixels by ATransform): the colour right of the
// guide at the row's top is the ground. Pixels in a guide colour are not text: a repaint
// of a few rows reads the rows around them with their guides.
bool TextUnderGuide(
    const QImage* AImage, const QTransform& ATransform, int AX, int ATop, int ABottom, QRgb AGuide, QRgb AHighlight)
{
    if (!AImage)
        return false;
    const QPointF from = ATransform.map(QPointF(AX, ATop));
    const int x = qFloor(from.x());
    const int top = qFloor(from.y());
    const int bottom = qFloor(ATransform.map(QPointF(AX, ABottom)).y());
    if (x < 0 || x + 1 >= AImage->width() || top < 0 || top >= AImage->height())
        return false;
    const bool direct = AImage->format() == QImage::Format_RGB32 || AImage->format() == QImage::Format_ARGB32
        || AImage->format() == QImage::Format_ARGB32_Premultiplied;
    const auto pixel = [AImage, direct](int AXp, int AYp) {
        // Opaque frames: the stored word is the colour (alpha forced for RGB32).
        return direct ? reinterpret_cast<const QRgb*>(AImage->constScanLine(AYp))[AXp] | 0xFF000000u
                      : AImage->pixel(AXp, AYp);
    };
    const QRgb ground = pixel(x + 1, top);
    for (int y = top + 2; y < qMin(bottom, AImage->height()); ++y)
        if (const QRgb p = pixel(x, y); p != ground && p != AGuide && p != AHighlight)
            return true;
    return false;
}

} // namespace

int TInkoryPainter::GetActiveFoldIndentLevel(int ACaretLine) const
{
    // The nearest range that starts (or ends) at or above the caret line and holds it.
    const TInkoryAllCodeFoldingRanges* all = FSource->AllCodeFoldingRanges();
    if (!all)
        return 0;
    int bestLine = 0;
    int level = 0;
    for (int i = 0; i < all->AllCount(); ++i) {
        const TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->FromLine > ACaretLine || range->ToLine < ACaretLine)
            continue;
        const int line = range->ToLine == ACaretLine ? range->ToLine : range->FromLine;
        if (line > bestLine) {
            bestLine = line;
            level = range->IndentLevel;
        }
    }
    return level;
}

std::vector<TInkoryCodeFoldingRange*> TInkoryPainter::GetVisibleFoldRanges(int AFirstRow, int ALastRow) const
{
    std::vector<TInkoryCodeFoldingRange*> result;
    const TInkoryAllCodeFoldingRanges* all = FSource->AllCodeFoldingRanges();
    if (!all || ALastRow < AFirstRow)
        return result;
    const int firstLine = RowToLine(FSource, AFirstRow);
    const int lastLine = RowToLine(FSource, ALastRow);
    CollectVisibleRanges(all, firstLine, lastLine, result);
    return result;
}

void TInkoryPainter::PaintGuideLines(QPainter* ACanvas, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryCodeFoldingGuideLines* guides = c->CodeFolding()->GuideLines();
    std::vector<TInkoryCodeFoldingRange*> ranges = GetVisibleFoldRanges(AFirstRow, ALastRow);
    if (ranges.empty())
        return;
    const TInkoryCodeFoldingGuideLineOptions options = guides->Options();
    const int caretRow = c->ViewPosition().Row;
    const int caretLine = RowToLine(c, caretRow);
    const bool highlight = options.Contains(cfgHighlightIndentGuides);
    const int activeLevel = highlight ? GetActiveFoldIndentLevel(caretLine) : 0;
    const qreal charWidth = c->PaintHelper()->CharWidth();
    const int leftArea = c->LeftMarginWidth();
    const int horizontal = c->HorizontalScrollPosition();
    const int lineHeight = LineHeight(c);
    const int clientHeight = FWidget->viewport()->height();
    const int tabWidth = qMax(1, c->Tabs()->Width());
    const bool tabColumns = c->ViewModel().TabColumns();
    const QImage* image = options.Contains(cfgHideOverText) ? CanvasImage(ACanvas) : nullptr;
    const QTransform toImage = ACanvas->deviceTransform();
    const QColor normalColor = TColorToQColor(c->Colors()->CodeFoldingIndent());
    const QColor highlightColor = TColorToQColor(c->Colors()->CodeFoldingIndentHighlight());
    // The x of each range's guide, by its last line's indent.
    std::vector<int> guideX;
    guideX.reserve(ranges.size());
    const auto xOf = [&](const TInkoryCodeFoldingRange* ARange) {
        const int lastIndex = ARange->ToLine - 1;
        const int indent
            = ValidLine(c, lastIndex) ? IndentColumns(c->Lines()->TextLines(lastIndex), tabWidth, tabColumns) : 0;
        return leftArea + qFloor(indent * charWidth) + guides->Padding();
    };
    // Deeply nested text has thousands of ranges in view, most of them over all its rows
    // at a few indents: a range at the same x over the same rows as an earlier one draws
    // the same pixels in the same phase, so only the first is kept. (With highlighted
    // guides the colours may interleave, and every range is drawn.)
    {
        std::unordered_set<std::uint64_t> seen;
        size_t kept = 0;
        for (TInkoryCodeFoldingRange* range : ranges) {
            if (range->RegionItem && !range->RegionItem->ShowGuideLine)
                continue;
            const int x = xOf(range);
            if (!highlight) {
                const int first = qMax(AFirstRow, c->ViewModel().LineToRow(range->FromLine + 1));
                const int last = qMin(ALastRow, c->ViewModel().LineToRow(range->ToLine) - 1);
                const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32)
                    | (std::uint64_t(std::uint32_t(first - AFirstRow) & 0xFFFF) << 16)
                    | std::uint64_t(std::uint32_t(last - AFirstRow) & 0xFFFF);
                if (!seen.insert(key).second)
                    continue;
            }
            ranges[kept++] = range;
            guideX.push_back(x);
        }
        ranges.resize(kept);
    }

    // What the row loop needs of each range, side by side: it runs for every row in view.
    struct TGuide {
        int FromLine;
        int ToLine;
        int X;
        bool Highlighted; // takes the highlight colour and style (the caret is in it)
        int* Offset; // the range's pattern position
    };
    std::vector<TGuide> shown;
    shown.reserve(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        TInkoryCodeFoldingRange* range = ranges[i];
        if (options.Contains(cfgHideAtFirstColumn) && guideX[i] < leftArea + charWidth)
            continue;
        const bool highlighted = highlight && range->IndentLevel == activeLevel && caretLine >= range->FromLine
            && caretLine <= range->ToLine;
        shown.push_back({ range->FromLine, range->ToLine, guideX[i], highlighted, &range->GuideLineOffset });
    }

    ACanvas->save();
    ACanvas->setClipRect(QRect(leftArea, RulerHeight(), FWidget->viewport()->width() - leftArea, clientHeight));
    // The dashes are gathered and filled in one call per run of one colour, in the order
    // they would have been drawn one by one.
    std::vector<QRect> dashes;
    bool dashesHighlighted = false;
    const auto flush = [&] {
        if (dashes.empty())
            return;
        ACanvas->setPen(Qt::NoPen);
        ACanvas->setBrush(dashesHighlighted ? highlightColor : normalColor);
        ACanvas->drawRects(dashes.data(), int(dashes.size()));
        dashes.clear();
    };
    const auto add = [&](const QRect& ADash, bool AHighlighted) {
        if (AHighlighted != dashesHighlighted)
            flush();
        dashesHighlighted = AHighlighted;
        dashes.push_back(ADash);
    };
    // Nested ranges often stand at one indent: per row and x the text check runs once, and
    // a pattern already drawn there in the same colour and phase is not drawn again (the
    // other colour drawn over it in between makes it count as not drawn).
    struct TColumn {
        int X;
        int Hidden; // -1: not checked yet
        std::uint32_t Drawn[2]; // bit per pattern phase (bit 31: solid), by colour
    };
    std::vector<TColumn> columns;
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        const int line = RowToLine(c, row);
        const int top = RowTop(row);
        columns.clear();
        if (options.Contains(cgfHideInActiveRow) && row == caretRow)
            continue;
        for (const TGuide& guide : shown) {
            if (guide.FromLine >= line || guide.ToLine <= line)
                continue;
            const int x = guide.X;
            const int shownX = x - horizontal;
            auto column = std::find_if(columns.begin(), columns.end(), [x](const TColumn& A) { return A.X == x; });
            if (column == columns.end())
                column = columns.insert(columns.end(), TColumn { x, -1, { 0, 0 } });
            if (image && column->Hidden < 0)
                column->Hidden = TextUnderGuide(
                    image, toImage, shownX, top, top + lineHeight, normalColor.rgb(), highlightColor.rgb());
            if (image && column->Hidden) {
                *guide.Offset = 0;
                continue;
            }
            if (shownX - leftArea < 1)
                continue;
            const TInkoryCodeFoldingGuideLineStyle style
                = guide.Highlighted ? guides->HighlightStyle() : guides->Style();
            // The pattern runs on from row to row: segments of 3 every 6 pixels (dashes)
            // or of 1 every 2 (dots), counted from the top of the control.
            const int segment = style == lsDash ? 3 : 1;
            const int period = style == lsDash ? 6 : 2;
            const std::uint32_t phase = style == lsSolid ? 1u << 31 : 1u << (*guide.Offset % period);
            std::uint32_t& drawn = column->Drawn[guide.Highlighted ? 1 : 0];
            if (!(drawn & phase)) {
                drawn |= phase;
                column->Drawn[guide.Highlighted ? 0 : 1] = 0;
                if (style == lsSolid)
                    add(QRect(shownX, top + 1, 1, lineHeight), guide.Highlighted); // into the next row's top
                else {
                    const int height = qMin(lineHeight + 1, clientHeight - top);
                    for (int y = 0; y < height;) {
                        const int p = *guide.Offset + y;
                        const int step = p < 1 ? -1 : (p - 1) % period;
                        if (step < 0 || step >= segment) {
                            y += step < 0 ? 1 : period - step;
                            continue;
                        }
                        const int run = qMin(segment - step, height - y);
                        add(QRect(shownX, top + y, 1, run), guide.Highlighted);
                        y += run;
                    }
                }
            }
            if (style != lsSolid)
                *guide.Offset += lineHeight;
        }
    }
    flush();
    ACanvas->restore();
}
