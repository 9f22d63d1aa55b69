/*
 * Turns a range of view rows into coloured text, for the text area and, at the minimap's own row
 * height, for the minimap. PaintTextLines sets up the frame and PaintLine drives the highlighter
 * through a line; each token that may show is coloured, split at search hits and merged into one
 * pending batch, which is drawn when a run that does not match it follows or the row ends. FLeft,
 * FColumn and the pending batch are shared by these steps, so hidden text may be skipped only
 * while no batch is pending. Token indexes count from 0, selection bounds from 1 with an exclusive
 * end.
 */
#include "inkory/core/paint/InkoryTextRowPainter.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryHighlightLine.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUnknownChars.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryCollapsedRow.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"

#include "inkory/core/util/InkoryUtils.h"
#include "inkory/core/view/InkoryViewModel.h"
#include "platform/encoding/Encoding.h"
#include <algorithm>
#include <climits>

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>

#include <QtMath>
#include <algorithm>
#include <climits>

#include <climits>

namespace {

// Tested before a run is appended, not after: a batch of 120 characters still takes a run of 50
// and ends at 170, and only then is closed to more.
constexpr int MaxBatchLength = 128;

// The view column after AText, starting at AColumn (0-based); tabs advance to the next
// stop in column mode, by the tab width otherwise.
int AdvanceColumn(int AColumn, QStringView AText, int ATabWidth, bool AColumns)
{
    for (QChar c : AText) {
        // With tabs of 4, a tab at column 5 leads to (5 / 4 + 1) * 4 = 8 in column mode and to 9
        // otherwise.
        if (c == QLatin1Char('\t'))
            AColumn = AColumns ? (AColumn / ATabWidth + 1) * ATabWidth : AColumn + ATabWidth;
        else
            ++AColumn;
    }
    return AColumn;
}

} // namespace

TInkoryTextRowPainter::TInkoryTextRowPainter(QAbstractScrollArea* AWidget, TInkoryPaintSource* ASource)
    : FWidget(AWidget)
    , FSource(ASource)
{
}

// Measuring

qreal TInkoryTextRowPainter::AbbreviationWidth(QChar AChar, int ACount, bool AFixedWidth) const
{
    const QString name = InkoryControlCharacterName(AChar);
    const TInkoryPaintHelper* helper = FSource->PaintHelper();
    const qreal width = AFixedWidth || helper->FixedSizeFont()
        ? name.size() * helper->FontStock()->CharWidth()
        : QFontMetricsF(helper->StockFont()).horizontalAdvance(name);
    // The 3 extra pixels are the gap before the badge, the inset of the name in it and one pixel
    // after the name, as PaintControlCharacterNames lays them out. A name of 3 letters at 8 pixels
    // takes 27 pixels a character.
    return (width + 3) * ACount;
}

