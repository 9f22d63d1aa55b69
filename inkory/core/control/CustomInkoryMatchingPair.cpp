// Matching pairs: the partner of the bracket, keyword pair, block-comment delimiter or
// markup element at the caret, for the painter to highlight. Scans are bounded to a window
// of lines around the caret so that a caret move costs the same in any size of document.

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryMatchingPairs.h"

#include <algorithm>

namespace {

// Lines searched before and after the caret line for a partner: a caret move stays well
// under a millisecond even when the partner is missing.
constexpr int MatchingPairLineWindow = 300;

} // namespace

// Only the result is reset. The tokens and positions in CurrentMatch stay as they were, so they
// mean something only while Current is not trNotFound.
void TCustomInkory::ClearMatchingPair()
{
    FMatchingPair.Current = trNotFound;
}

// Tokenizes line ALine in its stored state and hands each token to AVisit (false stops).
void TCustomInkory::ForEachLineToken(int ALine, const std::function<bool(const TInkoryLineToken&)>& AVisit)
{
    if (ALine == 0)
        FHighlighter->ResetRange();
    else
        FHighlighter->SetRange(static_cast<TInkoryRange*>(FLines->Ranges(ALine - 1)));
    FHighlighter->SetLine(FLines->TextLines(ALine));
    while (!FHighlighter->EndOfLine()) {
        // The text is trimmed and lower-cased for comparing, while Start and Length describe the
        // token as it stands in the line. A token of blanks therefore has an empty Text but a real
        // Length.
        const TInkoryLineToken token { FHighlighter->TokenView().trimmed().toString().toLower(),
            FHighlighter->TokenPosition(), FHighlighter->TokenLength(), FHighlighter->TokenType(),
            FHighlighter->TokenAttribute() };
        // The walk uses the control's one highlighter, so AVisit must not move it to another line:
        // Next() would go on from there.
        if (!AVisit(token))
            return;
        FHighlighter->Next();
    }
}

// Tries the token at the caret, then the one before it if the options allow, then the element or
// fold range around the caret. When matching is off it returns early and leaves the previous
// result in place.
void TCustomInkory::ScanMatchingPair()
{
    if (!FHighlighter->MatchingPairHighlight || FSimpleMode || !FMatchingPairs->Active())
        return;
    TInkoryViewPosition position = FViewPosition;
    FMatchingPair.Current = GetMatchingToken(position, FMatchingPair.CurrentMatch);
    if (FMatchingPair.Current == trNotFound && FMatchingPairs->Options().Contains(mpoHighlightAfterToken)
        && position.Column > 1) {
        // Lets a caret just behind a token match it: with ")" in column 5 and the caret in column
        // 6, the second try looks at column 5. Only the local copy moves, not the caret.
        --position.Column;
        FMatchingPair.Current = GetMatchingToken(position, FMatchingPair.CurrentMatch);
    }
    // A token found without its partner also counts as a result, so the wider searches do not
    // replace it.
    if (FMatchingPair.Current == trNotFound) {
        if (FHighlighter->FoldTags)
            ScanTagMatchingPair();
        else
            FoldRangeMatchingPair(FMatchingPair);
    }
}

