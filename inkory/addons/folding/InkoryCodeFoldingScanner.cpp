/*
 * Turns the lines of a text into a tree of fold ranges. Scan resets the state and then goes one of
 * two ways: ScanText derives ranges from how far lines are indented, ScanRegions from the open and
 * close tokens of the highlighter's fold regions. In the token scan ScanRegionLine walks a line,
 * passes over comments and strings, and tries to close a range before it tries to open one. FOpen
 * is the stack of ranges still open and, like FSkip and FRegion, carries over from line to line,
 * so lines must be given in ascending order.
 */
#include "inkory/addons/folding/InkoryCodeFoldingScanner.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>
#include <array>

namespace {

// Decides whether a token stands alone as a word. The range from @ to Z takes in the at sign, and
// the backslash and underscore count too, so END in END_IF is no close token. Letters outside
// ASCII do not count.
bool IsWordChar(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'@' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\\' || c == u'_';
}

bool IsAsciiAlnum(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool InSet(const TInkoryCharSet& ASet, QChar AChar)
{
    // Characters from 256 up are answered here and never reach the set.
    return AChar.unicode() < 256 && ASet.Contains(AChar);
}

// Fold tokens are given upper-case; the text is folded before the compare.
bool FoldedAt(const QString& AText, int APos, const QString& AToken)
{
    // An empty token never matches, so optional tokens that are not set can be passed in without a
    // check.
    if (AToken.isEmpty() || APos < 0 || APos + AToken.size() > AText.size())
        return false;
    for (int i = 0; i < AToken.size(); ++i)
        if (CaseUpper(AText.at(APos + i)) != AToken.at(i))
            return false;
    return true;
}

bool IsTrimmedEmpty(const QString& AText)
{
    return std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() <= u' '; });
}

} // namespace

TInkoryCodeFoldingScanner::TInkoryCodeFoldingScanner(
    TInkoryHighlighter* AHighlighter, const TInkoryCodeFoldingScanSettings& ASettings)
    : FHighlighter(AHighlighter)
    , FSettings(ASettings)
{
}

int TInkoryCodeFoldingScanner::IndentWidth(const QString& AText, bool AAllControlChars) const
{
    // At least 1, since the width is a divisor below.
    const int width = qMax(1, FSettings.TabWidth);
    int result = 0;
    for (const QChar c : AText) {
        if (c == u'\t')
            result += FSettings.TabColumns ? width - result % width : width;
        else if (c == u' ' || c == QChar(26) || (AAllControlChars && c.unicode() < u' '))
            ++result;
        else
            break;
    }
    return result;
}

void TInkoryCodeFoldingScanner::Scan(TInkoryAllCodeFoldingRanges* ARanges, const std::vector<int>& ALineNumbers,
    int ALineCount, const TLineText& ALineText, const std::function<bool(int)>& ASkipLine, const TProgress& AProgress,
    const TLineBytes& ALineBytes)
{
    FRanges = ARanges;
    FLineCount = ALineCount;
    FLineText = ALineText;
    // An earlier scan that AProgress stopped may have left ranges in here.
    FOpen.clear();
    FLevel = 0;
    FSkip = nullptr;
    FRegionStack.clear();
    if (FSettings.TextFolding) {
        ScanText(ALineNumbers, ALineText, ASkipLine, AProgress);
        return;
    }
    if (!FHighlighter || FHighlighter->CodeFoldingRangeCount() == 0)
        return;
    // Has to run before the scan, which finds tags only through the items and key characters added
    // here. It reads all the lines once more for that.
    if (FHighlighter->FoldTags)
        AddTagItems(ALineNumbers, ALineText);
    // Region 0 is the main definition, the one in force while FRegionStack is empty.
    FRegion = FHighlighter->CodeFoldingRegions(0);
    ScanRegions(ALineNumbers, ALineText, ASkipLine, AProgress, ALineBytes);
}

