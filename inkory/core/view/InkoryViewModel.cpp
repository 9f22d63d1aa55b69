// The view model: rows from buffer lines and the conversions between text positions,
// view positions and pixels.
#include "inkory/core/view/InkoryViewModel.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUnknownChars.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/util/InkoryUtils.h"
#include "inkory/core/view/InkoryViewHost.h"
#include "platform/encoding/Encoding.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A text of at most this many lines has its wrapped rows laid out at once: it takes less
// than a frame.
constexpr int LinesLaidOutAtOnce = 20000;

bool IsBaseWordBreakChar(char16_t AChar)
{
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
    if (c < 32)
        return 3 + c; // each control character its own kind
    return 0;
}

} // namespace

TInkoryViewModel::TInkoryViewModel(TInkoryViewHost* AHost)
    : FHost(AHost)
{
}

// Measuring

int TInkoryViewModel::LineHeight() const
{
    return qMax(1, FHost->MeasureCharHeight() + FHost->LineSpacing());
}

qreal TInkoryViewModel::CharWidth() const
{
    return FHost->MeasureCharWidth();
}

void TInkoryViewModel::SetMeasureStyle(TFontStyles AStyles) const
{
    if (FMeasureStyleSet && AStyles == FMeasureStyle)
        return;
    FHost->MeasureStyle(AStyles);
    FMeasureStyle = AStyles;
    FMeasureStyleSet = true;
}

int TInkoryViewModel::ExpandedAdvance(QChar AChar, int AColumn) const
{
    if (AChar != u'\t')
        return 1;
    const int width = qMax(1, FHost->Tabs()->Width());
    return FHost->Tabs()->Options().Contains(toColumns) ? width - AColumn % width : width;
}

int TInkoryViewModel::ExpandedLength(QStringView AText, int AColumn) const
{
    const int width = qMax(1, FHost->Tabs()->Width());
    const bool tabColumns = FHost->Tabs()->Options().Contains(toColumns);
    int column = AColumn;
    for (const QChar c : AText)
        column += c != u'\t' ? 1 : tabColumns ? width - column % width : width;
    return column - AColumn;
}

qreal TInkoryViewModel::MeasureRun(const QString& AText, int AStart, int ACount, int AColumn, bool ARightToLeft) const
{
    qreal result = 0;
    int column = AColumn;
    int i = AStart;
    const int end = qMin<int>(AStart + ACount, int(AText.size()));
    // In a fixed-size font GetTokenWidth counts one cell per column for blanks and for
    // text that starts below 256; those runs are counted here without building strings.
    const bool fixedFont = FHost->MeasureStyleFixedSize();
    const qreal cell = FHost->MeasureStyleCharWidth();
    while (i < end) {
        const QChar first = AText.at(i);
        const int kind = RunKind(first);
        int j = i + 1;
        while (j < end && RunKind(AText.at(j)) == kind)
            ++j;
        const QStringView run = QStringView(AText).mid(i, j - i);
        const int columns = ExpandedLength(run, column);
        if (fixedFont && !ARightToLeft && (kind == 1 || kind == 2 || (kind == 0 && first.unicode() < 256)))
            result += columns * cell;
        else
            result += FHost->GetTokenWidth(run.toString(), int(run.size()), column, false, ARightToLeft && kind == 0);
        column += columns;
        i = j;
    }
    return result;
}

// Tokens: from the highlighter with a loaded definition (started with the range stored
// on the previous line), else runs of word characters, runs of one blank kind and
// single break characters.

