// Code folding driven by commands: collapsing and expanding by level and at the caret,
// going to the next or previous fold, the keyword tests at the caret, and the delayed
// rescan that editing commands ask for (a typed key never rescans the whole text).
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/util/InkoryTimer.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>

namespace {

// Connects commands to folding. PrepareFoldingForCommand runs before a command, notes whether the
// fold structure may change and opens collapsed ranges in the way; AfterProcessCommand looks at
// the text again afterwards and starts the delay timer if a rescan is due. The two share the
// Rescan flag, which stays set until RescanCodeFoldingRanges clears it, so several edits can end
// in one scan. The keyword tests at the caret serve that decision, the highlighted range and the
// matching pair. Commands that fold by level or move between folds first run any waiting scan,
// because they read the line tables.
bool InRange(TInkoryCommand ACommand, TInkoryCommand AFirst, TInkoryCommand ALast)
{
    return ACommand >= AFirst && ACommand <= ALast;
}

// Commands after which a collapsed range on the edited lines opens.
bool ExpandsCollapsedRanges(TInkoryCommand ACommand)
{
    switch (ACommand) {
    case 501:
    case 502:
    case 504:
    case 506:
    case 509:
    case 510:
    case 511:
    case 512:
    case 514:
    case 515:
    case 550:
    case 604:
    case 605:
    case 610:
    case 611:
    case 612:
        return true;
    default:
        return false;
    }
}

// Text folding follows indentation, which almost every edit can change.
bool ChangesTextFolding(TInkoryCommand ACommand)
{
    // Accepts exactly the numbers that ExpandsCollapsedRanges accepts, written as single values
    // and inclusive spans: 509 to 512 and 610 to 612.
    return ACommand == 501 || ACommand == 502 || ACommand == 504 || ACommand == 506 || InRange(ACommand, 509, 512)
        || ACommand == 514 || ACommand == 515 || ACommand == 550 || ACommand == 604 || ACommand == 605
        || InRange(ACommand, 610, 612);
}

// Knows capital letters A to Z and digits only, so text must go through CaseUpper first; a small
// letter would count as no word character.
bool IsWordChar(QChar AChar)
{
    return AChar.isDigit() || (AChar >= u'A' && AChar <= u'Z');
}

// Whether AToken (upper case) stands in AText at APos, compared through CaseUpper.
bool TokenAt(const QString& AText, int APos, const QString& AToken)
{
    // An empty token matches nowhere, so a region item without a close token cannot report a
    // keyword.
    if (AToken.isEmpty() || APos < 0 || APos + AToken.size() > AText.size())
        return false;
    for (int i = 0; i < AToken.size(); ++i)
        if (CaseUpper(AText.at(APos + i)) != AToken.at(i))
            return false;
    return true;
}

} // namespace

// Collapses ranges by nesting depth, in the selected lines or else in the whole text. The tables
// are not refilled on the way, so a range nested in one just collapsed is still met and can be
// collapsed too.
void TCustomInkory::CollapseAllByLevel(int AFromLevel, int AToLevel)
{
    RunWaitingFoldScan();
    if (!FoldingActive())
        return;
    const TInkoryTextPosition caret = TextPosition();
    int first = 1;
    int last = FLines->Count();
    if (SelectionAvailable()) {
        // Text positions count lines from 0, the fold tables from 1.
        first = SelectionStartPosition().Line + 1;
        last = SelectionEndPosition().Line + 1;
    }
    const auto& table = FCodeFoldings.RangeFromLine;
    int base = -1;
    for (int line = std::max(1, first); line <= last && line < int(table.size()); ++line) {
        TInkoryCodeFoldingRange* range = table[std::size_t(line)];
        if (!range)
            continue;
        // Levels count from the first range met, not from the top of the text. If a selection
        // starts with a range of level 2, that range is level 0 here and one of level 3 is level
        // 1.
        if (base < 0)
            base = range->FoldRangeLevel;
        const int level = range->FoldRangeLevel - base;
        if (level >= AFromLevel && level <= AToLevel && range->Collapsable() && !range->Collapsed) {
            SetRangeCollapsed(range, true);
            FCodeFoldings.AnyCollapsed = true;
        }
    }
    ClearMatchingPair();
    UpdateHighlightedFoldRange();
    UpdateScrollBars();
    SetTextPositionLimited(caret);
    Invalidate();
}

