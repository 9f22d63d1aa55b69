// The view model: view rows from buffer lines (hidden fold lines left out, long lines
// wrapped), and the conversions text position <-> view position <-> pixels.
//
// Rows and view columns count from 1, text characters from 1, lines from 0; a line
// number is the line index + 1. A view column counts expanded columns (a tab takes
// the columns up to its tab stop) from the start of the row.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBaseWordBreakChar(char16_t AChar)
{
    // Digits, letters and the underscore (95) fall into the gaps between these ranges and so
    // belong to words. IsWordBreakChar adds the highlighter's exceptions.
    return AChar <= 47 || (AChar >= 58 && AChar <= 64) || (AChar >= 91 && AChar <= 94) || AChar == 96
        || (AChar >= 123 && AChar <= 126) || AChar == 167 || AChar == 176 || AChar == 180;
}

// The kind of run GetTokenWidth measures in one go.
int RunKind(QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c == u'\t')
        return 1;
    if (c == u' ')
        return 2;
    // Adding 3 keeps these kinds clear of 0 to 2: code 0 gives 3 and code 31 gives 34.
    if (c < 32)
        return 3 + c; // each control character its own kind
    return 0;
}

} // namespace

// Measuring

int TCustomInkory::LineHeight() const
{
    // At least 1 even with a negative line spacing, because YToRow divides by it.
    return qMax(1, FPaintHelper->CharHeight() + FLineSpacing);
}

qreal TCustomInkory::CharWidth() const
{
    return FPaintHelper->CharWidth();
}

void TCustomInkory::SetMeasureStyle(TFontStyles AStyles)
{
    // Repeated styles are skipped because tokens ask for one after another. The shortcut holds
    // only while nobody else changes the paint helper's style, so measuring passes clear
    // FMeasureStyleSet before they start and put the plain style back when done.
    if (FMeasureStyleSet && AStyles == FMeasureStyle)
        return;
    FPaintHelper->SetStyle(AStyles);
    FMeasureStyle = AStyles;
    FMeasureStyleSet = true;
}

int TCustomInkory::ExpandedAdvance(QChar AChar, int AColumn) const
{
    if (AChar != u'\t')
        return 1;
    // The lower bound of 1 keeps the modulo from dividing by zero. AColumn counts from 0: with
    // width 4 a tab at column 6 advances 2 under toColumns and 4 without it.
    const int width = qMax(1, FTabs->Width());
    return FTabs->Options().Contains(toColumns) ? width - AColumn % width : width;
}

int TCustomInkory::ExpandedLength(QStringView AText, int AColumn) const
{
    const int width = qMax(1, FTabs->Width());
    const bool tabColumns = FTabs->Options().Contains(toColumns);
    int column = AColumn;
    // Same rule as ExpandedAdvance, with the options read once for the whole text; the two must
    // stay in step or carets and rows disagree. With width 4 and toColumns, "a", tab, "b" takes 5
    // columns from column 0 but 3 from column 2, where the tab advances just 1.
    for (const QChar c : AText)
        column += c != u'\t' ? 1 : tabColumns ? width - column % width : width;
    return column - AColumn;
}

qreal TCustomInkory::MeasureRun(const QString& AText, int AStart, int ACount, int AColumn, bool ARightToLeft)
{
    qreal result = 0;
    int column = AColumn;
    int i = AStart;
    // A count reaching past the text is cut off here, so callers may ask for more than there is.
    const int end = qMin<int>(AStart + ACount, int(AText.size()));
    // In a fixed-size font GetTokenWidth counts one cell per column for blanks and for
    // text that starts below 256; those runs are counted here without building strings.
    TInkoryFontStock* stock = FPaintHelper->FontStock();
    const bool fixedFont = stock->FixedSizeFont();
    const qreal cell = stock->CharWidth();
    while (i < end) {
        const QChar first = AText.at(i);
        const int kind = RunKind(first);
        int j = i + 1;
        // Runs group characters of one kind, so a tab, a blank and a letter are never measured in
        // one call, while neighbours of the same kind are.
        while (j < end && RunKind(AText.at(j)) == kind)
            ++j;
        const QStringView run = QStringView(AText).mid(i, j - i);
        const int columns = ExpandedLength(run, column);
        if (fixedFont && !ARightToLeft && (kind == 1 || kind == 2 || (kind == 0 && first.unicode() < 256)))
            result += columns * cell;
        else
            result += GetTokenWidth(run.toString(), int(run.size()), column, false, ARightToLeft && kind == 0);
        // The column moves on with each run because the width of a later tab depends on where it
        // starts.
        column += columns;
        i = j;
    }
    return result;
}

// Tokens: from the highlighter with a loaded definition (started with the range stored
// on the previous line), else runs of word characters, runs of one blank kind and
// single break characters.

void TCustomInkory::ForEachViewToken(int ALine, const QString& AText, const TViewTokenVisitor& AVisitor)
{
    if (!FSimpleMode && FHighlighter->Loaded()) {
        // A token's meaning can depend on what earlier lines left open, so the scan resumes from
        // the range stored for the previous line; the first line, or one without a stored range,
        // starts afresh. The walk runs on the shared highlighter, so a visitor must not set
        // another line on it.
        void* range = ALine > 0 && ALine <= FLines->Count() ? FLines->Ranges(ALine - 1) : nullptr;
        if (range)
            FHighlighter->SetRange(static_cast<TInkoryRange*>(range));
        else
            FHighlighter->ResetRange();
        FHighlighter->SetLine(AText);
        while (!FHighlighter->EndOfLine()) {
            const TInkoryHighlighterAttribute* attribute = FHighlighter->TokenAttribute();
            const TViewToken token { FHighlighter->TokenPosition(), FHighlighter->TokenLength(),
                attribute ? attribute->FontStyles : TFontStyles(), FHighlighter->RightToLeftToken() };
            // Empty tokens are stepped over without reaching the visitor. A visitor that returns
            // false ends the walk.
            if (token.Length > 0 && !AVisitor(token))
                return;
            FHighlighter->Next();
        }
        return;
    }
    const int size = int(AText.size());
    int i = 0;
    while (i < size) {
        const QChar c = AText.at(i);
        int j = i + 1;
        // Without a highlighter "foo  bar;" gives four tokens: "foo", the two blanks, "bar" and
        // ";". Break characters stand alone, so wrapping may cut on either side of them.
        if (RunKind(c) != 0)
            while (j < size && RunKind(AText.at(j)) == RunKind(c))
                ++j;
        else if (!IsWordBreakChar(c))
            while (j < size && RunKind(AText.at(j)) == 0 && !IsWordBreakChar(AText.at(j)))
                ++j;
        if (!AVisitor(TViewToken { i, j - i, TFontStyles(), false }))
            return;
        i = j;
    }
}

