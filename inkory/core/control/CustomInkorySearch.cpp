// Search and replace in the control: feeding the engine, turning its indexes into hits,
// the NEAR, in-selection and ignore-comments filters, moving between hits, and replacing.

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkoryRegexSearch.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/util/InkoryMessageDialog.h"
#include "inkory/core/util/InkoryTexts.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/regex/Regex.h"

#include <QApplication>

namespace {

// The distance of a NEAR search, in words; search text can come from command files.
constexpr int NearMaxDistanceLimit = 100;

bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return TextPositionBefore(A, B);
}

// The range is half-open: a position at Begin is inside, one at End is not. CollectCommentRanges
// relies on this by setting End to the first character after the comment.
bool InRange(const TInkoryTextPosition& P, const TInkoryCommentRange& R)
{
    return !Before(P, R.Begin) && Before(P, R.End);
}

} // namespace

// The control has one engine, shared by searching and replacing. It is made here for the search's
// kind before the two change handlers are installed, and either handler can later switch it to
// another kind.
void TCustomInkory::CreateSearchObjects()
{
    FSearch = std::make_unique<TInkorySearch>(this);
    FReplace = std::make_unique<TInkoryReplace>(this);
    CreateSearchEngine(FSearch->Engine());
    FSearch->SetOnChange([this](TInkorySearchChanges AEvent) { SearchChanged(AEvent); });
    FReplace->OnChange = [this](TInkoryReplaceChanges) { CreateSearchEngine(FReplace->Engine()); };
}

// An engine of the wanted kind is kept, along with its pattern and results. A change of kind
// builds a new one, which knows no pattern until PrepareSearchEngine sets it, so results must not
// be read before the next search.
void TCustomInkory::CreateSearchEngine(TInkorySearchEngine AEngine)
{
    if (FSearchEngine && FSearchEngine->Engine == AEngine)
        return;
    switch (AEngine) {
    case seNormal:
    case seExtended:
        FSearchEngine = std::make_unique<TInkoryNormalSearch>(AEngine == seExtended, FLines->DefaultLineBreak());
        break;
    case seRegularExpression:
        FSearchEngine = std::make_unique<TInkoryRegexSearch>();
        break;
    case seWildcard:
        FSearchEngine = std::make_unique<TInkoryWildcardSearch>();
        break;
    }
    FSearchEngine->Engine = AEngine;
}

QString TCustomInkory::SearchStatus() const
{
    return FSearchEngine ? FSearchEngine->Status() : QString();
}

// Reacts to a change in the search settings. Whatever the event, the margin width, the minimap and
// the painted text are renewed at the end; scRefresh asks for nothing more than that.
void TCustomInkory::SearchChanged(TInkorySearchChanges AEvent)
{
    switch (AEvent) {
    case scRefresh:
        break;
    case scSearch:
        // SearchAll returns true when a search ran, even if it found nothing. FindNext is
        // therefore still reached with an empty hit list and can give the not-found beep or
        // message.
        if (FSearch->Enabled() && SearchAll() && parentWidget()) {
            const TInkorySearchInSelection* inSelection = FSearch->InSelection();
            // FindNext looks onward from the caret, so the caret is first put at a fixed place:
            // the start of the text, or the start of the in-selection range if that is active and
            // not empty. Without this, each change of the search text would continue from the hit
            // found before.
            TInkoryTextPosition start { 1, 0 };
            if (inSelection->Active() && inSelection->SelectionStartPosition != inSelection->SelectionEndPosition)
                start = inSelection->SelectionStartPosition;
            if (SelectionAvailable())
                start = SelectionStartPosition();
            PlaceCaret(start);
            FPosition.SelectionStart = FPosition.SelectionEnd = start;
            FindNext(true);
        }
        break;
    case scEngineUpdate:
        // The engine must be in place before SearchAll, and the event comes last so that its
        // handler sees the hits of the new engine.
        CreateSearchEngine(FSearch->Engine());
        SearchAll();
        if (FEvents.OnSearchEngineChanged)
            FEvents.OnSearchEngineChanged(this);
        break;
    case scInSelectionActive:
        if (FSearch->InSelection()->Active()) {
            // The range is read from the current selection, so it has to be stored before the next
            // line collapses that selection.
            StoreSearchInSelectionRange();
            FPosition.SelectionStart = FPosition.SelectionEnd = TextPosition();
        }
        // Also runs when the mode is switched off, which brings back the hits outside the range.
        SearchAll();
        break;
    case scVisible:
        SizeOrFontChanged(false);
        break;
    }
    UpdateLeftMarginWidth();
    ClearMinimapBuffer();
    Invalidate();
}