// Markup: an item for every element name that is neither void nor self-closing.
void TInkoryCodeFoldingScanner::AddTagItems(const std::vector<int>& ALineNumbers, const TLineText& ALineText)
{
    TInkoryCodeFoldingRegion* region = FHighlighter->CodeFoldingRegions(0);
    bool added = false;
    QString scratch;
    for (const int line : ALineNumbers) {
        const QString& text = ALineText(line, scratch);
        const int size = int(text.size());
        for (int i = 0; i < size; ++i) {
            // Closing tags, comments, declarations and processing instructions open nothing.
            if (text.at(i) != u'<'
                || (i + 1 < size && (text.at(i + 1) == u'!' || text.at(i + 1) == u'/' || text.at(i + 1) == u'?')))
                continue;
            int j = i + 1;
            QString name;
            while (j < size && text.at(j).unicode() > u' ' && text.at(j) != u'>')
                name += CaseUpper(text.at(j++));
            if (name.isEmpty() || FHighlighter->InCodeFoldingVoidElements(name))
                continue;
            // Quoted attribute values are stepped over, so the slash in an href of "/x" is not
            // taken for the end of the tag.
            QChar quote;
            while (j < size) {
                const QChar c = text.at(j);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'')
                    quote = c;
                else if (c == u'/' || c == u'>')
                    break;
                ++j;
            }
            if (j >= size || text.at(j) != u'>')
                continue; // self-closing, or the tag goes on past the line
            // The open token has no closing bracket, so that it also matches a tag with
            // attributes.
            const QString open = u'<' + name;
            if (region->Contains(open))
                continue;
            TInkoryCodeFoldingRegionItem* item = region->Add(open, QStringLiteral("</") + name + u'>');
            // Text may touch a tag on either side, so neighbouring word characters must not reject
            // it.
            item->BreakCharFollows = false;
            item->ShowGuideLine = FSettings.GuideLinesVisible;
            added = true;
        }
    }
    if (added) {
        // TryOpen and TryClose look at these sets before any token; without the bracket in them
        // the new items would never be compared.
        FHighlighter->FoldOpenKeyChars.Include(u'<');
        FHighlighter->FoldCloseKeyChars.Include(u'<');
    }
}

void TInkoryCodeFoldingScanner::ScanRegions(const std::vector<int>& ALineNumbers, const TLineText& ALineText,
    const std::function<bool(int)>& ASkipLine, const TProgress& AProgress, const TLineBytes& ALineBytes)
{
    // The bytes no token of a fold or skip region starts or ends with (fold tokens compared
    // upper-cased): a line of nothing else leaves every state of the scan as it was, so a
    // line held one byte a character is not converted for it. Not with several
    // definitions, whose region switches may start with any character.
    std::array<bool, 256> inert {};
    const bool passInert = ALineBytes && !FHighlighter->Options().Contains(hoMultiHighlighter);
    if (passInert)
        for (int b = 0; b < 256; ++b) {
            const QChar c(b);
            inert[std::size_t(b)] = !InSet(FHighlighter->FoldOpenKeyChars, CaseUpper(c))
                && !InSet(FHighlighter->FoldCloseKeyChars, CaseUpper(c)) && !InSet(FHighlighter->SkipOpenKeyChars, c)
                && !InSet(FHighlighter->SkipCloseKeyChars, c);
        }
    const auto passedOver = [&](int ALine) {
        const QLatin1StringView bytes = ALineBytes(ALine);
        // Null bytes mean the line is not held one byte a character and has to be scanned as text.
        // An empty line that is not null passes, as all_of is true for no elements.
        return !bytes.isNull()
            && std::all_of(bytes.begin(), bytes.end(), [&](char b) { return inert[static_cast<unsigned char>(b)]; });
    };
    const int total = int(ALineNumbers.size());
    // About a hundred progress calls in all: 1000 lines give a step of 10, and below 200 lines
    // each line is reported.
    const int step = qMax(1, total / 100);
    QString scratch;
    for (int i = 0; i < total; ++i) {
        // Stopping here leaves out CloseAtEnd, so ranges still open keep the end they were created
        // with, their first line.
        if (AProgress && i % step == 0 && !AProgress(i, total))
            return;
        const int line = ALineNumbers[std::size_t(i)];
        // A line passed over changes no state: a block comment open before it is still open after
        // it.
        if ((ASkipLine && ASkipLine(line)) || (passInert && passedOver(line)))
            continue;
        ScanRegionLine(line, ALineText(line, scratch));
    }
    CloseAtEnd(ALineNumbers, ALineText);
}