void TInkoryViewModel::ForEachViewToken(
    int ALine, const QString& AText, const TViewTokenVisitor& AVisitor, const TResumePoint* AFrom) const
{
    if (!FHost->SimpleMode() && FHost->Highlighter()->Loaded()) {
        void* range = ALine > 0 && ALine <= FHost->Lines()->Count() ? FHost->Lines()->Ranges(ALine - 1) : nullptr;
        if (range)
            FHost->Highlighter()->SetRange(static_cast<TInkoryRange*>(range));
        else
            FHost->Highlighter()->ResetRange();
        // A long line is searched for NULs only past what was searched before.
        FHost->Highlighter()->SetLine(AText, UseResumePoints(ALine, AText) ? FResumePoints.NulFree(AText) : 0);
        if (AFrom)
            FHost->Highlighter()->RestoreState(AFrom->State);
        while (!FHost->Highlighter()->EndOfLine()) {
            const TInkoryHighlighterAttribute* attribute = FHost->Highlighter()->TokenAttribute();
            const TViewToken token { FHost->Highlighter()->TokenPosition(), FHost->Highlighter()->TokenLength(),
                attribute ? attribute->FontStyles : TFontStyles(), FHost->Highlighter()->RightToLeftToken() };
            if (token.Length > 0 && !AVisitor(token))
                return;
            FHost->Highlighter()->Next();
        }
        return;
    }
    const int size = int(AText.size());
    int i = AFrom ? AFrom->Char : 0;
    while (i < size) {
        const QChar c = AText.at(i);
        int j = i + 1;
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

bool TInkoryViewModel::UseResumePoints(int ALine, const QString& AText) const
{
    const TInkoryLines* lines = FHost->Lines();
    if (AText.size() < TInkoryLineResumePoints::LongLine || ALine < 0 || ALine >= lines->Count()
        || AText.constData() != lines->TextLines(ALine).constData() || AText.size() != lines->StringLength(ALine))
        return false;
    TInkoryLineResumePoints::TKey key;
    const bool highlighted = !FHost->SimpleMode() && FHost->Highlighter()->Loaded();
    key.Highlighter = highlighted ? FHost->Highlighter() : nullptr;
    key.StartRange = highlighted && ALine > 0 ? lines->Ranges(ALine - 1) : nullptr;
    key.TabWidth = FHost->Tabs()->Width();
    key.TabColumns = TabColumns();
    key.CharWidth = FHost->MeasureCharWidth();
    key.CharHeight = FHost->MeasureCharHeight();
    key.FixedSize = FHost->MeasureFixedSizeFont();
    FResumePoints.Use(*lines, ALine, key);
    return true;
}

void TInkoryViewModel::FillResumePoints(
    int ALine, const QString& AText, const std::function<bool(int, int, qreal)>& APassed) const
{
    const TResumePoint* from = FResumePoints.Last();
    if (from && APassed(from->Char, from->Column, from->Width))
        return;
    const TInkoryHighlighter* highlighter
        = !FHost->SimpleMode() && FHost->Highlighter()->Loaded() ? FHost->Highlighter() : nullptr;
    qreal width = from ? from->Width : 0;
    int column = from ? from->Column : 0;
    FMeasureStyleSet = false;
    if (!highlighter) {
        FillPlainResumePoints(AText, APassed, from ? from->Char : 0, column, width);
        SetMeasureStyle(TFontStyles());
        return;
    }
    ForEachViewToken(
        ALine, AText,
        [&](const TViewToken& AToken) {
            FResumePoints.Note(AToken.Start, column, width, highlighter);
            if (APassed(AToken.Start, column, width))
                return false;
            SetMeasureStyle(AToken.Styles);
            width += MeasureRun(AText, AToken.Start, AToken.Length, column, AToken.RightToLeft);
            column += ExpandedLength(QStringView(AText).mid(AToken.Start, AToken.Length), column);
            return true;
        },
        from);
    SetMeasureStyle(TFontStyles());
}

// The word runs of FillResumePoints in one loop, without a call per token: the tokens
// ForEachViewToken cuts, each measured as MeasureRun measures a run of one kind (which a
// word run, a blank run and a break character are), so the sums are the same.
void TInkoryViewModel::FillPlainResumePoints(const QString& AText, const std::function<bool(int, int, qreal)>& APassed,
    int AChar, int AColumn, qreal AWidth) const
{
    SetMeasureStyle(TFontStyles());
    const bool fixedFont = FHost->MeasureStyleFixedSize();
    const qreal cell = FHost->MeasureStyleCharWidth();
    const int tabWidth = qMax(1, FHost->Tabs()->Width());
    const bool tabColumns = TabColumns();
    const QChar* chars = AText.constData();
    const int size = int(AText.size());
    int column = AColumn;
    qreal width = AWidth;
    for (int i = AChar; i < size;) {
        const QChar c = chars[i];
        const int kind = RunKind(c);
        int j = i + 1;
        if (kind != 0)
            while (j < size && RunKind(chars[j]) == kind)
                ++j;
        else if (!IsWordBreakChar(c))
            while (j < size && RunKind(chars[j]) == 0 && !IsWordBreakChar(chars[j]))
                ++j;
        FResumePoints.Note(i, column, width, nullptr);
        if (APassed(i, column, width))
            return;
        int end = column;
        for (int k = i; k < j; ++k)
            end += chars[k] != u'\t' ? 1 : tabColumns ? tabWidth - end % tabWidth : tabWidth;
        if (fixedFont && (kind == 1 || kind == 2 || (kind == 0 && c.unicode() < 256)))
            width += (end - column) * cell;
        else
            width += FHost->GetTokenWidth(QStringView(AText).mid(i, j - i).toString(), j - i, column, false, false);
        column = end;
        i = j;
    }
}

// The view-row cache

qreal TInkoryViewModel::WordWrapWidth() const
{
    if (FHost->WordWrap()->Width() == wwwRightMargin)
        return FHost->RightMargin()->Position() * CharWidth();
    return FHost->PageWidth();
}

bool TInkoryViewModel::WordWrapActive() const
{
    return FHost->WordWrap()->Active();
}

void TInkoryViewModel::CreateLineNumbersCache(bool AReset) const
{
    if (FHost->Lines()->Streaming() || FHost->Highlighter()->Loading() || !(AReset || FLineNumbers.ResetCache))
        return;
    FLineNumbers.ResetCache = false;
    const int count = FHost->Lines()->Count();
    std::vector<std::uint8_t> hidden;
    bool anyHidden = false;
    if (FHost->CodeFolding()->Visible()) {
        hidden.assign(std::size_t(count) + 2, 0);
        FHost->MarkCollapsedLines(hidden);
        anyHidden = std::any_of(hidden.cbegin(), hidden.cend(), [](std::uint8_t AHidden) { return AHidden != 0; });
    }
    const bool wrap = WordWrapActive();
    FLineNumbers.Wrapped = wrap;
    TInkoryRowArray& cache = FLineNumbers.Cache;
    // Room for the wrapped layout's first rows beyond one a line whether or not it wraps,
    // so that switching word wrap on fills the table in place.
    const std::size_t wrapRoom = std::size_t(count) + 1 + 256;
    if (cache.capacity() < wrapRoom) {
        cache.clear();
        cache.reserve(wrapRoom);
    }
    FWordWrapLine.Length.clear();
    FWordWrapLine.ViewLength.clear();
    FWordWrapLine.Width.clear();
    FWrapLineCount = count;

    // A big text with nothing folded has its wrapped rows laid out as they are asked for,
    // those on screen first, and the rest in the host's idle slices (a collapsed range would
    // need the lines past the laid-out ones told apart from the hidden ones: laid out at once).
    if (wrap && !anyHidden && count > LinesLaidOutAtOnce) {
        cache.assign(1, 0);
        for (TInkoryRowArray* array : { &FWordWrapLine.Length, &FWordWrapLine.ViewLength, &FWordWrapLine.Width }) {
            array->reserve(wrapRoom);
            array->assign(1, 0);
        }
        FWrapLines = FWrapRows = 0;
        FLineNumbers.Count = count;
        LayOutRowsWhile([this](int ARows) { return ARows < FLineNumbers.TopLine + FLineNumbers.VisibleCount; });
        if (!RowsComplete())
            FHost->RowsPending();
    } else {
        cache.assign(wrap ? wrapRoom : std::size_t(count) + 1, 0);
        if (wrap) {
            FWordWrapLine.Length.assign(cache.size(), 0);
            FWordWrapLine.ViewLength.assign(cache.size(), 0);
            FWordWrapLine.Width.assign(cache.size(), 0);
        }
        int rows = 0;
        if (wrap) {
            const bool breakOnCharset = FHost->Highlighter()->BreakTokenOnCharsetChange;
            FHost->Highlighter()->BreakTokenOnCharsetChange = false;
            FMeasureStyleSet = false;
            for (int line = 1; line <= count; ++line)
                if (hidden.empty() || !hidden[std::size_t(line)])
                    AddWrappedRows(line, rows);
            FHost->Highlighter()->BreakTokenOnCharsetChange = breakOnCharset;
            SetMeasureStyle(TFontStyles());
        } else {
            for (int line = 1; line <= count; ++line)
                if (hidden.empty() || !hidden[std::size_t(line)])
                    cache[std::size_t(++rows)] = line;
        }
        cache.resize(std::size_t(rows) + 1);
        if (wrap) {
            FWordWrapLine.Length.resize(cache.size());
            FWordWrapLine.ViewLength.resize(cache.size());
            FWordWrapLine.Width.resize(cache.size());
        }
        FLineNumbers.Count = rows;
        FWrapLines = count;
        FWrapRows = rows;
    }

    // Placeholder lines counted by line number, so the offsets stay right when fold
    // ranges hide lines (the offset of a line must not depend on what is folded).
    FCompareLineNumberOffsetCache.clear();
    if (FHost->LeftMargin()->LineNumbers()->Options().Contains(lnoCompareMode)) {
        FCompareLineNumberOffsetCache.assign(std::size_t(count) + 1, 0);
        int placeholders = 0;
        for (int line = 1; line <= count; ++line) {
            if (FHost->Lines()->Flags(line - 1).Contains(sfEmptyLine))
                ++placeholders;
            FCompareLineNumberOffsetCache[std::size_t(line)] = placeholders;
        }
    }
}

template <typename F> void TInkoryViewModel::LayOutRowsWhile(F AMore) const
{
    if (RowsComplete())
        return;
    const bool breakOnCharset = FHost->Highlighter()->BreakTokenOnCharsetChange;
    FHost->Highlighter()->BreakTokenOnCharsetChange = false;
    FMeasureStyleSet = false;
    int rows = FWrapRows;
    while (FWrapLines < FWrapLineCount && AMore(rows))
        AddWrappedRows(++FWrapLines, rows);
    FHost->Highlighter()->BreakTokenOnCharsetChange = breakOnCharset;
    SetMeasureStyle(TFontStyles());
    // The tables hold exactly the laid-out rows: a row past them is never read by mistake.
    FWrapRows = rows;
    const std::size_t size = std::size_t(rows) + 1;
    FLineNumbers.Cache.resize(size);
    FWordWrapLine.Length.resize(size);
    FWordWrapLine.ViewLength.resize(size);
    FWordWrapLine.Width.resize(size);
    FLineNumbers.Count = FWrapRows + (FWrapLineCount - FWrapLines);
}

bool TInkoryViewModel::LayOutRowsSlice(int ABudgetMs) const
{
    CreateLineNumbersCache(false);
    if (FHost->Lines()->Streaming() || FHost->Highlighter()->Loading())
        return true; // the text is not there yet: its end lays out the rows again
    QElapsedTimer timer;
    timer.start();
    int lines = 0;
    // The clock is read every few lines: a line takes a microsecond or so.
    LayOutRowsWhile([&](int) { return (++lines & 15) != 0 || timer.elapsed() < ABudgetMs; });
    return RowsComplete();
}

void TInkoryViewModel::LayOutRowsUpTo(int ARow) const
{
    CreateLineNumbersCache(false);
    if (ARow > FWrapRows)
        LayOutRowsWhile([ARow](int ARows) { return ARows < ARow; });
}

void TInkoryViewModel::LayOutLinesUpTo(int ALineNumber) const
{
    if (ALineNumber > FWrapLines)
        LayOutRowsWhile([this, ALineNumber](int) { return FWrapLines < ALineNumber; });
}

int TInkoryViewModel::LaidOutRowLine(int ARow) const
{
    if (ARow >= 1 && ARow <= FWrapRows)
        return FLineNumbers.Cache[std::size_t(ARow)];
    if (ARow > FWrapRows && ARow <= FLineNumbers.Count)
        return FWrapLines + ARow - FWrapRows;
    return ARow;
}

void TInkoryViewModel::AddWrapRow(int ALineNumber, int& ARows, int ALength, int AViewLength, int AWidth) const
{
    const auto row = std::size_t(++ARows);
    if (row < FLineNumbers.Cache.size()) {
        FLineNumbers.Cache[row] = ALineNumber;
        FWordWrapLine.Length[row] = ALength;
        FWordWrapLine.ViewLength[row] = AViewLength;
        FWordWrapLine.Width[row] = AWidth;
        return;
    }
    // Rows come one after another: past the tables' size they grow as their capacity
    // does (a table laid out in slices is kept at the size of its rows between them, and
    // growing by its size then moved every row at each slice).
    FLineNumbers.Cache.push_back(ALineNumber);
    FWordWrapLine.Length.push_back(ALength);
    FWordWrapLine.ViewLength.push_back(AViewLength);
    FWordWrapLine.Width.push_back(AWidth);
}

// Breaks at token boundaries; a token wider than the row is cut in whole characters
// (a base character stays with its combining marks).
void TInkoryViewModel::AddWrappedRows(int ALineNumber, int& ARows) const
{
    thread_local QString scratch; // compact lines converted without an allocation per line
    const QString& text = FHost->Lines()->TextRef(ALineNumber - 1, scratch);
    const qreal limit = WordWrapWidth();
    // Hidden or text-only controls and a width with no room give one row per line:
    // a line never loses its row.
    if (!FHost->RowsVisible() || FHost->SimpleMode() || limit <= 0) {
        AddWrapRow(ALineNumber, ARows, int(text.size()), ExpandedLength(text, 0), 0);
        return;
    }
    // A line that fits whole is one row, whatever its tokens. Plain single-byte text
    // in a fixed-size font: the width follows from the columns.
    if (FHost->MeasureFixedSizeFont() && !FHost->Highlighter()->Loaded()) {
        const int tabWidth = qMax(1, FHost->Tabs()->Width());
        const bool tabColumns = FHost->Tabs()->Options().Contains(toColumns);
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
        const qreal width = plain ? columns * CharWidth() : MeasureRun(text, 0, size, 0, false);
        if (width <= limit) {
            AddWrapRow(ALineNumber, ARows, size, plain ? columns : ExpandedLength(text, 0), int(std::lround(width)));
            return;
        }
    }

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
                const int prefix = FittingPrefix(text, start, length, position, limit - rowWidth, rowChars == 0);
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
    if (rowChars > 0 || text.isEmpty())
        closeRow(0, 0);
}

// The most characters from AStart (whole clusters) whose width stays strictly below
// ARoom; at least one cluster when AForceOne.
int TInkoryViewModel::FittingPrefix(
    const QString& AText, int AStart, int ALength, int AColumn, qreal ARoom, bool AForceOne) const
{
    std::vector<int> ends; // cluster ends, relative to AStart
    for (int i = 0; i < ALength;) {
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
    return AForceOne && !ends.empty() ? ends.front() : 0;
}

int TInkoryViewModel::RowToLine(int ARow) const
{
    CreateLineNumbersCache(false);
    if (ARow >= 1 && ARow <= FLineNumbers.Count) {
        if (ARow > FWrapRows)
            LayOutRowsWhile([ARow](int ARows) { return ARows < ARow; });
        return FLineNumbers.Cache[std::size_t(ARow)];
    }
    return ARow;
}

int TInkoryViewModel::LineToRow(int ALineNumber) const
{
    const TInkoryRowArray& cache = FLineNumbers.Cache;
    // The line shown on the last row; past the laid-out rows each line is one row.
    const auto lastLine = [&] { return RowsComplete() ? cache[std::size_t(FLineNumbers.Count)] : FWrapLineCount; };
    if (FLineNumbers.ResetCache || cache.empty() || FLineNumbers.Count == 0 || lastLine() < ALineNumber)
        CreateLineNumbersCache(true);
    LayOutLinesUpTo(ALineNumber);
    const int count = FWrapRows;
    if (ALineNumber >= 1 && ALineNumber <= count && cache[std::size_t(ALineNumber)] == ALineNumber)
        return ALineNumber;
    int lo = 1, hi = count;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int line = cache[std::size_t(mid)];
        if (line == ALineNumber) {
            int row = mid;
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
    return ALineNumber;
}

int TInkoryViewModel::FirstRowOfLine(int ARow) const
{
    const int line = RowToLine(ARow);
    int row = ARow;
    while (row > 1 && row - 1 <= FLineNumbers.Count && RowToLine(row - 1) == line)
        --row;
    return row;
}

int TInkoryViewModel::RowCharStart(int ARow) const
{
    if (!WordWrapActive() || ARow < 1 || ARow > FLineNumbers.Count)
        return 0;
    int start = 0;
    for (int row = FirstRowOfLine(ARow); row < ARow; ++row)
        start += FWordWrapLine.Length[std::size_t(row)];
    return start;
}

// Conversions

TInkoryViewPosition TInkoryViewModel::TextToViewPosition(const TInkoryTextPosition& ATextPosition) const
{
    TInkoryViewPosition result { ATextPosition.Char, LineToRow(ATextPosition.Line + 1) };
    const QString text = FHost->Lines()->Strings(ATextPosition.Line);
    if (FLineNumbers.Wrapped) {
        result.Column = ExpandedColumnOfChar(ATextPosition.Line, text, ATextPosition.Char);
        if (FHost->PageWidth() > 0) {
            int row = qMin(result.Row, FLineNumbers.Count);
            bool passed = false;
            while (row >= 1 && row < FLineNumbers.Count && RowToLine(row + 1) == RowToLine(row)) {
                int length = FWordWrapLine.ViewLength[std::size_t(row)];
                if (length == 0)
                    length = ColumnsInRow(row);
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
    result.Column = ExpandedColumnOfChar(ATextPosition.Line, text, ATextPosition.Char);
    return result;
}

// The expanded column (from 1) of character AChar (from 1). Only the text is walked:
// a position past its end (a caret from a macro, bookmark or state file may say
// 2,000,000,000) adds its distance in one step, limited to the largest column.
int TInkoryViewModel::ExpandedColumnOfChar(int ALine, const QString& AText, int AChar) const
{
    const int before = qBound(0, AChar - 1, int(AText.size()));
    int column = 0;
    int i = 0;
    if (UseResumePoints(ALine, AText)) {
        FillResumePoints(ALine, AText, [before](int AAt, int, qreal) { return AAt > before; });
        if (const TResumePoint* point = FResumePoints.AtOrBeforeChar(before)) {
            i = point->Char;
            column = point->Column;
        }
    }
    for (; i < before; ++i)
        column += ExpandedAdvance(AText.at(i), column);
    const qint64 past = qMax(0, AChar - 1 - before);
    return int(qMin<qint64>(column + past + 1, std::numeric_limits<int>::max()));
}

TInkoryTextPosition TInkoryViewModel::ViewToTextPosition(const TInkoryViewPosition& AViewPosition) const
{
    const int lineNumber = RowToLine(AViewPosition.Row);
    const QString text = FHost->Lines()->Strings(lineNumber - 1);
    int column = AViewPosition.Column;
    if (FLineNumbers.Wrapped && AViewPosition.Row >= 1 && AViewPosition.Row <= FLineNumbers.Count) {
        int row = AViewPosition.Row;
        bool earlier = false;
        while (row > 1 && RowToLine(row - 1) == lineNumber) {
            --row;
            column += FWordWrapLine.ViewLength[std::size_t(row)];
            earlier = true;
        }
        column = qMin(column, ExpandedColumnOfChar(lineNumber - 1, text, int(text.size()) + 1));
        if (earlier)
            return { CharOfExpandedColumn(lineNumber - 1, text, column), lineNumber - 1 };
    }
    return { CharOfExpandedColumn(lineNumber - 1, text, column), lineNumber - 1 };
}

// The character index (from 1) shown at expanded column AColumn (from 1): a column
// inside a tab's expansion gives the character after the tab; a position never
// splits a base character from its combining marks, nor a surrogate pair.
int TInkoryViewModel::CharOfExpandedColumn(int ALine, const QString& AText, int AColumn) const
{
    int column = 1, index = 1;
    const int size = int(AText.size());
    // Every character before a point advanced the column while it was below AColumn.
    if (UseResumePoints(ALine, AText)) {
        FillResumePoints(ALine, AText, [AColumn](int, int AAt, qreal) { return AAt + 1 > AColumn; });
        if (const TResumePoint* point = FResumePoints.UpToColumn(AColumn)) {
            column = point->Column + 1;
            index = point->Char + 1;
        }
    }
    while (column < AColumn && index <= size) {
        column += ExpandedAdvance(AText.at(index - 1), column - 1);
        ++index;
    }
    // Past the text each column is one character; every character advanced at least
    // one column, so the sum stays within AColumn.
    if (column < AColumn)
        index += AColumn - column;
    while (index >= 1 && index <= size
        && (IsCombiningCharacter(AText.at(index - 1)) || IsInsideSurrogatePair(AText, index - 1)))
        ++index;
    return index;
}

int TInkoryViewModel::RulerTop() const
{
    return FHost->Ruler()->Visible() && !FHost->SimpleMode() ? FHost->Ruler()->Height() : 0;
}

QPoint TInkoryViewModel::ViewPositionToPixels(const TInkoryViewPosition& AViewPosition, const QString* ALineText) const
{
    int y = (AViewPosition.Row - FLineNumbers.TopLine) * LineHeight();
    const qreal charWidth = CharWidth();
    const int horizontal = FHost->HorizontalScrollPosition();
    if (FHost->SimpleMode()) {
        qreal x = (AViewPosition.Column - 1) * charWidth + FHost->LeftMarginWidth();
        if (horizontal > 0)
            x = x - horizontal + std::fmod(qreal(horizontal), charWidth);
        return { int(std::lround(x)), y };
    }
    y += RulerTop();
    const int lineNumber = RowToLine(AViewPosition.Row);
    const QString text = ALineText ? *ALineText : FHost->Lines()->Strings(lineNumber - 1);
    const qreal width = RowPrefixWidth(AViewPosition.Row, lineNumber, text, AViewPosition.Column);
    return { int(std::lround(width)) + FHost->LeftMarginWidth() - horizontal, y };
}

// Pixel width of the columns before AColumn on a row: the row's tokens measured at
// their expanded positions in their styles; columns past the text add CharWidth each.
qreal TInkoryViewModel::RowPrefixWidth(int ARow, int ALineNumber, const QString& AText, int AColumn) const
{
    const int rowStart = RowCharStart(ARow);
    const int rowEnd = WordWrapActive() && ARow >= 1 && ARow <= FLineNumbers.Count
        ? rowStart + FWordWrapLine.Length[std::size_t(ARow)]
        : int(AText.size());
    const int rowStartColumn = ExpandedColumnOfChar(ALineNumber - 1, AText, rowStart + 1) - 1;
    qreal width = 0;
    int rowColumn = 1; // view column of the next character
    bool done = false;
    // A long line resumes at its last point before the column (or before the row); the
    // tokens before it would only have added the width and columns the point holds.
    const bool resumable = UseResumePoints(ALineNumber - 1, AText);
    // Only a row that is the whole line adds up the widths and columns the points hold.
    const bool wholeLine = resumable && rowStart == 0 && rowEnd >= int(AText.size());
    const TResumePoint* from = nullptr;
    if (wholeLine) {
        from = FResumePoints.UpToColumn(AColumn);
        if (from) {
            width = from->Width;
            rowColumn = from->Column + 1;
        }
    } else if (resumable)
        from = FResumePoints.AtOrBeforeChar(rowStart);
    const TInkoryHighlighter* highlighter
        = !FHost->SimpleMode() && FHost->Highlighter()->Loaded() ? FHost->Highlighter() : nullptr;
    FMeasureStyleSet = false;
    ForEachViewToken(
        ALineNumber - 1, AText,
        [&](const TViewToken& AToken) {
            if (wholeLine)
                FResumePoints.Note(AToken.Start, rowColumn - 1, width, highlighter);
            const int start = qMax(AToken.Start, rowStart);
            const int end = qMin(AToken.Start + AToken.Length, rowEnd);
            if (end <= start)
                return AToken.Start < rowEnd;
            SetMeasureStyle(AToken.Styles);
            const int lineColumn = rowStartColumn + rowColumn - 1;
            const int columns = ExpandedLength(QStringView(AText).mid(start, end - start), lineColumn);
            if (AColumn < rowColumn + columns) {
                // The token holds the column: count its characters that lie before it.
                int chars = 0, column = rowColumn;
                while (start + chars < end) {
                    const int advance = ExpandedAdvance(AText.at(start + chars), rowStartColumn + column - 1);
                    if (column + advance > AColumn)
                        break;
                    column += advance;
                    ++chars;
                }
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
        },
        from);
    SetMeasureStyle(TFontStyles());
    if (!done)
        width += (AColumn - rowColumn) * CharWidth();
    return width;
}

TInkoryViewPosition TInkoryViewModel::PixelsToViewPosition(int X, int ARow, const QString* ALineText) const
{
    TInkoryViewPosition result { 1, ARow };
    const int horizontal = FHost->HorizontalScrollPosition();
    if (horizontal == 0 && X < FHost->LeftMarginWidth())
        return result;
    const qreal charWidth = CharWidth();
    const qreal x = horizontal + X + charWidth / 2 - FHost->LeftMarginWidth();
    if (FHost->SimpleMode()) {
        result.Column = int((x + 1) / charWidth) + 1;
        return result;
    }
    const int lineNumber = RowToLine(ARow);
    const QString text = ALineText ? *ALineText : FHost->Lines()->Strings(lineNumber - 1);
    const int rowStart = RowCharStart(ARow);
    const int rowEnd = WordWrapActive() && ARow >= 1 && ARow <= FLineNumbers.Count
        ? rowStart + FWordWrapLine.Length[std::size_t(ARow)]
        : int(text.size());
    const int rowStartColumn = ExpandedColumnOfChar(lineNumber - 1, text, rowStart + 1) - 1;
    qreal width = 0;
    int column = 1;
    bool inside = false;
    // As RowPrefixWidth: a long line resumes at its last point before x (or the row).
    const bool resumable = UseResumePoints(lineNumber - 1, text);
    const bool wholeLine = resumable && rowStart == 0 && rowEnd >= int(text.size());
    const TResumePoint* from = nullptr;
    if (wholeLine) {
        from = FResumePoints.UpToWidth(x + 1);
        if (from) {
            width = from->Width;
            column = from->Column + 1;
        }
    } else if (resumable)
        from = FResumePoints.AtOrBeforeChar(rowStart);
    const TInkoryHighlighter* highlighter
        = !FHost->SimpleMode() && FHost->Highlighter()->Loaded() ? FHost->Highlighter() : nullptr;
    FMeasureStyleSet = false;
    ForEachViewToken(
        lineNumber - 1, text,
        [&](const TViewToken& AToken) {
            if (wholeLine)
                FResumePoints.Note(AToken.Start, column - 1, width, highlighter);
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
                    const qreal partial = MeasureRun(text, start, next, lineColumn, AToken.RightToLeft);
                    if (width + partial >= x + 1)
                        break;
                    chars = next;
                }
                const int counted = AToken.RightToLeft ? (end - start) - chars : chars;
                column += ExpandedLength(QStringView(text).mid(start, counted), lineColumn);
                inside = true;
                return false;
            }
            width += tokenWidth;
            column += ExpandedLength(QStringView(text).mid(start, end - start), lineColumn);
            return true;
        },
        from);
    SetMeasureStyle(TFontStyles());
    if (!inside && !WordWrapActive()) {
        const qreal rest = X + horizontal - FHost->LeftMarginWidth() - width;
        if (rest > 0)
            column += int((rest + charWidth / 2) / charWidth);
    }
    result.Column = column;
    return result;
}

int TInkoryViewModel::YToRow(int Y) const
{
    const int row = (Y - RulerTop()) / LineHeight() + FLineNumbers.TopLine;
    return qBound(1, row, qMax(1, FLineNumbers.Count));
}

int TInkoryViewModel::ColumnsInRow(int ARow, const QString* AText) const
{
    if (WordWrapActive() && FHost->WordWrap()->Width() == wwwRightMargin)
        return FHost->RightMargin()->Position();
    const int right
        = FHost->ViewportWidth() - (FHost->Minimap()->Align() == maRight ? FHost->Minimap()->GetWidth() : 0);
    return PixelsToViewPosition(right, ARow, AText).Column;
}

TInkoryTextPosition TInkoryViewModel::PixelsToTextPosition(int X, int Y) const
{
    CreateLineNumbersCache(false);
    const int row = qBound(1, YToRow(Y), qMax(FLineNumbers.Count, 1));
    TInkoryViewPosition view = PixelsToViewPosition(X, row);
    if (WordWrapActive() && row >= 1 && row < int(FWordWrapLine.ViewLength.size())) {
        const int length = FWordWrapLine.ViewLength[std::size_t(row)];
        if (length != 0)
            view.Column = qBound(1, view.Column, length + 1);
    }
    return ViewToTextPosition(view);
}

// The caret

int TInkoryViewModel::GetCompareLineNumberOffsetCache(int ALine) const
{
    if (!FHost->LeftMargin()->LineNumbers()->Options().Contains(lnoCompareMode) || ALine <= 0
        || ALine >= int(FCompareLineNumberOffsetCache.size()))
        return 0;
    return FCompareLineNumberOffsetCache[std::size_t(ALine)];
}

bool TInkoryViewModel::IsWordBreakChar(QChar AChar) const
{
    const char16_t c = AChar.unicode();
    return c < 256 && IsBaseWordBreakChar(c) && !FHost->Highlighter()->ExludedWordBreakCharacters.Contains(AChar);
}

bool TInkoryViewModel::TabColumns() const
{
    return FHost->Tabs()->Options().Contains(toColumns);
}

const TInkoryLines* TInkoryViewModel::Lines() const
{
    return FHost->Lines();
}

int TInkoryViewModel::LengthOfLongestLine() const
{
    return FTabExpansion.LengthOfLongestLine(*FHost->Lines(), FHost->Tabs()->Width(), TabColumns());
}

bool TInkoryViewModel::LongestLineKnown() const
{
    return FTabExpansion.LongestLineKnown(FHost->Tabs()->Width(), TabColumns());
}

std::uint8_t TInkoryViewModel::UnknownCharHigh() const
{
    if (!FHost->UnknownChars()->Visible())
        return 0;
    const TEncoding* encoding = FHost->Lines()->Encoding();
    if (encoding == TEncoding::ANSI())
        return 255;
    if (encoding == TEncoding::ASCII())
        return 127;
    return 0;
}