// The counterpart of CollapseAllByLevel, with the same scope and the same relative levels. It goes
// through the line tables, so an empty table ends it early.
void TCustomInkory::ExpandAllByLevel(int AFromLevel, int AToLevel)
{
    RunWaitingFoldScan();
    if (!FoldingActive() || FCodeFoldings.RangeFromLine.empty())
        return;
    int first = 1;
    int last = FLines->Count();
    if (SelectionAvailable()) {
        first = SelectionStartPosition().Line + 1;
        last = SelectionEndPosition().Line + 1;
    }
    ClearMatchingPair();
    const auto& table = FCodeFoldings.RangeFromLine;
    int base = -1;
    for (int line = std::max(1, first); line <= last && line < int(table.size()); ++line) {
        TInkoryCodeFoldingRange* range = table[std::size_t(line)];
        if (!range)
            continue;
        if (base < 0)
            base = range->FoldRangeLevel;
        const int level = range->FoldRangeLevel - base;
        if (level >= AFromLevel && level <= AToLevel && range->Collapsed)
            SetRangeCollapsed(range, false);
    }
    // An expanded range shows its inner ranges again: they enter the tables.
    UpdateFoldLineTables();
    // Must follow the refill above. The table is a reference to the member, so it shows the new
    // entries, including inner ranges that are still collapsed.
    FCodeFoldings.AnyCollapsed = std::any_of(
        table.begin(), table.end(), [](const TInkoryCodeFoldingRange* ARange) { return ARange && ARange->Collapsed; });
    CreateLineNumbersCache(true);
    UpdateScrollBars();
    Invalidate();
}

// Acts only on a collapsable range that starts on the caret line; inside the body of a range it
// does nothing.
void TCustomInkory::FoldingCollapseLine()
{
    RunWaitingFoldScan();
    if (!FoldingActive() || FLines->Count() == 0)
        return;
    if (TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(TextPosition().Line + 1)) {
        if (!range->Collapsed) {
            ClearMatchingPair();
            CollapseCodeFoldingRange(range);
        }
        Invalidate();
    }
}

void TCustomInkory::FoldingExpandLine()
{
    RunWaitingFoldScan();
    if (!FoldingActive() || FLines->Count() == 0)
        return;
    if (TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(TextPosition().Line + 1)) {
        if (range->Collapsed) {
            ClearMatchingPair();
            ExpandCodeFoldingRange(range);
            UpdateFoldLineTables();
        }
        Invalidate();
    }
}

// Moves the caret to the next line that starts a range, or to the last line if there is none, and
// keeps its column.
void TCustomInkory::FoldingGoToNext()
{
    RunWaitingFoldScan();
    if (!FoldingActive() || FLines->Count() == 0)
        return;
    const TInkoryTextPosition caret = TextPosition();
    const auto& table = FCodeFoldings.RangeFromLine;
    const int last = FLines->Count() - 1;
    int line = caret.Line;
    do
        ++line;
    while (line < last && FCodeFoldings.TablesMade && !(line + 1 < int(table.size()) && table[std::size_t(line + 1)]));
    // On the last line the loop has already stepped one past the end, which the minimum takes
    // back.
    SetTextPosition({ caret.Char, std::min(line, last) });
    Invalidate();
}

void TCustomInkory::FoldingGoToPrevious()
{
    RunWaitingFoldScan();
    if (!FoldingActive() || FLines->Count() == 0)
        return;
    const TInkoryTextPosition caret = TextPosition();
    const auto& table = FCodeFoldings.RangeFromLine;
    int line = caret.Line;
    while (line > 0) {
        --line;
        if (line + 1 < int(table.size()) && table[std::size_t(line + 1)])
            break;
    }
    SetTextPosition({ caret.Char, line });
    Invalidate();
}