// The view-row cache

qreal TCustomInkory::WordWrapWidth() const
{
    // The right margin is a column count and is turned into pixels here; otherwise rows are as
    // wide as the page, which is 0 or less when there is no room yet.
    if (FWordWrap->Width() == wwwRightMargin)
        return FRightMargin->Position() * CharWidth();
    return FScrollHelper.PageWidth;
}

bool TCustomInkory::WordWrapActive() const
{
    return FWordWrap->Active();
}

void TCustomInkory::MarkCollapsedLines(std::vector<std::uint8_t>&) { }

void TCustomInkory::CreateLineNumbersCache(bool AReset)
{
    // While lines stream in or a definition loads, the old cache stays and ResetCache is left as
    // it is, so a pending rebuild happens on a later call.
    if (FLines->Streaming() || FHighlighter->Loading() || !(AReset || FLineNumbers.ResetCache))
        return;
    FLineNumbers.ResetCache = false;
    const int count = FLines->Count();
    std::vector<std::uint8_t> hidden;
    if (FCodeFolding->Visible()) {
        hidden.assign(std::size_t(count) + 2, 0);
        MarkCollapsedLines(hidden);
    }
    const bool wrap = WordWrapActive();
    FLineNumbers.Wrapped = wrap;
    std::vector<int>& cache = FLineNumbers.Cache;
    // Slot 0 is unused, as rows count from 1. Wrapping may need more rows than there are lines;
    // the 256 are a first reserve, and AddWrapRow grows the arrays when they run out.
    cache.assign(std::size_t(count) + 1 + (wrap ? 256 : 0), 0);
    FWordWrapLine.Length.clear();
    FWordWrapLine.ViewLength.clear();
    FWordWrapLine.Width.clear();
    if (wrap) {
        FWordWrapLine.Length.assign(cache.size(), 0);
        FWordWrapLine.ViewLength.assign(cache.size(), 0);
        FWordWrapLine.Width.assign(cache.size(), 0);
    }

    int rows = 0;
    if (wrap) {
        // Wrapping reads tokens through the highlighter with this switch off, and the caller's
        // value is put back after the loop.
        const bool breakOnCharset = FHighlighter->BreakTokenOnCharsetChange;
        FHighlighter->BreakTokenOnCharsetChange = false;
        FMeasureStyleSet = false;
        for (int line = 1; line <= count; ++line)
            if (hidden.empty() || !hidden[std::size_t(line)])
                AddWrappedRows(line, rows);
        FHighlighter->BreakTokenOnCharsetChange = breakOnCharset;
        SetMeasureStyle(TFontStyles());
    } else {
        for (int line = 1; line <= count; ++line)
            if (hidden.empty() || !hidden[std::size_t(line)])
                cache[std::size_t(++rows)] = line;
    }
    // Cuts off the spare slots, so that the size is the row count + 1 and the four arrays stay
    // equally long.
    cache.resize(std::size_t(rows) + 1);
    if (wrap) {
        FWordWrapLine.Length.resize(cache.size());
        FWordWrapLine.ViewLength.resize(cache.size());
        FWordWrapLine.Width.resize(cache.size());
    }
    FLineNumbers.Count = rows;

    // Placeholder lines counted by line number, so the offsets stay right when fold
    // ranges hide lines (the offset of a line must not depend on what is folded).
    FCompareLineNumberOffsetCache.clear();
    if (FLeftMargin->LineNumbers()->Options().Contains(lnoCompareMode)) {
        FCompareLineNumberOffsetCache.assign(std::size_t(count) + 1, 0);
        int placeholders = 0;
        for (int line = 1; line <= count; ++line) {
            if (FLines->Flags(line - 1).Contains(sfEmptyLine))
                ++placeholders;
            FCompareLineNumberOffsetCache[std::size_t(line)] = placeholders;
        }
    }
}

void TCustomInkory::AddWrapRow(int ALineNumber, int& ARows, int ALength, int AViewLength, int AWidth)
{
    ++ARows;
    // The cache and the three wrap arrays share the row as index and grow together; resizing one
    // alone would leave the writes below out of range.
    if (std::size_t(ARows) >= FLineNumbers.Cache.size()) {
        const std::size_t size = FLineNumbers.Cache.size() * 2 + 256;
        FLineNumbers.Cache.resize(size);
        FWordWrapLine.Length.resize(size);
        FWordWrapLine.ViewLength.resize(size);
        FWordWrapLine.Width.resize(size);
    }
    const auto row = std::size_t(ARows);
    FLineNumbers.Cache[row] = ALineNumber;
    FWordWrapLine.Length[row] = ALength;
    FWordWrapLine.ViewLength[row] = AViewLength;
    FWordWrapLine.Width[row] = AWidth;
}