// The width of the first ACount characters in the style last set on the paint helper, so SetStyle
// has to come first. The first character alone picks the rule for the rest, and AColumn matters
// only for tabs in column mode.
qreal TInkoryTextRowPainter::GetTokenWidth(
    const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const
{
    if (AText.isEmpty() || ACount <= 0)
        return 0;
    ACount = qMin(ACount, int(AText.size()));
    const TInkoryPaintHelper* helper = FSource->PaintHelper();
    const qreal w = helper->FontStock()->CharWidth();
    const QChar first = AText.at(0);
    const auto allBelow256 = [&] {
        for (int i = 0; i < ACount; ++i)
            if (AText.at(i).unicode() > 255)
                return false;
        return true;
    };
    const auto measured = [&] { return QFontMetricsF(helper->StockFont()).horizontalAdvance(AText.left(ACount)); };
    if (!ARightToLeft && !(helper->FixedSizeFont() && first.unicode() > 255)) {
        const char16_t code = first.unicode();
        if (code == 9) {
            const int tabWidth = FSource->Tabs()->Width();
            // In column mode only the first tab depends on where it starts. With tabs of 4, two
            // tabs from column 6 take 2 cells to the stop at 8 and then 4 more, 6 cells in all.
            const int toStop = FSource->ViewModel().TabColumns() ? tabWidth - AColumn % tabWidth : tabWidth;
            return ((ACount - 1) * tabWidth + toStop) * w;
        }
        // Code 26 follows the setting for null characters, the codes below 32 not handled by then
        // the one for control characters. Hidden ones take no room, and PaintTokenText draws no
        // badge in a cell of width 0.
        if (code == 26)
            return FSource->ShowsNullCharacters() ? AbbreviationWidth(first, ACount, AFixedWidth) : 0;
        if (code == 32)
            return ACount * w;
        if (code == 10 || code == 13)
            return 0;
        if (code < 32)
            return FSource->ShowsControlCharacters() ? AbbreviationWidth(first, ACount, AFixedWidth) : 0;
        if ((helper->FixedSizeFont() && code < 256) || AFixedWidth)
            return ACount * w;
        return measured();
    }
    // Reached by right-to-left text, and in a fixed-size font by text that starts above 255. The
    // latter is measured, since its first character fails the test; right-to-left text is counted
    // in cells if its characters are all below 256.
    return allBelow256() ? ACount * w : measured();
}

TColor TInkoryTextRowPainter::GetMarkBackgroundColor(int) const
{
    // Bookmarks and marks come with the mark lists; until a line can carry one, no
    // line has a mark colour.
    return clNone;
}

// Frame

void TInkoryTextRowPainter::PaintTextLines(
    QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AMinimap)
{
    TInkoryPaintSource* c = FSource;
    FCanvas = ACanvas;
    FMinimap = AMinimap;
    FTextRect = ARect;
    const int lineHeight = qMax(1, c->PaintHelper()->CharHeight() + c->LineSpacing());
    // At least one pixel, so that every painted row moves the row rectangle down.
    FRowHeight = AMinimap ? qMax(1, c->Minimap()->CharHeight) : lineHeight;
    FAscent = QFontMetricsF(c->PaintHelper()->CurrentFont()).ascent();
    FRightEdge = FWidget->viewport()->width();
    // A negative width means not measured yet in this frame; SkipHiddenCells fills in the entry of
    // a style when it first meets it.
    FCellWidths.fill(-1);
    // Matching lines against the highlight rules is bounded per frame: once this walk is
    // exhausted, or enough lines have run into the match limit, StartRow paints the remaining rows
    // without rule colours.
    FHighlightLineWalk = TInkorySearchWalk(nullptr, std::chrono::milliseconds(HighlightLineBudgetMs));
    FHighlightLineWalk.Start(0);
    FHighlightLineLimitHits = 0;
    // Depends on FMinimap, so it must follow the assignment above.
    PrepareSelection();

    ACanvas->save();
    // Text scrolled sideways starts left of the gutter: with ARect.left() at -200 and a margin of
    // 40, the clip begins at 40. The minimap is clipped to its own rectangle instead.
    ACanvas->setClipRect(QRect(QPoint(qMax(ARect.left(), AMinimap ? ARect.left() : c->LeftMarginWidth()), ARect.top()),
        QPoint(ARect.right(), ARect.bottom())));
    FRowRect = QRectF(ARect.left(), ARect.top(), ARect.width(), FRowHeight);
    if (ALastRow >= AFirstRow)
        PaintRows(AFirstRow, ALastRow);
    // From below the last row drawn: rows past the end of the text are filled too.
    const int bottom = int(FRowRect.top());
    // QRect::bottom() is the last pixel row inside, hence the + 1. For a rectangle of 100 pixels
    // from y 0 and five rows of 18, the fill starts at 90 and is 10 high.
    if (bottom < ARect.bottom() + 1)
        ACanvas->fillRect(QRect(ARect.left(), bottom, ARect.width(), ARect.bottom() + 1 - bottom),
            TColorToQColor(c->Colors()->EditorBackground()));
    ACanvas->restore();
}

// Sorts the selection once per frame and picks out the texts that IsSimilarTerm compares tokens
// with. An early return leaves FSelectionAvailable false, and the rest of the painter then treats
// nothing as selected.
void TInkoryTextRowPainter::PrepareSelection()
{
    TInkoryPaintSource* c = FSource;
    FSelectionAvailable = false;
    FSelectedText.clear();
    FWordAtSelectionEnd.clear();
    if (FMinimap && !c->Minimap()->Options().Contains(moShowSelection))
        return;
    TInkoryTextPosition a;
    TInkoryTextPosition b;
    c->UnsortedSelection(a, b);
    if (a == b || !c->Selection()->Visible())
        return;
    if (b.Line < a.Line || (b.Line == a.Line && b.Char < a.Char))
        std::swap(a, b);
    if (c->Selection()->ActiveMode() == smColumn && b.Char < a.Char)
        std::swap(a.Char, b.Char);
    FSelectionAvailable = true;
    FSelectionBegin = a;
    FSelectionEnd = b;
    if (!TInkoryPainter::ValidLine(c, a.Line))
        return;
    const QString& text = c->Lines()->TextLines(a.Line);
    // Indexes from 0 into the first selected line; the selected text is taken from that line
    // alone. A selection that starts past the line's end leaves it empty.
    const int from = qMin(a.Char, b.Char) - 1;
    const int to = qMax(a.Char, b.Char) - 1;
    if (from >= 0 && from < text.size())
        FSelectedText = text.mid(from, to - from);
    if (a.Line == b.Line) {
        // Both ends start on the last selected character and grow outwards until a word-break
        // character or the line's edge stops them.
        int start = to - 1;
        int end = to - 1;
        if (start >= 0 && start < text.size() && !c->ViewModel().IsWordBreakChar(text.at(start))) {
            while (start > 0 && !c->ViewModel().IsWordBreakChar(text.at(start - 1)))
                --start;
            while (end + 1 < text.size() && !c->ViewModel().IsWordBreakChar(text.at(end + 1)))
                ++end;
            FWordAtSelectionEnd = text.mid(start, end - start + 1);
        }
    }
}

// Rows

void TInkoryTextRowPainter::PaintRows(int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    int row = AFirstRow;
    while (row <= ALastRow) {
        const int lineNumber = TInkoryPainter::RowToLine(c, row);
        // Past the last line there is no text to draw. The row rectangle stays below the last row
        // drawn, which is where PaintTextLines starts its closing fill.
        if (lineNumber < 1 || lineNumber > c->Lines()->Count())
            break;
        PaintLine(lineNumber - 1, row, AFirstRow, ALastRow);
    }
}

// Paints the rows of one line that lie in AFirstRow..ALastRow, from ARow on, and
// leaves ARow at the row after them. The whole line is tokenized from its start, so
// that a continuation row at the top of the frame gets the colours of its line.
void TInkoryTextRowPainter::PaintLine(int ALineIndex, int& ARow, int AFirstRow, int ALastRow)
{
    TInkoryPaintSource* c = FSource;
    const int lineNumber = ALineIndex + 1;
    // A collapsed range's first row shows its shortened text (worked out before the
    // highlighter is set to the row: it runs the highlighter too).
    FPairCloseMoved = false;
    TInkoryCollapsedRow collapsed;
    const bool shortened = !FMinimap && CollapsedRow(ALineIndex, collapsed);
    // May refer to the collapsed row's own text, so that object has to live until the row loop is
    // done.
    const QString& text = shortened ? collapsed.Text : c->Lines()->TextLines(ALineIndex);
    FLineIndex = ALineIndex;
    FLineLength = int(text.size());
    // Comes before the row lengths are read, because the size of that array decides whether this
    // line is painted as wrapped.
    c->ViewModel().LayOutRowsUpTo(ARow);
    const TInkoryRowArray& wrapLengths = c->ViewModel().WordWrapLine().Length;
    const bool wordWrap = c->ViewModel().WordWrapActive() && ARow < int(wrapLengths.size());
    // Goes back to the line's first row. If a line fills rows 10 to 13 and the frame starts at row
    // 12, the loop begins at row 10, and rows 10 and 11 only move the position and the column on.
    int row = ARow;
    if (wordWrap)
        while (row > 1 && TInkoryPainter::RowToLine(c, row - 1) == lineNumber)
            --row;
    FMarkColor = FMinimap ? clNone : GetMarkBackgroundColor(lineNumber);
    const int columnsOnScreen = c->PaintHelper()->CharWidth() > 0
        ? int((FRightEdge - FTextRect.left()) / c->PaintHelper()->CharWidth()) + 1
        : 0;
    // Without wrapping a line counts as at least as long as the screen is wide. For a line of 10
    // characters on 80 columns, a selection that goes on below ends at 81 instead of 11, so the
    // position of the line break, 11, counts as selected too.
    SetLineSelection(ALineIndex, wordWrap ? FLineLength : qMax(FLineLength, columnsOnScreen));
    // The selection was measured on the buffer's text, while a shortened row shows another length:
    // with 12 characters shown, an end at 40 is brought back to 13, just past the last one.
    if (shortened && FLinePartlySelected && FLineSelectionEnd > FLineLength + 1)
        FLineSelectionEnd = FLineLength + 1;

    TInkoryHighlighter* highlighter = c->Highlighter();
    // The state stored with the previous line is the one this line's tokens start in. The first
    // line, or one whose predecessor has no stored state, starts from the highlighter's reset
    // state.
    auto* previousRange = ALineIndex > 0 ? static_cast<TInkoryRange*>(c->Lines()->Ranges(ALineIndex - 1)) : nullptr;
    if (previousRange)
        highlighter->SetRange(previousRange);
    else
        highlighter->ResetRange();
    // A long line is searched for NULs only past what was searched before.
    const bool ownLongText = !FMinimap && !shortened && text.size() >= TInkoryLineCheckpoints::LongLine;
    if (ownLongText)
        UseCheckpoints(text);
    highlighter->SetLine(text, ownLongText ? FCheckpoints.NulFree(text) : 0);

    const bool tabColumns = c->ViewModel().TabColumns();
    const int tabWidth = c->Tabs()->Width();
    int position = 0; // characters of the line consumed
    int rowStart = 0;
    int drawnRows = 0;
    FColumn = 0;
    for (; row <= ALastRow && TInkoryPainter::RowToLine(c, row) == lineNumber; ++row) {
        // The exclusive end of the row in characters of the line. Rows of 40 and 25 characters end
        // at 40 and 65; an unwrapped row takes the whole line.
        const int rowEnd = wordWrap && row < int(wrapLengths.size()) ? rowStart + wrapLengths[size_t(row)] : INT_MAX;
        const bool draw = row >= AFirstRow;
        FRow = row;
        if (draw)
            StartRow(ALineIndex);
        // The order matters: a checkpoint is taken only from position 0, and SkipHiddenCells then
        // walks on from there to the left edge of the view.
        if (draw && !wordWrap) {
            ResumeFromCheckpoint(text, position);
            SkipHiddenCells(text, position);
        }
        while (!highlighter->EndOfLine() && position < rowEnd) {
            // A token cut by a row end stays current until it is used up. For a token over 35 to
            // 50 and a row that ends at 40, this row takes 35 to 40 and the next one goes on from
            // 40.
            const int tokenStart = qMax(position, highlighter->TokenPosition());
            const int tokenEnd = highlighter->TokenPosition() + highlighter->TokenLength();
            // Nothing further along an unwrapped row can show once drawing has passed the right
            // edge. A wrapped row must be read to its end, because the next row continues at the
            // position it leaves.
            if (draw && !wordWrap && FLeft > FRightEdge)
                break;
            const int pieceEnd = qMin(tokenEnd, rowEnd);
            if (pieceEnd > tokenStart) {
                const QStringView piece = QStringView(text).mid(tokenStart, pieceEnd - tokenStart);
                if (!draw)
                    FColumn = AdvanceColumn(FColumn, piece, tabWidth, tabColumns);
                else if (!SkipHiddenToken(highlighter->TokenAttribute(), piece))
                    PrepareToken(highlighter->TokenAttribute(), piece.toString(), tokenStart);
            }
            position = qMax(position, pieceEnd);
            // Also true at once for an empty token, so the loop moves on even when there was
            // nothing to draw.
            if (position >= tokenEnd) {
                highlighter->Next();
                // Everything before is scrolled out: FLeft is where this token starts.
                if (FCheckpointsActive && draw && FBatchEmpty)
                    FCheckpoints.Note(*highlighter, position, FColumn, FLeft - FTextRect.left());
            }
        }
        if (!draw) {
            rowStart = rowEnd;
            continue;
        }
        // Draws the batch still pending and fills the row to its right edge. It has to come before
        // the line break glyph, whose place is set when the line's last batch is drawn.
        PaintTokenBuffer(true);
        const bool lastRowOfLine = !wordWrap || rowEnd >= FLineLength;
        if (!FMinimap && lastRowOfLine) {
            // FLineLength + 1 is the position of the line break, counted from 1 like the selection
            // bounds. The exclusive end must lie beyond it for the break itself to be selected.
            const bool endSelected
                = FLineSelected && FLineSelectionStart <= FLineLength + 1 && FLineLength + 1 < FLineSelectionEnd;
            PaintLineBreakGlyph(ALineIndex, endSelected);
        }
        c->DoAfterLinePaint(FCanvas, FRowRect.toAlignedRect(), ALineIndex, FMinimap);
        FRowRect.translate(0, FRowHeight);
        rowStart = rowEnd;
        if (++drawnRows > (FMinimap ? c->Minimap()->VisibleLineCount : c->VisibleLineCount()) + 1)
            break;
    }
    // Moves on by at least one row even if the loop painted none, so that PaintRows cannot stay on
    // the same row.
    ARow = qMax(row, ARow + 1);
}

// When this returns false, PaintLine shows the line's own text. On success it may also set
// FPairClose, so that ApplyMatchingPairColors looks for the close token at its place in the
// shortened row rather than on its own line.
bool TInkoryTextRowPainter::CollapsedRow(int ALineIndex, TInkoryCollapsedRow& ARow)
{
    TInkoryPaintSource* c = FSource;
    if (!c->CodeFolding()->Visible())
        return false;
    const TInkoryCodeFoldingRange* range = c->GetCollapsableFoldRangeForLine(ALineIndex + 1);
    if (!range || !range->Collapsed || range->ParentCollapsed)
        return false;
    ARow = InkoryCollapsedRowText(c->Lines(), c->Highlighter(), c->CodeFolding(), *range, ALineIndex);
    // The pair highlight of the close token moves onto the shown close line.
    const TInkoryMatchingPair& pair = c->MatchingPair();
    if (ARow.CloseChar > 0 && pair.Current != trNotFound && pair.CurrentMatch.OpenTokenPos.Line == ALineIndex) {
        FPairCloseMoved = true;
        FPairClose = { ARow.CloseChar, ALineIndex };
    }
    return true;
}

// The leading tokens of a long line scrolled out of view, in one tight loop: with a
// fixed-size font a run of printable single-byte characters and tabs is as wide as its
// columns, at the cell width of its style. Stops at the first token that may show, or
// that needs measuring; the general path takes over from there. Only at a row's start.
void TInkoryTextRowPainter::SkipHiddenCells(const QString& AText, int& APosition)
{
    TInkoryPaintSource* c = FSource;
    TInkoryPaintHelper* helper = c->PaintHelper();
    if (FMinimap || !FBatchEmpty || !helper->FixedSizeFont())
        return;
    TInkoryHighlighter* highlighter = c->Highlighter();
    const int tabWidth = c->Tabs()->Width();
    const bool columns = c->ViewModel().TabColumns();
    const qreal leftEdge = c->LeftMarginWidth() - 3; // italic ink may reach a few pixels right
    const int textStyle = int(FontStyleOf(c->Fonts()->Text()->Font()).ToBits());
    while (!highlighter->EndOfLine() && FLeft < leftEdge) {
        const int start = qMax(APosition, highlighter->TokenPosition());
        const int end = highlighter->TokenPosition() + highlighter->TokenLength();
        const TInkoryHighlighterAttribute* attribute = highlighter->TokenAttribute();
        const int style = attribute ? int(attribute->FontStyles.ToBits()) : textStyle;
        qreal& cellWidth = FCellWidths[size_t(style & 0xF)];
        // Measuring changes the helper's style without SkipHiddenToken knowing, so its remembered
        // style is cleared as well and it will set the style again.
        if (cellWidth < 0) {
            helper->SetStyle(TFontStyles::FromBits(style));
            cellWidth = helper->FontStock()->CharWidth();
            FHiddenStyle = -1;
        }
        int column = FColumn;
        bool cells = true;
        const QChar* chars = AText.constData();
        for (int i = start; i < end && cells; ++i) {
            const char16_t code = chars[i].unicode();
            if (code == 9)
                column = columns ? (column / tabWidth + 1) * tabWidth : column + tabWidth;
            else if (code >= 32 && code < 256)
                ++column;
            else
                cells = false;
        }
        if (!cells) {
            // A token that needs measuring is skipped as the general path skips it, and
            // the tight loop goes on after it: a wide character early in a huge line no
            // longer sends the rest of the line down the general path.
            if (!SkipHiddenToken(highlighter->TokenAttribute(), QStringView(AText).mid(start, end - start)))
                return;
        } else {
            // With tabs of 4 in column mode and FColumn at 2, a tab followed by two letters moves
            // the column to 4, 5 and 6: four cells, or 32 pixels at 8 each.
            const qreal width = (column - FColumn) * cellWidth;
            // Returns before the position or the highlighter has moved, so the general path gets
            // this token whole.
            if (FLeft + width >= leftEdge)
                return;
            FLeft += width;
            FColumn = column;
        }
        APosition = qMax(APosition, end);
        // The highlighter moves on before the checkpoint is noted, so the noted state belongs to
        // the token that starts at the noted position, column and offset.
        highlighter->Next();
        if (FCheckpointsActive)
            FCheckpoints.Note(*highlighter, APosition, FColumn, FLeft - FTextRect.left());
    }
}

// A long line scrolled far to the right: the tokenizer, the column and the left edge
// jump to the last checkpoint left of the view instead of walking from the line's start.
void TInkoryTextRowPainter::ResumeFromCheckpoint(const QString& AText, int& APosition)
{
    TInkoryPaintSource* c = FSource;
    // Cleared before the tests, so a row that fails them notes no checkpoints. Short lines and the
    // minimap end here.
    FCheckpointsActive = false;
    if (FMinimap || AText.size() < TInkoryLineCheckpoints::LongLine || APosition != 0 || !FBatchEmpty)
        return;
    UseCheckpoints(AText);
    FCheckpointsActive = true;
    const qreal leftEdge = c->LeftMarginWidth() - 3; // as SkipHiddenCells: italic ink may reach right
    // Offsets are kept relative to the start of the text, so they hold at other scroll positions.
    // With the text starting at -19960 and the edge at 37, a point left of 19997 is looked up; one
    // at 19500 puts FLeft at -460. Tokenizer state, position, column and left edge must be
    // restored together, or the colours or tabs would no longer fit the text.
    if (const TInkoryLineCheckpoints::TPoint* point = FCheckpoints.Before(leftEdge - FTextRect.left())) {
        c->Highlighter()->RestoreState(point->State);
        APosition = point->Position;
        FColumn = point->Column;
        FLeft = FTextRect.left() + point->Offset;
    }
}

void TInkoryTextRowPainter::UseCheckpoints(const QString& AText)
{
    TInkoryPaintSource* c = FSource;
    const void* startRange = FLineIndex > 0 ? c->Lines()->Ranges(FLineIndex - 1) : nullptr;
    // The same characters at the same address and length mean the buffer's own text; the shortened
    // text of a collapsed row fails this. The other arguments are what a position, a column and a
    // pixel offset depend on: the state at the line's start, the font and the tab settings.
    const bool ownText = AText.constData() == c->Lines()->TextLines(FLineIndex).constData()
        && AText.size() == c->Lines()->StringLength(FLineIndex);
    FCheckpoints.Use(*c->Lines(), FLineIndex, ownText, startRange, c->PaintHelper()->FontStock()->BaseFont(),
        c->Tabs()->Width(), c->ViewModel().TabColumns());
}

// A token that ends left of the text area (scrolled out) is only measured: it moves the
// next batch's start and the column counter, and draws nothing. Only while no batch is
// pending: FLeft is where the pending batch starts, not where this token does, and a
// batch is only begun by a token that reaches into view, so what follows it shows.
bool TInkoryTextRowPainter::SkipHiddenToken(TInkoryHighlighterAttribute* AAttribute, QStringView AText)
{
    TInkoryPaintSource* c = FSource;
    if (FMinimap || !FBatchEmpty || FLeft >= c->LeftMarginWidth())
        return false;
    TInkoryPaintHelper* helper = c->PaintHelper();
    const TFontStyles style = AAttribute ? AAttribute->FontStyles : FontStyleOf(c->Fonts()->Text()->Font());
    // Compared as bits: this runs for every token of a long line scrolled out of view.
    if (FHiddenStyle != int(style.ToBits())) {
        helper->SetStyle(style);
        FHiddenStyle = int(style.ToBits());
    }
    const int tabWidth = c->Tabs()->Width();
    const bool columns = c->ViewModel().TabColumns();
    // With a fixed-size font, a run of printable single-byte characters and tabs is as
    // wide as its columns; anything else is measured like a batch. One pass for both.
    bool cells = helper->FixedSizeFont();
    int column = FColumn;
    for (QChar ch : AText) {
        const char16_t code = ch.unicode();
        if (code == 9)
            column = columns ? (column / tabWidth + 1) * tabWidth : column + tabWidth;
        else {
            ++column;
            cells = cells && code >= 32 && code < 256;
        }
    }
    const qreal width = cells ? (column - FColumn) * helper->FontStock()->CharWidth()
                              : GetTokenWidth(AText.toString(), int(AText.size()), FColumn, false, false);
    // Italic ink may reach a few pixels past the advance into the visible area.
    if (FLeft + width + 3 >= c->LeftMarginWidth())
        return false;
    // Moved only after the last test, so a false result leaves both values right for PrepareToken.
    // With a margin of 40 and FLeft at -30, a token of 60 pixels is skipped (33 with the reserve),
    // while one of 68 reaches 41 and is drawn.
    FLeft += width;
    FColumn = column;
    return true;
}

// Resets what belongs to a single row: colours, batch, left edge and line break position. FRow,
// FLineIndex and FMarkColor must be set before, because the background colours are worked out from
// them.
void TInkoryTextRowPainter::StartRow(int ALineIndex)
{
    TInkoryPaintSource* c = FSource;
    FItalicOffset = 0;
    FCaretLine = false;
    // While there are several carets, they alone decide which lines take the active-line look; the
    // position of the single caret is not asked.
    if (!c->MultiCarets().empty()) {
        for (const TInkoryViewPosition& caret : c->MultiCarets())
            if (TInkoryPainter::RowToLine(c, caret.Row) - 1 == ALineIndex) {
                FCaretLine = true;
                break;
            }
    } else
        FCaretLine = TInkoryPainter::RowToLine(c, c->ViewPosition().Row) - 1 == ALineIndex;
    FDefaultForeground = c->Colors()->EditorForeground();
    // Depends on FCaretLine, so the carets are looked up first.
    FDefaultBackground = GetLineBackgroundColor();
    // A token without an attribute is drawn in these: the row's own colours at first, later those
    // of the last token that had an attribute.
    FCurrentForeground = FDefaultForeground;
    FCurrentBackground = FDefaultBackground;

    FCustomLineColors = false;
    FCustomForeground = clNone;
    FCustomBackground = clNone;
    const QString& text = c->Lines()->TextLines(ALineIndex);
    if (!text.isEmpty() && FHighlightLineLimitHits < HighlightLineLimitHits && !FHighlightLineWalk.Exhausted()) {
        bool limitExceeded = false;
        if (const TInkoryHighlightLineItem* item = c->HighlightLine()->MatchingItem(text, &limitExceeded)) {
            FCustomLineColors = true;
            FCustomForeground = item->Foreground();
            FCustomBackground = item->Background();
        }
        if (limitExceeded)
            ++FHighlightLineLimitHits;
    }
    // Called after the rules, with whatever colours they found, and before the row is filled,
    // since RowColor reads the custom background.
    c->DoCustomLineColors(ALineIndex, FCustomLineColors, FCustomForeground, FCustomBackground);

    FBatchEmpty = true;
    FHiddenStyle = -1;
    FLeft = FTextRect.left();
    FRowStartColor = c->PaintHelper()->Color();
    // One fill for the row; batches in its colour draw only their text.
    FRowFilled = false;
    // In the minimap FRowFilled stays false, so FillRect paints the ground of each batch itself.
    if (!FMinimap) {
        FRowFill = RowColor();
        FCanvas->fillRect(FRowRect, FRowFill);
        FRowFilled = true;
    }
    FEndOfLineRect = FRowRect;
    // The left edge of -100 means that the line's end has not been reached, and
    // PaintLineBreakGlyph draws nothing at a negative position. PaintTokenBuffer puts in the real
    // place after the last batch. An empty line has no batch, so its end is known here.
    if (!text.isEmpty())
        FEndOfLineRect.setLeft(-100);
    else
        FEndOfLineRect.setLeft(FLeft);
}

void TInkoryTextRowPainter::SetLineSelection(int ALineIndex, int AVisibleLength)
{
    // The early returns below leave the bounds of an earlier line in place, so these must be read
    // only while one of the two flags is set.
    FLineSelected = false;
    FLinePartlySelected = false;
    if (!FSelectionAvailable || ALineIndex < FSelectionBegin.Line || ALineIndex > FSelectionEnd.Line)
        return;
    const TInkorySelectionMode mode = FSource->Selection()->ActiveMode();
    int start = 1;
    int end = AVisibleLength + 1;
    bool partly = false;
    if (mode == smColumn || ALineIndex == FSelectionBegin.Line) {
        if (FSelectionBegin.Char > AVisibleLength && mode == smColumn) {
            // A column selection right of a short line still selects columns past its end.
            start = FSelectionBegin.Char;
            partly = true;
        } else if (FSelectionBegin.Char > AVisibleLength + 1)
            return;
        else {
            start = FSelectionBegin.Char;
            partly = true;
        }
    }
    if (mode == smColumn || ALineIndex == FSelectionEnd.Line) {
        if (FSelectionEnd.Char < 1)
            return;
        // In normal mode an end past the visible length changes nothing: the default end already
        // covers the whole line.
        if (FSelectionEnd.Char <= AVisibleLength || mode == smColumn) {
            end = FSelectionEnd.Char;
            partly = true;
        }
    }
    // A selection that ends before the first character of its last line gives 1 to 1 there, which
    // selects nothing.
    FLineSelected = end > start;
    FLinePartlySelected = partly;
    FLineSelectionStart = start;
    FLineSelectionEnd = end;
}

// Tokens and batches

void TInkoryTextRowPainter::PrepareToken(TInkoryHighlighterAttribute* AAttribute, const QString& AText, int ACharIndex)
{
    TInkoryPaintSource* c = FSource;
    TInkoryColors* colors = c->Colors();
    // The steps below override one another, so their order is the order of priority, with search
    // hits last. CustomColor marks a background that must survive both the active-line look in
    // AddTokenToBuffer and the line colours in PaintBatchPart.
    TToken token;
    token.Text = AText;
    token.CharIndex = ACharIndex;
    if (!AAttribute) {
        token.Foreground = FCurrentForeground;
        token.Background = FCurrentBackground;
        token.Style = FontStyleOf(c->Fonts()->Text()->Font());
        AddTokenToBuffer(token);
        return;
    }
    token.Foreground = AAttribute->Foreground == clNone ? colors->EditorForeground() : AAttribute->Foreground;
    if (FCaretLine && !FMinimap && c->ActiveLine()->Visible() && colors->ActiveLineForeground() != clNone)
        token.Foreground = colors->ActiveLineForeground();
    token.Background = AAttribute->Background;
    if (FMinimap && colors->MinimapBackground() != clNone)
        token.Background = colors->MinimapBackground();
    token.Style = AAttribute->FontStyles;
    // Stored before the host's colours and the highlights are applied, so a following token
    // without an attribute takes over only the colours known so far.
    FCurrentForeground = token.Foreground;
    FCurrentBackground = token.Background;

    c->DoCustomTokenAttribute(AText, FLineIndex, ACharIndex, token.Foreground, token.Background, token.Style,
        token.Underline, token.UnderlineColor);

    TInkoryUnderline spellingUnderline = ulNone;
    TColor spellingColor = clNone;
    if (c->SpellingErrorAt(FLineIndex, ACharIndex, spellingUnderline, spellingColor)) {
        if (FMinimap) {
            token.CustomColor = true;
            // The same value that MinimapRowBackground compares with as TColor(255) in order to
            // leave the mark alone; the two have to change together.
            token.Background = 0x000000FF;
        } else {
            token.Underline = spellingUnderline;
            token.UnderlineColor = spellingColor;
        }
    }

    const TInkorySyncEdit* syncEdit = c->SyncEdit();
    // Token indexes count from 0 and text positions from 1. CustomColor is not set here, so an
    // active-line background on the caret's line still replaces this one.
    if (syncEdit->BlockSelected() && syncEdit->IsTextPositionInBlock(MakeTextPosition(ACharIndex + 1, FLineIndex)))
        token.Background = colors->SyncEditBackground();

    // A selection of blanks alone is trimmed to nothing and marks no terms.
    if (!syncEdit->Visible() && FSelectionAvailable && c->Selection()->Options().Contains(soHighlightSimilarTerms)
        && !FSelectedText.trimmed().isEmpty()) {
        token.CustomColor = IsSimilarTerm(AText);
        if (token.CustomColor) {
            if (colors->SearchHighlighterForeground() != clNone)
                token.Foreground = colors->SearchHighlighterForeground();
            token.Background = colors->SearchHighlighterBackground();
            token.Border = colors->SearchHighlighterBorder();
        }
    }

    ApplyMatchingPairColors(token);

    if (FMarkColor != clNone
        && !(FCaretLine && c->ActiveLine()->Visible() && colors->ActiveLineBackground() != clNone)) {
        token.CustomColor = true;
        token.Background = FMarkColor;
    }
    AddTokenWithSearchResults(token);
}

// Colours a token only if it starts exactly at the open or the close position of the pair, so the
// highlighter has to deliver each of the two as the start of a token.
void TInkoryTextRowPainter::ApplyMatchingPairColors(TToken& AToken) const
{
    const TInkoryPaintSource* c = FSource;
    const TInkoryMatchingPair& pair = c->MatchingPair();
    if (!c->MatchingPairs()->Active() || c->SyncEdit()->Visible() || pair.Current == trNotFound)
        return;
    const TInkoryTextPosition at { AToken.CharIndex + 1, FLineIndex };
    const TInkoryTextPosition& close = FPairCloseMoved ? FPairClose : pair.CurrentMatch.CloseTokenPos;
    if (at != pair.CurrentMatch.OpenTokenPos && at != close)
        return;
    const TInkoryMatchingPairOptions options = c->MatchingPairs()->Options();
    const TInkoryColors* colors = c->Colors();
    // With the underline option set, the colours stay as they are and only the line is drawn.
    const bool custom = options.Contains(mpoUseMatchedColor) && !options.Contains(mpoUnderline);
    const bool both = pair.Current == trOpenAndCloseTokenFound || pair.Current == trCloseAndOpenTokenFound;
    if (both) {
        if (custom) {
            AToken.CustomColor = true;
            // Text in the same colour as the new background would vanish, so it takes the editor's
            // background colour instead.
            if (AToken.Foreground == colors->MatchingPairMatched())
                AToken.Foreground = colors->EditorBackground();
            if (!FMinimap && colors->ActiveLineForeground() != clNone)
                AToken.Foreground = colors->ActiveLineForeground();
            AToken.Background = colors->MatchingPairMatched();
        }
    } else if (options.Contains(mpoHighlightUnmatched)) {
        if (custom) {
            AToken.CustomColor = true;
            if (AToken.Foreground == colors->MatchingPairUnmatched())
                AToken.Foreground = colors->EditorBackground();
            AToken.Background = colors->MatchingPairUnmatched();
        }
    } else
        return;
    if (options.Contains(mpoUnderline)) {
        AToken.Underline = ulUnderline;
        AToken.UnderlineColor = colors->MatchingPairUnderline();
    }
}

// The index of the first hit that ends after the start of line ALineIndex; -1 when none.
int TInkoryTextRowPainter::GetFirstVisibleSearchItemIndex(int ALineIndex) const
{
    const std::vector<TInkorySearchItem>& items = FSource->Search()->Items;
    const auto it = std::partition_point(items.begin(), items.end(),
        [ALineIndex](const TInkorySearchItem& AItem) { return AItem.EndTextPosition.Line < ALineIndex; });
    return it == items.end() ? -1 : int(it - items.begin());
}

// Splits a token at the edges of the search hits it overlaps and gives the hit parts the
// search colours; a hit that lies wholly in the selection is left to the selection.
void TInkoryTextRowPainter::AddTokenWithSearchResults(TToken& AToken)
{
    const TInkoryPaintSource* c = FSource;
    const TInkorySearch* search = c->Search();
    if (!search->Options().Contains(soHighlightResults) || search->Items.empty()
        || (FMinimap && !c->Minimap()->Options().Contains(moShowSearchResults))) {
        AddTokenToBuffer(AToken);
        return;
    }
    // A token "foobar" at index 10 with a hit from character 13 to 15 (indexes 12 to 14) is added
    // as "fo" at 10, "ob" at 12 and "ar" at 14.
    const int tokenEnd = AToken.CharIndex + int(AToken.Text.size()); // 0-based, exclusive
    int index = GetFirstVisibleSearchItemIndex(FLineIndex);
    int from = AToken.CharIndex;
    const TInkoryColors* colors = c->Colors();
    while (index >= 0 && index < int(search->Items.size()) && from < tokenEnd) {
        const TInkorySearchItem& item = search->Items[size_t(index++)];
        if (item.BeginTextPosition.Line > FLineIndex)
            break;
        // When the search is itself limited to the selection, hits inside it keep the search
        // colours.
        const bool inSelection = FSelectionAvailable && !c->Search()->InSelection()->Active()
            && !TextPositionBefore(item.BeginTextPosition, FSelectionBegin)
            && !TextPositionBefore(FSelectionEnd, item.EndTextPosition);
        if (inSelection)
            continue;
        const int hitStart = item.BeginTextPosition.Line < FLineIndex ? 0 : item.BeginTextPosition.Char - 1;
        const int hitEnd = item.EndTextPosition.Line > FLineIndex ? INT_MAX : item.EndTextPosition.Char - 1;
        const int start = qMax(hitStart, from);
        const int end = qMin(hitEnd, tokenEnd);
        if (start >= end)
            continue;
        if (start > from) {
            TToken before = AToken;
            before.Text = AToken.Text.mid(from - AToken.CharIndex, start - from);
            before.CharIndex = from;
            AddTokenToBuffer(before);
        }
        TToken hit = AToken;
        hit.Text = AToken.Text.mid(start - AToken.CharIndex, end - start);
        hit.CharIndex = start;
        hit.CustomColor = true;
        if (colors->SearchHighlighterForeground() != clNone)
            hit.Foreground = colors->SearchHighlighterForeground();
        hit.Background = colors->SearchHighlighterBackground();
        AddTokenToBuffer(hit);
        from = end;
    }
    // No part was split off, so the token goes on in one piece.
    if (from == AToken.CharIndex) {
        AddTokenToBuffer(AToken);
        return;
    }
    if (from < tokenEnd) {
        TToken after = AToken;
        after.Text = AToken.Text.mid(from - AToken.CharIndex);
        after.CharIndex = from;
        AddTokenToBuffer(after);
    }
}

bool TInkoryTextRowPainter::IsSimilarTerm(const QString& AToken) const
{
    // The case-sensitive test also needs the selection to be a whole word. With "ba" selected in
    // "foo bar", the selected text is "ba" but the word at its end is "bar", and no token equals
    // both. The other branch compares with the selected text alone.
    if (FSource->Selection()->Options().Contains(soTermsCaseSensitive))
        return AToken == FWordAtSelectionEnd && AToken == FSelectedText;
    return AToken.compare(FSelectedText, Qt::CaseInsensitive) == 0;
}

TColor TInkoryTextRowPainter::SpecialCharColor() const
{
    const TInkorySpecialChars* specialChars = FSource->SpecialChars();
    const TInkoryRange* mainRules = FSource->Highlighter()->MainRules();
    const TInkoryHighlighterAttribute* main = mainRules ? mainRules->Attribute.get() : nullptr;
    const TColor mainForeground
        = main && main->Foreground != clNone ? main->Foreground : FSource->Colors()->EditorForeground();
    const TColor mainBackground
        = main && main->Background != clNone ? main->Background : FSource->Colors()->EditorBackground();
    // The middle colour wins when both options are set; the special characters' own colour counts
    // only when neither is.
    if (specialChars->Options().Contains(scoMiddleColor))
        return InkoryMiddleColor(mainBackground, mainForeground);
    if (specialChars->Options().Contains(scoTextColor))
        return mainForeground;
    return specialChars->Color();
}

// Characters the buffer's encoding cannot hold, shown as the replacement character.
QString TInkoryTextRowPainter::ShownText(const QString& AText) const
{
    const TInkoryPaintSource* c = FSource;
    // A bound of 0 switches the replacement off.
    const int high = c->ViewModel().UnknownCharHigh();
    if (!c->UnknownChars()->Visible() || high == 0)
        return AText;
    const bool ansi = c->Lines()->Encoding() == TEncoding::ANSI();
    const bool windows1252 = ansi && TEncoding::ANSICodePage() == 1252;
    const auto shown = [&](QChar AChar) {
        const char16_t code = AChar.unicode();
        if (ansi && !windows1252) // another code page: what it can encode
            return code < 128 || AnsiCanEncode(AChar);
        return code <= high || (windows1252 && InkoryIsWindows1252Extra(code));
    };
    // Copied only when a character must be replaced.
    QString result = AText;
    // Characters are replaced one for one, so the length stays the same and the batch's indexes
    // still fit the line.
    for (qsizetype i = 0; i < AText.size(); ++i)
        if (!shown(AText.at(i)))
            result[i] = QLatin1Char(c->UnknownChars()->ReplaceChar());
    return result;
}

// Whether the ANSI code page (other than 1252) holds a character; asked of the
// encoding once per character and code page.
bool TInkoryTextRowPainter::AnsiCanEncode(QChar AChar) const
{
    const int codePage = TEncoding::ANSICodePage();
    if (codePage != FAnsiCodePage) {
        // One entry for each 16-bit code: 0 is not asked yet, 1 can be encoded, 2 cannot. A change
        // of code page clears them all.
        FAnsiKnown.assign(0x10000, 0);
        FAnsiCodePage = codePage;
    }
    std::uint8_t& known = FAnsiKnown[AChar.unicode()];
    if (!known) {
        const TEncoding* ansi = TEncoding::ANSI();
        // A character the code page lacks does not come back unchanged from bytes to text, and
        // that is how it is found out.
        known = ansi->GetString(ansi->GetBytes(QString(AChar))) == QString(AChar) ? 1 : 2;
    }
    return known == 1;
}

void TInkoryTextRowPainter::AddTokenToBuffer(TToken& AToken)
{
    TInkoryPaintSource* c = FSource;
    TInkoryColors* colors = c->Colors();
    // On a caret line with the active-line look, the token's own background gives way to the
    // row's, so that the bar is not broken by syntax colours. Tokens with CustomColor keep theirs.
    if (AToken.Background == clNone
        || (FCaretLine && c->ActiveLine()->Visible() && colors->ActiveLineBackground() != clNone
            && !AToken.CustomColor))
        AToken.Background = FDefaultBackground;
    if (AToken.Foreground == clNone)
        AToken.Foreground = colors->EditorForeground();
    if (c->ShowsNonBreakingSpaceAsSpace() && !AToken.Text.isEmpty() && AToken.Text.at(0) == QChar(0xA0))
        AToken.Text[0] = QLatin1Char(' ');

    const bool tabColumns = c->ViewModel().TabColumns();
    const int tabWidth = c->Tabs()->Width();
    // A token is drawn in runs of one kind, so that a space inside a token never takes
    // the look of the word beside it.
    int from = 0;
    while (from < AToken.Text.size()) {
        // A token "a  b" gives three runs: the letter, the two spaces and the last letter. Each
        // run then joins the pending batch or starts a new one.
        const TInkoryEmptySpace kind = InkoryEmptySpaceOf(AToken.Text.at(from));
        int to = from + 1;
        while (to < AToken.Text.size() && InkoryEmptySpaceOf(AToken.Text.at(to)) == kind)
            ++to;
        QString text = AToken.Text.mid(from, to - from);
        const int charIndex = AToken.CharIndex + from;
        from = to;

        TColor foreground = AToken.Foreground;
        if (kind != esNone && c->SpecialChars()->Visible())
            foreground = SpecialCharColor();

        int moved = 0;
        if (!FBatchEmpty) {
            // A single leading slash goes to the pending word whatever its own colours; a double
            // slash stays together. After a batch "<", the token "/div" makes that batch "</", and
            // "div" is tested for joining with its index moved up by one.
            if (text.size() > 2 && text.at(0) == QLatin1Char('/') && text.at(1) != QLatin1Char('/')
                && FBatch.Count() < MaxBatchLength && FBatch.Kind == esNone) {
                FBatch.Text += text.at(0);
                FColumn = AdvanceColumn(FColumn, QStringView(text).left(1), tabWidth, tabColumns);
                text.remove(0, 1);
                moved = 1;
            }
            const QChar first = text.at(0);
            // A batch is drawn with one set of attributes, so a run may join only if it would look
            // the same. The minimap compares colours and style alone. In the text area control
            // characters stay apart, because a batch names only its first one, and blanks may
            // differ in style as long as neither is underlined.
            bool join = FBatch.Count() < MaxBatchLength && AToken.Background == FBatch.Background
                && foreground == FBatch.Foreground && AToken.Border == FBatch.Border
                && AToken.CustomColor == FBatch.CustomColor;
            if (join && FMinimap)
                join = AToken.Style == FBatch.Style;
            else if (join)
                join = first.unicode() < 256 && FBatch.Text.at(0).unicode() < 256 && kind == FBatch.Kind
                    && kind != esControlCharacter && !(kind == esTab && tabColumns)
                    && AToken.Underline == FBatch.Underline
                    && (AToken.Style == FBatch.Style
                        || (kind != esNone && !AToken.Style.Contains(fsUnderline)
                            && !FBatch.Style.Contains(fsUnderline)));
            if (join && c->Highlighter()->RightToLeftToken() == FBatch.RightToLeft) {
                FBatch.Text += ShownText(text);
                FColumn = AdvanceColumn(FColumn, text, tabWidth, tabColumns);
                continue;
            }
            // Draws the old batch and moves FLeft to its right edge, which is where the new batch
            // starts. It has to happen before FBatch is overwritten.
            PaintTokenBuffer(false);
        }
        FBatch = TBatch();
        // Takes over the token's style, background, border and underline; the text, index and
        // foreground are then replaced by those of this run.
        static_cast<TToken&>(FBatch) = AToken;
        FBatch.Text = ShownText(text);
        FBatch.CharIndex = charIndex + moved;
        FBatch.Foreground = foreground;
        FBatch.Kind = kind;
        FBatch.RightToLeft = c->Highlighter()->RightToLeftToken();
        // Italic or proportional glyphs may have ink past their advance, which the fill of the
        // next batch must not cover.
        FBatch.Overhang = !FMinimap && (AToken.Style.Contains(fsItalic) || !c->PaintHelper()->FixedSizeFont());
        // The column before this run is added: the width of tabs and the place of their arrows
        // depend on where the batch starts.
        FBatch.Column = FColumn;
        FBatchEmpty = false;
        FColumn = AdvanceColumn(FColumn, text, tabWidth, tabColumns);
    }
}

// Drawing a batch

void TInkoryTextRowPainter::PaintTokenBuffer(bool AFill)
{
    TInkoryPaintSource* c = FSource;
    TInkoryPaintHelper* helper = c->PaintHelper();
    bool lastSelected = false;
    int batchEnd = 0;
    if (!FBatchEmpty) {
        const TBatch& batch = FBatch;
        const int count = batch.Count();
        const int begin = batch.CharIndex + 1; // 1-based, end exclusive
        batchEnd = begin + count;
        const bool wholly = FLineSelected && !FLinePartlySelected;
        const bool selected
            = FLineSelected && (wholly || (begin < FLineSelectionEnd && FLineSelectionStart < batchEnd));
        const bool partly = selected && !wholly && (FLineSelectionStart > begin || FLineSelectionEnd < batchEnd);
        // The selection goes on past the last character of the batch, which FillRow takes as a
        // sign to colour the rest of the row. A selection that ends with the batch does not count.
        lastSelected = selected && batchEnd < FLineSelectionEnd;
        helper->SetStyle(batch.Style);

        const qreal left = FLeft;
        if (!partly)
            PaintBatchPart(batch, 0, count, FLeft, selected);
        else {
            // Unselected first, then the selected characters over them, clipped to their
            // cells, so that right-to-left text keeps its order.
            qreal right = left;
            PaintBatchPart(batch, 0, count, right, false);
            // For a batch of characters 5 to 14 and a selection from 8 to 12, from is 3 and to is
            // 7. At 8 pixels a cell, the clip starts 24 pixels into the batch and is 32 wide.
            const int from = qMax(0, FLineSelectionStart - begin);
            const int to = qMin(count, FLineSelectionEnd - begin);
            const qreal before = GetTokenWidth(batch.Text, from, batch.Column, FMinimap, batch.RightToLeft);
            const qreal upTo = GetTokenWidth(batch.Text, to, batch.Column, FMinimap, batch.RightToLeft);
            QRectF clip(left + before, FRowRect.top(), upTo - before, FRowRect.height());
            // Right-to-left text counts from the right edge. In a batch 80 pixels wide, a selected
            // part measured from 24 to 40 lies between 40 and 56 from the left.
            if (batch.RightToLeft)
                clip.moveLeft(right - upTo);
            FCanvas->save();
            FCanvas->setClipRect(clip, Qt::IntersectClip);
            // A copy of the left edge, so that the second pass does not advance FLeft; only the
            // first pass tells where the batch ends.
            qreal again = left;
            PaintBatchPart(batch, 0, count, again, true);
            FCanvas->restore();
            FLeft = right;
        }
        // True for the batch that holds the last character: in a line of 10 characters its
        // exclusive end is 11. FLeft is by then the right edge of the text, where the line break
        // glyph belongs.
        if (c->SpecialChars()->Visible() && batchEnd > FLineLength) {
            FEndOfLineRect = FRowRect;
            FEndOfLineRect.setLeft(FLeft);
        }
        FBatchEmpty = true;
    }
    if (AFill) {
        FillRow(FLeft, lastSelected);
        // The pen the row started with, for what is drawn after the row's batches.
        helper->SetForegroundColor(FRowStartColor);
    }
}

// Draws the characters AFrom..AFrom+ACount of a batch from ALeft, which moves to their
// right edge.
void TInkoryTextRowPainter::PaintBatchPart(const TBatch& ABatch, int AFrom, int ACount, qreal& ALeft, bool ASelected)
{
    TColor foreground = ABatch.Foreground;
    // The minimap's row mark is applied first, then the line's custom colours and finally the
    // selection in SetDrawingColors, so the last one that applies is what shows.
    TColor background = MinimapRowBackground(ABatch.Background);
    if (FCustomLineColors && !ABatch.CustomColor) {
        if (FCustomForeground != clNone)
            foreground = FCustomForeground;
        if (FCustomBackground != clNone)
            background = FCustomBackground;
    }
    SetDrawingColors(ASelected, foreground, background);
    const QString text = ABatch.Text.mid(AFrom, ACount);
    const qreal width = GetTokenWidth(text, ACount, ABatch.Column, FMinimap, ABatch.RightToLeft);
    QRectF rect(ALeft, FRowRect.top(), width, FRowRect.height());
    PaintTokenText(ABatch, AFrom, ACount, rect, ASelected);
    // Read back from the rectangle, because PaintTokenText may have cut it. In a left-aligned
    // minimap 100 wide, a batch from 90 to 130 ends at 100, and the next one starts there and is
    // no longer visible.
    ALeft = rect.right();
}

void TInkoryTextRowPainter::SetDrawingColors(bool ASelected, TColor AForeground, TColor ABackground)
{
    TInkoryPaintSource* c = FSource;
    TInkoryColors* colors = c->Colors();
    if (ASelected) {
        // Without a selection foreground the text keeps its own colour on the selected ground.
        AForeground = colors->SelectionForeground() == clNone ? AForeground : colors->SelectionForeground();
        ABackground = FWidget->hasFocus() ? colors->SelectionBackground() : colors->SelectionBackgroundUnfocused();
    }
    c->PaintHelper()->SetForegroundColor(AForeground);
    c->PaintHelper()->SetBackgroundColor(ABackground);
}

void TInkoryTextRowPainter::PaintTokenText(const TBatch& ABatch, int AFrom, int ACount, QRectF& ARect, bool ASelected)
{
    TInkoryPaintSource* c = FSource;
    TInkoryPaintHelper* helper = c->PaintHelper();
    const QColor background = TColorToQColor(helper->BackgroundColor());
    const QColor foreground = TColorToQColor(helper->Color());
    bool visible = ARect.right() > c->LeftMarginWidth();
    if (FMinimap) {
        // A minimap on the left ends at its width; one on the right at the control's.
        const bool left = c->Minimap()->Align() == maLeft;
        visible = ARect.left() < (left ? c->Minimap()->Width() : FWidget->width());
        if (left && ARect.right() > c->Minimap()->Width())
            ARect.setRight(c->Minimap()->Width());
    }
    // An italic tail of the previous batch reaches into this cell; the fill starts after it.
    QRectF fill = ARect;
    // FItalicOffset is the overhang plus one, so 3 moves the start of the fill by 2 pixels and 1
    // by none. A batch that may overhang itself is filled in full.
    if (FItalicOffset && !ABatch.Overhang)
        fill.setLeft(qMin(fill.right(), fill.left() + FItalicOffset - 1));
    // Cleared before the return, so that the overhang of one batch cannot affect any but the next.
    FItalicOffset = 0;
    if (!visible || ARect.left() > FRightEdge)
        return;
    FillRect(fill, background);
    const TInkorySpecialChars* specialChars = c->SpecialChars();
    const QString text = ABatch.Text.mid(AFrom, ACount);
    switch (ABatch.Kind) {
    case esControlCharacter:
    case esNull:
        if (ARect.width() > 0)
            PaintControlCharacterNames(ARect, ABatch.Text.at(0), ACount);
        break;
    case esSpace:
    case esTab: {
        // The cell's ground is already painted, so where marks are not shown the blanks simply
        // stay empty. A selected blank also needs the selection's own marks to be switched on.
        const bool shown = specialChars->Visible()
            && (!specialChars->Options().Contains(scoShowOnlyInSelection) || ASelected)
            && (!FMinimap || c->Minimap()->Options().Contains(moShowSpecialChars))
            && (!ASelected || specialChars->Selection()->Visible());
        if (shown) {
            const TColor pen = specialChars->Selection()->Visible() && ASelected ? specialChars->Selection()->Color()
                                                                                 : ABatch.Foreground;
            FCanvas->save();
            FCanvas->setPen(TColorToQColor(pen));
            if (ABatch.Kind == esSpace)
                PaintSpaceDots(ARect, ACount);
            else
                PaintTabArrows(ARect, ABatch.Column);
            FCanvas->restore();
        }
        break;
    }
    default:
        if (FCanvas->pen().color() != foreground || FCanvas->pen().style() != Qt::SolidLine)
            FCanvas->setPen(foreground);
        // The cache keeps one font per style slot. If the minimap's font differed, drawing it
        // through the cache would throw away the text area's runs in each frame.
        if (FMinimap)
            FCanvas->drawText(QPointF(ARect.left(), ARect.top() + FAscent), text);
        else // shaped once, drawn again in every later frame that shows it
            FShapedText.Draw(FCanvas, helper->CurrentFont(), int(ABatch.Style.ToBits() & 0xF),
                QPointF(ARect.left(), ARect.top() + FAscent), text);
        if (ABatch.Overhang && !FMinimap && !text.isEmpty() && text.at(0) != QLatin1Char(' ')) {
            // How far the last glyph's ink reaches past its advance, cached per code.
            const char16_t last = text.back().unicode();
            std::uint8_t offset = last < 256 ? FItalicOffsetCache[last] : 0;
            if (!offset) {
                const QFontMetricsF metrics(helper->CurrentFont());
                const qreal ink = metrics.boundingRect(text.back()).right() - metrics.horizontalAdvance(text.back());
                // Stored with one added, because 0 means not measured. Ink that reaches 1.3 pixels
                // past the advance is rounded up to 2 and stored as 3; larger overhangs are held
                // at 2 pixels.
                offset = std::uint8_t(qBound(0, qCeil(ink), 2) + 1);
                if (last > 0 && last < 256)
                    FItalicOffsetCache[last] = offset;
            }
            FItalicOffset = offset;
        }
        break;
    }
    if (ABatch.Border != clNone) {
        FCanvas->save();
        FCanvas->setPen(TColorToQColor(ABatch.Border));
        FCanvas->setBrush(Qt::NoBrush);
        // The half pixels put the centre of the one-pixel pen on pixel centres inside the cell: a
        // cell from 10 to 50 gets its sides at 10.5 and 49.5.
        FCanvas->drawRect(QRectF(ARect.left() + 0.5, ARect.top() + 0.5, ARect.width() - 1, ARect.height() - 1));
        FCanvas->restore();
    }
    if (ABatch.Underline != ulNone)
        PaintUnderline(ARect, ABatch.Underline, ABatch.UnderlineColor);
}

void TInkoryTextRowPainter::PaintUnderline(const QRectF& ARect, TInkoryUnderline AStyle, TColor AColor)
{
    FCanvas->save();
    FCanvas->setPen(TColorToQColor(AColor));
    const int l = qRound(ARect.left());
    const int r = qRound(ARect.right());
    // The bottom edge is exclusive, so b - 1 is the last pixel row of the cell and the lines stay
    // inside it.
    const int b = qRound(ARect.bottom());
    switch (AStyle) {
    case ulDoubleUnderline:
        FCanvas->drawLine(l, b - 3, r - 1, b - 3);
        FCanvas->drawLine(l, b - 1, r - 1, b - 1);
        break;
    case ulUnderline:
        FCanvas->drawLine(l, b - 1, r - 1, b - 1);
        break;
    case ulWaveLine:
        // The wave repeats every 6 pixels: three on the upper row, then three on the lower. The
        // row between them is filled in afterwards to join the two.
        for (int x = l; x < r; x += 6) {
            FCanvas->drawLine(x, b - 3, qMin(x + 2, r - 1), b - 3);
            FCanvas->drawLine(x + 3, b - 1, qMin(x + 5, r - 1), b - 1);
        }
        FCanvas->drawPoint(l, b - 2);
        for (int x = l + 1; x < r; x += 3)
            FCanvas->drawLine(x, b - 2, qMin(x + 1, r - 1), b - 2);
        break;
    case ulWavyZigzag:
        // Each tooth goes 2 pixels down and 2 up. In a cell 12 pixels wide there are two of them,
        // over 0 to 8; a third would touch pixel 12, which is outside the cell.
        for (int offset = 0; offset < r - l - 4; offset += 4) {
            const int x = l + offset;
            FCanvas->drawLine(x, b - 3, x + 2, b - 1);
            FCanvas->drawLine(x + 2, b - 1, x + 4, b - 3);
        }
        break;
    case ulNone:
        break;
    }
    FCanvas->restore();
}

// Follows the same order as PaintBatchPart, so a batch without colours of its own comes out in the
// row's colour and FillRect can leave it out.
QColor TInkoryTextRowPainter::RowColor() const
{
    TColor background = MinimapRowBackground(GetLineBackgroundColor());
    if (FCustomLineColors && FCustomBackground != clNone)
        background = FCustomBackground;
    return TColorToQColor(background);
}

// Skipping the fill relies on the rectangle still showing the ground that StartRow painted.
void TInkoryTextRowPainter::FillRect(const QRectF& ARect, const QColor& AColor)
{
    if (!FRowFilled || AColor != FRowFill)
        FCanvas->fillRect(ARect, AColor);
}

void TInkoryTextRowPainter::FillRow(qreal ALeft, bool ALastBatchSelected)
{
    TInkoryPaintSource* c = FSource;
    const qreal right = FRowRect.right();
    if (ALeft >= right)
        return;
    const QColor rowColor = RowColor();
    const QColor selectionColor = TColorToQColor(
        FWidget->hasFocus() ? c->Colors()->SelectionBackground() : c->Colors()->SelectionBackgroundUnfocused());
    if (c->Selection()->Mode() == smNormal) {
        // Of the partly selected lines, two kinds are coloured to the right edge: those whose last
        // batch is selected beyond its end, and empty ones, which have no batch and are judged by
        // the selection bounds. With soToEndOfLine set, the rest of the row keeps its plain
        // colour.
        const bool selected = !c->Selection()->Options().Contains(soToEndOfLine) && FLineSelected
            && ((!FLinePartlySelected) || ALastBatchSelected
                || (FLineSelectionStart <= FLineLength + 1 && FLineSelectionEnd > FLineLength + 1 && FBatchEmpty
                    && FLineLength == 0));
        FillRect(QRectF(ALeft, FRowRect.top(), right - ALeft, FRowRect.height()), selected ? selectionColor : rowColor);
        return;
    }
    // Column selection: the selected columns past the text are drawn too.
    const qreal w = c->PaintHelper()->CharWidth();
    qreal from = ALeft;
    qreal to = ALeft;
    if (FLineSelected) {
        // With the text starting at 40, cells of 8 and a selection from column 21 to 31, the
        // selected strip lies between 200 and 280. If the text ends at 120, the row colour fills
        // 120 to 200 and everything from 280 on. The bounds keep the strip from covering drawn
        // text.
        from = qBound(ALeft, FTextRect.left() + (FLineSelectionStart - 1) * w, right);
        to = qBound(from, FTextRect.left() + (FLineSelectionEnd - 1) * w, right);
    }
    FillRect(QRectF(ALeft, FRowRect.top(), from - ALeft, FRowRect.height()), rowColor);
    FillRect(QRectF(from, FRowRect.top(), to - from, FRowRect.height()), selectionColor);
    FillRect(QRectF(to, FRowRect.top(), right - to, FRowRect.height()), rowColor);
}

// In the minimap without blending, the rows the text area shows are marked, except
// where a search hit or a spelling error already colours them.
TColor TInkoryTextRowPainter::MinimapRowBackground(TColor ABackground) const
{
    const TInkoryPaintSource* c = FSource;
    if (!FMinimap || c->Minimap()->Indicator()->Options().Contains(ioUseBlending))
        return ABackground;
    const int top = c->TopLine();
    if (FRow < top || FRow >= top + c->VisibleLineCount())
        return ABackground;
    // Told by colour value and not by the kind of token, so the comparison has to use the same
    // values that PrepareToken and AddTokenWithSearchResults assign.
    if (ABackground == c->Colors()->SearchHighlighterBackground() || ABackground == TColor(255))
        return ABackground;
    return c->Colors()->MinimapVisibleRows();
}

// The first rule that yields a colour wins: active line, mark, sync-edit block, minimap,
// highlighter range, editor. An active-line colour of clNone falls through to the next rule.
TColor TInkoryTextRowPainter::GetLineBackgroundColor() const
{
    const TInkoryPaintSource* c = FSource;
    const TInkoryColors* colors = c->Colors();
    if (FCaretLine && c->ActiveLine()->Visible() && !FMinimap) {
        const TColor active
            = FWidget->hasFocus() ? colors->ActiveLineBackground() : colors->ActiveLineBackgroundUnfocused();
        if (active != clNone)
            return active;
    }
    if (FMarkColor != clNone)
        return FMarkColor;
    if (c->SyncEdit()->BlockSelected() && c->SyncEdit()->IsTextPositionInBlock(MakeTextPosition(1, FLineIndex)))
        return colors->SyncEditBackground();
    if (FMinimap && colors->MinimapBackground() != clNone)
        return colors->MinimapBackground();
    // Reads the highlighter where it stands. StartRow asks at the row's start and FillRow at its
    // end, so if the range has changed by then, the rest of the row takes the background of the
    // later range.
    if (const TInkoryHighlighterAttribute* range = c->Highlighter()->RangeAttribute())
        if (range->Background != clNone)
            return range->Background;
    return colors->EditorBackground();
}

// Marks

void TInkoryTextRowPainter::PaintSpaceDots(const QRectF& ARect, int ACount)
{
    if (ACount <= 0)
        return;
    const qreal cell = ARect.width() / ACount;
    // Dots of 2 by 2 pixels, one in the middle of each cell. For a cell of 8 pixels at x 40 the
    // dot starts at 44; in a row 19 pixels high it starts 9 below the top.
    const qreal middle = ARect.top() + qFloor(ARect.height() / 2);
    const QColor color = FCanvas->pen().color();
    for (int i = 0; i < ACount; ++i)
        FCanvas->fillRect(QRectF(qFloor(ARect.left() + i * cell + cell / 2), middle, 2, 2), color);
}

void TInkoryTextRowPainter::PaintTabArrows(const QRectF& ARect, int AColumn)
{
    const TInkoryPaintSource* c = FSource;
    const int tabWidth = c->Tabs()->Width();
    const qreal w = c->PaintHelper()->CharWidth();
    const qreal step = tabWidth * w;
    // The loop below advances by this step and would not end with a step of 0.
    if (step <= 0)
        return;
    qreal end = ARect.left() + step;
    // The first arrow is shorter when the tab does not start at a stop. With tabs of 4, cells of 8
    // and column 6 at x 100, it ends at 100 + 32 - 16 = 116 and the next one at 148.
    if (c->ViewModel().TabColumns())
        end -= (AColumn % tabWidth) * w;
    const int middle = qRound(ARect.top() + ARect.height() / 2);
    const int k = qRound(ARect.height()) / 4;
    const bool dotted = c->SpecialChars()->Style() == scsDot;
    qreal start = ARect.left();
    // The half pixel allows for rounding in fractional cell widths, which could otherwise lose the
    // last arrow.
    while (end <= ARect.right() + 0.5) {
        const int tip = qRound(end) - 2;
        if (dotted) {
            // Dots fall on even x positions wherever the tab starts, so the spacing stays regular
            // from one arrow to the next.
            for (int x = qRound(start); x < tip; ++x)
                if (x % 2 == 0)
                    FCanvas->drawPoint(x, middle);
        } else
            FCanvas->drawLine(qRound(start) + 2, middle, tip, middle);
        FCanvas->drawLine(tip, middle, tip - k, middle - k);
        FCanvas->drawLine(tip, middle, tip - k, middle + k);
        start = end;
        end += step;
    }
}

void TInkoryTextRowPainter::PaintControlCharacterNames(const QRectF& ARect, QChar AChar, int ACount)
{
    const TInkoryPaintSource* c = FSource;
    if (ACount <= 0)
        return;
    const qreal w = ARect.width() / ACount;
    const QString name = InkoryControlCharacterName(AChar);
    FCanvas->save();
    FCanvas->setFont(c->PaintHelper()->FontStock()->BaseFont());
    FCanvas->setPen(TColorToQColor(c->Colors()->EditorBackground()));
    const QColor badge = TColorToQColor(c->Colors()->EditorForeground());
    for (int i = 0; i < ACount; ++i) {
        // The badge leaves one pixel free on its left. A cell of 27 pixels at x 40 has its badge
        // from 41 to 67 and its name from 42.
        const QRectF box(QPointF(ARect.left() + 1 + i * w, ARect.top() + 1),
            QPointF(ARect.left() + (i + 1) * w, ARect.bottom() - 1));
        FCanvas->fillRect(box, badge);
        FCanvas->save();
        // Cuts a name that is wider than its badge; the inner save and restore lift this clip
        // again before the next one.
        FCanvas->setClipRect(box, Qt::IntersectClip);
        FCanvas->drawText(QPointF(box.left() + 1, ARect.top() + FAscent), name);
        FCanvas->restore();
    }
    FCanvas->restore();
}

void TInkoryTextRowPainter::PaintLineBreakGlyph(int ALineIndex, bool ASelected)
{
    const TInkoryPaintSource* c = FSource;
    const TInkorySpecialChars* specialChars = c->SpecialChars();
    const QRectF& eol = FEndOfLineRect;
    // A negative left edge means either StartRow's mark for an end not reached or a line end
    // scrolled out to the left.
    if (!specialChars->Visible() || eol.left() < 0 || eol.left() > FWidget->viewport()->width())
        return;
    if (ASelected ? !specialChars->Selection()->Visible() : specialChars->Options().Contains(scoShowOnlyInSelection))
        return;
    const TInkorySpecialCharsLineBreak* lineBreak = specialChars->LineBreak();
    // The last line has a break to show only when the control reports a trailing one; the lines
    // before it end in one in any case.
    if (!lineBreak->Visible() || !(c->HasTrailingLineBreak() || ALineIndex < c->Lines()->Count() - 1))
        return;
    TColor penColor = lineBreak->Color();
    if (ASelected)
        penColor = specialChars->Selection()->Color();
    else if (penColor == clNone)
        penColor = SpecialCharColor();
    const qreal w = c->PaintHelper()->CharWidth();
    const int lineHeight = c->PaintHelper()->CharHeight() + c->LineSpacing();
    const TInkorySpecialCharsLineBreakStyle style = lineBreak->Style();
    const bool fullRow = style == eolCRLF || style == eolPilcrow;
    QRectF mark = eol;
    // The arrow forms stop 3 pixels above the row's bottom, which leaves the tip of the arrow
    // inside the row.
    mark.setBottom(fullRow ? eol.bottom() : eol.bottom() - 3);
    mark.setLeft(eol.left() + (style == eolEnter ? 4 : fullRow ? 2 : 0));
    mark.setWidth(fullRow ? w : c->Tabs()->Width() * w - 3);
    FCanvas->save();
    const QColor pen = TColorToQColor(penColor);
    FCanvas->setPen(pen);
    const int left = qRound(mark.left());
    const int top = qRound(mark.top());
    const int bottom = qRound(mark.bottom());
    switch (style) {
    case eolCRLF: {
        const TInkoryStringFlags flags = c->Lines()->Flags(ALineIndex);
        QString text = flags.Contains(sfLineBreakCR) && flags.Contains(sfLineBreakLF) ? QStringLiteral("CRLF")
            : flags.Contains(sfLineBreakCR)                                           ? QStringLiteral("CR")
            : flags.Contains(sfLineBreakLF)                                           ? QStringLiteral("LF")
                                                                                      : QString();
        // A line without break flags of its own shows the buffer's default break; a default that
        // is neither CR LF nor CR is shown as LF.
        if (text.isEmpty()) {
            const QString defaultBreak = c->Lines()->DefaultLineBreak();
            text = defaultBreak == QLatin1String("\r\n") ? QStringLiteral("CRLF")
                : defaultBreak == QLatin1String("\r")    ? QStringLiteral("CR")
                                                         : QStringLiteral("LF");
        }
        const QRectF badge(mark.left(), mark.top() + 2, text.size() * w + 2, mark.height() - 4);
        FCanvas->fillRect(badge, TColorToQColor(c->Colors()->EditorForeground()));
        FCanvas->setPen(TColorToQColor(c->Colors()->EditorBackground()));
        // The clip, like the pen, lasts until the restore at the end of the method.
        FCanvas->setClipRect(badge, Qt::IntersectClip);
        FCanvas->drawText(QPointF(badge.left() + 1, mark.top() - 2 + FAscent), text);
        break;
    }
    case eolPilcrow:
        FCanvas->drawText(QPointF(mark.left(), mark.top() + FAscent), QString(QChar(0x00B6)));
        break;
    case eolEnter: {
        // A shaft of 12 pixels at half the line height, with three strokes of growing height as
        // the head on its left and a short upright at its right end.
        const int m = top + lineHeight / 2;
        FCanvas->drawLine(left, m, left + 11, m);
        FCanvas->drawLine(left + 1, m - 1, left + 1, m + 2);
        FCanvas->drawLine(left + 2, m - 2, left + 2, m + 3);
        FCanvas->drawLine(left + 3, m - 3, left + 3, m + 4);
        FCanvas->drawLine(left + 10, m - 3, left + 10, m);
        break;
    }
    case eolArrow: {
        // The shaft stands 6 pixels in, so that the head, 3 pixels to either side, stays right of
        // the text's end.
        const int x = left + 6;
        const int end = bottom;
        if (specialChars->Style() == scsDot) {
            for (int y = top + 2; y < end; y += 2)
                FCanvas->drawPoint(x, y);
        } else
            FCanvas->drawLine(x, top + 2, x, end);
        FCanvas->drawLine(x, end, x - 3, end - 3);
        FCanvas->drawLine(x, end, x + 3, end - 3);
        break;
    }
    }
    FCanvas->restore();
}