// True means that the command belongs to folding, even if it changed nothing, for example because
// folding is not active.
bool TCustomInkory::ExecuteFoldingCommand(TInkoryCommand ACommand)
{
    switch (ACommand) {
    case TKeyCommands::FoldingCollapseLine:
        FoldingCollapseLine();
        return true;
    case TKeyCommands::FoldingExpandLine:
        FoldingExpandLine();
        return true;
    case TKeyCommands::FoldingGoToNext:
        FoldingGoToNext();
        return true;
    case TKeyCommands::FoldingGoToPrevious:
        FoldingGoToPrevious();
        return true;
    default:
        return false;
    }
}

// Takes lines from 0, both ends included. Opening a range refills the tables, so a collapsed range
// nested in it that starts on a later line of the span opens as well.
void TCustomInkory::ExpandCollapsedRangesOnLines(int AFirst, int ALast)
{
    if (!FoldingActive() || !FCodeFoldings.AnyCollapsed)
        return;
    for (int line = AFirst; line <= ALast; ++line)
        ExpandCodeFoldingRangeAtLine(line + 1);
}

// Keyword folding and text folding exclude each other here: with text folding active, the keyword
// tests below all answer false.
bool TCustomInkory::FoldKeywordsUsable() const
{
    return FoldingActive() && !FCodeFolding->TextFolding()->Active() && FHighlighter->Loaded()
        && FHighlighter->CodeFoldingRangeCount() > 0;
}

// Tests the one word or symbol at the caret against the open and close tokens of each region.
// AOpenKeyWord may be null, and it is written only when the result is true.
bool TCustomInkory::IsKeywordAtCaretPosition(bool* AOpenKeyWord)
{
    if (!FoldKeywordsUsable() || FLines->Count() == 0)
        return false;
    const TInkoryTextPosition caret = TextPosition();
    if (caret.Line >= FLines->Count())
        return false;
    const QString& text = FLines->Strings(caret.Line);
    if (text.trimmed().isEmpty())
        return false;
    // The word start, found from the character before the caret (0-based).
    int start = std::min(caret.Char - 2, int(text.size()) - 1);
    if (start < 0)
        start = 0;
    // For tags the search goes back to an angle bracket instead of a word break. Otherwise a break
    // character before the caret is itself the place tested, so that a symbol can match there.
    if (FHighlighter->FoldTags) {
        while (start > 0 && text.at(start) != u'<' && text.at(start) != u'>')
            --start;
    } else if (!IsWordBreakChar(text.at(start))) {
        while (start > 0 && !IsWordBreakChar(text.at(start - 1)))
            --start;
    }
    for (int r = 0; r < FHighlighter->CodeFoldingRangeCount(); ++r) {
        const TInkoryCodeFoldingRegion* region = FHighlighter->CodeFoldingRegions(r);
        for (int i = 0; i < region->Count(); ++i) {
            const TInkoryCodeFoldingRegionItem* item = region->Items(i);
            // Such an item has the break character as part of its token, so the comparison starts
            // one character earlier.
            const int at = item->BeginWithBreakChar && start > 0 ? start - 1 : start;
            // The open token is tested first: where both tokens match at the same place, the
            // keyword counts as the open one.
            const bool open = TokenAt(text, at, item->OpenToken) || TokenAt(text, at, item->OpenTokenCanBeFollowedBy);
            if (open || TokenAt(text, at, item->CloseToken)) {
                if (AOpenKeyWord)
                    *AOpenKeyWord = open;
                return true;
            }
        }
    }
    return false;
}