// Breaks at token boundaries; a token wider than the row is cut in whole characters
// (a base character stays with its combining marks).
void TCustomInkory::AddWrappedRows(int ALineNumber, int& ARows)
{
    const QString& text = FLines->TextLines(ALineNumber - 1);
    const qreal limit = WordWrapWidth();
    // Hidden or text-only controls and a width with no room give one row per line:
    // a line never loses its row.
    if (!isVisible() || FSimpleMode || limit <= 0) {
        AddWrapRow(ALineNumber, ARows, int(text.size()), ExpandedLength(text, 0), 0);
        return;
    }
    // A line that fits whole is one row, whatever its tokens. Plain single-byte text
    // in a fixed-size font: the width follows from the columns.
    if (FPaintHelper->FixedSizeFont() && !FHighlighter->Loaded()) {
        const int tabWidth = qMax(1, FTabs->Width());
        const bool tabColumns = FTabs->Options().Contains(toColumns);
        const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
        const int size = int(text.size());
        bool plain = true;
        int columns = 0;
        for (int i = 0; i < size; ++i) {
            const char16_t u = p[i];
            if (u >= 32 && u < 256)
                ++columns;
            else if (u == u'\t')
                columns += tabColumns ? tabWidth - columns % tabWidth : tabWidth;
            else {
                plain = false;
                break;
            }
        }
        // A character outside the simple range stops the count early, so the columns gathered so
        // far are dropped and the line is measured and counted in full.
        const qreal width = plain ? columns * CharWidth() : MeasureRun(text, 0, size, 0, false);
        if (width <= limit) {
            AddWrapRow(ALineNumber, ARows, size, plain ? columns : ExpandedLength(text, 0), int(std::lround(width)));
            return;
        }
    }

    // rowWidth, rowColumns and rowChars describe the open row and restart with each one. position
    // is the expanded column from the start of the line and runs on across rows, because tab stops
    // are counted from there.
    qreal rowWidth = 0;
    int rowColumns = 0, rowChars = 0, position = 0;
    auto closeRow = [&](int AExtraChars, int AExtraColumns) {
        AddWrapRow(ALineNumber, ARows, rowChars + AExtraChars, rowColumns + AExtraColumns, int(std::lround(rowWidth)));
        rowWidth = 0;
        rowColumns = rowChars = 0;
    };
    ForEachViewToken(ALineNumber - 1, text, [&](const TViewToken& AToken) {
        SetMeasureStyle(AToken.Styles);
        int start = AToken.Start;
        int length = AToken.Length;
        while (length > 0) {
            const qreal tokenWidth = MeasureRun(text, start, length, position, AToken.RightToLeft);
            if (tokenWidth > limit) {
                // A token wider than a whole row first fills what is left of the open one. With a
                // limit of 100 and cells of 10, 25 characters on an empty row give rows of 9, 9
                // and 7, as FittingPrefix stays strictly below the room.
                const int prefix = FittingPrefix(text, start, length, position, limit - rowWidth, rowChars == 0);
                // Nothing fits behind what the row already holds, so it is closed and the token
                // tried again. The row is then empty, which forces at least one cluster and keeps
                // the loop from running forever.
                if (prefix == 0) {
                    closeRow(0, 0);
                    continue;
                }
                const int columns = ExpandedLength(QStringView(text).mid(start, prefix), position);
                closeRow(prefix, columns);
                position += columns;
                start += prefix;
                length -= prefix;
            } else if (rowWidth + tokenWidth > limit && rowChars > 0) {
                // The token fits on a row but not on the rest of this one. Closing the row leaves
                // length unchanged, so the next round puts the token whole on the new row.
                closeRow(0, 0);
            } else {
                const int columns = ExpandedLength(QStringView(text).mid(start, length), position);
                rowWidth += tokenWidth;
                rowColumns += columns;
                rowChars += length;
                position += columns;
                length = 0;
            }
        }
        return true;
    });
    // Writes out the last open row. An empty text has no tokens, so it gets its one row here, with
    // length 0.
    if (rowChars > 0 || text.isEmpty())
        closeRow(0, 0);
}

// The most characters from AStart (whole clusters) whose width stays strictly below
// ARoom; at least one cluster when AForceOne.
int TCustomInkory::FittingPrefix(
    const QString& AText, int AStart, int ALength, int AColumn, qreal ARoom, bool AForceOne)
{
    std::vector<int> ends; // cluster ends, relative to AStart
    for (int i = 0; i < ALength;) {
        // A cluster is a character and the combining marks that follow it, so a cut at a recorded
        // end never parts a mark from its base.
        ++i;
        while (i < ALength && IsCombiningCharacter(AText.at(AStart + i)))
            ++i;
        ends.push_back(i);
    }
    // Widths grow with the prefix: binary search for the last cluster end that fits.
    int lo = 0, hi = int(ends.size()) - 1, best = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (MeasureRun(AText, AStart, ends[std::size_t(mid)], AColumn, false) < ARoom) {
            best = mid;
            lo = mid + 1;
        } else
            hi = mid - 1;
    }
    if (best >= 0)
        return ends[std::size_t(best)];
    // Nothing fits: either the first cluster is forced, however wide it is, or 0 tells
    // AddWrappedRows to close the row first.
    return AForceOne && !ends.empty() ? ends.front() : 0;
}

int TCustomInkory::RowToLine(int ARow)
{
    CreateLineNumbersCache(false);
    // Gives a line number, not an index. A row outside the cache comes back unchanged, so callers
    // get the row itself as line number before the first and after the last row.
    if (ARow >= 1 && ARow <= FLineNumbers.Count)
        return FLineNumbers.Cache[std::size_t(ARow)];
    return ARow;
}

int TCustomInkory::LineToRow(int ALineNumber)
{
    const std::vector<int>& cache = FLineNumbers.Cache;
    // A last row that belongs to an earlier line than the one asked for suggests the cache is
    // behind the text, so it is rebuilt. The reference taken above stays good, as the same vector
    // is refilled.
    if (FLineNumbers.ResetCache || cache.empty() || FLineNumbers.Count == 0
        || cache[std::size_t(FLineNumbers.Count)] < ALineNumber)
        CreateLineNumbersCache(true);
    const int count = FLineNumbers.Count;
    // Row and line number agree as long as nothing above the line is hidden or wrapped, which
    // spares the search.
    if (ALineNumber >= 1 && ALineNumber <= count && cache[std::size_t(ALineNumber)] == ALineNumber)
        return ALineNumber;
    int lo = 1, hi = count;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int line = cache[std::size_t(mid)];
        if (line == ALineNumber) {
            int row = mid;
            // The search may land on any row of a wrapped line, so it steps back to the line's
            // first.
            if (WordWrapActive())
                while (row > 1 && cache[std::size_t(row - 1)] == ALineNumber)
                    --row;
            return row;
        }
        if (line < ALineNumber)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // A line without a row, such as one hidden in a fold, gets its own number back, not an error
    // value.
    return ALineNumber;
}

