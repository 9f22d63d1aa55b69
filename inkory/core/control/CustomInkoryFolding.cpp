// Code folding: scanning the fold ranges, the line tables, collapsing and expanding, and
// keeping ranges on their lines while lines come and go.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/folding/InkoryCodeFoldingScanner.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryTabs.h"

// Keeps the fold ranges and the per-line tables built from them. A scan fills the flat list
// AllRanges, and UpdateFoldLineTables then indexes it by line number from 1; lookups by line read
// the tables, while work that must reach ranges hidden inside collapsed ones walks the list. The
// tables hold bare pointers to the list's ranges, so they are rebuilt after ranges are dropped.
// Collapsing and expanding go through SetRangeCollapsed, which also resets the rows of the view.
// Added or deleted lines shift the ranges in place without a new scan.
bool TCustomInkory::FoldingActive() const
{
    return !FSimpleMode && FCodeFolding->Visible();
}

// Starts folding over from nothing: old ranges go, collapsed ones included, and the text is
// scanned afresh. While the lines are updating it returns before touching anything, so a waiting
// scan stays marked as waiting.
void TCustomInkory::InitCodeFolding()
{
    if (FLines->Updating())
        return;
    FFoldScanWaiting = false; // this scan is the one that waited
    ClearCodeFolding();
    if (FScansWaiting || !FoldingActive())
        return;
    // The scan takes its lines from the rows, so these are rebuilt first, now that no range hides
    // a line.
    CreateLineNumbersCache(true);
    ScanCodeFoldingRanges();
    UpdateFoldLineTables();
}

// Frees the ranges together with each pointer to them that the tables and the highlight hold. It
// can run with FLines null, but does nothing while the lines are updating.
void TCustomInkory::ClearCodeFolding()
{
    if (FLines && FLines->Updating())
        return;
    FHighlightedFoldRange = nullptr;
    FCodeFoldings.AllRanges->ClearAll();
    FCodeFoldings.RangeFromLine.clear();
    FCodeFoldings.RangeToLine.clear();
    FCodeFoldings.TreeLine.clear();
    FCodeFoldings.TablesMade = false;
    FCodeFoldings.AnyCollapsed = false;
    FCodeFoldings.Exists = false;
}

// Adds ranges to AllRanges but leaves the tables alone, so callers run UpdateFoldLineTables
// afterwards. A text of one line or none is not scanned, nor is one whose highlighter is still
// loading. Text folding works without a loaded highlighter; keyword folding needs one.
void TCustomInkory::ScanCodeFoldingRanges()
{
    if (FScansWaiting || !FoldingActive() || FLines->Count() <= 1 || FHighlighter->Loading())
        return;
    TInkoryCodeFoldingScanSettings settings;
    settings.TextFolding = FCodeFolding->TextFolding()->Active();
    settings.OutlinedBySpacesAndTabs = FCodeFolding->TextFolding()->OutlinedBySpacesAndTabs();
    settings.OutlineCharacter = FCodeFolding->TextFolding()->OutlineCharacter();
    settings.Outlining = FCodeFolding->Outlining();
    settings.FoldMultilineComments = FCodeFolding->Options().Contains(cfoFoldMultilineComments);
    settings.GuideLinesVisible = FCodeFolding->GuideLines()->Visible();
    settings.TabWidth = FTabs->Width();
    settings.TabColumns = FTabs->Options().Contains(toColumns);
    if (!settings.TextFolding && !FHighlighter->Loaded())
        return;

    // The rows in order, each line once: lines hidden by a collapsed range are no rows.
    const TInkoryLineNumbers& rows = FViewModel->LineNumbers();
    CreateLineNumbersCache(false);
    std::vector<int> lines;
    lines.reserve(std::size_t(rows.Count));
    for (int row = 1; row <= rows.Count; ++row) {
        const int line = FViewModel->LaidOutRowLine(row);
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }
    // Tells the scanner which lines start a range that is still collapsed. It reads the tables as
    // they stand before the scan, so they must already match the list.
    const auto collapsedStart = [this](int ALine) {
        const auto& table = FCodeFoldings.RangeFromLine;
        return ALine < int(table.size()) && table[std::size_t(ALine)] && table[std::size_t(ALine)]->Collapsed;
    };
    TInkoryCodeFoldingScanner scanner(FHighlighter.get(), settings);
    scanner.Scan(
        FCodeFoldings.AllRanges.get(), lines, FLines->Count(),
        [this](int ALine, QString& AScratch) -> const QString& { return FLines->TextRef(ALine - 1, AScratch); },
        collapsedStart, {},
        [this](int ALine) {
            return ALine >= 1 && ALine <= FLines->Count() ? FLines->Items()[ALine - 1].CompactText()
                                                          : QLatin1StringView();
        });
}

