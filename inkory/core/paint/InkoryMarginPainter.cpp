// The gutter left of the text (line numbers, marks panel, border, line states) and
// the code-folding column right of it.

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

// clNone means that no colour is set; callers then leave the colour already chosen or painted in
// place.
bool IsColor(TColor AColor)
{
    return AColor != clNone;
}

} // namespace

// The y of a row's top edge in the viewport. With top row 10, line height 18 and a ruler of 20,
// row 12 starts at 2 * 18 + 20 = 56; rows above the top row come out above the ruler's lower edge.
int TInkoryPainter::RowTop(int ARow) const
{
    return (ARow - FSource->TopLine()) * LineHeight(FSource) + RulerHeight();
}

// Takes a line, not a row, so each wrapped row of the caret's line counts as active. With several
// carets no line does.
bool TInkoryPainter::IsActiveLineRow(int ALine) const
{
    const TInkoryPaintSource* c = FSource;
    return c->ActiveLine()->Visible() && c->MultiCarets().empty()
        && ALine == c->ViewModel().RowToLine(c->ViewPosition().Row);
}

// Paints back to front. The line numbers fill whole rows across ARect, so they must come before
// the marks panel, border, icons and line states, which would otherwise be wiped out. The handlers
// of the mark panel run last and can draw over everything else.
void TInkoryPainter::PaintLeftMargin(
    QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, int AAfterLastRow)
{
    ACanvas->save();
    ACanvas->fillRect(ARect, TColorToQColor(FSource->Colors()->LeftMarginBackground()));
    PaintLineNumbers(ACanvas, ARect, AFirstRow, ALastRow, AAfterLastRow);
    PaintMarksPanel(ACanvas, ARect, AFirstRow, ALastRow);
    PaintBorder(ACanvas, ARect);
    const TInkoryActiveLine* activeLine = FSource->ActiveLine();
    if (activeLine->Visible() && activeLine->Indicator()->Visible())
        activeLine->Indicator()->Draw(ACanvas, ARect.left() + activeLine->Indicator()->Left(),
            RowTop(FSource->ViewPosition().Row), LineHeight(FSource));
    // This and the bookmarks get the row range that reaches past the text, and each cuts it back
    // to the existing rows itself.
    PaintWordWrapIndicators(ACanvas, ARect, AFirstRow, AAfterLastRow);
    PaintBookmarksAndMarks(ACanvas, ARect, AFirstRow, AAfterLastRow);
    PaintSyncEditActivator(ACanvas, ARect);
    PaintLineState(ACanvas, ARect, AFirstRow, ALastRow);
    DoMarkPanelEvents(ACanvas, ARect, AFirstRow, AAfterLastRow);
    ACanvas->restore();
}

