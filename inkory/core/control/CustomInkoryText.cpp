// The control's text interface: Text, the selection as positions, offsets and text,
// navigation to a line, and the counts the status bar shows.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/util/InkoryUtils.h"

namespace {

// Gives callers the text, the selection and the caret as positions, whole-text offsets or strings,
// and moves them on request. Positions count characters from 1 and lines from 0; offsets count
// from 0. The selection is an unordered pair in FPosition, an anchor and an end, which the start
// and end getters return sorted. Setting the start collapses the pair, so the end has to be set
// after it. Both setters also put the chosen selection mode back in effect, so a caller that needs
// another active mode saves and restores it.
bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

} // namespace

// Text

QString TCustomInkory::Text()
{
    // During destruction the text reads as empty and the buffer is not touched.
    return FDestroying ? QString() : FLines->Text();
}

void TCustomInkory::SetText(const QString& AValue)
{
    FLines->SetText(AValue);
    SetTopLine(1);
    MoveCaretToBeginning();
    // The records describe edits to the text just replaced, so undoing them on the new text would
    // make no sense.
    ClearUndoAndRedo();
}

void TCustomInkory::ClearUndoAndRedo()
{
    if (FUndoList)
        FUndoList->Clear();
    if (FRedoList)
        FRedoList->Clear();
}

// Reads through the selection: the range becomes anchor and end, and SelectedText returns what
// lies between them. The mode is put back afterwards, the earlier selection is not.
QString TCustomInkory::GetTextBetween(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd)
{
    const TInkorySelectionMode mode = FSelection->Mode();
    FSelection->SetMode(smNormal);
    FPosition.SelectionStart = ABegin;
    FPosition.SelectionEnd = AEnd;
    const QString result = SelectedText();
    FSelection->SetMode(mode);
    return result;
}

// Character offsets into the text as a whole: every line before counts its text and the
// line break it is joined with, which is the buffer's default one for a line that has
// none of its own (an inserted or restored line).

qint64 TCustomInkory::CharacterOffset(const TInkoryTextPosition& APosition) const
{
    // For "ab", CR LF, "cd", the position { 2, 1 } gives 2 + 2 + 2 - 1 = 5. The sum is 64-bit; the
    // int callers narrow it themselves.
    qint64 result = 0;
    const int last = qMin(APosition.Line, FLines->Count());
    for (int line = 0; line < last; ++line)
        result += FLines->StringLength(line) + FLines->LineBreakLength(line);
    return result + APosition.Char - 1;
}

TInkoryTextPosition TCustomInkory::PositionOfCharacterOffset(qint64 AOffset) const
{
    // Negative offsets count as 0. For "ab", CR LF, "cd", offset 5 leaves 5 - 4 = 1 after the
    // first line and ends as { 2, 1 }.
    qint64 rest = qMax<qint64>(0, AOffset);
    const int count = FLines->Count();
    for (int line = 0; line < count; ++line) {
        const int length = FLines->StringLength(line);
        const int breakLength = FLines->LineBreakLength(line);
        // The last line takes whatever is left, and qMin holds an offset beyond the text at that
        // line's end.
        if (rest <= length || line == count - 1 || breakLength == 0)
            return { int(qMin<qint64>(rest, length)) + 1, line };
        rest -= length + breakLength;
    }
    return { 1, 0 };
}

// Selection

bool TCustomInkory::SelectionAvailable() const
{
    const TInkoryTextPosition& anchor = FPosition.SelectionStart;
    const TInkoryTextPosition& end = FPosition.SelectionEnd;
    // Equal characters on different lines still enclose text in normal mode, but in the other mode
    // they make a block of no width.
    return FSelection->Visible()
        && (anchor.Char != end.Char || (anchor.Line != end.Line && FSelection->ActiveMode() == smNormal));
}

TInkoryTextPosition TCustomInkory::SelectionStartPosition() const
{
    return SortedSelectionEdge(false);
}

TInkoryTextPosition TCustomInkory::SelectionEndPosition() const
{
    return SortedSelectionEdge(true);
}