// Word breaks of the in-selection range and of FindTextOccurrences: ASCII punctuation and
// a few Latin-1 signs, less the highlighter's excluded characters; never above 255.
bool TCustomInkory::IsSearchRangeBreak(QChar AChar) const
{
    const char16_t c = AChar.unicode();
    if (c > 255)
        return false;
    // Digits, letters and the underscore (95) lie in the gaps between these intervals, so
    // "my_name1" counts as one word. The first interval also takes in the control characters, tab
    // and space.
    const bool isBreak = c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 || (c >= 123 && c <= 126)
        || c == 167 || c == 176 || c == 180;
    return isBreak && !FHighlighter->ExludedWordBreakCharacters.Contains(c);
}

// Widens the selection to whole words before storing it. In "foo bar baz" with only the "a"
// selected, start.Char 6 moves back to 5 and end.Char 7 moves on to 8, so the range covers "bar".
void TCustomInkory::StoreSearchInSelectionRange()
{
    TInkoryTextPosition start = SelectionStartPosition();
    TInkoryTextPosition end = SelectionEndPosition();
    const QString& first = FLines->TextLines(qBound(0, start.Line, FLines->Count() - 1));
    // Char counts from 1 and string indexes from 0, so first[start.Char - 1] is the first selected
    // character and start.Char - 2 the one before it. A start on a break character or past the end
    // of the line stays where it is.
    if (start.Char - 1 < first.size() && !IsSearchRangeBreak(first[start.Char - 1]))
        while (start.Char > 1 && !IsSearchRangeBreak(first[start.Char - 2]))
            --start.Char;
    const QString& last = FLines->TextLines(qBound(0, end.Line, FLines->Count() - 1));
    // The end is exclusive, so the last selected character is at end.Char - 2. An end at the start
    // of a line has no such character in that line and is not moved.
    if (end.Char > 1 && end.Char - 2 < last.size() && !IsSearchRangeBreak(last[end.Char - 2]))
        while (end.Char - 1 < last.size() && !IsSearchRangeBreak(last[end.Char - 1]))
            ++end.Char;
    FSearch->InSelection()->SelectionStartPosition = start;
    FSearch->InSelection()->SelectionEndPosition = end;
}

bool TCustomInkory::IsPositionInSearchSelection(const TInkoryTextPosition& APosition) const
{
    const TInkorySearchInSelection* inSelection = FSearch->InSelection();
    const TInkoryTextPosition& start = inSelection->SelectionStartPosition;
    const TInkoryTextPosition& end = inSelection->SelectionEndPosition;
    // In column mode the range is a rectangle: both border lines belong to it, the right-hand
    // column does not, and the columns are checked on each line by themselves.
    if (FSelection->ActiveMode() == smColumn)
        return start.Line <= APosition.Line && APosition.Line <= end.Line && start.Char <= APosition.Char
            && APosition.Char < end.Char;
    return !Before(APosition, start) && Before(APosition, end);
}

// "A NEAR:n B" as a regular expression, or an empty string when the text is no NEAR search.
QString TCustomInkory::NearOperatorExpression(const QString& AText) const
{
    const QString upper = AText.toUpper();
    if (!upper.contains(QLatin1String(" NEAR ")) && !upper.contains(QLatin1String(" NEAR:")))
        return {};
    // Only the exact form of word, operator, word is taken. With more words the result is empty,
    // and PrepareSearchEngine then searches for the text as it was typed.
    const QStringList parts = AText.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    const TInkorySearchNearOperator* nearOperator = FSearch->NearOperator();
    const int minimum = qBound(0, nearOperator->MinDistance, NearMaxDistanceLimit);
    int maximum = nearOperator->MaxDistance;
    const int colon = parts[1].indexOf(u':');
    // A number after the colon takes the place of the configured maximum. If it can't be read, as
    // in "NEAR:x", the configured one stays.
    if (colon >= 0) {
        bool ok = false;
        const int value = parts[1].mid(colon + 1).toInt(&ok);
        if (ok)
            maximum = value;
    }
    // The minimum is the lower bound here, so that the quantifier is never reversed: with a
    // minimum of 5, "NEAR:2" gives {5,5} and not the invalid {5,2}.
    maximum = qBound(minimum, maximum, NearMaxDistanceLimit);
    // The words are matched literally: a search text may come from a command file.
    const QString a = TRegex::Escape(parts[0]);
    const QString b = TRegex::Escape(parts[2]);
    // The gap counts the words in between, as few as possible. With a minimum of 0, "foo NEAR:3
    // bar" gets {0,3}, which matches "foo one two bar" and also "foo bar".
    const QString gap = QStringLiteral("(?:\\W+\\w+){%1,%2}?\\W+").arg(minimum).arg(maximum);
    // The alternation accepts the two words in either order. Passing the three strings in one arg
    // call fills the places in a single pass, so a "%2" inside a search word is not taken for a
    // placeholder.
    return QStringLiteral("\\b(?:%1%2%3|%3%2%1)\\b").arg(a, gap, b);
}

