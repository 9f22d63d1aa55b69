// Caret placement, words, comments and tokens at text positions, and what the view
// model asks of the control. The row maths itself lives in TInkoryViewModel.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <algorithm>

// What the view model measures with: the paint helper's text font.

int TCustomInkory::MeasureCharHeight() const
{
    return FPaintHelper->CharHeight();
}

qreal TCustomInkory::MeasureCharWidth() const
{
    return FPaintHelper->CharWidth();
}

bool TCustomInkory::MeasureFixedSizeFont() const
{
    return FPaintHelper->FixedSizeFont();
}

// The two style queries below take no style themselves and read the helper's font stock, so this
// call has to come before them.
void TCustomInkory::MeasureStyle(TFontStyles AStyles)
{
    FPaintHelper->SetStyle(AStyles);
}

bool TCustomInkory::MeasureStyleFixedSize() const
{
    return FPaintHelper->FontStock()->FixedSizeFont();
}

qreal TCustomInkory::MeasureStyleCharWidth() const
{
    return FPaintHelper->FontStock()->CharWidth();
}

int TCustomInkory::ViewportWidth() const
{
    return viewport()->width();
}


// The caret

TInkoryTextPosition TCustomInkory::TextPosition()
{
    // The view position is the one that leads: the text position is worked out from it again on
    // each call, and the stored copy is refreshed on the way, which is why the method isn't const.
    FPosition.Text = ViewToTextPosition(FViewPosition);
    return FPosition.Text;
}

// A caret placed from outside takes an empty selection's anchor along, so that the
// selection start the host reads, and the next command's undo records, are at the caret.
void TCustomInkory::SetTextPosition(const TInkoryTextPosition& AValue)
{
    const bool collapsed = FPosition.SelectionStart == FPosition.SelectionEnd;
    PlaceCaret(AValue);
    if (collapsed)
        CollapseSelectionAtCaret();
}

void TCustomInkory::SetViewPosition(const TInkoryViewPosition& AValue)
{
    // A selection that spans text keeps both its ends; an empty one moves with the caret, as in
    // SetTextPosition.
    const bool collapsed = FPosition.SelectionStart == FPosition.SelectionEnd;
    PlaceCaretInView(AValue);
    if (collapsed)
        CollapseSelectionAtCaret();
}

void TCustomInkory::CollapseSelectionAtCaret()
{
    // Read back from the view position rather than taken from the caller, so the anchor lands
    // where the caret really went after PlaceCaretInView limited the row and column.
    const TInkoryTextPosition caret = TextPosition();
    FPosition.SelectionStart = caret;
    FPosition.SelectionEnd = caret;
}

void TCustomInkory::PlaceCaret(const TInkoryTextPosition& AValue)
{
    // This holds the value as asked for; if the placement below limits it, the next call of
    // TextPosition replaces it with the real position.
    FPosition.Text = AValue;
    PlaceCaretInView(TextToViewPosition(AValue));
}

void TCustomInkory::SetTextPositionLimited(TInkoryTextPosition AValue)
{
    // Lines count from 0, so the last one is Count - 1. The character is left to PlaceCaretInView,
    // and the selection stays as it is, unlike in SetTextPosition.
    AValue.Line = qMin(AValue.Line, FLines->Count() - 1);
    PlaceCaret(AValue);
}