// The earlier (ALater false) or the later of anchor and end; in normal mode never past
// the line's end.
TInkoryTextPosition TCustomInkory::SortedSelectionEdge(bool ALater) const
{
    const bool endFirst = Before(FPosition.SelectionEnd, FPosition.SelectionStart);
    // The two flags differ exactly when the end is the edge wanted: it lies first and the earlier
    // edge is asked for, or it does not and the later one is.
    TInkoryTextPosition result = endFirst != ALater ? FPosition.SelectionEnd : FPosition.SelectionStart;
    if (FSelection->Mode() == smNormal)
        result.Char = qMin(result.Char, FLines->StringLength(result.Line) + 1);
    return result;
}

void TCustomInkory::SetSelectionStartPosition(const TInkoryTextPosition& AValue)
{
    FSelection->SetActiveMode(FSelection->Mode());
    TInkoryTextPosition value = AValue;
    value.Line = FLines->Count() < 2 ? 0 : qBound(0, value.Line, FLines->Count() - 1);
    // Normal mode holds the character within the line, up to just after its last one; otherwise it
    // may lie beyond the text, so that a block can be wider than a short line.
    if (FSelection->Mode() == smNormal)
        value.Char = qBound(1, value.Char, FLines->StringLength(value.Line) + 1);
    else
        value.Char = qMax(1, value.Char);
    // Both edges get the value, so a selection already there is dropped until
    // SetSelectionEndPosition opens a new one.
    FPosition.SelectionStart = value;
    FPosition.SelectionEnd = value;
    Invalidate();
}

void TCustomInkory::SetSelectionEndPosition(const TInkoryTextPosition& AValue)
{
    FSelection->SetActiveMode(FSelection->Mode());
    if (!FSelection->Visible())
        return;
    TInkoryTextPosition value = AValue;
    if (value.Line < 0)
        value.Line = 0;
    else if (value.Line > FLines->Count() - 1) {
        value.Line = qMax(0, FLines->Count() - 1);
        value.Char = FLines->StringLength(value.Line) + 1;
    }
    if (FSelection->Mode() == smNormal)
        value.Char = qBound(1, value.Char, FLines->StringLength(value.Line) + 1);
    else
        value.Char = qMax(1, value.Char);
    if (value != FPosition.SelectionEnd) {
        FPosition.SelectionEnd = value;
        Invalidate();
    }
    // Called even when the end did not move, so a handler cannot take the call as proof of a
    // change.
    if (FEvents.OnSelectionChanged)
        FEvents.OnSelectionChanged(this);
}

int TCustomInkory::SelectionStart() const
{
    return int(CharacterOffset(SelectionStartPosition()));
}

void TCustomInkory::SetSelectionStart(int AValue)
{
    SetSelectionStartPosition(PositionOfCharacterOffset(AValue));
}

int TCustomInkory::SelectionLength() const
{
    if (!SelectionAvailable())
        return 0;
    // A difference of whole-text offsets, so line breaks between the edges count as well.
    return int(CharacterOffset(SelectionEndPosition()) - CharacterOffset(SelectionStartPosition()));
}

void TCustomInkory::SetSelectionLength(int AValue)
{
    SetSelectionEndPosition(PositionOfCharacterOffset(CharacterOffset(SelectionStartPosition()) + AValue));
}

int TCustomInkory::SelectionLineCount() const
{
    return SelectionAvailable() ? SelectionEndPosition().Line - SelectionStartPosition().Line + 1 : 0;
}

QString TCustomInkory::SelectedText()
{
    return SelectedTextOf(false);
}