void TInkoryCodeFoldingScanner::ScanRegionLine(int ALine, const QString& AText)
{
    const int size = int(AText.size());
    const bool multi = FHighlighter->Options().Contains(hoMultiHighlighter);
    int pos = 0;
    bool atLineStart = true;
    // Each round starts on a non-blank character and does one of two things: it steps over the
    // start, end or body of a comment or string, or it tries fold tokens at this position. It then
    // moves on by at least one character.
    while (true) {
        while (pos < size && AText.at(pos).unicode() <= u' ')
            ++pos;
        if (pos >= size)
            return;
        // Definitions do not change inside a comment or string, so a tag named there switches
        // nothing.
        if (multi && !FSkip)
            SwitchRegion(AText, pos);
        const QChar c = AText.at(pos);
        if (FSkip) {
            int end = pos;
            if (InSet(FHighlighter->SkipCloseKeyChars, c) && !Escaped(AText, pos)
                && SkipCloseMatches(FSkip, AText, pos, end)) {
                FSkip = nullptr;
                // The position goes right behind the close token, and the next round looks there
                // for a new region or fold token.
                pos = end;
                continue;
            }
        } else if (InSet(FHighlighter->SkipOpenKeyChars, c)) {
            bool handled = false;
            const TInkorySkipRegions& skips = FRegion->SkipRegions;
            for (int k = 0; k < skips.Count(); ++k) {
                const TInkorySkipRegionItem* item = skips.SkipRegionItems(k);
                if (item->OpenToken.isEmpty() || item->OpenToken.at(0) != c || Escaped(AText, pos))
                    continue;
                const int after = pos + int(item->OpenToken.size());
                // The test is for equality: the item is passed over when the character right
                // behind the open token is this one. At the end of the line there is no such
                // character and the item is taken.
                if (!item->SkipIfNextCharIsNot.isNull() && after < size && AText.at(after) == item->SkipIfNextCharIsNot)
                    continue;
                int end = pos;
                if (!SkipOpenMatches(item, AText, pos, end))
                    continue;
                // FSkip stays null, so the comment ends with this line and nothing behind it can
                // open or close a range.
                if (item->RegionType == ritSingleLineComment)
                    return;
                if (item->RegionType == ritSingleLineString) {
                    // A string item without a close token ends on the character it began with.
                    const QChar close = item->CloseToken.isEmpty() ? item->OpenToken.at(0) : item->CloseToken.at(0);
                    int p = end;
                    while (p < size && !(AText.at(p) == close && !Escaped(AText, p)))
                        ++p;
                    // Goes one past the closing character, or to the end of the line if there is
                    // none, so an unclosed string does not reach into the next line.
                    pos = qMin(size, p + 1);
                } else {
                    // Other region types may span lines: FSkip stays set until SkipCloseMatches
                    // finds the close token.
                    FSkip = item;
                    pos = end;
                }
                handled = true;
                break;
            }
            if (handled)
                continue;
        }
        while (pos < size && AText.at(pos).unicode() <= u' ')
            ++pos;
        if (pos >= size)
            return;
        if (!FSkip) {
            // Closing goes first so that a token that ends one range and starts the next finds the
            // old range off the stack; the new one then becomes its sibling and not its child.
            // Both calls may move pos forward.
            TryClose(ALine, AText, pos, atLineStart);
            const TInkoryCodeFoldingRegionItem* opened = TryOpen(ALine, AText, pos, atLineStart);
            if (opened && opened->OpenTokenBreaksLine)
                return;
        }
        // Steps over this character and the letters and digits behind it, so tokens are not looked
        // for in the middle of a word.
        ++pos;
        while (pos < size && IsAsciiAlnum(AText.at(pos)))
            ++pos;
        atLineStart = false;
    }
}