void TCustomInkory::PlaceCaretInView(const TInkoryViewPosition& AValue)
{
    // The other caret setters end up here. The lock holds painting back until the row, the column
    // and the scroll position agree.
    IncPaintLock();
    TInkoryViewPosition value = AValue;
    CreateLineNumbersCache(false);
    value.Row = qMax(value.Row, 1);
    // A row below the last one goes to the end of the text, whatever column was asked for: with 10
    // rows, row 15 becomes row 10 and the column just behind the last line's text. With no rows at
    // all, row 1 is used.
    if (value.Row > FViewModel->LineNumbers().Count) {
        value.Row = qMax(FViewModel->LineNumbers().Count, 1);
        // RowToLine counts lines from 1, while the line store and text positions count them from
        // 0.
        const int line = RowToLine(value.Row) - 1;
        value.Column = TextToViewPosition({ FLines->StringLength(line) + 1, line }).Column;
    }
    if (value.Column < 1)
        value.Column = 1;
    else if (!FScroll->Options().Contains(soPastEndOfLine)) {
        // The limit is checked in characters, since a tab can make columns and characters differ.
        // In a line of 5 characters the caret may stand at character 6, just behind the text, but
        // no further.
        const TInkoryTextPosition text = ViewToTextPosition(value);
        const int length = FLines->StringLength(text.Line);
        if (text.Char > length + 1)
            value.Column = TextToViewPosition({ length + 1, text.Line }).Column;
    }
    FViewPosition = value;
    EnsureCursorPositionVisible(false, false);
    // Set before the lock is released, so that whatever the closing DecPaintLock sets off already
    // finds the caret marked as changed.
    FState.Flags.Include(sfCaretChanged);
    DecPaintLock();
}

bool TCustomInkory::CaretInView()
{
    // One point stands for the caret, so a caret that is partly cut off still counts as in view
    // while that point is inside.
    const QPoint point = ViewPositionToPixels(FViewPosition);
    return viewport()->rect().contains(point);
}

bool TCustomInkory::GetTextPositionOfMouse(TInkoryTextPosition& ATextPosition)
{
    // Asks for the pointer's present place on the screen, not that of a mouse event, so a late
    // call may see another position than the event had.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height())
        return false;
    ATextPosition = PixelsToTextPosition(point.x(), point.y());
    const int last = FLines->Count() - 1;
    // Behind the end of the last line there is no text to point at: the answer is false, although
    // the position has been filled in. When the pointer is outside, the position is left
    // untouched.
    return !(ATextPosition.Line >= last && ATextPosition.Char > FLines->StringLength(last));
}

// Words

QString TCustomInkory::WordAtTextPosition(
    const TInkoryTextPosition& ATextPosition, bool ASelect, const TInkoryCharSet& AAllowedBreakChars)
{
    if (ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count())
        return {};
    const QString& text = FLines->TextLines(ATextPosition.Line);
    const int length = int(text.size());
    if (length == 0 || ATextPosition.Char < 1 || ATextPosition.Char > length)
        return {};
    // The character started from must be a word character by itself. The allowed break characters
    // can extend a word but can't begin the search, so starting on one gives an empty result.
    if (IsWordBreakChar(text.at(ATextPosition.Char - 1)))
        return {};
    auto inWord = [&](QChar AChar) { return !IsWordBreakChar(AChar) || AAllowedBreakChars.Contains(AChar); };
    // In "foo bar" from character 6, the end runs to 8 and the start back to 5, so three
    // characters from index 4 are taken: "bar".
    int end = ATextPosition.Char; // 1-based index after the word
    while (end <= length && inWord(text.at(end - 1)))
        ++end;
    int start = ATextPosition.Char;
    while (start > 1 && inWord(text.at(start - 2)))
        --start;
    const TInkorySelectionOptions options = FSelection->Options();
    // Moves the start alone. If the dot breaks words, the 14 of "3.14" grows to the whole number,
    // while a search started on the 3 still ends before the dot.
    if (options.Contains(soExpandRealNumbers))
        while (start > 1) {
            const QChar c = text.at(start - 2);
            if (c != u'.' && !(c >= u'0' && c <= u'9') && c != u'E' && c != u'e')
                break;
            --start;
        }
    // Comes after the number step, so a prefix in front of an extended number is taken along too.
    if (options.Contains(soExpandPrefix))
        while (start > 1 && FSelection->PrefixCharacters().contains(text.at(start - 2)))
            --start;
    // The caret isn't moved; the selection end is the position just behind the word.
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
    // Keeps the index below inside the text when the caret stands behind the line. An empty line
    // gives 0 here, skips the loop and ends at character 1.
    result.Char = qMin<int>(result.Char, int(text.size()));
    // Looks for a break followed by a word character. Started on a break it goes on to the word
    // before: in "foo bar", character 6 gives 5, and the space at 4 gives 1.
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
    // The result is the position behind the word: in "foo bar", character 1 gives 4. From the
    // space at 4 the search passes into "bar" and gives 8, the end of the line.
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
    // Stops on the word's first character, not on the break before it, and unlike WordStart
    // doesn't cross a break to reach an earlier word.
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
    // The character before the position decides, which is why the position must be at least 2 and
    // may be one behind the line. In "foo bar", character 2 gives 3, the last letter before the
    // space.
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
    // A character counts if it occurs anywhere in a comment mark, so a match is just a candidate;
    // IsCommentAtCaretPosition checks the whole run.
    auto inList = [AChar](const QStringList& AList) {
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
    // Tells whether the caret touches a comment mark, not whether it is inside a comment: behind
    // "x //" the run is "//" and matches, while behind ordinary words of a comment the answer is
    // false.
    const TInkoryTextPosition caret = TextPosition();
    const QString text = FLines->Strings(caret.Line);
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
        // An empty entry has to be left out, as it would be a prefix of any run. Longer runs match
        // too, such as "///" for "//".
        return std::any_of(AList.begin(), AList.end(),
            [&run](const QString& AItem) { return !AItem.isEmpty() && run.startsWith(AItem); });
    };
    return prefixOfRun(comments.BlockComments) || prefixOfRun(comments.LineComments);
}