// Without AText this is the control's own search; with it, the search of a replace run, using the
// replace options. The old hits go first, so a search that can't run leaves an empty list and not
// outdated positions. The result tells whether a search ran, not whether it found something.
bool TCustomInkory::SearchAll(const QString* AText)
{
    FSearch->ClearItems();
    if (!PrepareSearchEngine(AText))
        return false;
    const int count = FSearchEngine->SearchAll(FLines);
    std::vector<TInkoryCommentRange> comments;
    // Finding the comments means running the highlighter over the whole text, so it is done only
    // when there are hits to filter.
    const bool ignoreComments = count > 0 && IgnoresComments();
    if (ignoreComments)
        comments = CollectCommentRanges();
    MapSearchResults(comments, ignoreComments);
    return true;
}

// The comment ranges come from the highlighter's tokens, so the option has no effect without a
// loaded highlighter or in simple mode.
bool TCustomInkory::IgnoresComments() const
{
    return FSearch->Options().Contains(soIgnoreComments) && FHighlighter->Loaded() && !FSimpleMode;
}

bool TCustomInkory::PrepareSearchEngine(const QString* AText)
{
    if (!FSearch->Enabled())
        return false;
    QString text = AText ? *AText : FSearch->SearchText();
    if (text.isEmpty())
        return false;
    // A NEAR search runs as a regular expression whatever engine is chosen. When the text is no
    // NEAR search, the chosen engine is put back, since the NEAR search before it may have left
    // the regular-expression one.
    if (FSearch->NearOperator()->Enabled) {
        const QString nearExpression = NearOperatorExpression(text);
        if (!nearExpression.isEmpty()) {
            text = nearExpression;
            CreateSearchEngine(seRegularExpression);
        } else
            CreateSearchEngine(FSearch->Engine());
    }
    FSearchEngine->SetPattern(text);
    if (AText) {
        FSearchEngine->SetCaseSensitive(FReplace->Options().Contains(roCaseSensitive));
        FSearchEngine->SetWholeWordsOnly(FReplace->Options().Contains(roWholeWordsOnly));
    } else {
        FSearchEngine->SetCaseSensitive(FSearch->Options().Contains(soCaseSensitive));
        FSearchEngine->SetWholeWordsOnly(FSearch->Options().Contains(soWholeWordsOnly));
        // Only the control's own search collapses the selection, onto its end. A search with AText
        // leaves it alone, because ReplaceText still needs the selection afterwards to find its
        // starting point.
        FPosition.SelectionStart = FPosition.SelectionEnd;
    }
    return true;
}

// Turns the engine's results into line and character positions and keeps those that pass the
// filters. The results must come in ascending order: the line and comment cursors only move
// forward, so the text is walked once and not again for each hit.
void TCustomInkory::MapSearchResults(const std::vector<TInkoryCommentRange>& AComments, bool AIgnoreComments)
{
    const TInkorySearchInSelection* inSelection = FSearch->InSelection();
    const int lineCount = FLines->Count();
    auto span = [this](int ALine) { return FLines->StringLength(ALine) + FLines->LineBreakLength(ALine); };
    qint64 before = 0; // characters of the lines before `line`
    int line = 0;
    size_t comment = 0;
    qint64 lineSpan = lineCount > 0 ? span(0) : 0; // of `line`
    // An engine that searched line by line says where each hit is.
    const std::vector<TInkoryTextPosition>& known = FSearchEngine->ResultLines();
    // With one known position per result the offsets needn't be converted. Such a hit lies within
    // one line, so its end is the begin plus the length.
    const bool placed = int(known.size()) == FSearchEngine->ResultCount();
    FSearch->Items.reserve(std::size_t(FSearchEngine->ResultCount()));
    for (int i = 0; i < FSearchEngine->ResultCount(); ++i) {
        TInkorySearchItem item;
        if (placed) {
            item.BeginTextPosition = known[std::size_t(i)];
            item.EndTextPosition = item.BeginTextPosition;
            item.EndTextPosition.Char += FSearchEngine->Lengths(i);
        } else {
            const qint64 result = FSearchEngine->Results(i);
            while (line < lineCount - 1 && before + lineSpan < result) {
                before += lineSpan;
                lineSpan = span(++line);
            }
            item.BeginTextPosition = { int(result - before), line };
            int endChar = item.BeginTextPosition.Char + FSearchEngine->Lengths(i);
            int endLine = line;
            // A hit can run over line breaks. In the lines "abc" and "de" with a one-character
            // break, a hit at Char 3 of length 3 has endChar 6; that is above the span of 4, so it
            // ends at Char 2 of the next line and covers "c", the break and "d".
            while (endLine < lineCount - 1 && endChar > span(endLine)) {
                endChar -= span(endLine);
                ++endLine;
            }
            item.EndTextPosition = { endChar, endLine };
        }
        const int endLine = item.EndTextPosition.Line;
        if (inSelection->Active()) {
            const TInkoryTextPosition& start = inSelection->SelectionStartPosition;
            const TInkoryTextPosition& end = inSelection->SelectionEndPosition;
            const bool between = endLine > start.Line && endLine < end.Line;
            // The range's end is exclusive, so a hit that stops exactly there fails the position
            // test for its end. The comparison with end lets it in: in a range from Char 5 to 8, a
            // hit from 5 to 8 is kept.
            const bool inside = IsPositionInSearchSelection(item.BeginTextPosition)
                && (IsPositionInSearchSelection(item.EndTextPosition) || item.EndTextPosition == end);
            if (!between && !inside)
                continue;
        }
        if (AIgnoreComments) {
            // Comments that end at or before the hit are passed for good, as later hits can't lie
            // in them. Only the begin of a hit decides: one that starts before a comment and runs
            // into it is kept.
            while (comment < AComments.size() && !Before(item.BeginTextPosition, AComments[comment].End))
                ++comment;
            if (comment < AComments.size() && InRange(item.BeginTextPosition, AComments[comment]))
                continue;
        }
        // The replace scope is active only while ReplaceText works on a selection. Checking it
        // here keeps it in force for the searches repeated during that run.
        if (!FReplaceScope.Active || InReplaceScope(item))
            FSearch->Items.push_back(item);
    }
}