int TCustomInkory::FirstRowOfLine(int ARow)
{
    const int line = RowToLine(ARow);
    // Steps up while the row above shows the same line; without wrapping the answer is ARow
    // itself.
    int row = ARow;
    while (row > 1 && row - 1 <= FLineNumbers.Count && RowToLine(row - 1) == line)
        --row;
    return row;
}

int TCustomInkory::RowCharStart(int ARow)
{
    if (!WordWrapActive() || ARow < 1 || ARow > FLineNumbers.Count)
        return 0;
    // Adds the lengths of the line's earlier rows. With rows of 9, 9 and 7 characters the third
    // starts at index 18, counted from 0.
    int start = 0;
    for (int row = FirstRowOfLine(ARow); row < ARow; ++row)
        start += FWordWrapLine.Length[std::size_t(row)];
    return start;
}

// Conversions

TInkoryViewPosition TCustomInkory::TextToViewPosition(const TInkoryTextPosition& ATextPosition)
{
    TInkoryViewPosition result { ATextPosition.Char, LineToRow(ATextPosition.Line + 1) };
    const QString text = FLines->Strings(ATextPosition.Line);
    // Asks how the cache was built, not whether wrapping is on now, because the row arrays read
    // below exist only for a wrapped cache.
    if (FLineNumbers.Wrapped) {
        int column = 0; // expanded columns before Char
        const int before = qMin<int>(ATextPosition.Char - 1, int(text.size()));
        for (int i = 0; i < before; ++i)
            column += ExpandedAdvance(text.at(i), column);
        // Characters past the end of the text count one column each.
        result.Column = column + qMax(0, ATextPosition.Char - 1 - before) + 1;
        if (FScrollHelper.PageWidth > 0) {
            int row = qMin(result.Row, FLineNumbers.Count);
            bool passed = false;
            while (row >= 1 && row < FLineNumbers.Count && RowToLine(row + 1) == RowToLine(row)) {
                int length = FWordWrapLine.ViewLength[std::size_t(row)];
                if (length == 0)
                    length = ColumnsInRow(row);
                // A column just behind a row's last character still belongs to that row. With a
                // row of 9 columns, column 10 stays on it, while column 11 loses 9 and becomes
                // column 2 of the next.
                if (length >= result.Column - 1)
                    break;
                result.Column -= length;
                if (result.Column == 0)
                    result.Column = 1;
                ++row;
                passed = true;
            }
            if (passed)
                result.Row = row;
        }
        return result;
    }
    // With tab width 4 and toColumns, Char 3 of "a", tab, "b" comes out at column 5: the "a" leads
    // to 2 and the tab to 5. Positions past the text add one column each.
    int column = 1;
    for (int i = 0; i < ATextPosition.Char - 1; ++i) {
        if (i < text.size() && text.at(i) == u'\t')
            column += ExpandedAdvance(text.at(i), column - 1);
        else
            ++column;
    }
    result.Column = column;
    return result;
}

TInkoryTextPosition TCustomInkory::ViewToTextPosition(const TInkoryViewPosition& AViewPosition)
{
    const int lineNumber = RowToLine(AViewPosition.Row);
    const QString text = FLines->Strings(lineNumber - 1);
    int column = AViewPosition.Column;
    if (FLineNumbers.Wrapped && AViewPosition.Row >= 1 && AViewPosition.Row <= FLineNumbers.Count) {
        int row = AViewPosition.Row;
        bool earlier = false;
        while (row > 1 && RowToLine(row - 1) == lineNumber) {
            --row;
            // Adds the columns of the line's earlier rows, which turns the row's column into one
            // counted from the start of the line.
            column += FWordWrapLine.ViewLength[std::size_t(row)];
            earlier = true;
        }
        // In a wrapped view a column past the text is pulled back to the line's end. Unwrapped
        // rows skip this, so there a caret can stand past the end.
        column = qMin(column, ExpandedLength(text, 0) + 1);
        if (earlier)
            return { CharOfExpandedColumn(text, column), lineNumber - 1 };
    }
    return { CharOfExpandedColumn(text, column), lineNumber - 1 };
}

// The character index (from 1) shown at expanded column AColumn (from 1): a column
// inside a tab's expansion gives the character after the tab; a position never
// splits a base character from its combining marks, nor a surrogate pair.
int TCustomInkory::CharOfExpandedColumn(const QString& AText, int AColumn) const
{
    int column = 1, index = 1;
    const int size = int(AText.size());
    // The inverse of the walk in TextToViewPosition: with tab width 4 and toColumns, column 5 of
    // "a", tab, "b" gives 3, and so does column 3 inside the tab. Past the text a character takes
    // one column, so positions beyond the end survive the round trip.
    while (column < AColumn) {
        column += index <= size ? ExpandedAdvance(AText.at(index - 1), column - 1) : 1;
        ++index;
    }
    while (index >= 1 && index <= size
        && (IsCombiningCharacter(AText.at(index - 1)) || IsInsideSurrogatePair(AText, index - 1)))
        ++index;
    return index;
}

int TCustomInkory::RulerTop() const
{
    return FRuler->Visible() && !FSimpleMode ? FRuler->Height() : 0;
}

QPoint TCustomInkory::ViewPositionToPixels(const TInkoryViewPosition& AViewPosition, const QString* ALineText)
{
    int y = (AViewPosition.Row - FLineNumbers.TopLine) * LineHeight();
    const qreal charWidth = CharWidth();
    const int horizontal = FScrollHelper.HorizontalPosition;
    if (FSimpleMode) {
        qreal x = (AViewPosition.Column - 1) * charWidth + FLeftMarginWidth;
        // Takes the scroll offset back to whole cells: scrolled by 25 pixels with cells of 10, the
        // remainder 5 is added again and the text moves by 20.
        if (horizontal > 0)
            x = x - horizontal + std::fmod(qreal(horizontal), charWidth);
        return { int(std::lround(x)), y };
    }
    y += RulerTop();
    const int lineNumber = RowToLine(AViewPosition.Row);
    // A caller that already holds the line's text passes it to save the lookup; it must be the
    // text of the line this row shows.
    const QString text = ALineText ? *ALineText : FLines->Strings(lineNumber - 1);
    const qreal width = RowPrefixWidth(AViewPosition.Row, lineNumber, text, AViewPosition.Column);
    return { int(std::lround(width)) + FLeftMarginWidth - horizontal, y };
}