bool TCustomInkory::GetTokenAtTextPosition(const TInkoryTextPosition& ATextPosition, QString& AToken,
    TInkoryHighlighterAttribute*& AAttribute, int& AStart, TInkoryRangeType& ATokenType)
{
    // These three are cleared for a failed search; the token type is not, so it may be read only
    // after a true result.
    AToken.clear();
    AAttribute = nullptr;
    AStart = 0;
    if (FSimpleMode || ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count() || !FHighlighter->Loaded())
        return false;
    const QString text = FLines->Strings(ATextPosition.Line);
    // The line is read on from the state stored for the line before, so a comment or string opened
    // further up is recognised. This moves the control's own highlighter, which is left wherever
    // the search stops.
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
        // Neighbouring pieces of the same type are joined into one token, which keeps the
        // attribute of its first piece.
        while (!FHighlighter->EndOfLine() && FHighlighter->TokenType() == type) {
            QString next;
            FHighlighter->GetToken(next);
            token += next;
            FHighlighter->Next();
        }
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

bool TCustomInkory::FoldingOnCurrentLine()
{
    // The fold table is indexed by line numbers from 1, and an empty entry means that no fold
    // starts there.
    const int line = TextPosition().Line + 1;
    return line >= 0 && line < int(FCodeFoldings.RangeFromLine.size())
        && FCodeFoldings.RangeFromLine[std::size_t(line)];
}

// Indentation helpers

int TCustomInkory::LeadingIndentation(const QString& AText) const
{
    int result = 0;
    // At least 1, because the width is a divisor below.
    const int width = qMax(1, FTabs->Width());
    for (const QChar c : AText) {
        if (c.unicode() > u' ')
            break;
        // With a width of 4, two spaces and a tab make 4 when tabs go to column stops, and 6 when
        // each tab adds its full width.
        if (c == u'\t')
            result += FTabs->Options().Contains(toColumns) ? width - result % width : width;
        else
            ++result;
    }
    return result;
}

int TCustomInkory::IndentationInColumns(const QString& AText, int ALimit) const
{
    // The limit counts characters, not columns; zero or less means the whole text. Tabs go to the
    // next stop here whatever the tab options say.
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
    // Walks left from the character before AChar, over at most ACount characters when that is
    // positive. Places behind the end of the text count as white space, and character 1 has
    // nothing before it, so the answer is true.
    for (int i = AChar - 1, n = 0; i >= 1 && (ACount <= 0 || n < ACount); --i, ++n)
        if (i <= AText.size() && AText.at(i - 1).unicode() > u' ')
            return false;
    return true;
}

int TCustomInkory::FirstLineBreak(const QString& AText) const
{
    for (int i = 0; i < AText.size(); ++i)
        if (AText.at(i) == u'\r' || AText.at(i) == u'\n')
            return i;
    // Without a break the length is returned, so the result can serve as the first line's length
    // either way.
    return int(AText.size());
}