// Scans the text with the highlighter and returns the comments in text order, as MapSearchResults
// needs them. A block comment spreads over many tokens and lines, so its start is remembered until
// the first token that is no block comment. The control's own highlighter is used, and it is left
// wherever the last scan stopped.
std::vector<TInkoryCommentRange> TCustomInkory::CollectCommentRanges()
{
    std::vector<TInkoryCommentRange> result;
    bool open = false;
    TInkoryTextPosition openedAt;
    const int count = FLines->Count();
    for (int line = 0; line < count; ++line) {
        if (line == 0)
            FHighlighter->ResetRange();
        else
            FHighlighter->SetRange(static_cast<TInkoryRange*>(FLines->Ranges(line - 1)));
        FHighlighter->SetLine(FLines->TextLines(line));
        while (!FHighlighter->EndOfLine()) {
            const TInkoryRangeType type = FHighlighter->TokenType();
            const TInkoryTextPosition at { FHighlighter->TokenPosition() + 1, line };
            if (type == ttLineComment && !open) {
                // A line comment takes the rest of the line, so its remaining tokens can be
                // skipped.
                result.push_back({ at, { FLines->StringLength(line) + 1, line } });
                break;
            }
            if (type == ttBlockComment) {
                if (!open) {
                    open = true;
                    openedAt = at;
                }
            } else if (open) {
                open = false;
                result.push_back({ openedAt, at });
            }
            FHighlighter->Next();
        }
    }
    // A block comment that is not closed runs to the end of the last line.
    if (open) {
        const int last = qMax(0, count - 1);
        result.push_back({ openedAt, { FLines->StringLength(last) + 1, last } });
    }
    return result;
}

bool TCustomInkory::GoToSearchItem(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FSearch->Items.size()))
        return false;
    // A copy, so that the moves below don't depend on the hit list staying unchanged.
    const TInkorySearchItem item = FSearch->Items[size_t(AIndex)];
    GoToLineAndSetPosition(item.BeginTextPosition.Line, item.BeginTextPosition.Char, FSearch->ResultPosition());
    SetTextPositionAndSelection(item.EndTextPosition, item.BeginTextPosition, item.EndTextPosition);
    return true;
}

bool TCustomInkory::FindFirst()
{
    return GoToSearchItem(0);
}

bool TCustomInkory::FindLast()
{
    // With no hits the index is -1, which GoToSearchItem refuses.
    return GoToSearchItem(int(FSearch->Items.size()) - 1);
}

// Selects the next hit from the caret and leaves the caret at its end, so a further call goes on
// behind it. With AHandleNotFound false a miss only returns false, without beep, wrap or dialog;
// ReplaceText uses this to end its loop.
bool TCustomInkory::FindNext(bool AHandleNotFound)
{
    const int index = FSearch->GetNextSearchItemIndex(TextPosition());
    FSearch->ItemIndex = index;
    if (index >= 0) {
        const TInkorySearchItem item = FSearch->Items[size_t(index)];
        GoToLineAndSetPosition(item.EndTextPosition.Line, item.EndTextPosition.Char, FSearch->ResultPosition());
        SetTextPositionAndSelection(item.EndTextPosition, item.BeginTextPosition, item.EndTextPosition);
        return true;
    }
    if (!AHandleNotFound || FSearch->SearchText().isEmpty())
        return false;
    const TInkorySearchOptions options = FSearch->Options();
    if (options.Contains(soBeepIfStringNotFound) && !options.Contains(soWrapAround))
        QApplication::beep();
    const size_t count = FSearch->Items.size();
    // The only hit lies behind the caret, so there is nothing else to go to. The call counts as a
    // success and moves nothing.
    if (count == 1)
        return true;
    if (count > 1) {
        // The question is asked only when wrapping is off. After the jump to the beginning the
        // call repeats itself with at least two hits in the list.
        if (options.Contains(soWrapAround)
            || (options.Contains(soShowSearchMatchNotFound) && DoSearchMatchNotFoundWraparoundDialog())) {
            MoveCaretToBeginning();
            return FindNext(true);
        }
    } else if (options.Contains(soShowSearchStringNotFound))
        DoSearchStringNotFoundDialog();
    return false;
}