// Wider than IsKeywordAtCaretPosition: it goes from the word at the given position to the end of
// the line and reports any open or close token there. An edit can give a new meaning to a keyword
// further right.
bool TCustomInkory::IsKeywordAtCaretPositionOrAfter(const TInkoryTextPosition& ATextPosition)
{
    if (!FoldKeywordsUsable() || ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count())
        return false;
    const QString& text = FLines->Strings(ATextPosition.Line);
    // From the character before the position (the one just typed), back to its word's start.
    int pos = std::clamp(ATextPosition.Char - 2, 0, int(text.size()));
    while (pos > 0 && pos <= text.size() && !IsWordBreakChar(text.at(pos - 1)))
        --pos;
    // A keyword must not be part of a longer word; a symbol such as a brace may touch one.
    const auto standsAlone = [&text](const QString& AToken, int AStart) {
        // For the token END, the letters in APPEND fail because a P stands before them, while END
        // followed by a semicolon passes. The test is needed because the loop below tries every
        // character, not only word starts.
        const int end = AStart + int(AToken.size());
        return (!IsWordChar(AToken.front()) || AStart == 0 || !IsWordChar(CaseUpper(text.at(AStart - 1))))
            && (!IsWordChar(AToken.back()) || end >= text.size() || !IsWordChar(CaseUpper(text.at(end))));
    };
    for (; pos < text.size(); ++pos) {
        if (text.at(pos).isSpace())
            continue;
        for (int r = 0; r < FHighlighter->CodeFoldingRangeCount(); ++r) {
            const TInkoryCodeFoldingRegion* region = FHighlighter->CodeFoldingRegions(r);
            for (int i = 0; i < region->Count(); ++i) {
                const TInkoryCodeFoldingRegionItem* item = region->Items(i);
                // TokenAt must be asked first: it refuses an empty token, while standsAlone reads
                // the first and last character of the token.
                for (const QString* token : { &item->OpenToken, &item->CloseToken })
                    if (TokenAt(text, pos, *token) && standsAlone(*token, pos))
                        return true;
            }
        }
    }
    return false;
}

// On an open keyword the range that starts on the caret line is taken, on a close keyword the one
// that ends there. The old pointer is dropped first, so leaving the keyword also removes the
// highlight.
void TCustomInkory::UpdateHighlightedFoldRange()
{
    FHighlightedFoldRange = nullptr;
    bool open = false;
    if (!IsKeywordAtCaretPosition(&open))
        return;
    const int line = TextPosition().Line + 1;
    if (open)
        FHighlightedFoldRange = GetCollapsableFoldRangeForLine(line);
    else if (TInkoryCodeFoldingRange* range = FoldRangeEndingAt(line); range && !range->ParentCollapsed)
        FHighlightedFoldRange = range;
}