void TInkoryCodeFoldingScanner::SwitchRegion(const QString& AText, int APos)
{
    // Open tokens are tried before close tokens. A close token takes one entry off the stack,
    // whichever region it belongs to: with region 2 opened inside region 1 the stack is 1, 2, the
    // first close goes back to region 1 and the next to region 0. With an empty stack it stays at
    // region 0.
    const int count = FHighlighter->CodeFoldingRangeCount();
    for (int r = 1; r < count; ++r)
        if (FoldedAt(AText, APos, FHighlighter->CodeFoldingRegions(r)->OpenToken)) {
            FRegionStack.push_back(r);
            FRegion = FHighlighter->CodeFoldingRegions(r);
            return;
        }
    for (int r = 1; r < count; ++r)
        if (FoldedAt(AText, APos, FHighlighter->CodeFoldingRegions(r)->CloseToken)) {
            if (!FRegionStack.empty())
                FRegionStack.pop_back();
            FRegion = FHighlighter->CodeFoldingRegions(FRegionStack.empty() ? 0 : FRegionStack.back());
            return;
        }
}

bool TInkoryCodeFoldingScanner::Escaped(const QString& AText, int APos) const
{
    const QChar escape = FRegion->StringEscapeChar;
    if (escape.isNull())
        return false;
    // An odd run of escape characters escapes what follows. With the backslash, one before a quote
    // escapes it; two are an escaped backslash, and the quote counts.
    int count = 0;
    for (int i = APos - 1; i >= 0 && AText.at(i) == escape; --i)
        ++count;
    return count % 2 == 1;
}

bool TInkoryCodeFoldingScanner::SkipOpenMatches(
    const TInkorySkipRegionItem* AItem, const QString& AText, int APos, int& AEnd) const
{
    const int size = int(AText.size());
    int p = APos;
    for (const QChar t : AItem->OpenToken) {
        // With SkipEmptyChars spaces may stand between the characters of the token. AEnd may then
        // lie further on than the token is long, so callers go on from AEnd and not from the
        // token's size.
        if (AItem->SkipEmptyChars)
            while (p < size && AText.at(p) == u' ' && t != u' ')
                ++p;
        if (p >= size || AText.at(p) != t)
            return false;
        ++p;
    }
    AEnd = p;
    return true;
}

bool TInkoryCodeFoldingScanner::SkipCloseMatches(
    const TInkorySkipRegionItem* AItem, const QString& AText, int APos, int& AEnd) const
{
    if (AItem->CloseToken.isEmpty())
        return false;
    const int size = int(AText.size());
    int p = APos;
    for (const QChar t : AItem->CloseToken) {
        // Blanks inside the token are passed over, so a star, a space and a slash still close a
        // block comment. The check against APos keeps blanks before the first character from being
        // passed.
        while (p < size && p > APos && (AText.at(p) == u' ' || AText.at(p) == u'\t' || AText.at(p) == QChar(26))
            && t != AText.at(p))
            ++p;
        if (p >= size)
            return false;
        const QChar c = AText.at(p);
        if (c != t && !(AItem->SkipEmptyChars && c.unicode() < u' '))
            return false;
        ++p;
    }
    AEnd = p;
    return true;
}

int TInkoryCodeFoldingScanner::CloseLine(const TInkoryCodeFoldingRegionItem* AItem, int ALine) const
{
    if (!AItem || !AItem->TokenEndIsPreviousLine)
        return ALine;
    QString scratch; // the scan holds ALine's text
    for (int line = ALine - 1; line >= 1; --line)
        if (!IsTrimmedEmpty(FLineText(line, scratch)))
            return line;
    return ALine;
}