// Scans again without opening what is collapsed: collapsed ranges and those hidden inside them
// stay in the list, and the others are dropped and found anew by the scan.
void TCustomInkory::RescanCodeFoldingRanges()
{
    if (!FoldingActive())
        return;
    // Cleared before the work, so that FoldingDelayTimerTick does not repeat a rescan already
    // made.
    FCodeFoldings.Rescan = false;
    FCodeFoldings.AllRanges->KeepOnly(
        [](const TInkoryCodeFoldingRange& ARange) { return ARange.Collapsed || ARange.ParentCollapsed; });
    UpdateFoldLineTables(); // no table entry may point at a freed range during the scan
    ScanCodeFoldingRanges();
    UpdateFoldLineTables();
    Invalidate();
}

void TCustomInkory::UpdateFoldLineTables()
{
    const int count = FLines->Count();
    FHighlightedFoldRange = nullptr; // it may have been freed
    FCodeFoldings.Exists = false;
    FCodeFoldings.TablesMade = true;
    // No ranges (a text just opened, its fold scan still to come): empty tables say the
    // same as tables of nothing but null entries, without clearing megabytes per open.
    if (FCodeFoldings.AllRanges->AllCount() == 0) {
        FCodeFoldings.RangeFromLine.clear();
        FCodeFoldings.RangeToLine.clear();
        FCodeFoldings.TreeLine.clear();
        return;
    }
    // One entry more than there are lines, so that a line number from 1 is the index and entry 0
    // stays null.
    FCodeFoldings.RangeFromLine.assign(std::size_t(count) + 1, nullptr);
    FCodeFoldings.RangeToLine.assign(std::size_t(count) + 1, nullptr);
    FCodeFoldings.TreeLine.clear();
    if (!FoldingActive())
        return;
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    // Backwards, so that where several ranges start or end on the same line, the one that comes
    // first in the list is written last and keeps the entry.
    for (int i = all->AllCount() - 1; i >= 0; --i) {
        TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->ParentCollapsed || range->FromLine < 1 || range->FromLine > count)
            continue;
        if (range->FromLine == range->ToLine && !range->Collapsable())
            continue;
        FCodeFoldings.RangeFromLine[std::size_t(range->FromLine)] = range;
        FCodeFoldings.Exists = true;
        // A range that is not collapsable gets a start entry but no end entry, which is why
        // GetCollapsableFoldRangeForLine tests Collapsable again.
        if (range->Collapsable() && range->ToLine <= count)
            FCodeFoldings.RangeToLine[std::size_t(range->ToLine)] = range;
    }
    if (FCodeFolding->Options().Contains(cfoShowTreeLine)) {
        FCodeFoldings.TreeLine.assign(std::size_t(count) + 1, false);
        for (int line = 1; line <= count; ++line) {
            TInkoryCodeFoldingRange* range = FCodeFoldings.RangeFromLine[std::size_t(line)];
            if (!range)
                continue;
            // Marks the lines strictly between start and end: for a range from 3 to 6 these are 4
            // and 5. Setting the line to 5 lets the outer loop go on at 6, so a range starting on
            // the end line is still seen, while ranges nested in between are passed over.
            int inner = line + 1;
            while (inner <= count && FCodeFoldings.RangeToLine[std::size_t(inner)] != range)
                FCodeFoldings.TreeLine[std::size_t(inner++)] = true;
            line = inner - 1;
        }
    }
}