// Goes row by row: fills the row's background, then draws either the number, a short tick or
// nothing. The colours of the background and of the number are chosen separately, since the
// caret's line can have its own number colour without an active line background.
void TInkoryPainter::PaintLineNumbers(
    QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, int AAfterLastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryColors* colors = c->Colors();
    const TInkoryLeftMargin* margin = c->LeftMargin();
    const TInkoryLeftMarginLineNumbers* numbers = margin->LineNumbers();
    const bool focused = FWidget->hasFocus();
    const int lineHeight = LineHeight(c);
    const bool foldingShown = c->CodeFolding()->Visible() && !c->SimpleMode();
    // The right edge of the numbers leaves room for the line state strip. With ARect at 0, a
    // margin of 50 and a strip of 2 it is 47, or 45 when no folding column follows.
    const int right = ARect.left() + margin->Width() - margin->LineState()->Width() - 1 - (foldingShown ? 0 : 2);
    const int charWidth = c->LeftMarginCharWidth();
    const bool intens = numbers->Options().Contains(lnoIntens);
    const int last = numbers->Options().Contains(lnoAfterLastLine) ? AAfterLastRow : ALastRow;
    const int rowCount = c->LineNumbersCount();
    const int caretLine = RowToLine(c, c->ViewPosition().Row);
    const bool compareMode = numbers->Options().Contains(lnoCompareMode);
    const int lineCount = c->Lines()->Count();

    ACanvas->setFont(c->Fonts()->LineNumbers()->Font());
    const QFontMetrics metrics(ACanvas->font());
    const int textTop = (lineHeight - metrics.height()) / 2;
    // Follows the lower edge of the last row painted, so the rest of the margin can be filled
    // after the loop. It starts at the first row's top in case the loop paints nothing.
    int bottom = RowTop(AFirstRow);
    for (int row = AFirstRow; row <= last; ++row) {
        // Rows past the text count on from the last line number.
        const int line = row <= rowCount ? RowToLine(c, row) : RowToLine(c, rowCount) + row - rowCount;
        const int top = RowTop(row);
        const QRect rowRect(ARect.left(), top, ARect.width(), lineHeight);
        bottom = top + lineHeight;
        // Without an active line colour the row falls through to the mark colour below, as if it
        // were not active.
        const bool activeRow = IsActiveLineRow(line) && IsColor(colors->LeftMarginActiveLineBackground());
        TColor background = colors->LeftMarginBackground();
        // The active line wins over a mark's background, and a mark's background over the plain
        // margin.
        if (activeRow)
            background = focused ? colors->LeftMarginActiveLineBackground()
                                 : colors->LeftMarginActiveLineBackgroundUnfocused();
        else if (IsColor(FRows.GetMarkBackgroundColor(line)))
            background = FRows.GetMarkBackgroundColor(line);
        ACanvas->fillRect(rowRect, TColorToQColor(background));

        // Unlike activeRow, this also holds when the active line is hidden or there are several
        // carets.
        const bool caretRow = line == caretLine;
        TColor foreground = colors->LeftMarginLineNumbers();
        // With an active line foreground set, losing the focus switches to the unfocused colour,
        // and with the focus the margin's own number colour comes first. Without one, the margin's
        // number colour applies whether focused or not.
        if (caretRow && c->ActiveLine()->Visible() && IsColor(colors->ActiveLineForeground()))
            foreground = !focused                               ? colors->ActiveLineForegroundUnfocused()
                : IsColor(colors->LeftMarginActiveLineNumber()) ? colors->LeftMarginActiveLineNumber()
                                                                : colors->ActiveLineForeground();
        else if (caretRow && IsColor(colors->LeftMarginActiveLineNumber()))
            foreground = colors->LeftMarginActiveLineNumber();

        // With word wrap only a line's first row carries its number; a compare placeholder none.
        const bool firstRowOfLine = row == 1 || row > rowCount || RowToLine(c, row - 1) != line;
        // The background is already filled here, so a skipped row stays blank in its own colour.
        if (!numbers->Visible() || !firstRowOfLine)
            continue;
        int shownLine = line;
        if (compareMode && lineCount > 0) {
            if (ValidLine(c, line - 1) && c->Lines()->Flags(line - 1).Contains(sfEmptyLine))
                continue;
            shownLine = line - c->ViewModel().GetCompareLineNumberOffsetCache(line);
        }
        if (intens && !caretRow && line % 10 != 0 && row != numbers->StartFrom()) {
            // Ticks end half a character left of the numbers' right edge. With a character width
            // of 8 the long tick is 4 pixels wide and covers right - 8 to right - 5.
            const int tickRight = right - charWidth / 2;
            const int length = line % 5 == 0 ? charWidth / 2 : 1;
            const int y = top + lineHeight / 2;
            ACanvas->fillRect(
                QRect(tickRight - length, y, length, 1), TColorToQColor(colors->LeftMarginLineNumberLine()));
            continue;
        }
        ACanvas->setPen(TColorToQColor(foreground));
        ACanvas->drawText(QRect(ARect.left(), top + textTop, right - 1 - ARect.left(), metrics.height()),
            Qt::AlignRight | Qt::AlignTop, margin->FormatLineNumber(shownLine));
    }
    // QRect::bottom() is the last row of pixels inside the rect, hence the + 1 to get the edge
    // below it.
    if (bottom < ARect.bottom() + 1)
        ACanvas->fillRect(QRect(ARect.left(), bottom, ARect.width(), ARect.bottom() + 1 - bottom),
            TColorToQColor(colors->LeftMarginBackground()));
}