bool TInkoryCodeFoldingScanner::TryClose(int ALine, const QString& AText, int& APos, bool AAtLineStart)
{
    if (FOpen.empty() || !InSet(FHighlighter->FoldCloseKeyChars, CaseUpper(AText.at(APos))))
        return false;
    bool closed = false;
    // Attempt 1 is the innermost open range. The loop goes further out only past an item that has
    // BreakIfNotFoundBeforeNextRegion; for other items a token that does not fit the innermost
    // range closes nothing.
    for (int attempt = 1;; ++attempt) {
        const int index = int(FOpen.size()) - attempt;
        if (index < 0)
            break;
        TInkoryCodeFoldingRange* range = FOpen[std::size_t(index)];
        const TInkoryCodeFoldingRegionItem* item = range->RegionItem;
        if (!item || (item->CloseTokenBeginningOfLine && !AAtLineStart))
            break;
        const int length = int(item->CloseToken.size());
        bool match = FoldedAt(AText, APos, item->CloseToken);
        // The token must be a word of its own: END is refused in ENDING and accepted before a
        // semicolon or at the end of the line.
        if (match && item->BreakCharFollows)
            match = !(APos > 0 && IsWordChar(AText.at(APos - 1)))
                && !(APos + length < AText.size() && IsWordChar(AText.at(APos + length)));
        bool abandoned = false;
        if (match) {
            FOpen.erase(FOpen.begin() + index);
            --FLevel;
            // The extra token this range depended on never came. It leaves the stack without an
            // end line, so it stays in the tree as a range of its first line only.
            if (!item->BreakIfNotFoundBeforeNextRegion.isEmpty() && !range->IsExtraTokenFound)
                abandoned = true;
            else {
                range->ToLine = CloseLine(item, ALine);
                closed = true;
                // One close token may end several ranges. Going from the top of the stack down
                // keeps the indexes still to be visited valid while entries are erased.
                if (FHighlighter->IsSharedCloseFound)
                    for (int k = int(FOpen.size()) - 1; k >= 0; --k) {
                        TInkoryCodeFoldingRange* other = FOpen[std::size_t(k)];
                        if (other->RegionItem && other->RegionItem->SharedClose
                            && FoldedAt(AText, APos, other->RegionItem->CloseToken)) {
                            other->ToLine = CloseLine(other->RegionItem, ALine);
                            FOpen.erase(FOpen.begin() + k);
                            --FLevel;
                        }
                    }
                // With a token of three characters this adds 2 and leaves pos on its last one, so
                // TryOpen does not see the token's start again.
                if (item->NoDuplicateClose)
                    APos += qMax(0, length - 1); // the main loop steps past the token
            }
        }
        if (abandoned || item->BreakIfNotFoundBeforeNextRegion.isEmpty())
            break;
    }
    return closed;
}

bool TInkoryCodeFoldingScanner::OpenRejected(
    const TInkoryCodeFoldingRegionItem* AItem, const QString& AText, int AStart, int AEnd) const
{
    // Same whole-word test as in TryClose, here against the end of the token with its optional
    // follow-up.
    if (AItem->BreakCharFollows
        && ((AStart > 0 && IsWordChar(AText.at(AStart - 1))) || (AEnd < AText.size() && IsWordChar(AText.at(AEnd)))))
        return true;
    if (AStart > 0 && !FRegion->EscapeChar.isNull() && AText.at(AStart - 1) == FRegion->EscapeChar)
        return true;
    // A tag counts as self-closing if the first "/>" comes before the first ">" that stands
    // without it. With "/>" at 9 the bracket is at 10, so the tag is refused; a plain bracket at 5
    // comes earlier and the tag is accepted.
    if (FHighlighter->FoldTags) {
        const int close = int(AText.indexOf(u'>', AStart));
        const int selfClose = int(AText.indexOf(QStringLiteral("/>"), AStart));
        if (selfClose >= 0 && (close < 0 || selfClose < close))
            return true;
    }
    const QString rest = AText.mid(AEnd);
    // The words are looked for anywhere in the rest of the line, without regard to case. Blank
    // entries are ignored, because every string contains the empty one and nothing could open any
    // more.
    if (!AItem->SkipIfFoundAfterOpenTokenArray.isEmpty()) {
        const QString upper = rest.toUpper();
        for (const QString& skip : AItem->SkipIfFoundAfterOpenTokenArray)
            if (!skip.trimmed().isEmpty() && upper.contains(skip.toUpper()))
                return true;
    }
    // Refuses an IF whose statement follows on the same line. For the rest "A THEN B", 8
    // characters with THEN at 2, 8 - 6 = 2 remain and it is refused; for "A THEN" nothing remains
    // and the range opens.
    if (AItem->CheckIfThenOneLiner) {
        const QString upper = rest.trimmed().toUpper();
        const int then = int(upper.indexOf(QStringLiteral("THEN")));
        if (then >= 0 && upper.size() - (then + 4) >= 2)
            return true;
    }
    return false;
}