// Sets marks but never clears any, so marks already in AHidden remain. AHidden is indexed by line
// number from 1.
void TCustomInkory::MarkCollapsedLines(std::vector<std::uint8_t>& AHidden)
{
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    for (int i = 0; i < all->AllCount(); ++i) {
        const TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (!range->Collapsed)
            continue;
        // The first line of a range stays visible: a collapsed range from 3 to 7 hides 4 to 7. The
        // upper bound keeps a range that reaches past the array inside it.
        const int last = qMin(range->ToLine, int(AHidden.size()) - 1);
        for (int line = qMax(1, range->FromLine + 1); line <= last; ++line)
            AHidden[std::size_t(line)] = 1;
    }
}

// The common step of every collapse and expand. It marks the nested ranges and resets the rows,
// but leaves the tables, AnyCollapsed, the scroll bars and the repaint to the caller, so that a
// loop over many ranges does those once.
void TCustomInkory::SetRangeCollapsed(TInkoryCodeFoldingRange* ARange, bool ACollapsed)
{
    ARange->Collapsed = ACollapsed;
    ARange->SetParentCollapsedOfSubCodeFoldingRanges(ACollapsed, ARange->FoldRangeLevel);
    FViewModel->ResetRows();
}

void TCustomInkory::CollapseCodeFoldingRange(TInkoryCodeFoldingRange* ARange)
{
    if (!ARange || ARange->Collapsed)
        return;
    ClearMatchingPair();
    SetRangeCollapsed(ARange, true);
    FCodeFoldings.AnyCollapsed = true;
    UpdateHighlightedFoldRange();
    UpdateScrollBars();
    Invalidate();
}

// The tables are refilled before AnyCollapsed is worked out from them. A range still hidden by a
// collapsed one is missing there, but the collapsed range around it is found, so the flag comes
// out true.
void TCustomInkory::ExpandCodeFoldingRange(TInkoryCodeFoldingRange* ARange)
{
    if (!ARange || !ARange->Collapsed)
        return;
    ClearMatchingPair();
    SetRangeCollapsed(ARange, false);
    UpdateFoldLineTables(); // the ranges it hid enter the tables again
    FCodeFoldings.AnyCollapsed = std::any_of(FCodeFoldings.RangeFromLine.begin(), FCodeFoldings.RangeFromLine.end(),
        [](const TInkoryCodeFoldingRange* ARange) { return ARange && ARange->Collapsed; });
    UpdateScrollBars();
    Invalidate();
}

TInkoryCodeFoldingRange* TCustomInkory::GetCollapsableFoldRangeForLine(int ALine) const
{
    const auto& table = FCodeFoldings.RangeFromLine;
    if (ALine < 1 || ALine >= int(table.size()))
        return nullptr;
    TInkoryCodeFoldingRange* range = table[std::size_t(ALine)];
    return range && range->Collapsable() ? range : nullptr;
}

TInkoryCodeFoldingRange* TCustomInkory::FoldRangeEndingAt(int ALine) const
{
    const auto& table = FCodeFoldings.RangeToLine;
    return ALine >= 1 && ALine < int(table.size()) ? table[std::size_t(ALine)] : nullptr;
}

bool TCustomInkory::FoldTreeLineAt(int ALine) const
{
    const auto& table = FCodeFoldings.TreeLine;
    return ALine >= 1 && ALine < int(table.size()) && table[std::size_t(ALine)];
}

// Collapses the ranges that start on the given lines, numbered from 1 with both ends included; -1
// stands for the first or last line. A fold scan still waiting runs first, since without it the
// tables could be empty.
void TCustomInkory::CollapseAll(int AFromLineNumber, int AToLineNumber)
{
    RunWaitingFoldScan();
    const int count = FLines->Count();
    const int from = AFromLineNumber == -1 ? 1 : AFromLineNumber;
    const int to = AToLineNumber == -1 ? count : AToLineNumber;
    const TInkoryTextPosition caret = TextPosition();
    for (int line = qMax(1, from); line <= to && line < int(FCodeFoldings.RangeFromLine.size()); ++line) {
        TInkoryCodeFoldingRange* range = FCodeFoldings.RangeFromLine[std::size_t(line)];
        if (range && !range->Collapsed && range->Collapsable()) {
            SetRangeCollapsed(range, true);
            FCodeFoldings.AnyCollapsed = true;
        }
    }
    UpdateScrollBars();
    // The caret is set again from the position saved before collapsing, because its line may now
    // be hidden.
    SetTextPositionLimited(caret);
    Invalidate();
}

