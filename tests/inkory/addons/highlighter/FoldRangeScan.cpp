/*
 * Finds the foldable line ranges of a text, either from the fold tokens of a highlighter
 * definition or from indentation. ScanFoldRanges builds a TFoldScanner for one call and picks the
 * scan by mode. In both scans an opening appends a one-line range to Ranges and puts its index on
 * Stack; closing sets the last line and takes the entry off. Ranges that never grew past their
 * first line are dropped when the result is sorted, so abandoning a range needs no removal from
 * the list.
 */
#include "FoldRangeScan.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"

#include <algorithm>
#include <vector>

namespace {

struct TOpenRange {
    // Null for ranges opened by indentation; the token scan dereferences it without a check, so
    // the two kinds must not share a stack.
    TInkoryCodeFoldingRegionItem* Item = nullptr;
    // An index and not a pointer, since the list may move its elements as it grows. It stays valid
    // because nothing is removed from the list during a scan.
    int Index = 0; // into the scanner's range list
    bool IsExtraTokenFound = false;
};

// Decides whether a token stands alone. It is wider than IsAsciiAlnum: an underscore, at sign or
// backslash beside a token also makes it part of a longer word.
bool IsWordChar(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '\\'
        || c == '_';
}

bool IsAsciiAlnum(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int IndentWidth(const QString& AText)
{
    constexpr int TabWidth = 4;
    int width = 0;
    for (QChar c : AText) {
        // A tab goes to the next multiple of 4, so a space followed by a tab gives (1 / 4 + 1) * 4
        // = 4, the same as a tab alone.
        if (c == u'\t')
            width = (width / TabWidth + 1) * TabWidth;
        else if (c == u' ' || c.unicode() == 26)
            ++width;
        else
            break;
    }
    return width;
}

// Holds the state of one scan over one text. The highlighter and the lines are kept by reference
// and must outlive it; Ranges and Stack are not reset, so each scan needs a fresh object.
class TFoldScanner {
public:
    TFoldScanner(TInkoryHighlighter& AHighlighter, const QStringList& ALines)
        : H(AHighlighter)
        , Lines(ALines)
    {
    }

    QList<TFoldRange> RegionScan()
    {
        if (H.CodeFoldingRangeCount() == 0)
            return {};
        // Must come before the lines are scanned, because a tag can open a range only once region
        // 0 has an item for it.
        if (H.FoldTags)
            AddTags();
        for (Line = 1; Line <= Lines.size(); ++Line)
            ScanLine(Lines[Line - 1]);
        CloseAtEnd();
        return Result();
    }

    // Levels instead of symbols: a deeper line opens a range, a shallower one closes the
    // deeper ranges, a blank line closes them all. With outlining, comment lines are passed over.
    QList<TFoldRange> IndentationScan(bool AOutlining)
    {
        // Level of the last line measured. Whenever a range is open after such a line, the top of
        // Levels equals this value; blank and skipped comment lines leave it alone.
        int previous = 0;
        bool inBlockComment = false;
        QString blockClose;
        for (Line = 1; Line <= Lines.size(); ++Line) {
            const QString& text = Lines[Line - 1];
            const QString trimmed = text.trimmed();
            if (AOutlining && !trimmed.isEmpty() && SkipCommentLine(trimmed, inBlockComment, blockClose))
                continue;
            // Blank lines are not offered to SkipCommentLine, so a blank line inside a block
            // comment closes the ranges as well.
            if (trimmed.isEmpty()) {
                while (!Stack.empty())
                    CloseIndented(Line - 1);
                continue;
            }
            const int level = IndentWidth(text);
            if (level > previous) {
                OpenIndented(level);
            } else if (level < previous) {
                while (!Stack.empty() && Levels.back() > level)
                    CloseIndented(Line - 1);
                // The line may fall between two open levels. With 0 and 4 open, a line at 2 closes
                // the 4, finds 0 on top and opens its own range at 2. After a blank line the stack
                // is empty and the line opens a range here too.
                if (Stack.empty() || Levels.back() != level)
                    OpenIndented(level);
            } else if (Stack.empty()) {
                OpenIndented(level);
            }
            previous = level;
        }
        int last = int(Lines.size());
        while (last > 0 && Lines[last - 1].trimmed().isEmpty())
            --last;
        // A blank last line has already emptied the stack, so if a range is still open here, last
        // equals the line count and the cap makes each range end there.
        for (size_t i = 0; i < Stack.size(); ++i)
            Ranges[Stack[i].Index].ToLine = std::min(last + int(i), int(Lines.size()));
        Stack.clear();
        return Result();
    }

private:
    bool SkipCommentLine(const QString& ATrimmed, bool& AInBlock, QString& AClose)
    {
        const TInkoryHighlighterComments& comments = H.Comments();
        if (AInBlock) {
            // The line that holds the closing token ends the comment but is itself measured like
            // ordinary text.
            if (!ATrimmed.contains(AClose))
                return true;
            AInBlock = false;
            return false;
        }
        for (const QString& token : comments.LineComments)
            if (ATrimmed.startsWith(token))
                return true;
        // Block comment tokens come in pairs, opening then closing; the bound ignores an odd one
        // at the end. A comment opened and closed on the same line does not hide that line.
        for (int i = 0; i + 1 < comments.BlockComments.size(); i += 2) {
            const int open = ATrimmed.indexOf(comments.BlockComments[i]);
            if (open >= 0 && ATrimmed.indexOf(comments.BlockComments[i + 1], open + 1) < 0) {
                AInBlock = true;
                AClose = comments.BlockComments[i + 1];
                return true;
            }
        }
        return false;
    }

    void OpenIndented(int ALevel)
    {
        Ranges.append({ Line, Line });
        Levels.push_back(ALevel);
        Stack.push_back({ nullptr, int(Ranges.size()) - 1, false });
    }

    void CloseIndented(int AToLine)
    {
        Ranges[Stack.back().Index].ToLine = AToLine;
        Levels.pop_back();
        Stack.pop_back();
    }

    int LastNonEmptyBefore(int ALine) const
    {
        int line = ALine - 1;
        while (line > 1 && Lines[line - 1].trimmed().isEmpty())
            --line;
        return line;
    }

    // Positions outside the line give a null character. It is no word character, so both ends of a
    // line count as word breaks.
    QChar At(const QString& AText, int APos) const { return APos >= 0 && APos < AText.size() ? AText[APos] : QChar(); }

    // Fold symbols are upper case; the text is folded before the comparison.
    bool FoldMatch(const QString& AText, int APos, const QString& AToken) const
    {
        // An empty token matches nothing, which lets callers pass optional tokens without checking
        // them first.
        if (AToken.isEmpty() || APos + AToken.size() > AText.size())
            return false;
        for (int i = 0; i < AToken.size(); ++i)
            if (HighlighterCaseUpper(AText[APos + i]) != AToken[i])
                return false;
        return true;
    }

    // Skip symbols are compared exactly; blanks in the text may stand between their characters.
    bool SkipMatch(const QString& AText, int APos, const QString& AToken, bool ASkipEmpty, int& AEnd) const
    {
        if (AToken.isEmpty())
            return false;
        int j = APos;
        for (int i = 0; i < AToken.size(); ++i) {
            // Blanks are passed over from the second token character on, so a two-character token
            // written with a space between its halves still matches and AEnd lies 3 past APos.
            // AEnd is set on success alone.
            while (j < AText.size() && AText[j] != AToken[i]
                && (AText[j] == u' ' || AText[j] == u'\t' || AText[j].unicode() == 26) && i > 0)
                ++j;
            if (j >= AText.size())
                return false;
            if (AText[j] != AToken[i] && !(ASkipEmpty && AText[j].unicode() < 32))
                return false;
            ++j;
        }
        AEnd = j;
        return true;
    }

    bool Escaped(const QString& AText, int APos) const
    {
        const QChar escape = Region()->StringEscapeChar;
        if (escape.isNull())
            return false;
        // An odd run of escape characters right before the position escapes it. One backslash
        // before a quote escapes the quote; two escape each other and leave it active.
        int count = 0;
        for (int i = APos - 1; i >= 0 && AText[i] == escape; --i)
            ++count;
        return count % 2 == 1;
    }

    TInkoryCodeFoldingRegion* Region() const { return H.CodeFoldingRegions(Current); }

    // Gives region 0 an item for each element name that has a complete start tag on one line. The
    // items stay in the highlighter after the scan, and Contains keeps a name from being added
    // twice.
    void AddTags()
    {
        TInkoryCodeFoldingRegion* region0 = H.CodeFoldingRegions(0);
        bool added = false;
        for (const QString& text : Lines) {
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] != u'<')
                    continue;
                const QChar next = At(text, i + 1);
                if (next == u'!' || next == u'/' || next == u'?')
                    continue;
                int j = i + 1;
                QString name;
                while (j < text.size() && text[j] != u' ' && text[j] != u'\t' && text[j] != u'>')
                    name += HighlighterCaseUpper(text[j++]);
                if (H.InCodeFoldingVoidElements(name))
                    continue;
                QChar quote;
                // Stops at the first slash or closing bracket outside quotes. In <root a="x/y">
                // the quoted slash is passed and the bracket ends the tag; a tag continued on the
                // next line runs off the end and is not added.
                while (j < text.size() && (!quote.isNull() || (text[j] != u'/' && text[j] != u'>'))) {
                    if (text[j] == u'"' || text[j] == u'\'')
                        quote = quote.isNull() ? text[j] : (quote == text[j] ? QChar() : quote);
                    ++j;
                }
                const bool closed = At(text, j) == u'>' && At(text, j - 1) != u'/' && !name.endsWith(u'/');
                if (!name.isEmpty() && closed && !region0->Contains(u'<' + name)) {
                    TInkoryCodeFoldingRegionItem* item = region0->Add(u'<' + name, QStringLiteral("</") + name + u'>');
                    // A tag may touch a word on either side, as in text</item>, so the word-break
                    // test has to be off.
                    item->BreakCharFollows = false;
                    added = true;
                }
            }
        }
        // TryOpen and TryClose look at the key characters first; without this entry the new items
        // would never be compared.
        if (added) {
            H.AddKeyChar(ctFoldOpen, u'<');
            H.AddKeyChar(ctFoldClose, u'<');
        }
    }

    void SkipBlanks(const QString& AText)
    {
        while (Pos < AText.size() && AText[Pos].unicode() <= 32)
            ++Pos;
    }

    void SwitchRegion(const QString& AText)
    {
        for (int r = 1; r < H.CodeFoldingRangeCount(); ++r) {
            if (FoldMatch(AText, Pos, H.CodeFoldingRegions(r)->OpenToken)) {
                RegionStack.push_back(r);
                Current = r;
                return;
            }
        }
        // A closing token returns to the region below on the stack, or to region 0. Pos does not
        // move in either loop, so the same text is then scanned under the rules of the region just
        // chosen.
        for (int r = 1; r < H.CodeFoldingRangeCount(); ++r) {
            if (FoldMatch(AText, Pos, H.CodeFoldingRegions(r)->CloseToken)) {
                if (!RegionStack.empty())
                    RegionStack.pop_back();
                Current = RegionStack.empty() ? 0 : RegionStack.back();
                return;
            }
        }
    }

    // Returns false when the rest of the line is a comment.
    bool HandleSkip(const QString& AText, bool& AStringSkipped)
    {
        AStringSkipped = false;
        const QChar c = AText[Pos];
        // Inside a skipped stretch nothing but its closing token counts. AStringSkipped tells
        // ScanLine that Pos already stands behind it and must not be advanced again.
        if (Skip) {
            int end = 0;
            if (H.SkipCloseKeyChars.Contains(c) && !Escaped(AText, Pos)
                && SkipMatch(AText, Pos, Skip->CloseToken, Skip->SkipEmptyChars, end)) {
                Skip = nullptr;
                Pos = end;
                AStringSkipped = true;
            }
            return true;
        }
        if (!H.SkipOpenKeyChars.Contains(c))
            return true;
        const TInkorySkipRegions& regions = Region()->SkipRegions;
        for (int i = 0; i < regions.Count(); ++i) {
            TInkorySkipRegionItem* item = regions.SkipRegionItems(i);
            int end = 0;
            if (item->OpenToken.isEmpty() || item->OpenToken[0] != c || Escaped(AText, Pos))
                continue;
            // By this test the item is passed over when the character after its opening token
            // equals SkipIfNextCharIsNot.
            if (!item->SkipIfNextCharIsNot.isNull()
                && At(AText, Pos + item->OpenToken.size()) == item->SkipIfNextCharIsNot)
                continue;
            if (!SkipMatch(AText, Pos, item->OpenToken, item->SkipEmptyChars, end))
                continue;
            if (item->RegionType == ritSingleLineComment)
                return false;
            // A single-line string is consumed here at once, up to the first unescaped closing
            // character or the end of the line, so it cannot leak into the next line as Skip does.
            if (item->RegionType == ritSingleLineString) {
                const QChar close = item->CloseToken.isEmpty() ? QChar() : item->CloseToken[0];
                Pos = end;
                while (Pos < AText.size() && !(AText[Pos] == close && !Escaped(AText, Pos)))
                    ++Pos;
                Pos = std::min(Pos + 1, int(AText.size()));
                AStringSkipped = true;
            } else {
                Skip = item;
            }
            return true;
        }
        return true;
    }

    void SetToLine(TOpenRange& ARange, const TInkoryCodeFoldingRegionItem* AItem)
    {
        Ranges[ARange.Index].ToLine = AItem->TokenEndIsPreviousLine ? LastNonEmptyBefore(Line) : Line;
    }

    void TryClose(const QString& AText)
    {
        if (Stack.empty() || !H.FoldCloseKeyChars.Contains(HighlighterCaseUpper(AText[Pos])))
            return;
        for (int k = 1;; ++k) {
            const int index = int(Stack.size()) - k;
            if (index < 0)
                return;
            // A copy, because the entry is erased from the stack below while its index is still
            // needed.
            TOpenRange range = Stack[index];
            TInkoryCodeFoldingRegionItem* item = range.Item;
            if (item->CloseTokenBeginningOfLine && !AtLineStart)
                return;
            const int end = Pos + item->CloseToken.size();
            const bool matched = FoldMatch(AText, Pos, item->CloseToken)
                && (!item->BreakCharFollows || (!IsWordChar(At(AText, Pos - 1)) && !IsWordChar(At(AText, end))));
            bool abandoned = false;
            if (matched) {
                Stack.erase(Stack.begin() + index);
                // The token this range depended on never turned up, so it leaves the stack with
                // its one-line extent.
                if (!item->BreakIfNotFoundBeforeNextRegion.isEmpty() && !range.IsExtraTokenFound) {
                    abandoned = true;
                    return;
                }
                SetToLine(range, item);
                // One closing token can end several ranges: the remaining entries that share it
                // and match here get their end from this line too.
                if (H.IsSharedCloseFound) {
                    for (int i = int(Stack.size()) - 1; i >= 0; --i) {
                        TInkoryCodeFoldingRegionItem* other = Stack[i].Item;
                        if (other->SharedClose && FoldMatch(AText, Pos, other->CloseToken)) {
                            SetToLine(Stack[i], other);
                            Stack.erase(Stack.begin() + i);
                        }
                    }
                }
                // ScanLine tries to open a range at Pos right after this. Moving to the token's
                // last character keeps the closing token from opening one as well.
                if (item->NoDuplicateClose)
                    Pos = end - 1;
            }
            // Ranges further out are tried only past items that name such a token; for other items
            // the innermost range alone may close.
            if (item->BreakIfNotFoundBeforeNextRegion.isEmpty() || abandoned)
                return;
        }
    }

    bool RejectOpen(const QString& AText, const TInkoryCodeFoldingRegionItem* AItem, int AStart, int AEnd) const
    {
        if (AItem->BreakCharFollows && (IsWordChar(At(AText, AStart - 1)) || IsWordChar(At(AText, AEnd))))
            return true;
        if (!Region()->EscapeChar.isNull() && At(AText, AStart - 1) == Region()->EscapeChar)
            return true;
        const QString rest = AText.mid(AEnd);
        // Self-closing means that the first /> comes before the first bracket. After <self the
        // rest is />, with positions 0 and 1, and is rejected; after <a in <a><b/> the bracket is
        // at 0 and the /> at 3, so the tag opens.
        if (H.FoldTags) {
            const int close = rest.indexOf(u'>');
            const int selfClose = rest.indexOf(QStringLiteral("/>"));
            if (selfClose >= 0 && (close < 0 || selfClose < close))
                return true;
        }
        for (const QString& text : AItem->SkipIfFoundAfterOpenTokenArray)
            if (!text.isEmpty() && HighlighterStringCaseUpper(rest).contains(HighlighterStringCaseUpper(text)))
                return true;
        if (AItem->CheckIfThenOneLiner) {
            const QString trimmed = HighlighterStringCaseUpper(rest.trimmed());
            const int then = trimmed.indexOf(QStringLiteral("THEN"));
            // For "If a Then b = 1" the trimmed rest has 12 characters with THEN at 2, leaving 12
            // - 6 = 6, so no range opens. For "If a Then" nothing is left and one does.
            if (then >= 0 && trimmed.size() - (then + 4) >= 2)
                return true;
        }
        return false;
    }

    // Returns the item that opened a range, or nullptr.
    TInkoryCodeFoldingRegionItem* TryOpen(const QString& AText)
    {
        if (Skip || !H.FoldOpenKeyChars.Contains(HighlighterCaseUpper(AText[Pos])))
            return nullptr;
        // Points into Stack, so it must not be used after a push or pop; both happen below just
        // before returning.
        TOpenRange* top = Stack.empty() ? nullptr : &Stack.back();
        if (top && top->Item->NoSubs)
            return nullptr;
        TInkoryCodeFoldingRegion* region = Region();
        // Goes from the last item to the first, so of two matching items the later one wins.
        for (int i = region->Count() - 1; i >= 0; --i) {
            TInkoryCodeFoldingRegionItem* item = region->Items(i);
            if (item->OpenTokenBeginningOfLine && !AtLineStart)
                continue;
            // This is where the token an open range waits for is noticed, so its first character
            // has to be among FoldOpenKeyChars.
            if (top && FoldMatch(AText, Pos, top->Item->BreakIfNotFoundBeforeNextRegion)) {
                top->IsExtraTokenFound = true;
                Pos += top->Item->BreakIfNotFoundBeforeNextRegion.size();
                continue;
            }
            if (!FoldMatch(AText, Pos, item->OpenToken))
                continue;
            int end = Pos + item->OpenToken.size();
            if (FoldMatch(AText, end, item->OpenTokenCanBeFollowedBy))
                end += item->OpenTokenCanBeFollowedBy.size();
            if (RejectOpen(AText, item, Pos, end))
                continue;
            // A new range starts before the outer one saw its token, so the outer one is given up
            // and the new one takes its place on the stack.
            if (top && !top->Item->BreakIfNotFoundBeforeNextRegion.isEmpty() && !top->IsExtraTokenFound
                && !item->RemoveRange)
                Stack.pop_back();
            Ranges.append({ Line, Line });
            Stack.push_back({ item, int(Ranges.size()) - 1, false });
            // Stops on the token's last character, since ScanLine steps one further.
            Pos = end - 1;
            if (item->OpenTokenBreaksLine && item->RemoveRange)
                Stack.pop_back();
            return item;
        }
        return nullptr;
    }

    void ScanLine(const QString& AText)
    {
        Pos = 0;
        // Holds until the first piece of text has been passed, so leading blanks do not count
        // against tokens that must begin the line.
        AtLineStart = true;
        while (true) {
            SkipBlanks(AText);
            if (Pos >= AText.size())
                return;
            if (H.Options().Contains(hoMultiHighlighter) && !Skip)
                SwitchRegion(AText);
            bool stringSkipped = false;
            if (!HandleSkip(AText, stringSkipped))
                return;
            if (stringSkipped) {
                AtLineStart = false;
                continue;
            }
            SkipBlanks(AText);
            if (Pos >= AText.size())
                return;
            if (!Skip) {
                // Closing comes before opening, so a token that does both ends the previous range
                // and starts the next on the same line.
                TryClose(AText);
                if (Pos >= AText.size())
                    return;
                TInkoryCodeFoldingRegionItem* opened = TryOpen(AText);
                if (opened && opened->OpenTokenBreaksLine)
                    return;
            }
            // Passes one character and the letters and digits after it. From the x of "xend;" the
            // next stop is the semicolon, so an END inside a word is not tried.
            ++Pos;
            while (Pos < AText.size() && IsAsciiAlnum(AText[Pos]))
                ++Pos;
            AtLineStart = false;
        }
    }

    void CloseAtEnd()
    {
        int last = int(Lines.size());
        while (last > 0 && Lines[last - 1].trimmed().isEmpty())
            --last;
        if (last == 0)
            return;
        int line = last - 1;
        while (!Stack.empty()) {
            line = std::min(line + 1, int(Lines.size()));
            if (Stack.back().Item->OpenIsClose)
                Ranges[Stack.back().Index].ToLine = line;
            Stack.pop_back();
        }
    }

    QList<TFoldRange> Result() const
    {
        QList<TFoldRange> result;
        for (const TFoldRange& range : Ranges)
            if (range.ToLine > range.FromLine)
                result.append(range);
        std::sort(result.begin(), result.end(), [](const TFoldRange& A, const TFoldRange& B) {
            return A.FromLine != B.FromLine ? A.FromLine < B.FromLine : A.ToLine < B.ToLine;
        });
        return result;
    }

    TInkoryHighlighter& H;
    const QStringList& Lines;
    int Line = 0;
    int Pos = 0;
    bool AtLineStart = true;
    std::vector<TOpenRange> Stack;
    std::vector<int> Levels; // of the indentation ranges in Stack
    QList<TFoldRange> Ranges;
    // Set while inside a comment or string that may span lines. It carries over from line to line,
    // and no range opens or closes until it is null again.
    TInkorySkipRegionItem* Skip = nullptr;
    int Current = 0;
    std::vector<int> RegionStack;
};

} // namespace

// The highlighter is not const because a region scan with FoldTags adds items and key characters
// to it.
QList<TFoldRange> ScanFoldRanges(TInkoryHighlighter& AHighlighter, const QStringList& ALines, TFoldScanMode AMode)
{
    TFoldScanner scanner(AHighlighter, ALines);
    if (AMode == TFoldScanMode::Regions)
        return scanner.RegionScan();
    return scanner.IndentationScan(AMode == TFoldScanMode::Outlining);
}