QString TCustomInkory::SelectedTextOf(bool AWithNuls)
{
    const auto text
        = [this, AWithNuls](int ALine) { return AWithNuls ? FLines->RestoredStrings(ALine) : FLines->Strings(ALine); };
    if (!SelectionAvailable())
        return {};
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    QString result;
    if (FSelection->ActiveMode() == smNormal) {
        // The end character is not part of the selection: from 3 to 6 on one line is mid(2, 3),
        // the characters 3, 4 and 5.
        if (start.Line == end.Line)
            return text(start.Line).mid(start.Char - 1, end.Char - start.Char);
        result = text(start.Line).mid(start.Char - 1) + FLines->GetLineBreak(start.Line);
        for (int line = start.Line + 1; line < end.Line; ++line) {
            result += text(line);
            // A middle line flagged sfEmptyLine contributes its text without a line break.
            if (!FLines->Flags(line).Contains(sfEmptyLine))
                result += FLines->GetLineBreak(line);
        }
        return result + text(end.Line).left(end.Char - 1);
    }
    const TInkoryViewPosition first = TextToViewPosition(start);
    const TInkoryViewPosition last = TextToViewPosition(end);
    // The edges are sorted by line first, so a block dragged down and to the left has its start in
    // the right-hand column; the columns need sorting of their own.
    const int left = qMin(first.Column, last.Column), right = qMax(first.Column, last.Column);
    for (int row = first.Row; row <= last.Row; ++row) {
        // The block is bounded by view columns, so each row is turned back into text positions and
        // cut at its own characters.
        const TInkoryTextPosition from = ViewToTextPosition({ left, row });
        const TInkoryTextPosition to = ViewToTextPosition({ right, row });
        QString piece = text(from.Line).mid(from.Char - 1, to.Char - from.Char);
        // A piece cut short by the line's end is padded to the block's width, unless trailing
        // spaces are to be trimmed; a row with no text in the block stays empty.
        if (!piece.isEmpty() && !FOptions.Contains(eoTrimTrailingSpaces))
            piece = piece.leftJustified(to.Char - from.Char, u' ');
        result += piece;
        // Each row ends with a break, except on the last line of a text that has no trailing one.
        if (from.Line < FLines->Count() - 1 || FLines->TrailingLineBreak())
            result += FLines->GetLineBreak(from.Line);
    }
    return result;
}

void TCustomInkory::SetTextPositionAndSelection(const TInkoryTextPosition& ATextPosition,
    const TInkoryTextPosition& ABlockBeginPosition, const TInkoryTextPosition& ABlockEndPosition)
{
    // Saved because both setters below replace the active mode with the chosen one. The start goes
    // before the end, since setting it collapses the selection.
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    IncPaintLock();
    PlaceCaret(ATextPosition);
    SetSelectionStartPosition(ABlockBeginPosition);
    SetSelectionEndPosition(ABlockEndPosition);
    DecPaintLock();
    FSelection->SetActiveMode(mode);
}

void TCustomInkory::SelectAll()
{
    const int last = qMax(0, FLines->Count() - 1);
    TInkoryTextPosition target { 1, last };
    if (FSelection->Mode() == smNormal)
        target.Char = 1 + FLines->StringLength(last);
    else
        target.Char = 1 + FViewModel->LengthOfLongestLine();
    SetTextPositionAndSelection(TextPosition(), { 1, 0 }, target);
    PlaceCaret(target);
    Invalidate();
}

void TCustomInkory::ClearSelection()
{
    // Collapses onto the anchor, wherever the caret is.
    if (SelectionAvailable())
        FPosition.SelectionEnd = FPosition.SelectionStart;
    Invalidate();
}

void TCustomInkory::Clear()
{
    FLines->Clear();
    FScrollHelper.HorizontalPosition = 0;
    CreateLineNumbersCache(true);
    UpdateScrollBars();
    Invalidate();
}

// A text whose lines are all trimmed to nothing counts as empty, and so does a buffer without
// lines.
bool TCustomInkory::IsEmpty() const
{
    for (int line = 0; line < FLines->Count(); ++line)
        if (!TextTrim(FLines->TextLines(line)).isEmpty())
            return false;
    return true;
}

bool TCustomInkory::IsTextPositionInSelection(const TInkoryTextPosition& ATextPosition) const
{
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    if (start == end)
        return false;
    // The start belongs to the selection and the end does not: with 3 to 6 on one line, character
    // 5 is inside and 6 is outside.
    if (FSelection->ActiveMode() == smNormal)
        return !Before(ATextPosition, start) && Before(ATextPosition, end);
    const int left = qMin(start.Char, end.Char), right = qMax(start.Char, end.Char);
    return ATextPosition.Line >= start.Line && ATextPosition.Line <= end.Line && ATextPosition.Char >= left
        && ATextPosition.Char < right;
}