// Finds the token at the position and looks for its partner, forwards from an open token and
// backwards from a close one. The result names the caret's side first, and AMatch gets the
// partner's side only when a partner was found. Setting FMatchingPair.Current is left to the
// caller, but the duplicate lists and the stack in FMatchingPair are overwritten.
TInkoryMatchingTokenResult TCustomInkory::GetMatchingToken(
    const TInkoryViewPosition& AViewPosition, TInkoryMatchingPairMatch& AMatch)
{
    if (!FHighlighter->Loaded() || FLines->Count() == 0)
        return trNotFound;
    const TInkoryTextPosition position = ViewToTextPosition(AViewPosition);
    if (position.Line < 0 || position.Line >= FLines->Count())
        return trNotFound;
    TInkoryLineToken caret { {}, -1, 0, ttUnspecified, nullptr };
    std::vector<TInkoryLineToken> before; // tokens of the caret line before the caret token
    ForEachLineToken(position.Line, [&](const TInkoryLineToken& AToken) {
        // Start counts from 0 and Char from 1. A token with Start 4 and Length 3 ends at 6, so it
        // is taken for Char 5 to 7. Tokens come from left to right, so the first that reaches the
        // caret is the right one; behind the last token there is none and Start stays -1.
        if (AToken.Start + AToken.Length - 1 >= position.Char - 1) {
            caret = AToken;
            return false;
        }
        before.push_back(AToken);
        return true;
    });
    if (caret.Start < 0 || caret.Text.isEmpty())
        return trNotFound;
    const TInkoryHighlighterComments& comments = FHighlighter->Comments();
    bool commentDelimiter = false;
    // Block comment tokens count only when they begin with one of the language's delimiters; other
    // comment text has no partner.
    if (caret.Type == ttBlockComment)
        for (const QString& symbol : comments.BlockComments)
            if (caret.Text.startsWith(symbol.toLower()))
                commentDelimiter = true;
    if (caret.Type != ttReservedWord && caret.Type != ttSymbol && !commentDelimiter)
        return trNotFound;

    const std::vector<TInkoryMatchingPairToken>& pairs = FHighlighter->MatchingPairs();
    int found = -1;
    bool open = false;
    bool symmetric = false;
    for (int i = 0; i < int(pairs.size()) && found < 0; ++i) {
        const TInkoryMatchingPairToken& pair = pairs[size_t(i)];
        // When both ends look the same, only the count before the caret tells them apart: after 0
        // or 2 equal tokens the caret's token opens, after 1 or 3 it closes.
        if (pair.OpenToken == caret.Text && pair.CloseToken == caret.Text) {
            symmetric = true;
            const auto same = std::count_if(before.begin(), before.end(),
                [&](const TInkoryLineToken& AToken) { return AToken.Text == caret.Text; });
            open = same % 2 == 0;
        } else if (pair.OpenToken == caret.Text)
            open = true;
        else if (pair.CloseToken != caret.Text)
            continue;
        found = i;
    }
    if (found < 0)
        return trNotFound;
    const TInkoryTextPosition caretPosition { caret.Start + 1, position.Line };
    AMatch.TokenAttribute = caret.Attribute;
    FMatchingPair.OpenDuplicate.clear();
    FMatchingPair.CloseDuplicate.clear();
    // Pairs can share an end. With begin/end and case/end in the table and the caret on "end",
    // both are listed in OpenDuplicate, so either word counts as an opener and nesting stays
    // right. CloseDuplicate does the same for pairs with a common open token. Both lists include
    // the found pair itself.
    for (int i = 0; i < int(pairs.size()); ++i) {
        if (pairs[size_t(i)].CloseToken == pairs[size_t(found)].CloseToken)
            FMatchingPair.OpenDuplicate.push_back(i);
        if (pairs[size_t(i)].OpenToken == pairs[size_t(found)].OpenToken)
            FMatchingPair.CloseDuplicate.push_back(i);
    }
    auto isOpen = [&](const QString& AText) {
        return std::any_of(FMatchingPair.OpenDuplicate.begin(), FMatchingPair.OpenDuplicate.end(),
            [&](int AIndex) { return pairs[size_t(AIndex)].OpenToken == AText; });
    };
    auto isClose = [&](const QString& AText) {
        return std::any_of(FMatchingPair.CloseDuplicate.begin(), FMatchingPair.CloseDuplicate.end(),
            [&](int AIndex) { return pairs[size_t(AIndex)].CloseToken == AText; });
    };
    // Only tokens of the caret token's type count, so a bracket that the highlighter gives another
    // type, as within a comment, does not upset the nesting. Comment delimiters are compared by
    // text alone.
    auto counts = [&](const TInkoryLineToken& AToken) { return commentDelimiter || AToken.Type == caret.Type; };

    if (open) {
        AMatch.OpenToken = caret.Text;
        AMatch.OpenTokenPos = caretPosition;
        int depth = 1;
        // A symmetric pair is sought on the caret line only, as the count that made it open
        // covered just that line.
        const int last = symmetric ? position.Line : qMin(FLines->Count() - 1, position.Line + MatchingPairLineWindow);
        for (int line = position.Line; line <= last && depth > 0; ++line)
            ForEachLineToken(line, [&](const TInkoryLineToken& AToken) {
                if ((line == position.Line && AToken.Start <= caret.Start) || !counts(AToken))
                    return true;
                // Close is tested before open because a symmetric token is both, and the next one
                // must end the pair. For "((a))" from the first bracket, depth goes 1, 2, 1, 0 and
                // the last bracket is the partner.
                if (isClose(AToken.Text))
                    --depth;
                else if (isOpen(AToken.Text))
                    ++depth;
                if (depth == 0) {
                    AMatch.CloseToken = AToken.Text;
                    AMatch.CloseTokenPos = { AToken.Start + 1, line };
                }
                return depth > 0;
            });
        return depth == 0 ? trOpenAndCloseTokenFound : trOpenTokenFound;
    }

    AMatch.CloseToken = caret.Text;
    AMatch.CloseTokenPos = caretPosition;
    // Needed: the open token that the caret's close token and every unmatched close between
    // them and it call for; each line is scanned forwards with a stack of its open tokens.
    int needed = 1;
    // Returns true once the partner is on this line. AStopBefore keeps the caret's own token and
    // what follows it out of the count; -1 scans the whole line.
    auto scan = [&](int ALine, int AStopBefore) {
        std::vector<TInkoryMatchingPairTokenMatch>& stack = FMatchingPair.MatchStack;
        stack.clear();
        int unmatched = 0;
        ForEachLineToken(ALine, [&](const TInkoryLineToken& AToken) {
            if (AStopBefore >= 0 && AToken.Start >= AStopBefore)
                return false;
            if (!counts(AToken))
                return true;
            if (isOpen(AToken.Text))
                stack.push_back({ { AToken.Start + 1, ALine }, AToken.Text });
            else if (isClose(AToken.Text)) {
                // A close with no open before it on this line belongs to an open on an earlier
                // line.
                if (stack.empty())
                    ++unmatched;
                else
                    stack.pop_back();
            }
            return true;
        });
        // Opens left on the stack stand after every unmatched close of the line, so they are
        // nearer to the caret and are used up first, from the top. With needed 2 and two opens
        // left, the lower one, stack[0], is the partner.
        if (int(stack.size()) >= needed) {
            const TInkoryMatchingPairTokenMatch& partner = stack[stack.size() - size_t(needed)];
            AMatch.OpenToken = partner.Token;
            AMatch.OpenTokenPos = partner.Position;
            return true;
        }
        // Carries the balance to the line above. With needed 2, one open left and one unmatched
        // close, it stays 2 + 1 - 1 = 2. It cannot fall below 1, since fewer opens than needed
        // were left.
        needed += unmatched - int(stack.size());
        return false;
    };
    // The stack cannot pair tokens that both open and close, so the tokens already collected
    // before the caret are searched instead.
    if (symmetric) {
        // The opening quote is the last one before the caret on this line.
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            if (it->Text == caret.Text) {
                AMatch.OpenToken = it->Text;
                AMatch.OpenTokenPos = { it->Start + 1, position.Line };
                return trCloseAndOpenTokenFound;
            }
        return trCloseTokenFound;
    }
    if (scan(position.Line, caret.Start))
        return trCloseAndOpenTokenFound;
    const int first = qMax(0, position.Line - MatchingPairLineWindow);
    for (int line = position.Line - 1; line >= first; --line)
        if (scan(line, -1))
            return trCloseAndOpenTokenFound;
    return trCloseTokenFound;
}