// Before a command runs: whether it may change the fold structure (a rescan is then due
// after the delay), and collapsed ranges on the lines it edits open first.
void TCustomInkory::PrepareFoldingForCommand(TInkoryCommand ACommand, QChar AChar)
{
    if (!FoldingActive())
        return;
    const bool selection = SelectionAvailable();
    bool rescan = ACommand == 604 || ACommand == 605 || ACommand == 506;
    rescan = rescan || (selection && (ACommand == 512 || ACommand == 501 || ACommand == 514));
    // Asked before the command runs, while a keyword that it may delete or split is still in the
    // text. AfterProcessCommand asks again for keywords that exist only afterwards.
    rescan = rescan
        || ((ACommand == 514 || ACommand == 501 || ACommand == 612 || ACommand == 504 || ACommand == 512)
            && IsKeywordAtCaretPosition());
    rescan = rescan || (ACommand == 501 && IsCommentAtCaretPosition());
    rescan = rescan
        || (ACommand == 514
            && (FHighlighter->SkipOpenKeyChars.Contains(AChar) || FHighlighter->SkipCloseKeyChars.Contains(AChar)));
    // A rescan already due stays due: a later command must not cancel it.
    if (rescan)
        FCodeFoldings.Rescan = true;
    if (!ExpandsCollapsedRanges(ACommand) || !FCodeFoldings.AnyCollapsed)
        return;
    if (selection) {
        // The selection ends are saved and put back around the loop, so that whatever opening the
        // ranges does to them has no lasting effect.
        const TInkoryTextPosition start = FPosition.SelectionStart;
        const TInkoryTextPosition end = FPosition.SelectionEnd;
        const int first = SelectionStartPosition().Line;
        const int last = SelectionEndPosition().Line;
        int revealed = 0;
        // Each turn overwrites the count, so only a range opened on the last selected line extends
        // the selection.
        for (int line = first; line <= last; ++line)
            revealed = ExpandCodeFoldingRangeAtLine(line + 1);
        FPosition.SelectionStart = start;
        FPosition.SelectionEnd = end;
        if (revealed > 0) {
            // A selection may run backwards, so the end that lies later in the text is the one
            // moved. If it is on line index 9 and a range from line number 10 to 14 opens there,
            // it goes to index 13, behind the last character, and the lines that were hidden are
            // selected too.
            TInkoryTextPosition& later = end.Line > start.Line || (end.Line == start.Line && end.Char >= start.Char)
                ? FPosition.SelectionEnd
                : FPosition.SelectionStart;
            later.Line = std::min(later.Line + revealed, FLines->Count() - 1);
            later.Char = FLines->StringLength(later.Line) + 1;
        }
    } else
        ExpandCodeFoldingRangeAtLine(TextPosition().Line + 1);
}

// Runs after the command, with the caret already in its new place. Keywords completed by the edit,
// a closing angle bracket in tag languages and, in text folding, changed indentation all set the
// Rescan flag.
void TCustomInkory::AfterProcessCommand(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    // Read once, before the event handler runs; RestartFoldingDelayTimer asks again, in case the
    // handler has switched folding off.
    const bool active = FoldingActive();
    if (active
        && (((ACommand == 514 || ACommand == 501 || ACommand == 504 || ACommand == 512)
                && IsKeywordAtCaretPositionOrAfter(TextPosition()))
            || (FHighlighter->FoldTags && ACommand == 514 && AChar == u'>')))
        FCodeFoldings.Rescan = true;
    ScanMatchingPair();
    if (active && FCodeFolding->GuideLines()->Visible()
        && (ACommand == 501 || ACommand == 504 || ACommand == 601 || ACommand == 602 || ACommand == 604
            || ACommand == 605))
        UpdateHighlightedFoldRange();
    if (FEvents.OnCommandProcessed)
        FEvents.OnCommandProcessed(this, ACommand, AChar, AData);
    if (active) {
        if (FCodeFolding->TextFolding()->Active()) {
            if (ChangesTextFolding(ACommand))
                FCodeFoldings.Rescan = true;
        } else if (ACommand == 514 || ACommand == 512) {
            // A range that ends on the line before its close token moves with the line
            // typed above that token.
            const auto& from = FCodeFoldings.RangeFromLine;
            const auto& to = FCodeFoldings.RangeToLine;
            // The caret line counts from 0 and the tables from 1, so this number means the line
            // above the caret: on line index 7, the search starts at line number 7. It goes up to
            // the nearest line that ends or starts a range, and only an end can ask for a rescan.
            for (int line = TextPosition().Line; line >= 1 && line < int(to.size()); --line) {
                if (to[std::size_t(line)]) {
                    const TInkoryCodeFoldingRegionItem* item = to[std::size_t(line)]->RegionItem;
                    if (item && item->TokenEndIsPreviousLine)
                        FCodeFoldings.Rescan = true;
                    break;
                }
                if (line < int(from.size()) && from[std::size_t(line)])
                    break;
            }
        }
    }
    // The flag may come from this command or an earlier one, so each later command starts the
    // timer again until the rescan has been made.
    if (FCodeFoldings.Rescan)
        RestartFoldingDelayTimer();
}