// Lays the panel's background over what the line numbers painted there, then the row colours over
// that, and then lets the handler paint. Rows without a mark colour or active line colour keep the
// panel's background.
void TInkoryPainter::PaintMarksPanel(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryLeftMarginMarksPanel* panel = c->LeftMargin()->MarksPanel();
    if (!panel->Visible())
        return;
    const TInkoryColors* colors = c->Colors();
    // Spans the whole height below the ruler even when only a few rows are being painted, so
    // painting outside those rows relies on the canvas's clip.
    const QRect panelRect(ARect.left(), RulerHeight(), panel->Width(), FWidget->viewport()->height() - RulerHeight());
    if (IsColor(colors->LeftMarginBookmarkPanelBackground()))
        ACanvas->fillRect(panelRect, TColorToQColor(colors->LeftMarginBookmarkPanelBackground()));
    const bool focused = FWidget->hasFocus();
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        const int line = RowToLine(c, row);
        TColor fill = FRows.GetMarkBackgroundColor(line);
        // Set after the mark colour so that the active line replaces it, the same precedence as in
        // the line numbers.
        if (IsActiveLineRow(line) && IsColor(colors->LeftMarginActiveLineBackground()))
            fill = focused ? colors->LeftMarginActiveLineBackground()
                           : colors->LeftMarginActiveLineBackgroundUnfocused();
        if (IsColor(fill))
            ACanvas->fillRect(QRect(ARect.left(), RowTop(row), panel->Width(), LineHeight(c)), TColorToQColor(fill));
    }
    // The last argument tells the two calls apart: false here, before the icons and line states
    // are drawn, and true from DoMarkPanelEvents after them. This call names the last row from the
    // visible line count, not from ALastRow.
    c->DoMarkPanelPaint(ACanvas, panelRect, AFirstRow, c->TopLine() + c->VisibleLineCount(), false);
}

// The border takes the last two pixel columns of the margin. The middle style draws the line in
// the first and background in the second; the other shown style draws the line in the last column
// and leaves the first as it is.
void TInkoryPainter::PaintBorder(QPainter* ACanvas, const QRect& ARect)
{
    const TInkoryLeftMargin* margin = FSource->LeftMargin();
    const TInkoryLeftMarginBorderStyle style = margin->Border()->Style();
    const int x = ARect.left() + margin->Width() - 2;
    // A paint rect that ends left of these columns has no border to draw.
    if (style == mbsNone || ARect.right() + 1 < x)
        return;
    const TInkoryColors* colors = FSource->Colors();
    const QColor border = TColorToQColor(colors->LeftMarginBorder());
    if (style == mbsMiddle) {
        ACanvas->fillRect(QRect(x, ARect.top(), 1, ARect.height()), border);
        ACanvas->fillRect(QRect(x + 1, ARect.top(), 1, ARect.height()), TColorToQColor(colors->LeftMarginBackground()));
    } else
        ACanvas->fillRect(QRect(x + 1, ARect.top(), 1, ARect.height()), border);
}

// For each line draws its bookmarks first, then its marks, shifted right by the number of visible
// bookmarks so that these are not covered completely.
void TInkoryPainter::PaintBookmarksAndMarks(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryLeftMargin* margin = c->LeftMargin();
    const TInkoryMarkList* bookmarks = c->Bookmarks();
    const TInkoryMarkList* marks = c->Marks();
    if (!margin->Bookmarks()->Visible() || (bookmarks->Count() == 0 && marks->Count() == 0))
        return;
    const int lineHeight = LineHeight(c);
    const int rowCount = c->LineNumbersCount();
    TInkoryMarks lineMarks;
    for (int row = AFirstRow; row <= qMin(ALastRow, rowCount); ++row) {
        const int line = RowToLine(c, row);
        if (row > 1 && RowToLine(c, row - 1) == line)
            continue; // marks sit on a line's first row only
        const int y = RowTop(row);
        // Starts again for each row. Two visible bookmarks with an overlapping offset of 4 move
        // that row's marks 8 pixels to the right.
        int offset = 0;
        bookmarks->GetMarksForLine(line - 1, lineMarks);
        // Drawn from the last to the first, so where icons overlap the first in the list ends up
        // on top.
        for (auto it = lineMarks.rbegin(); it != lineMarks.rend(); ++it) {
            if (!(*it)->Visible)
                continue;
            c->BookmarkImages()->Draw(
                ACanvas, (*it)->ImageIndex, ARect.left() + margin->Bookmarks()->LeftMargin(), y, lineHeight, clFuchsia);
            offset += margin->Marks()->OverlappingOffset();
        }
        // Marks need an image list; without one only the bookmarks are shown.
        const TCustomImageList* images = margin->Marks()->Images();
        if (!images)
            continue;
        marks->GetMarksForLine(line - 1, lineMarks);
        for (auto it = lineMarks.rbegin(); it != lineMarks.rend(); ++it) {
            const TInkoryMark* mark = *it;
            // An index outside the image list is skipped, so such a mark simply shows no icon.
            if (!mark->Visible || mark->ImageIndex < 0 || mark->ImageIndex >= images->Count())
                continue;
            int top = y;
            // A lower image is centred: 16 pixels in a row of 21 start 10 - 8 = 2 below the row's
            // top. A higher one starts at the top and runs on below the row.
            if (images->Height() < lineHeight)
                top += lineHeight / 2 - images->Height() / 2;
            images->Draw(ACanvas, ARect.left() + margin->Marks()->LeftMargin() + offset, top, mark->ImageIndex);
        }
    }
}