void TCustomInkory::ExpandAll(int AFromLineNumber, int AToLineNumber)
{
    RunWaitingFoldScan();
    const int from = AFromLineNumber == -1 ? 0 : AFromLineNumber;
    const int to = AToLineNumber == -1 ? FLines->Count() : AToLineNumber;
    ClearMatchingPair();
    // The flat list, not the tables: a range collapsed inside a collapsed one is not in them.
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    for (int i = 0; i < all->AllCount(); ++i) {
        TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->Collapsed && range->Collapsable() && range->FromLine >= from && range->FromLine <= to)
            SetRangeCollapsed(range, false);
    }
    UpdateFoldLineTables();
    FCodeFoldings.AnyCollapsed = false;
    // Worked out from the whole list, because ranges starting outside the given lines may still be
    // collapsed.
    for (int i = 0; i < all->AllCount(); ++i)
        FCodeFoldings.AnyCollapsed = FCodeFoldings.AnyCollapsed || all->GetItem(i)->Collapsed;
    CreateLineNumbersCache(true);
    UpdateScrollBars();
    Invalidate();
}

// Returns how many lines the opened range has below its first, or 0 when nothing was opened: a
// range from 10 to 14 gives 4. PrepareFoldingForCommand uses this to extend the selection.
int TCustomInkory::ExpandCodeFoldingRangeAtLine(int ALine)
{
    TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(ALine);
    if (!range || !range->Collapsed)
        return 0;
    ExpandCodeFoldingRange(range);
    return range->ToLine - range->FromLine;
}

// A position the caret is sent to must be on a row: every collapsed range that hides the
// line (line number from 1) opens.
void TCustomInkory::ExpandFoldRangesUpTo(int ALineNumber)
{
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    bool expanded = false;
    for (int i = 0; i < all->AllCount(); ++i) {
        TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->Collapsed && range->FromLine < ALineNumber && ALineNumber <= range->ToLine) {
            SetRangeCollapsed(range, false);
            expanded = true;
        }
    }
    if (expanded) {
        UpdateFoldLineTables();
        UpdateScrollBars();
    }
}

// Ranges follow deleted lines (line numbers from 1). A range that starts on a deleted
// line goes, whatever else starts there; one that ends inside the deleted block is
// clamped so that it never ends before it starts.
void TCustomInkory::FoldLinesDeleted(int AFirstLine, int ACount)
{
    if (!FoldingActive() || ACount <= 0)
        return;
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    const int last = AFirstLine + ACount - 1;
    all->KeepOnly(
        [&](const TInkoryCodeFoldingRange& ARange) { return ARange.FromLine < AFirstLine || ARange.FromLine > last; });
    for (int i = 0; i < all->AllCount(); ++i) {
        TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->FromLine > last)
            range->MoveBy(-ACount);
        else if (range->ToLine >= AFirstLine)
            range->ToLine = qMax(range->FromLine, range->ToLine > last ? range->ToLine - ACount : AFirstLine - 1);
    }
    UpdateFoldLineTables();
}

// AFirstLine is the number of the first new line, from 1. With two lines inserted at 5, a range
// starting on 5 or later moves by 2, one from 3 to 6 widens by 2, and one ending on 4 stays as it
// is.
void TCustomInkory::FoldLinesInserted(int AFirstLine, int ACount)
{
    if (!FoldingActive() || ACount <= 0)
        return;
    TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
    for (int i = 0; i < all->AllCount(); ++i) {
        TInkoryCodeFoldingRange* range = all->GetItem(i);
        if (range->FromLine >= AFirstLine)
            range->MoveBy(ACount);
        else if (range->ToLine >= AFirstLine)
            range->Widen(ACount);
    }
    UpdateFoldLineTables();
}