// Pixel width of the columns before AColumn on a row: the row's tokens measured at
// their expanded positions in their styles; columns past the text add CharWidth each.
qreal TCustomInkory::RowPrefixWidth(int ARow, int ALineNumber, const QString& AText, int AColumn)
{
    const int rowStart = RowCharStart(ARow);
    // Both ends are character indexes into the whole line, from 0. Without wrapping the row spans
    // the entire text.
    const int rowEnd = WordWrapActive() && ARow >= 1 && ARow <= FLineNumbers.Count
        ? rowStart + FWordWrapLine.Length[std::size_t(ARow)]
        : int(AText.size());
    const int rowStartColumn = ExpandedLength(QStringView(AText).left(rowStart), 0);
    qreal width = 0;
    int rowColumn = 1; // view column of the next character
    bool done = false;
    // Forces the first token to set its style, whatever the paint helper was used for since the
    // last measuring.
    FMeasureStyleSet = false;
    ForEachViewToken(ALineNumber - 1, AText, [&](const TViewToken& AToken) {
        const int start = qMax(AToken.Start, rowStart);
        const int end = qMin(AToken.Start + AToken.Length, rowEnd);
        // The token lies wholly outside this row: one before it is skipped, one at or behind its
        // end stops the walk.
        if (end <= start)
            return AToken.Start < rowEnd;
        SetMeasureStyle(AToken.Styles);
        // Tabs are measured at their column in the line, not in the row, because AddWrappedRows
        // laid them out that way.
        const int lineColumn = rowStartColumn + rowColumn - 1;
        const int columns = ExpandedLength(QStringView(AText).mid(start, end - start), lineColumn);
        if (AColumn < rowColumn + columns) {
            // The token holds the column: count its characters that lie before it.
            int chars = 0, column = rowColumn;
            while (start + chars < end) {
                const int advance = ExpandedAdvance(AText.at(start + chars), rowStartColumn + column - 1);
                // A column inside a tab's expansion stops in front of the tab, so the position is
                // drawn at the tab's left edge.
                if (column + advance > AColumn)
                    break;
                column += advance;
                ++chars;
            }
            // Right-to-left text begins at its right edge, so the pixels left of the column are
            // the whole token less the characters already passed.
            if (AToken.RightToLeft)
                width += MeasureRun(AText, start, end - start, lineColumn, true)
                    - MeasureRun(AText, start, chars, lineColumn, true);
            else
                width += MeasureRun(AText, start, chars, lineColumn, false);
            done = true;
            return false;
        }
        width += MeasureRun(AText, start, end - start, lineColumn, AToken.RightToLeft);
        rowColumn += columns;
        return true;
    });
    // The plain style must be back before the lines below, as CharWidth is asked for the columns
    // past the text. A text that ends before column 4 with column 6 wanted adds two cells.
    SetMeasureStyle(TFontStyles());
    if (!done)
        width += (AColumn - rowColumn) * CharWidth();
    return width;
}

TInkoryViewPosition TCustomInkory::PixelsToViewPosition(int X, int ARow, const QString* ALineText)
{
    TInkoryViewPosition result { 1, ARow };
    const int horizontal = FScrollHelper.HorizontalPosition;
    if (horizontal == 0 && X < FLeftMarginWidth)
        return result;
    const qreal charWidth = CharWidth();
    // Half a cell is added so that a click picks the nearer side of a character. In simple mode,
    // with cells of 10 and no margin or scrolling, X 13 gives column 2 and X 14 gives column 3.
    const qreal x = horizontal + X + charWidth / 2 - FLeftMarginWidth;
    if (FSimpleMode) {
        result.Column = int((x + 1) / charWidth) + 1;
        return result;
    }
    const int lineNumber = RowToLine(ARow);
    const QString text = ALineText ? *ALineText : FLines->Strings(lineNumber - 1);
    const int rowStart = RowCharStart(ARow);
    const int rowEnd = WordWrapActive() && ARow >= 1 && ARow <= FLineNumbers.Count
        ? rowStart + FWordWrapLine.Length[std::size_t(ARow)]
        : int(text.size());
    const int rowStartColumn = ExpandedLength(QStringView(text).left(rowStart), 0);
    qreal width = 0;
    int column = 1;
    bool inside = false;
    FMeasureStyleSet = false;
    ForEachViewToken(lineNumber - 1, text, [&](const TViewToken& AToken) {
        const int start = qMax(AToken.Start, rowStart);
        const int end = qMin(AToken.Start + AToken.Length, rowEnd);
        if (end <= start)
            return AToken.Start < rowEnd;
        SetMeasureStyle(AToken.Styles);
        const int lineColumn = rowStartColumn + column - 1;
        const qreal tokenWidth = MeasureRun(text, start, end - start, lineColumn, AToken.RightToLeft);
        if (x + 1 < width + tokenWidth) {
            // Step through the characters (a surrogate pair whole, with their marks) until
            // the width reaches x + 1.
            int chars = 0;
            while (start + chars < end) {
                int next = chars + 1;
                while (start + next < end
                    && (IsCombiningCharacter(text.at(start + next)) || IsInsideSurrogatePair(text, start + next)))
                    ++next;
                // Measured anew from the token's start each time, with the character and its marks
                // taken whole, so the result never falls inside a cluster.
                const qreal partial = MeasureRun(text, start, next, lineColumn, AToken.RightToLeft);
                if (width + partial >= x + 1)
                    break;
                chars = next;
            }
            // In right-to-left text pixels run against the character order, so the characters not
            // stepped over are the ones that count: with 2 of 5 stepped over, 3 remain.
            const int counted = AToken.RightToLeft ? (end - start) - chars : chars;
            column += ExpandedLength(QStringView(text).mid(start, counted), lineColumn);
            inside = true;
            return false;
        }
        width += tokenWidth;
        column += ExpandedLength(QStringView(text).mid(start, end - start), lineColumn);
        return true;
    });
    SetMeasureStyle(TFontStyles());
    // Behind the text the column goes on in cells, rounded to the nearest: with cells of 10, a
    // rest of 14 adds one column and 16 adds two. A wrapped row stops at its end, since a larger
    // column would point into the next row.
    if (!inside && !WordWrapActive()) {
        const qreal rest = X + horizontal - FLeftMarginWidth - width;
        if (rest > 0)
            column += int((rest + charWidth / 2) / charWidth);
    }
    result.Column = column;
    return result;
}