bool TCustomInkory::FindPrevious(bool AHandleNotFound)
{
    const int index = FSearch->GetPreviousSearchItemIndex(TextPosition());
    FSearch->ItemIndex = index;
    if (index >= 0) {
        const TInkorySearchItem item = FSearch->Items[size_t(index)];
        GoToLineAndSetPosition(item.BeginTextPosition.Line, item.BeginTextPosition.Char, FSearch->ResultPosition());
        // The caret goes to the begin of the hit, unlike in FindNext, so that the next step
        // backwards starts in front of it.
        SetTextPositionAndSelection(item.BeginTextPosition, item.BeginTextPosition, item.EndTextPosition);
        return true;
    }
    if (!AHandleNotFound || FSearch->SearchText().isEmpty())
        return false;
    const TInkorySearchOptions options = FSearch->Options();
    if (options.Contains(soBeepIfStringNotFound))
        QApplication::beep();
    const size_t count = FSearch->Items.size();
    if (count == 1)
        return true;
    if (count > 1 && options.Contains(soWrapAround)) {
        MoveCaretToEnd();
        return FindPrevious(true);
    }
    if (count == 0 && options.Contains(soShowSearchStringNotFound))
        DoSearchStringNotFoundDialog();
    return false;
}

bool TCustomInkory::DoSearchMatchNotFoundWraparoundDialog()
{
    const QString message = InkoryFormat(itSearchMatchNotFound, { QStringLiteral("\r\n\r\n") });
    return InkoryMessageDialog(message, mtConfirmation, { mbYes, mbNo }, mbYes) == mrYes;
}

void TCustomInkory::DoSearchStringNotFoundDialog()
{
    InkoryMessageDialog(InkoryFormat(itSearchStringNotFound, { FSearch->SearchText() }), mtInformation, { mbOK }, mbOK);
}

// Puts a caret at the end of each hit already in the list; it does not search itself. Hits are
// text positions and carets are view positions, hence the conversion.
void TCustomInkory::FindAll()
{
    if (!FCaret->MultiEdit()->Active())
        return;
    for (const TInkorySearchItem& item : FSearch->Items)
        AddCaret(TextToViewPosition(item.EndTextPosition));
    FPosition.SelectionStart = FPosition.SelectionEnd;
    Invalidate();
    setFocus();
}

void TCustomInkory::RefreshSearchResults(const QString& AChangedText)
{
    // While a replace runs, it searches again at the points where it needs to, and a search after
    // every single edit would disturb its hit list.
    if (!FSearch || FReplaceScope.Running || !FSearch->Enabled() || FSearch->SearchText().isEmpty()
        || FLines->Updating())
        return;
    // With no hits so far, changed text that doesn't contain the search text is taken to bring
    // none, which spares a full search. A null text says nothing about the change and always leads
    // to a search. Existing hits are searched anew too, since the edit may have moved them.
    if (!AChangedText.isNull() && FSearch->Items.empty()
        && !AChangedText.contains(FSearch->SearchText(), Qt::CaseInsensitive))
        return;
    // Refreshing the hits after an edit leaves the selection as the edit left it.
    const TInkoryTextPosition start = FPosition.SelectionStart;
    SearchAll();
    // SearchAll sets only the selection's start, to its end, so putting back the start is enough.
    FPosition.SelectionStart = start;
}

// A plain comparison within single lines that leaves the engine and the hit list alone. Positions
// are appended to AList, which is not emptied first.
void TCustomInkory::FindTextOccurrences(
    const QString& AText, std::vector<TInkoryTextPosition>& AList, bool AWholeWordsOnly, bool ACaseSensitive)
{
    if (AText.isEmpty())
        return;
    const TInkorySearchInSelection* inSelection = FSearch->InSelection();
    const bool inRange = inSelection->Active();
    const int firstLine = inRange ? inSelection->SelectionStartPosition.Line : 0;
    const int lastLine = inRange ? inSelection->SelectionEndPosition.Line : FLines->Count() - 1;
    const int length = int(AText.size());
    auto same = [ACaseSensitive](QChar A, QChar B) { return ACaseSensitive ? A == B : CaseUpper(A) == CaseUpper(B); };
    QString scratch; // compact lines converted without an allocation per line
    for (int line = qMax(0, firstLine); line <= qMin(lastLine, FLines->Count() - 1); ++line) {
        const QString& text = FLines->TextRef(line, scratch);
        int i = inRange && line == firstLine ? inSelection->SelectionStartPosition.Char - 1 : 0;
        const int stop = inRange && line == lastLine
            ? qMin(int(text.size()), inSelection->SelectionEndPosition.Char - 1)
            : int(text.size());
        while (i + length <= text.size() && i < stop) {
            int k = 0;
            while (k < length && same(text[i + k], AText[k]))
                ++k;
            const bool wholeWord = !AWholeWordsOnly
                || ((i == 0 || IsSearchRangeBreak(text[i - 1]))
                    && (i + length >= text.size() || IsSearchRangeBreak(text[i + length])));
            if (k == length && wholeWord) {
                AList.push_back({ i + 1, line });
                // Occurrences don't overlap: "aa" is found in "aaaa" at Char 1 and 3.
                i += length;
            } else
                ++i;
        }
    }
}