// Takes the element name from the tag at or before the caret, then pairs the tags of that name
// around it and reports the pair whose "<" and name touch the caret. If there is none, Current
// keeps the trNotFound it had on entry.
void TCustomInkory::ScanTagMatchingPair()
{
    const TInkoryTextPosition caret = TextPosition();
    if (caret.Line >= FLines->Count())
        return;
    const QString& caretText = FLines->TextLines(caret.Line);
    // A caret beyond the end of the line is brought back to its last character; an empty line
    // gives -1 and ends the search.
    int i = qMin(int(caretText.size()) - 1, caret.Char - 1);
    if (i >= 0 && caretText[i] == u'>')
        --i;
    // This may reach a tag that the caret is already well behind; the column tests on the finished
    // pair sort that out.
    while (i >= 0 && caretText[i] != u'<')
        --i;
    if (i < 0)
        return;
    // Works for both kinds of tag: in "</div>" the name starts at 2 and ends at 5.
    int nameStart = i + 1;
    if (nameStart < caretText.size() && caretText[nameStart] == u'/')
        ++nameStart;
    int nameEnd = nameStart;
    while (nameEnd < caretText.size() && caretText[nameEnd] != u' ' && caretText[nameEnd] != u'/'
        && caretText[nameEnd] != u'>')
        ++nameEnd;
    const QString name = caretText.mid(nameStart, nameEnd - nameStart);
    if (name.isEmpty())
        return;

    // Walk the window around the caret line with a stack of open elements of that name.
    struct TOpen {
        int Line;
        int Start; // 0-based column of "<"
        int End; // 0-based column after the name
    };
    std::vector<TOpen> stack;
    const int first = qMax(0, caret.Line - MatchingPairLineWindow);
    const int last = qMin(FLines->Count() - 1, caret.Line + MatchingPairLineWindow);
    // The state outlives the line, so tags inside a comment or CDATA section that spans several
    // lines are skipped.
    enum { Text, Comment, CData } state = Text;
    const int caretColumn = caret.Char - 1;
    for (int line = first; line <= last; ++line) {
        const QString& text = FLines->TextLines(line);
        const int length = int(text.size());
        int p = 0;
        while (p < length) {
            if (state == Comment) {
                const int end = int(text.indexOf(QLatin1String("-->"), p));
                if (end < 0)
                    break;
                p = end + 3;
                state = Text;
                continue;
            }
            if (state == CData) {
                const int end = int(text.indexOf(QLatin1String("]]>"), p));
                if (end < 0)
                    break;
                p = end + 3;
                state = Text;
                continue;
            }
            const int lt = int(text.indexOf(u'<', p));
            if (lt < 0)
                break;
            if (QStringView(text).mid(lt).startsWith(QLatin1String("<!--"))) {
                state = Comment;
                p = lt + 4;
                continue;
            }
            if (QStringView(text).mid(lt).startsWith(QLatin1String("<![C"))) {
                state = CData;
                p = lt + 4;
                continue;
            }
            int q = lt + 1;
            const bool closing = q < length && text[q] == u'/';
            if (closing)
                ++q;
            const int tagNameStart = q;
            while (q < length && text[q] != u' ' && text[q] != u'/' && text[q] != u'>')
                ++q;
            const int tagNameEnd = q;
            bool selfClosing = false;
            QChar quote;
            // A ">" inside a quoted value does not end the tag, as in <a title="x>y">, and a slash
            // there does not make it self-closing.
            while (q < length && (text[q] != u'>' || !quote.isNull())) {
                if (!quote.isNull()) {
                    if (text[q] == quote)
                        quote = QChar();
                } else if (text[q] == u'"' || text[q] == u'\'')
                    quote = text[q];
                else if (text[q] == u'/')
                    selfClosing = true;
                ++q;
            }
            // A tag with no ">" on this line takes up the rest of it and still counts by its name.
            p = q < length ? q + 1 : length;
            // Tags of other names are ignored, so their nesting has no effect. The comparison is
            // case-sensitive.
            if (QStringView(text).mid(tagNameStart, tagNameEnd - tagNameStart) != name)
                continue;
            if (!closing) {
                if (!selfClosing)
                    stack.push_back({ line, lt, tagNameEnd });
                continue;
            }
            // A close tag whose open tag lies before the window has nothing to pair with.
            if (stack.empty())
                continue;
            const TOpen opened = stack.back();
            stack.pop_back();
            // The caret may be anywhere from "<" to just behind the name: for "<div" with Start 4
            // and End 8, Char 5 to 9. A caret among the attributes matches nothing.
            const bool inOpen = opened.Line == caret.Line && caretColumn >= opened.Start && caretColumn <= opened.End;
            const bool inClose = line == caret.Line && caretColumn >= lt && caretColumn <= tagNameEnd;
            if (inOpen || inClose) {
                FMatchingPair.CurrentMatch.OpenToken = QLatin1Char('<') + name;
                FMatchingPair.CurrentMatch.OpenTokenPos = { opened.Start + 1, opened.Line };
                FMatchingPair.CurrentMatch.CloseToken = QLatin1String("</") + name;
                FMatchingPair.CurrentMatch.CloseTokenPos = { lt + 1, line };
                FMatchingPair.Current = trOpenAndCloseTokenFound;
                return;
            }
            // Past the caret line, an empty stack means that no element opened at or before the
            // caret is still waiting for its close tag.
            if (line > caret.Line && stack.empty())
                return; // the element at the caret closed without being the one asked for
        }
    }
}