void TCustomInkory::RestartFoldingDelayTimer()
{
    if (!FoldingActive() || !FCodeFoldings.Rescan)
        return;
    FCodeFoldings.DelayTimer->start(int(FCodeFolding->DelayInterval()));
}

// Stops the timer so that it does not go on ticking, and tests the flag again because a rescan may
// have been made in the meantime.
void TCustomInkory::FoldingDelayTimerTick()
{
    FCodeFoldings.DelayTimer->stop();
    if (FCodeFoldings.Rescan)
        RescanCodeFoldingRanges();
}

void TCustomInkory::FoldingOptionsChanged(int AEvent)
{
    if (AEvent == fcVisible) {
        if (!FoldingActive()) {
            // Hidden folding hides no lines: every collapsed range opens.
            TInkoryAllCodeFoldingRanges* all = FCodeFoldings.AllRanges.get();
            // Opens every collapsed range, collapsable or not, whereas ExpandAll passes over those
            // that are not. ExpandAll then refills the tables and rebuilds the rows.
            for (int i = 0; i < all->AllCount(); ++i)
                if (all->GetItem(i)->Collapsed)
                    SetRangeCollapsed(all->GetItem(i), false);
            ExpandAll();
        } else
            InitCodeFolding();
    }
    UpdateLeftMarginWidth();
    FCodeFoldings.DelayTimer->setInterval(int(FCodeFolding->DelayInterval()));
    Invalidate();
}

// The keywords of the fold range that starts or ends on the caret line, when the caret
// stands on one of them. A collapsed range shows its close keyword on its first row, so
// the close keyword's place is given there.
bool TCustomInkory::FoldRangeMatchingPair(TInkoryMatchingPair& APair)
{
    if (!FCodeFolding->Options().Contains(cfoHighlightMatchingPair) || !FoldKeywordsUsable())
        return false;
    const int line = TextPosition().Line + 1;
    // A range that starts on the caret line goes before one that ends there.
    TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(line);
    if (!range) {
        range = FoldRangeEndingAt(line);
        if (range && range->ParentCollapsed)
            range = nullptr;
    }
    // Both lines are read below, so the range must lie within the text, and its region item
    // supplies the tokens.
    if (!range || !range->RegionItem || range->FromLine < 1 || range->ToLine > FLines->Count()
        || !IsKeywordAtCaretPosition())
        return false;
    const TInkoryCodeFoldingRegionItem* item = range->RegionItem;
    const QString& first = FLines->Strings(range->FromLine - 1);
    const QString& last = FLines->Strings(range->ToLine - 1);
    // The place is found in an upper-case copy but used on the text as written, so both must have
    // the same character positions.
    const int open = HighlighterStringCaseUpper(first).indexOf(item->OpenToken);
    // Searching for an empty string gives 0 in Qt, which would look like a match at the line
    // start; -1 makes the test below refuse it.
    const int close = item->CloseToken.isEmpty() ? -1 : HighlighterStringCaseUpper(last).indexOf(item->CloseToken);
    if (open < 0 || close < 0)
        return false;
    const bool tags = FHighlighter->FoldTags;
    TInkoryMatchingPairMatch& match = APair.CurrentMatch;
    match.OpenToken = first.mid(open, item->OpenToken.size() + item->OpenTokenCanBeFollowedBy.size());
    match.OpenTokenPos = { open + 1 + (tags ? 1 : 0), range->FromLine - 1 };
    match.CloseToken = last.mid(close, item->CloseToken.size());
    // With an open token of five characters at Char 3, the close token is placed at 5 + 3 + 2 = 10
    // on the first line, since its own line is hidden.
    if (range->Collapsed)
        match.CloseTokenPos = { int(match.OpenToken.size()) + match.OpenTokenPos.Char + 2, range->FromLine - 1 };
    else
        match.CloseTokenPos = { close + 1 + (tags ? 2 : 0), range->ToLine - 1 };
    APair.Current = trOpenAndCloseTokenFound;
    return true;
}