int TCustomInkory::YToRow(int Y)
{
    // With rows 20 pixels high, no ruler and TopLine 5, Y 45 gives row 7. The bounds below send
    // points under the last row to that row, and an empty view still answers 1.
    const int row = (Y - RulerTop()) / LineHeight() + FLineNumbers.TopLine;
    return qBound(1, row, qMax(1, FLineNumbers.Count));
}

int TCustomInkory::ColumnsInRow(int ARow, const QString* AText)
{
    if (WordWrapActive() && FWordWrap->Width() == wwwRightMargin)
        return FRightMargin->Position();
    // Otherwise the column at the viewport's right edge is taken, leaving out a minimap docked
    // there.
    const int right = viewport()->width() - (FMinimap->Align() == maRight ? FMinimap->GetWidth() : 0);
    return PixelsToViewPosition(right, ARow, AText).Column;
}

TInkoryTextPosition TCustomInkory::PixelsToTextPosition(int X, int Y)
{
    CreateLineNumbersCache(false);
    const int row = qBound(1, YToRow(Y), qMax(FLineNumbers.Count, 1));
    TInkoryViewPosition view = PixelsToViewPosition(X, row);
    if (WordWrapActive() && row >= 1 && row < int(FWordWrapLine.ViewLength.size())) {
        const int length = FWordWrapLine.ViewLength[std::size_t(row)];
        // ViewToTextPosition adds the earlier rows' columns, so a larger column would slip into
        // the next row. One past the row's length is the last place still on it.
        if (length != 0)
            view.Column = qBound(1, view.Column, length + 1);
    }
    return ViewToTextPosition(view);
}

// The caret

TInkoryTextPosition TCustomInkory::TextPosition()
{
    // The view position is the one that counts: the text position is derived from it on each call,
    // so a value written to FPosition.Text lasts only until then.
    FPosition.Text = ViewToTextPosition(FViewPosition);
    return FPosition.Text;
}

// A caret placed from outside takes an empty selection's anchor along, so that the
// selection start the host reads, and the next command's undo records, are at the caret.
void TCustomInkory::SetTextPosition(const TInkoryTextPosition& AValue)
{
    // Must be read before the caret moves. A selection that holds text keeps both its ends.
    const bool collapsed = FPosition.SelectionStart == FPosition.SelectionEnd;
    PlaceCaret(AValue);
    if (collapsed)
        CollapseSelectionAtCaret();
}

void TCustomInkory::SetViewPosition(const TInkoryViewPosition& AValue)
{
    const bool collapsed = FPosition.SelectionStart == FPosition.SelectionEnd;
    PlaceCaretInView(AValue);
    if (collapsed)
        CollapseSelectionAtCaret();
}

void TCustomInkory::CollapseSelectionAtCaret()
{
    // Read back from the placed caret and not taken from the caller's value, since placing may
    // have moved it to a valid spot.
    const TInkoryTextPosition caret = TextPosition();
    FPosition.SelectionStart = caret;
    FPosition.SelectionEnd = caret;
}

void TCustomInkory::PlaceCaret(const TInkoryTextPosition& AValue)
{
    FPosition.Text = AValue;
    PlaceCaretInView(TextToViewPosition(AValue));
}

void TCustomInkory::SetTextPositionLimited(TInkoryTextPosition AValue)
{
    AValue.Line = qMin(AValue.Line, FLines->Count() - 1);
    PlaceCaret(AValue);
}

void TCustomInkory::PlaceCaretInView(const TInkoryViewPosition& AValue)
{
    IncPaintLock();
    TInkoryViewPosition value = AValue;
    CreateLineNumbersCache(false);
    value.Row = qMax(value.Row, 1);
    // A row past the last goes to the end of the last line, whatever column was asked for.
    if (value.Row > FLineNumbers.Count) {
        value.Row = qMax(FLineNumbers.Count, 1);
        const int line = RowToLine(value.Row) - 1;
        value.Column = TextToViewPosition({ FLines->StringLength(line) + 1, line }).Column;
    }
    if (value.Column < 1)
        value.Column = 1;
    else if (!FScroll->Options().Contains(soPastEndOfLine)) {
        // The limit is checked in characters, as the line's columns depend on its tabs. One past
        // the last character is allowed: on a line of 5, Char 6 stays and 9 becomes 6.
        const TInkoryTextPosition text = ViewToTextPosition(value);
        const int length = FLines->StringLength(text.Line);
        if (text.Char > length + 1)
            value.Column = TextToViewPosition({ length + 1, text.Line }).Column;
    }
    FViewPosition = value;
    EnsureCursorPositionVisible(false, false);
    // Set for every placement, even one that leaves the caret where it was, and still inside the
    // paint lock.
    FState.Flags.Include(sfCaretChanged);
    DecPaintLock();
}

bool TCustomInkory::CaretInView()
{
    const QPoint point = ViewPositionToPixels(FViewPosition);
    return viewport()->rect().contains(point);
}

bool TCustomInkory::GetTextPositionOfMouse(TInkoryTextPosition& ATextPosition)
{
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height())
        return false;
    ATextPosition = PixelsToTextPosition(point.x(), point.y());
    const int last = FLines->Count() - 1;
    // PixelsToTextPosition answers with the nearest row, so a point below the text lands on the
    // last line. Behind that line's end the result is false, though ATextPosition has been filled
    // in.
    return !(ATextPosition.Line >= last && ATextPosition.Char > FLines->StringLength(last));
}

// Words

bool TCustomInkory::IsWordBreakChar(QChar AChar) const
{
    const char16_t c = AChar.unicode();
    // Characters from 256 up belong to words, whatever they are. The highlighter can only take
    // characters out of the base set, not add new ones.
    return c < 256 && IsBaseWordBreakChar(c) && !FHighlighter->ExludedWordBreakCharacters.Contains(AChar);
}