// Tests that the range lies on one line and holds no word break character. It does not look at the
// characters around the range, so part of a word passes too.
bool TCustomInkory::IsWordSelected() const
{
    const TInkoryTextPosition& anchor = FPosition.SelectionStart;
    const TInkoryTextPosition& end = FPosition.SelectionEnd;
    if (anchor.Line != end.Line || anchor.Line < 0 || anchor.Line >= FLines->Count())
        return false;
    const QString& text = FLines->TextLines(anchor.Line);
    if (text.isEmpty())
        return false;
    for (int i = anchor.Char; i < end.Char; ++i)
        if (i < 1 || i > text.size() || IsWordBreakChar(text.at(i - 1)))
            return false;
    return true;
}

// Navigation

void TCustomInkory::GoToLine(int ALine)
{
    // ALine counts from 1 here, while GoToLineAndSetPosition takes a line counted from 0.
    const TInkoryTextPosition position { 1, ALine - 1 };
    PlaceCaret(position);
    SetSelectionStartPosition(position);
    Invalidate();
}

void TCustomInkory::GoToLineAndSetPosition(int ALine, int AChar, TInkoryResultPosition AResultPosition)
{
    // Folds are opened before the view row is worked out below, because opening them changes the
    // rows of the lines after them.
    if (!FSimpleMode && FCodeFolding->Visible())
        ExpandFoldRangesUpTo(ALine + 1);
    const TInkoryTextPosition position { AChar, ALine };
    PlaceCaret(position);
    PlaceRowInView(TextToViewPosition(position).Row, AResultPosition);
    // Out of sight (a tab opened in the background) the control has no page of its own size
    // to place the line in: the line is placed again, from the start of the line, once shown.
    FCaretPlaceWaiting = isVisible() ? std::nullopt : std::optional(AResultPosition);
    // Uses the caret as read back after PlaceCaret, not the position that was asked for.
    SetSelectionStartPosition(TextPosition());
    Invalidate();
}

void TCustomInkory::PlaceRowInView(int ARow, TInkoryResultPosition AResultPosition)
{
    // Before a count of visible rows is known, it is worked out from the viewport's height.
    if (FViewModel->LineNumbers().VisibleCount == 0)
        FViewModel->LineNumbers().VisibleCount = viewport()->height() / LineHeight();
    switch (AResultPosition) {
    case rpBottom:
        // With row 50 and 20 visible rows, rpBottom sets the top line to 31 and rpMiddle to 41.
        // Near the start of the text the top line is held at 1.
        SetTopLine(qMax(ARow - FViewModel->LineNumbers().VisibleCount + 1, 1));
        break;
    case rpMiddle:
        SetTopLine(qMax(ARow - FViewModel->LineNumbers().VisibleCount / 2 + 1, 1));
        break;
    case rpTop:
        SetTopLine(ARow);
        break;
    }
}