// Replacing

bool TCustomInkory::InReplaceScope(const TInkorySearchItem& AItem) const
{
    const int endLine = FLines->Count() - 1 - FReplaceScope.EndLinesFromBottom;
    const TInkoryTextPosition end { FLines->StringLength(endLine) - FReplaceScope.EndCharsFromLineEnd + 1, endLine };
    return !Before(AItem.BeginTextPosition, FReplaceScope.Begin) && !Before(end, AItem.EndTextPosition);
}

QString TCustomInkory::ExpandReplacement(const QString& AReplaceText, const QString& ASearchText)
{
    switch (FReplace->Engine()) {
    case seExtended: {
        // A doubled backslash keeps an escape literal; "\0" is the buffer's NUL placeholder,
        // as in the search.
        const QString lineBreak = FLines->DefaultLineBreak();
        const QString nul = QString(QChar(InkoryNulPlaceholder));
        QString result = AReplaceText;
        // The order matters. In a\\nb the first call turns the second backslash and the n into a
        // line break; the next finds a backslash in front of that break and turns both back into
        // \n, which leaves a\nb as literal text.
        result.replace(QLatin1String("\\n"), lineBreak);
        result.replace(QStringLiteral("\\") + lineBreak, QLatin1String("\\n"));
        result.replace(QLatin1String("\\t"), QStringLiteral("\t"));
        result.replace(QLatin1String("\\\t"), QLatin1String("\\t"));
        result.replace(QLatin1String("\\0"), nul);
        result.replace(QStringLiteral("\\") + nul, QLatin1String("\\0"));
        return result;
    }
    case seRegularExpression: {
        const TInkoryTextPosition start = SelectionStartPosition();
        // The whole text is passed, not just the selected hit, so that lookarounds and anchors see
        // the same surroundings as in the search.
        const QString text = TInkorySearchBase::SearchText(FLines);
        const int offset = int(CharacterOffset(start));
        const int length = int(CharacterOffset(SelectionEndPosition()) - offset);
        QString result;
        auto* regex = dynamic_cast<TInkoryRegexSearch*>(FSearchEngine.get());
        // The engine may hold another pattern, for example the expression built for a NEAR search,
        // so it is used only if its pattern is the search text.
        if (regex && regex->Pattern() == ASearchText
            && regex->ReplacementAt(text, offset, length, AReplaceText, result))
            return result;
        // The engine searched something else: match the pattern in the same context.
        TInkoryRegexSearch own;
        own.SetCaseSensitive(FReplace->Options().Contains(roCaseSensitive));
        own.SetPattern(ASearchText);
        if (own.ReplacementAt(text, offset, length, AReplaceText, result))
            return result;
        // If nothing matches here, the selected text is its own replacement and the text stays as
        // it is.
        return SelectedText();
    }
    case seNormal:
    case seWildcard:
        break;
    }
    return AReplaceText;
}

bool TCustomInkory::ReplaceSelectedText(
    const QString& AReplaceText, const QString& ASearchText, TInkoryReplaceTextAction AAction)
{
    if (!SelectionAvailable())
        return false;
    BeginUndoBlock();
    // Closes the undo block on every way out, exceptions included, so that deleting the hit and
    // the command after it stay in one block.
    struct TEnd {
        TCustomInkory* Self;
        ~TEnd() { Self->EndUndoBlock(); }
    } end { this };
    switch (AAction) {
    case rtaAddLineBreak:
        DeleteSelection();
        ExecuteCommand(TKeyCommands::LineBreak, QChar(), nullptr);
        break;
    case rtaDeleteLine:
        DeleteSelection();
        ExecuteCommand(TKeyCommands::DeleteLine, QChar(), nullptr);
        break;
    case rtaReplace:
        SetSelectedText(ExpandReplacement(AReplaceText, ASearchText));
        break;
    }
    // The text has changed, and the next regular-expression replacement works with character
    // offsets into it.
    ResetCharacterCount();
    return true;
}