void TInkoryPainter::PaintWordWrapIndicators(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    TInkoryWordWrap* wrap = c->WordWrap();
    if (!wrap->Active() || !wrap->Indicator()->Visible())
        return;
    // Made before the loop because the indicator is drawn from it and it depends on the current
    // colours.
    wrap->CreateIndicatorBitmap(c->Colors()->WordWrapIndicatorArrow(), c->Colors()->WordWrapIndicatorLines());
    const int rowCount = c->LineNumbersCount();
    // Starts at row 2 at the earliest, since row 1 has no row before it to continue.
    for (int row = std::max(2, AFirstRow); row <= std::min(ALastRow, rowCount); ++row)
        if (RowToLine(c, row) == RowToLine(c, row - 1)) // a continuation row
            wrap->Indicator()->Draw(ACanvas, ARect.left() + wrap->Indicator()->Left(), RowTop(row), LineHeight(c));
}

// The button that starts a sync edit of the selection, on the row where the selection ends.
void TInkoryPainter::PaintSyncEditActivator(QPainter* ACanvas, const QRect& ARect)
{
    TInkoryPaintSource* c = FSource;
    const TInkorySyncEdit* syncEdit = c->SyncEdit();
    // Nothing is offered in a read-only editor or while a sync edit is already showing.
    if (c->ReadOnly() || !syncEdit->Active() || syncEdit->Visible() || !syncEdit->Activator()->Visible())
        return;
    TInkoryTextPosition anchor;
    TInkoryTextPosition end;
    c->UnsortedSelection(anchor, end);
    if (anchor == end)
        return;
    const TInkoryTextPosition later = anchor.Line > end.Line || (anchor.Line == end.Line && anchor.Char > end.Char) ? anchor : end;
    // Going through the view position picks the right row when the line is wrapped.
    const int row = c->ViewModel().TextToViewPosition(later).Row;
    syncEdit->Activator()->Draw(ACanvas, ARect.left() + syncEdit->Activator()->Left(), RowTop(row), LineHeight(c));
}

// Gives handlers the last word on the panel: first one call per row, if the panel is shown and a
// line handler exists, then one call for the whole panel.
void TInkoryPainter::DoMarkPanelEvents(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryLeftMarginMarksPanel* panel = c->LeftMargin()->MarksPanel();
    if (panel->Visible() && c->HasMarkPanelLinePaint())
        for (int row = AFirstRow; row <= ALastRow; ++row)
            c->DoMarkPanelLinePaint(
                ACanvas, QRect(ARect.left(), RowTop(row), panel->Width(), LineHeight(c)), RowToLine(c, row));
    // The closing call is made even for a hidden panel, which is then passed as an empty rect.
    const QRect panelRect = panel->Visible()
        ? QRect(QPoint(ARect.left(), RulerHeight()), QPoint(ARect.left() + panel->Width() - 1, ARect.bottom()))
        : QRect();
    c->DoMarkPanelPaint(ACanvas, panelRect, AFirstRow, ALastRow, true);
}

// Draws a strip beside each row whose line has a state to show. There is no test for a line's
// first row, so on a wrapped line the strip runs down all its rows.
void TInkoryPainter::PaintLineState(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryLeftMarginLineState* state = c->LeftMargin()->LineState();
    if (!state->Visible())
        return;
    // QRect::right() is the last column inside the rect, so on the right the strip leaves one
    // column free: with a right of 49 and a width of 2 it covers 47 and 48.
    const int left = state->Align() == lsLeft ? ARect.left() + state->Offset() : ARect.right() - state->Width();
    const TInkoryColors* colors = c->Colors();
    for (int row = AFirstRow; row <= qMin(ALastRow, c->LineNumbersCount()); ++row) {
        const int index = RowToLine(c, row) - 1;
        if (!ValidLine(c, index))
            continue;
        const TInkoryLineState lineState = c->Lines()->LineState(index);
        // A state that matches neither case below stays at clNone and paints nothing.
        TColor color = clNone;
        if (lineState == lsModified)
            color = colors->LeftMarginLineStateModified();
        else if (lineState == lsNormal && !state->ShowOnlyModified())
            color = colors->LeftMarginLineStateNormal();
        if (IsColor(color))
            ACanvas->fillRect(QRect(left, RowTop(row), state->Width(), LineHeight(c)), TColorToQColor(color));
    }
}