QString TCustomInkory::WordAtTextPosition(
    const TInkoryTextPosition& ATextPosition, bool ASelect, const TInkoryCharSet& AAllowedBreakChars)
{
    if (ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count())
        return {};
    const QString& text = FLines->TextLines(ATextPosition.Line);
    const int length = int(text.size());
    if (length == 0 || ATextPosition.Char < 1 || ATextPosition.Char > length)
        return {};
    // The character at the position itself must be a word character; AAllowedBreakChars helps to
    // extend a word but not to start one.
    if (IsWordBreakChar(text.at(ATextPosition.Char - 1)))
        return {};
    auto inWord = [&](QChar AChar) { return !IsWordBreakChar(AChar) || AAllowedBreakChars.Contains(AChar); };
    int end = ATextPosition.Char; // 1-based index after the word
    while (end <= length && inWord(text.at(end - 1)))
        ++end;
    // Both ends count from 1, and end is the index behind the word: Char 2 of "foo.bar" gives
    // start 1 and end 4, so "foo".
    int start = ATextPosition.Char;
    while (start > 1 && inWord(text.at(start - 2)))
        --start;
    const TInkorySelectionOptions options = FSelection->Options();
    // Extends to the left only, over digits, points and exponent letters: from the last digit of
    // "1.5" the start moves back to the "1".
    if (options.Contains(soExpandRealNumbers))
        while (start > 1) {
            const QChar c = text.at(start - 2);
            if (c != u'.' && !(c >= u'0' && c <= u'9') && c != u'E' && c != u'e')
                break;
            --start;
        }
    if (options.Contains(soExpandPrefix))
        while (start > 1 && FSelection->PrefixCharacters().contains(text.at(start - 2)))
            --start;
    if (ASelect) {
        FPosition.SelectionStart = { start, ATextPosition.Line };
        FPosition.SelectionEnd = { end, ATextPosition.Line };
        Invalidate();
    }
    return text.mid(start - 1, end - start);
}

QString TCustomInkory::WordAtCursor()
{
    return WordAtTextPosition(TextPosition(), false, {});
}

QString TCustomInkory::WordAtMouse(bool ASelect)
{
    TInkoryTextPosition position;
    if (!GetTextPositionOfMouse(position))
        return {};
    return WordAtTextPosition(position, ASelect, {});
}

QString TCustomInkory::GetWordAtPixels(int X, int Y)
{
    return WordAtTextPosition(PixelsToTextPosition(X, Y), false, {});
}

TInkoryTextPosition TCustomInkory::WordStart()
{
    return WordStart(TextPosition());
}

TInkoryTextPosition TCustomInkory::WordStart(const TInkoryTextPosition& ATextPosition)
{
    TInkoryTextPosition result = ATextPosition;
    if (result.Line < 0 || result.Line >= FLines->Count())
        return result;
    const QString& text = FLines->TextLines(result.Line);
    // A position past the end is looked up from the last character.
    result.Char = qMin<int>(result.Char, int(text.size()));
    // Looks for the nearest break character followed by a word character. From Char 8 of "foo
    // bar" that is 6; from a blank between the words it finds none and gives the line's start.
    for (int i = result.Char; i >= 2; --i)
        if (IsWordBreakChar(text.at(i - 2)) && !IsWordBreakChar(text.at(i - 1))) {
            result.Char = i;
            return result;
        }
    result.Char = 1;
    return result;
}

TInkoryTextPosition TCustomInkory::WordEnd()
{
    return WordEnd(TextPosition());
}

TInkoryTextPosition TCustomInkory::WordEnd(const TInkoryTextPosition& ATextPosition)
{
    TInkoryTextPosition result = ATextPosition;
    if (result.Line < 0 || result.Line >= FLines->Count())
        return result;
    const QString& text = FLines->TextLines(result.Line);
    const int length = int(text.size());
    if (result.Char < 1 || result.Char > length)
        return result;
    // Char 2 of "foo  bar" gives 4, just behind "foo". From there no further word end with a break
    // behind it is found, so the answer is one past the line's end.
    for (int i = result.Char; i < length; ++i)
        if (IsWordBreakChar(text.at(i)) && !IsWordBreakChar(text.at(i - 1))) {
            result.Char = i + 1;
            return result;
        }
    result.Char = length + 1;
    return result;
}

TInkoryTextPosition TCustomInkory::GetPreviousBreakPosition(const TInkoryTextPosition& ATextPosition)
{
    TInkoryTextPosition result = ATextPosition;
    // Callers pass a position on a character; anything else is answered unchanged.
    if (result.Line < 0 || result.Line >= FLines->Count() || result.Char < 1
        || result.Char > FLines->StringLength(result.Line))
        return result;
    const QString& text = FLines->TextLines(result.Line);
    if (IsWordBreakChar(text.at(result.Char - 1)))
        return result;
    // Stops on the first character of the word: Char 7 of "foo bar" gives 5. A position on a break
    // character was already answered unchanged.
    while (result.Char > 1 && !IsWordBreakChar(text.at(result.Char - 2)))
        --result.Char;
    return result;
}

TInkoryTextPosition TCustomInkory::GetNextBreakPosition(const TInkoryTextPosition& ATextPosition)
{
    TInkoryTextPosition result = ATextPosition;
    if (result.Line < 0 || result.Line >= FLines->Count() || result.Char <= 1
        || result.Char > FLines->StringLength(result.Line) + 1)
        return result;
    const QString& text = FLines->TextLines(result.Line);
    if (IsWordBreakChar(text.at(result.Char - 2)))
        return result;
    const int length = int(text.size());
    while (result.Char < length && !IsWordBreakChar(text.at(result.Char - 1)))
        ++result.Char;
    --result.Char;
    return result;
}

// Comments and tokens

bool TCustomInkory::IsCommentChar(QChar AChar) const
{
    if (!FHighlighter->Loaded() || AChar.unicode() > 255)
        return false;
    const TInkoryHighlighterComments& comments = FHighlighter->Comments();
    auto inList = [AChar](const QStringList& AList) {
        // Tests for any character of any delimiter, wherever it stands in it, so a match does not
        // mean that a comment starts there.
        return std::any_of(AList.begin(), AList.end(), [AChar](const QString& AItem) { return AItem.contains(AChar); });
    };
    return inList(comments.BlockComments) || inList(comments.LineComments);
}