int TCustomInkory::ReplaceText(
    const QString& ASearchText, const QString& AReplaceText, int APageIndex, bool AReplaceAll)
{
    if (!FSearchEngine)
        throw EInkoryBaseException(QStringLiteral("Search engine has not been assigned"));
    FState.ReplaceCanceled = false;
    if (ASearchText.isEmpty())
        return 0;
    const TInkoryReplaceOptions options = FReplace->Options();
    const bool prompt = options.Contains(roPrompt);
    const bool backwards = options.Contains(roBackwards);
    TInkoryTextPosition p0 = TextPosition();
    const bool wrapAround = FSearch->Options().Contains(soWrapAround);
    // With wrapping off, the hits end at the end of the text. The old value is kept in wrapAround
    // and is put back by FinishReplace.
    FSearch->SetOption(soWrapAround, false);

    TInkoryReplaceTextParams params;
    params.AddLineBreak = FReplace->Action() == rtaAddLineBreak;
    params.Backwards = backwards;
    params.DeleteLine = FReplace->Action() == rtaDeleteLine;
    params.Prompt = prompt;
    params.ReplaceAll = options.Contains(roReplaceAll);
    params.ReplaceText = AReplaceText;
    params.ReplaceTextAction = FReplace->Action();
    params.SearchText = ASearchText;

    // "Replace in selection" replaces only inside the selection as it was when replacing began.
    FReplaceScope = {};
    FReplaceScope.Running = true;
    // Without a selection the scope stays inactive and hits in the whole text count.
    if (options.Contains(roSelectedOnly) && SelectionAvailable()) {
        const TInkoryTextPosition end = SelectionEndPosition();
        FReplaceScope.Active = true;
        FReplaceScope.Begin = SelectionStartPosition();
        FReplaceScope.EndLinesFromBottom = FLines->Count() - 1 - end.Line;
        FReplaceScope.EndCharsFromLineEnd = FLines->StringLength(end.Line) - (end.Char - 1);
    }

    // Hits are ranges of the text: they are selected and replaced as such also while a
    // column mode is in effect (chosen, or left by an undone column edit). Selecting a hit
    // gives the chosen mode back, so each one is taken as text again.
    FSelection->SetActiveMode(smNormal);
    ClearCodeFolding();
    int count = 0;
    // When this returns true, nothing below runs, FinishReplace included, so the saved wrap-around
    // value is passed along.
    if (!prompt && AReplaceAll && ReplaceAllInOnePass(ASearchText, AReplaceText, APageIndex, wrapAround, count))
        return count;
    SearchAll(&ASearchText);
    count = int(FSearch->Items.size());
    if (FEvents.OnReplaceSearchCount)
        FEvents.OnReplaceSearchCount(this, count, APageIndex);

    BeginUndoBlock();
    // Runs FinishReplace however the function is left, also by an exception in an event handler.
    // It stands after BeginUndoBlock because FinishReplace closes that block.
    struct TFinally {
        TCustomInkory* Self;
        bool WrapAround;
        bool Prompt;
        ~TFinally() { Self->FinishReplace(WrapAround, Prompt); }
    } finish { this, wrapAround, prompt };

    if (options.Contains(roEntireScope)) {
        if (backwards)
            MoveCaretToEnd();
        else
            MoveCaretToBeginning();
    }
    if (SelectionAvailable()) {
        const TInkoryTextPosition start = SelectionStartPosition();
        PlaceCaret(start);
        FPosition.SelectionStart = FPosition.SelectionEnd = start;
    }
    // Without a prompt nobody needs to see the steps, so updates and the caret are held back;
    // FinishReplace releases both under the same condition.
    if (!prompt) {
        BeginUpdate();
        DeferCaretShow();
    }
    TInkoryReplaceAction action = AReplaceAll ? raReplaceAll : raReplace;
    // With a prompt, the count holds the replacements really made and not the hits found.
    if (prompt)
        count = 0;

    // Each find selects its hit, and that selection is what gets replaced below.
    while (backwards ? FindPrevious(false) : FindNext(false)) {
        FSelection->SetActiveMode(smNormal);
        if (prompt && FEvents.OnReplaceText) {
            const TInkoryTextPosition caret = TextPosition();
            params.Char = caret.Char;
            params.Line = caret.Line;
            FEvents.OnReplaceText(this, params, action);
            if (action == raCancel) {
                FState.ReplaceCanceled = true;
                break;
            }
            if (action == raReplaceAll) {
                SearchAll(&ASearchText);
                p0 = TextPosition();
                p0.Char = qMax(1, p0.Char - 1);
            }
        }
        if (action == raSkip)
            continue; // a skipped hit is no replacement: the count stays as it is
        if (action == raReplaceAll) {
            count = (prompt ? count : 0) + ReplaceAllHits(ASearchText, AReplaceText, p0, options, backwards);
            break;
        }
        ReplaceSelectedText(AReplaceText, ASearchText, FReplace->Action());
        if (!prompt)
            break;
        ++count;
        // The replacement may have moved the hits behind it, so their positions are found again
        // before the loop goes on.
        SearchAll(&ASearchText);
    }
    return count;
}