// Paints the column's background, then for each row its fill and its fold mark or tree line. The
// range around the caret is looked up once before the loop, as its lines take the highlight
// colour.
void TInkoryPainter::PaintCodeFoldingColumn(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryColors* colors = c->Colors();
    const TInkoryCodeFolding* folding = c->CodeFolding();
    ACanvas->save();
    ACanvas->fillRect(ARect, TColorToQColor(colors->CodeFoldingBackground()));

    // The range the caret is in: the nearest one starting at or above the caret's line.
    const TInkoryCodeFoldingRange* highlighted = nullptr;
    if (folding->Options().Contains(cfoHighlightFoldingLine)) {
        for (int line = RowToLine(c, c->ViewPosition().Row); line > 0 && !highlighted; --line) {
            const TInkoryCodeFoldingRange* range = c->GetCollapsableFoldRangeForLine(line);
            if (range && range->ToLine >= RowToLine(c, c->ViewPosition().Row))
                highlighted = range;
        }
    }
    const bool focused = FWidget->hasFocus();
    const int lineHeight = LineHeight(c);
    for (int row = AFirstRow; row <= ALastRow; ++row) {
        const int line = RowToLine(c, row);
        const QRect cell(ARect.left(), RowTop(row), ARect.width(), lineHeight);
        TColor fill = FRows.GetMarkBackgroundColor(line);
        if (IsActiveLineRow(line) && IsColor(colors->CodeFoldingActiveLineBackground()))
            fill = focused ? colors->CodeFoldingActiveLineBackground()
                           : colors->CodeFoldingActiveLineBackgroundUnfocused();
        if (IsColor(fill))
            ACanvas->fillRect(cell, TColorToQColor(fill));
        const bool inHighlighted = highlighted && line >= highlighted->FromLine && line <= highlighted->ToLine;
        const QColor color = TColorToQColor(
            inHighlighted ? colors->CodeFoldingFoldingLineHighlight() : colors->CodeFoldingFoldingLine());
        // PaintCodeFoldingLine draws with this pen, and PaintFoldMark reads its colour back from
        // it, so both must be set before the call below.
        ACanvas->setPen(QPen(color, 1));
        ACanvas->setBrush(color);
        if (row > 1 && RowToLine(c, row - 1) == line)
            continue; // a wrapped line's mark sits on its first row
        PaintCodeFoldingLine(ACanvas, cell, line);
    }
    ACanvas->restore();
}

// Chooses one drawing for the line. A line where a collapsable range starts gets its mark and
// nothing else; otherwise the tree line passes through, and a range's last line gets a corner or
// an end mark.
void TInkoryPainter::PaintCodeFoldingLine(QPainter* ACanvas, QRect ACell, int ALine)
{
    const TInkoryPaintSource* c = FSource;
    const TInkoryCodeFolding* folding = c->CodeFolding();
    if (folding->Padding() > 0)
        ACell.adjust(folding->Padding(), 0, -folding->Padding(), 0);
    const int left = ACell.left();
    const int right = ACell.left() + ACell.width(); // exclusive, as the mark maths count
    const int top = ACell.top();
    const int bottom = ACell.top() + ACell.height();
    // The tree line's column: a cell from 0 that is 14 wide gives 0 + 7 - 1 = 6.
    const int middle = left + (right - left) / 2 - 1;

    if (const TInkoryCodeFoldingRange* range = c->GetCollapsableFoldRangeForLine(ALine)) {
        PaintFoldMark(ACanvas, ACell, range->Collapsed, false);
        return;
    }
    if (!folding->Options().Contains(cfoShowTreeLine))
        return;
    const bool markAtEnd = folding->Options().Contains(cfoShowCollapseMarkAtTheEnd);
    const TInkoryCodeFoldingRange* ending = c->FoldRangeEndingAt(ALine);
    // Left out where an end mark follows, since the line would run through the mark.
    if (c->FoldTreeLineAt(ALine) && !(markAtEnd && ending))
        ACanvas->drawLine(middle, top, middle, bottom - 1);
    if (!ending)
        return;
    if (markAtEnd)
        PaintFoldMark(ACanvas, ACell, false, true);
    else {
        // The corner turns 4 pixels above the cell's lower edge and runs to its right side.
        ACanvas->drawLine(middle, top, middle, bottom - 4);
        ACanvas->drawLine(middle, bottom - 4, right - 1, bottom - 4);
    }
}