bool TCustomInkory::IsCommentAtCaretPosition()
{
    const TInkoryHighlighterComments& comments = FHighlighter->Comments();
    if (FSimpleMode || !FCodeFolding->Visible() || FCodeFolding->TextFolding()->Active()
        || (comments.BlockComments.isEmpty() && comments.LineComments.isEmpty()) || !FHighlighter->Loaded())
        return false;
    const TInkoryTextPosition caret = TextPosition();
    const QString text = FLines->Strings(caret.Line);
    // The delimiter just typed lies before the caret, hence 2 less: 1 for that character and 1 for
    // counting from 0.
    int index = caret.Char - 2; // the character before the caret, from 0
    if (index < 0 || index >= text.size() || !IsCommentChar(text.at(index)))
        return false;
    int start = index, end = index + 1;
    while (start > 0 && IsCommentChar(text.at(start - 1)))
        --start;
    while (end < text.size() && IsCommentChar(text.at(end)))
        ++end;
    const QString run = text.mid(start, end - start);
    auto prefixOfRun = [&run](const QStringList& AList) {
        return std::any_of(AList.begin(), AList.end(),
            [&run](const QString& AItem) { return !AItem.isEmpty() && run.startsWith(AItem); });
    };
    return prefixOfRun(comments.BlockComments) || prefixOfRun(comments.LineComments);
}

bool TCustomInkory::GetTokenAtTextPosition(const TInkoryTextPosition& ATextPosition, QString& AToken,
    TInkoryHighlighterAttribute*& AAttribute, int& AStart, TInkoryRangeType& ATokenType)
{
    // The first three results are reset before any return; ATokenType is written only when the
    // answer is true.
    AToken.clear();
    AAttribute = nullptr;
    AStart = 0;
    if (FSimpleMode || ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count() || !FHighlighter->Loaded())
        return false;
    const QString text = FLines->Strings(ATextPosition.Line);
    void* range = ATextPosition.Line > 0 ? FLines->Ranges(ATextPosition.Line - 1) : nullptr;
    if (range)
        FHighlighter->SetRange(static_cast<TInkoryRange*>(range));
    else
        FHighlighter->ResetRange();
    FHighlighter->SetLine(text);
    while (!FHighlighter->EndOfLine()) {
        const int start = FHighlighter->TokenPosition() + 1;
        const TInkoryRangeType type = FHighlighter->TokenType();
        TInkoryHighlighterAttribute* attribute = FHighlighter->TokenAttribute();
        QString token;
        FHighlighter->GetToken(token);
        FHighlighter->Next();
        // Neighbouring tokens of one type are joined, so the result may be longer than a single
        // highlighter token. Start and attribute are those of the first.
        while (!FHighlighter->EndOfLine() && FHighlighter->TokenType() == type) {
            QString next;
            FHighlighter->GetToken(next);
            token += next;
            FHighlighter->Next();
        }
        // Char counts from 1, like start. A position behind the last character matches no token,
        // so the loop ends and the answer is false.
        if (ATextPosition.Char >= start && ATextPosition.Char < start + token.size()) {
            AToken = token;
            AAttribute = attribute;
            AStart = start;
            ATokenType = type;
            return true;
        }
    }
    return false;
}

int TCustomInkory::GetCompareLineNumberOffsetCache(int ALine) const
{
    // Takes a line number from 1. Slot 0 and numbers outside the table give no offset.
    if (!FLeftMargin->LineNumbers()->Options().Contains(lnoCompareMode) || ALine <= 0
        || ALine >= int(FCompareLineNumberOffsetCache.size()))
        return 0;
    return FCompareLineNumberOffsetCache[std::size_t(ALine)];
}

bool TCustomInkory::FoldingOnCurrentLine()
{
    const int line = TextPosition().Line + 1;
    // The table is indexed by line number, hence the + 1 above; a line beyond it has no range.
    return line >= 0 && line < int(FCodeFoldings.RangeFromLine.size())
        && FCodeFoldings.RangeFromLine[std::size_t(line)];
}

// Indentation helpers

int TCustomInkory::LeadingIndentation(const QString& AText) const
{
    int result = 0;
    const int width = qMax(1, FTabs->Width());
    for (const QChar c : AText) {
        // Other control characters count one column like a blank. Unlike IndentationInColumns,
        // tabs take the full width unless toColumns is set.
        if (c.unicode() > u' ')
            break;
        if (c == u'\t')
            result += FTabs->Options().Contains(toColumns) ? width - result % width : width;
        else
            ++result;
    }
    return result;
}

int TCustomInkory::IndentationInColumns(const QString& AText, int ALimit) const
{
    // A limit of 0 or less means the whole text.
    const int size = ALimit > 0 ? qMin<int>(ALimit, int(AText.size())) : int(AText.size());
    const int width = qMax(1, FTabs->Width());
    int result = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = AText.at(i);
        if (c == u'\t')
            result += width - result % width;
        else if (c == u' ' || c == QChar(26))
            ++result;
        else
            break;
    }
    return result;
}

bool TCustomInkory::OnlyWhiteSpaceBefore(int AChar, const QString& AText, int ACount) const
{
    // Goes left from the character before AChar, over at most ACount characters, or to the line's
    // start when ACount is 0 or less. Places past the text count as blank. In "  ab", AChar 3
    // gives true and 4 gives false.
    for (int i = AChar - 1, n = 0; i >= 1 && (ACount <= 0 || n < ACount); --i, ++n)
        if (i <= AText.size() && AText.at(i - 1).unicode() > u' ')
            return false;
    return true;
}

int TCustomInkory::FirstLineBreak(const QString& AText) const
{
    // Counts from 0; without a break the result is the text's length, so left(result) is the first
    // line either way.
    for (int i = 0; i < AText.size(); ++i)
        if (AText.at(i) == u'\r' || AText.at(i) == u'\n')
            return i;
    return int(AText.size());
}