int TCustomInkory::ReplaceAllHits(const QString& ASearchText, const QString& AReplaceText,
    const TInkoryTextPosition& AFrom, TInkoryReplaceOptions AOptions, bool ABackwards)
{
    // The whole list is replaced with roReplaceAll, or with roEntireScope when there is no prompt.
    // Otherwise the hits on the far side of AFrom, seen in the search direction, are left out.
    const bool skipBeforeCaret
        = !(AOptions.Contains(roReplaceAll) || (AOptions.Contains(roEntireScope) && !AOptions.Contains(roPrompt)));
    const std::vector<TInkorySearchItem> items = FSearch->Items;
    // Regular-expression replacements all come from the text as it was, as the search saw it.
    std::vector<QString> replacements;
    const bool regex = FReplace->Action() == rtaReplace && FReplace->Engine() == seRegularExpression;
    if (regex) {
        const QString text = TInkorySearchBase::SearchText(FLines);
        auto* engine = dynamic_cast<TInkoryRegexSearch*>(FSearchEngine.get());
        for (const TInkorySearchItem& item : items) {
            const int offset = int(CharacterOffset(item.BeginTextPosition));
            const int length = int(CharacterOffset(item.EndTextPosition) - offset);
            // The matched text is the default, so a hit for which no replacement can be formed is
            // replaced by itself. Skipped hits get an entry too, which keeps the indexes equal to
            // those of items.
            QString replacement = text.mid(offset, length);
            if (engine)
                engine->ReplacementAt(text, offset, length, AReplaceText, replacement);
            replacements.push_back(replacement);
        }
    }
    const auto skipped = [&](const TInkorySearchItem& AItem) {
        return skipBeforeCaret
            && (ABackwards ? Before(AFrom, AItem.BeginTextPosition) : Before(AItem.BeginTextPosition, AFrom));
    };
    if (FReplace->Action() == rtaReplace) {
        std::vector<int> chosen;
        chosen.reserve(items.size());
        for (int i = 0; i < int(items.size()); ++i)
            if (!skipped(items[size_t(i)]))
                chosen.push_back(i);
        const QString fixed = regex ? QString() : ExpandReplacement(AReplaceText, ASearchText);
        const auto replacement
            = [&](int AIndex) -> const QString& { return regex ? replacements[size_t(AIndex)] : fixed; };
        // On false every chosen hit is replaced by the loop below, so the text must still be
        // unchanged then.
        if (ReplaceHitsInLines(items, chosen, replacement))
            return int(chosen.size());
    }
    int replaced = 0;
    int previousLine = -1;
    // Goes from the last hit to the first, because a replacement moves only what comes after it;
    // the positions of the hits still to come stay valid.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const TInkorySearchItem& item = items[size_t(i)];
        if (skipped(item))
            continue;
        // Several hits in one line delete it once. A second deletion would take the line that
        // moved up into its place.
        if (FReplace->Action() == rtaDeleteLine && item.BeginTextPosition.Line == previousLine)
            continue;
        SetTextPositionAndSelection(item.EndTextPosition, item.BeginTextPosition, item.EndTextPosition);
        FSelection->SetActiveMode(smNormal);
        if (regex) {
            SetSelectedText(replacements[size_t(i)]);
            ResetCharacterCount();
        } else
            ReplaceSelectedText(AReplaceText, ASearchText, FReplace->Action());
        previousLine = item.BeginTextPosition.Line;
        ++replaced;
    }
    return replaced;
}

// Undoes what ReplaceText set up. The scope is cleared first, so that the search at the end covers
// the text again and is no longer limited to the old selection. The stored hits are dropped
// because the edits have made them stale.
void TCustomInkory::FinishReplace(bool AWrapAround, bool APrompt)
{
    FReplaceScope = {};
    FSelection->SetActiveMode(FSelection->Mode());
    if (!APrompt) {
        EndUpdate();
        ShowDeferredCaret();
    }
    FSearch->ClearItems();
    FSearch->SetOption(soWrapAround, AWrapAround);
    EndUndoBlock();
    ResetCharacterCount();
    const TInkoryTextPosition start = SelectionStartPosition();
    FPosition.SelectionStart = FPosition.SelectionEnd = start;
    PlaceCaret(start);
    if (APrompt) {
        FViewModel->ResetRows();
        EnsureCursorPositionVisible();
        // Called without a text, this brings back the control's own search text and options, which
        // the replace run had overridden in the engine.
        SearchAll();
        DoChange();
        Invalidate();
    }
}

// The object behind FSearch stays the same one, so pointers to it remain valid.
void TCustomInkory::SetSearch(TInkorySearch* AValue)
{
    FSearch->Assign(AValue);
}

void TCustomInkory::SetReplace(TInkoryReplace* AValue)
{
    FReplace->Assign(AValue);
}

// Painter and view model are checked separately, so a missing one doesn't keep the other from
// dropping its stale data.
void TCustomInkory::ClearMinimapBuffer()
{
    if (FPainter) // a painter made later starts without a buffer
        FPainter->ClearMinimapBuffer();
    // What makes the painter's places in a long line stale makes the view model's stale too.
    if (FViewModel)
        FViewModel->ForgetResumePoints();
}