TInkoryCodeFoldingRegionItem* TInkoryCodeFoldingScanner::TryOpen(
    int ALine, const QString& AText, int& APos, bool AAtLineStart)
{
    if (APos >= AText.size() || !InSet(FHighlighter->FoldOpenKeyChars, CaseUpper(AText.at(APos))))
        return nullptr;
    TInkoryCodeFoldingRange* top = FOpen.empty() ? nullptr : FOpen.back();
    const TInkoryCodeFoldingRegionItem* topItem = top ? top->RegionItem : nullptr;
    // Inside a NoSubs range nothing opens until it is closed.
    if (topItem && topItem->NoSubs)
        return nullptr;
    // Goes from the last item to the first, so of two items that both match here the later one is
    // taken.
    for (int i = FRegion->Count() - 1; i >= 0; --i) {
        TInkoryCodeFoldingRegionItem* item = FRegion->Items(i);
        if (item->OpenTokenBeginningOfLine && !AAtLineStart)
            continue;
        if (topItem && !topItem->BreakIfNotFoundBeforeNextRegion.isEmpty()
            && FoldedAt(AText, APos, topItem->BreakIfNotFoundBeforeNextRegion)) {
            top->IsExtraTokenFound = true;
            // Held at the last character so that the position stays inside the text: from 6, a
            // token of four characters in a line of ten would lead to 10 and is cut to 9.
            APos = qMin<int>(int(AText.size()) - 1, APos + int(topItem->BreakIfNotFoundBeforeNextRegion.size()));
            continue;
        }
        if (!FoldedAt(AText, APos, item->OpenToken))
            continue;
        int end = APos + int(item->OpenToken.size());
        if (FoldedAt(AText, end, item->OpenTokenCanBeFollowedBy))
            end += int(item->OpenTokenCanBeFollowedBy.size());
        if (OpenRejected(item, AText, APos, end))
            continue;
        // A new range starts before the top one met its extra token. The top one is taken off the
        // stack without an end, and the new range goes to the list below it; RemoveRange items
        // leave it waiting.
        if (topItem && !topItem->BreakIfNotFoundBeforeNextRegion.isEmpty() && !top->IsExtraTokenFound
            && !item->RemoveRange) {
            FOpen.pop_back();
            --FLevel;
        }
        // Read only after the pop above, so that an abandoned range does not become the parent.
        TInkoryCodeFoldingRanges* parent
            = FOpen.empty() ? static_cast<TInkoryCodeFoldingRanges*>(FRanges) : FOpen.back()->SubCodeFoldingRanges();
        // Both ends start on this line; ToLine moves only when the range is closed. FLevel equals
        // the number of ranges open at this moment, so a top-level range has level 0.
        TInkoryCodeFoldingRange* range = parent->Add(FRanges, ALine, ALine, item, FLevel, IndentWidth(AText, false));
        FOpen.push_back(range);
        ++FLevel;
        // On the token's last character, since ScanRegionLine steps one further.
        APos = end - 1;
        // Such a range waits for no close token. Left on the stack it would become the parent of
        // everything after it.
        if (item->OpenTokenBreaksLine && item->RemoveRange) {
            FOpen.pop_back();
            --FLevel;
        }
        return item;
    }
    return nullptr;
}

void TInkoryCodeFoldingScanner::CloseAtEnd(const std::vector<int>& ALineNumbers, const TLineText& ALineText)
{
    // Lines count from 1, so 0 stands for no line with text.
    int last = 0;
    QString scratch;
    for (auto it = ALineNumbers.rbegin(); it != ALineNumbers.rend(); ++it)
        if (!IsTrimmedEmpty(ALineText(*it, scratch))) {
            last = *it;
            break;
        }
    if (last == 0)
        return;
    int line = last - 1;
    while (!FOpen.empty()) {
        TInkoryCodeFoldingRange* range = FOpen.back();
        line = qMin(line + 1, FLineCount);
        if (range->RegionItem && range->RegionItem->OpenIsClose)
            range->ToLine = line;
        FOpen.pop_back();
        --FLevel;
    }
}

// Text folding