// A binary search, so original line numbers must rise from line to line. The result is an index
// into the current lines, or -1 when no line has the number, as in an empty buffer.
int TCustomInkory::FindOriginalLine(int ALine) const
{
    int lo = 0, hi = FLines->Count() - 1;
    const TInkoryStringRecord* items = FLines->Items();
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int number = items[mid].OriginalLineNumber;
        if (number == ALine)
            return mid;
        if (number < ALine)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

void TCustomInkory::GoToOriginalLineAndSetPosition(
    int ALine, int AChar, TInkoryResultPosition AResultPosition, const QString& AText)
{
    int index = FindOriginalLine(ALine);
    if (index < 0)
        return;
    // A different text at the line means that the buffer and the caller's view of the file
    // disagree, so the file is loaded again. A modified buffer is left alone, as loading would
    // discard its edits.
    if (!AText.isEmpty() && !FState.Modified && FLines->TextLines(index).compare(AText, Qt::CaseInsensitive) != 0
        && !FFile.FullName.isEmpty()) {
        LoadFromFile(FFile.FullName);
        // The reload can put the line at another index, so the earlier one no longer holds.
        index = FindOriginalLine(ALine);
        // Still missing after the reload: the file no longer has the line; stay put.
        if (index < 0)
            return;
    }
    GoToLineAndSetPosition(index, AChar, AResultPosition);
}

void TCustomInkory::MoveCaretToBeginning()
{
    const TInkoryTextPosition position { 1, 0 };
    PlaceCaret(position);
    // Written straight to FPosition, so OnSelectionChanged is not called from here.
    FPosition.SelectionStart = FPosition.SelectionEnd = position;
}

void TCustomInkory::MoveCaretToEnd()
{
    const int last = qMax(0, FLines->Count() - 1);
    const TInkoryTextPosition position { FLines->StringLength(last) + 1, last };
    PlaceCaret(position);
    FPosition.SelectionStart = FPosition.SelectionEnd = position;
}

bool TCustomInkory::IsCaretOnFirstLine()
{
    return TextPosition().Line == 0;
}

bool TCustomInkory::IsCaretOnLastLine()
{
    return TextPosition().Line == FLines->Count() - 1;
}

QChar TCustomInkory::CharAtTextPosition(const TInkoryTextPosition& ATextPosition, bool ASelect)
{
    if (ATextPosition.Line < 0 || ATextPosition.Line >= FLines->Count())
        return QChar();
    const QString& text = FLines->TextLines(ATextPosition.Line);
    if (text.isEmpty() || ATextPosition.Char < 1 || ATextPosition.Char > text.size())
        return QChar();
    // Reached only for a character that exists; a position outside the text returns a null QChar
    // and leaves the selection as it was.
    if (ASelect) {
        FPosition.SelectionStart = ATextPosition;
        FPosition.SelectionEnd = { ATextPosition.Char + 1, ATextPosition.Line };
        Invalidate();
    }
    return text.at(ATextPosition.Char - 1);
}

QChar TCustomInkory::CharAtCursor()
{
    return CharAtTextPosition(TextPosition(), false);
}

QChar TCustomInkory::PreviousCharAtCursor()
{
    const TInkoryTextPosition caret = TextPosition();
    if (caret.Line < 0 || caret.Line >= FLines->Count())
        return QChar();
    const QString& text = FLines->TextLines(caret.Line);
    // The caret may stand one past the last character, which still has a character before it.
    if (text.isEmpty() || caret.Char <= 1 || caret.Char > text.size() + 1)
        return QChar();
    // Characters count from 1 and string indexes from 0, hence the 2: with the caret at 4 in
    // "abcd" this is index 2, the "c".
    return text.at(caret.Char - 2);
}

int TCustomInkory::CaretIndex()
{
    return int(CharacterOffset(TextPosition()));
}

void TCustomInkory::SetCaretIndex(int AValue)
{
    SetTextPosition(PositionOfCharacterOffset(AValue));
}

// Counts

int TCustomInkory::WordCount(bool ASelected)
{
    const QString text = ASelected ? SelectedText() : Text();
    int result = 0;
    int i = 0;
    const int size = int(text.size());
    while (i < size) {
        // This condition is the exact opposite of the one in the inner loop below, so each pass of
        // the outer loop moves forward and the scan ends.
        while (i < size && (text.at(i).unicode() <= u' ' || IsWordBreakChar(text.at(i))))
            ++i;
        if (i >= size)
            break;
        // A run counts as a word only if it is all letters; a single other character inside it
        // keeps the whole run out of the count.
        bool letters = true;
        while (i < size && text.at(i).unicode() > u' ' && !IsWordBreakChar(text.at(i))) {
            letters = letters && text.at(i).isLetter();
            ++i;
        }
        if (letters)
            ++result;
    }
    return result;
}

int TCustomInkory::CharacterCount(bool ASelected)
{
    if (ASelected)
        return VisibleCharacterCount(SelectedText());
    // The whole text is counted only after ResetCharacterCount; otherwise the stored value is
    // returned, which UpdateCharacterCount keeps in step with edits.
    if (FCharacterCount.Calculate) {
        int value = 0;
        QString scratch; // compact lines converted without an allocation per line
        for (int line = 0; line < FLines->Count(); ++line)
            value += VisibleCharacterCount(FLines->TextRef(line, scratch));
        FCharacterCount.Value = value;
        FCharacterCount.Calculate = false;
    }
    return FCharacterCount.Value;
}

void TCustomInkory::ResetCharacterCount()
{
    FCharacterCount.Calculate = true;
    FCharacterCount.Value = 0;
}

void TCustomInkory::UpdateCharacterCount(const QString& AText, bool AInserted)
{
    if (FCharacterCount.Calculate)
        return; // counted whole when next asked
    const int count = VisibleCharacterCount(AText);
    // Relies on each changed piece of text being reported once, since the stored value is not
    // checked against the buffer.
    FCharacterCount.Value += AInserted ? count : -count;
}