// Draws the mark in a square as wide as the cell and centred in the row. The line colour comes
// from the canvas's pen, which the caller sets. A triangle is complete by itself and returns
// early; squares and circles go on to the minus or plus and the end lines.
void TInkoryPainter::PaintFoldMark(QPainter* ACanvas, const QRect& ACell, bool ACollapsed, bool AEndMark)
{
    const TInkoryPaintSource* c = FSource;
    const TInkoryCodeFolding* folding = c->CodeFolding();
    const int left = ACell.left();
    const int right = ACell.left() + ACell.width();
    const int w = right - left;
    // With a row height of 20 and a cell 12 wide the mark starts 4 + 1 = 5 pixels below the cell's
    // top.
    const int top = ACell.top() + (LineHeight(c) - w) / 2 + 1;
    const int bottom = top + w - 1;
    const int boxRight = right - 1;
    const int v = boxRight - left;
    // Gives the triangle an exact middle column. For a width of 14 without padding, v is 13 and q
    // is 1, so it spans offsets 0 to 12 with its tip at 6; for 13, q is 0 and the span is the
    // same.
    const int q = (folding->Width() + 1) % 2;
    const QColor lineColor = ACanvas->pen().color();

    if (folding->MarkStyle() == msTriangle) {
        ACanvas->setRenderHint(QPainter::Antialiasing, false);
        QPolygon triangle;
        // Points right when collapsed, up as an end mark and down when open.
        if (ACollapsed)
            triangle << QPoint(left, top) << QPoint(left, bottom - 1) << QPoint(boxRight - q, top + (bottom - top) / 2);
        else if (AEndMark)
            triangle << QPoint(left, bottom - 1) << QPoint(boxRight - q, bottom - 1) << QPoint(left + v / 2, top + 1);
        else
            triangle << QPoint(left, top + 1) << QPoint(boxRight - q, top + 1) << QPoint(left + v / 2, bottom - 1);
        ACanvas->setBrush(lineColor);
        ACanvas->drawPolygon(triangle);
        return;
    }
    if (folding->MarkStyle() == msSquare) {
        ACanvas->setBrush(Qt::NoBrush);
        ACanvas->drawRect(QRect(QPoint(left, top), QPoint(boxRight - 1, bottom - 1)));
    } else {
        // The circle is filled with the column's background and so covers a row colour inside it,
        // while the square lets that colour show through.
        ACanvas->setBrush(TColorToQColor(c->Colors()->CodeFoldingBackground()));
        ACanvas->drawEllipse(QRect(QPoint(left, top), QPoint(boxRight - 1, bottom - 1)));
    }
    const int y = top + (bottom - top) / 2;
    // The bar alone is a minus, for an open range; the upright drawn below makes it a plus. With
    // left at 0 and v at 12 it runs from 3 to 8.
    ACanvas->drawLine(left + v / 4, y, boxRight - v / 4 - 1, y);
    if (ACollapsed) {
        const int x = left + v / 2;
        ACanvas->drawLine(x, top + v / 4, x, bottom - v / 4 - 1);
    }
    // Two slanted lines make the box a pointed shape: upwards to the cell's top for an end mark,
    // downwards to its lower edge for an open range's start. A collapsed range keeps the plain
    // box.
    if (folding->Options().Contains(cfoShowCollapseMarkAtTheEnd)) {
        if (AEndMark) {
            ACanvas->drawLine(left, top, left + v / 2, ACell.top());
            ACanvas->drawLine(left + v / 2, ACell.top(), boxRight - q, top);
        } else if (!ACollapsed) {
            ACanvas->drawLine(left, bottom - 1, left + v / 2, ACell.top() + ACell.height());
            ACanvas->drawLine(left + v / 2, ACell.top() + ACell.height(), boxRight - q, bottom - 1);
        }
    }
}