void TInkoryCodeFoldingScanner::OpenTextRange(int ALine, int ALevel)
{
    TInkoryCodeFoldingRanges* parent
        = FOpen.empty() ? static_cast<TInkoryCodeFoldingRanges*>(FRanges) : FOpen.back()->SubCodeFoldingRanges();
    // The level stored is the indentation of the line, not the depth in the tree as in the token
    // scan. ScanText compares it with later lines.
    FOpen.push_back(parent->Add(FRanges, ALine, ALine, nullptr, ALevel, 0));
}

void TInkoryCodeFoldingScanner::ScanText(const std::vector<int>& ALineNumbers, const TLineText& ALineText,
    const std::function<bool(int)>& ASkipLine, const TProgress& AProgress)
{
    QStringList lineComments, blockComments;
    if (FHighlighter) {
        lineComments = FHighlighter->Comments().LineComments;
        blockComments = FHighlighter->Comments().BlockComments;
    }
    QString openComment; // the close token of the block comment the scan is in
    // The level of the last line that was not skipped.
    int previous = 0;
    const int total = int(ALineNumbers.size());
    const int step = qMax(1, total / 100);
    int lastText = 0;
    QString scratch;
    for (int i = 0; i < total; ++i) {
        if (AProgress && i % step == 0 && !AProgress(i, total))
            return;
        const int line = ALineNumbers[std::size_t(i)];
        if (ASkipLine && ASkipLine(line))
            continue;
        const QString& text = ALineText(line, scratch);
        const QString trimmed = text.trimmed();
        // With outlining on, comment lines neither open nor end a range, whatever their
        // indentation.
        if (FSettings.Outlining && !trimmed.isEmpty()) {
            if (!openComment.isEmpty()) {
                // Lines are skipped until one holds the close token; that line itself is measured
                // again like any other.
                if (!text.contains(openComment))
                    continue;
                openComment.clear();
            } else {
                if (std::any_of(lineComments.begin(), lineComments.end(),
                        [&](const QString& c) { return !c.isEmpty() && trimmed.startsWith(c); }))
                    continue;
                if (!FSettings.FoldMultilineComments) {
                    bool opens = false;
                    // The list holds open and close tokens in turn, and the bound leaves out an
                    // open token without a partner. A comment that closes on the line it starts on
                    // is no reason to skip.
                    for (int k = 0; k + 1 < blockComments.size(); k += 2)
                        if (!blockComments[k].isEmpty() && text.contains(blockComments[k])
                            && !text.contains(blockComments[k + 1])) {
                            openComment = blockComments[k + 1];
                            opens = true;
                            break;
                        }
                    if (opens)
                        continue;
                }
            }
        }
        int level = 0;
        if (FSettings.OutlinedBySpacesAndTabs)
            level = IndentWidth(text, true);
        else
            while (level < text.size() && text.at(level) == FSettings.OutlineCharacter)
                ++level;
        if (trimmed.isEmpty()) {
            // A blank line ends all open ranges on the line above it, though never before their
            // own first line.
            for (TInkoryCodeFoldingRange* range : FOpen)
                range->ToLine = qMax(range->FromLine, line - 1);
            // With nothing open, each of the branches below opens a range, so the next line of
            // text starts a new top-level one at any indentation.
            FOpen.clear();
        } else {
            lastText = line;
            if (level > previous)
                OpenTextRange(line, level);
            else if (level < previous) {
                while (!FOpen.empty() && FOpen.back()->FoldRangeLevel > level) {
                    FOpen.back()->ToLine = qMax(FOpen.back()->FromLine, line - 1);
                    FOpen.pop_back();
                }
                // The line fell back to a level no open range has: after levels 0, 4, 2 the range
                // of 4 is ended and one of 2 opens inside that of 0.
                if (FOpen.empty() || FOpen.back()->FoldRangeLevel != level)
                    OpenTextRange(line, level);
            } else if (FOpen.empty())
                OpenTextRange(line, level);
        }
        previous = level;
    }
    // The ranges still open end on the last line of text. An inner range never ends after
    // its parent, so the tree stays properly nested.
    if (lastText == 0)
        return;
    int line = lastText;
    int parentEnd = FLineCount;
    for (TInkoryCodeFoldingRange* range : FOpen) {
        range->ToLine = qMin(qMin(line, FLineCount), parentEnd);
        parentEnd = range->ToLine;
        ++line;
    }
    FOpen.clear();
}
