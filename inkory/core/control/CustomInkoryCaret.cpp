// Caret and selection moves, word selection, one-row scrolling and the extra carets of
// multi-caret editing. Text positions count Char from 1 and Line from 0; view
// positions count Column and Row from 1 after folding and word wrap.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/util/InkoryTimer.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Shared by both line-begin moves, the single caret's and the extra carets', so they agree on
// where the text of a line starts.
bool IsBlankForLineBegin(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return c == u'\t' || (c >= 10 && c <= 13) || c == u' ' || c == 0x85 || c == 0xA0 || AChar.isSpace();
}

} // namespace

// Tells which characters the caret must step over because they have no cell of their own.
// Combining characters never have one; the others gain one when the option that shows them is on.
bool TCustomInkory::TakesNoCell(QChar AChar) const
{
    const char16_t c = AChar.unicode();
    if (IsCombiningCharacter(AChar))
        return true;
    if (c == 26)
        return !FOptions.Contains(eoShowNullCharacters);
    // The ranges leave out 0, tab, line feed and carriage return, which therefore keep their cell
    // whatever the options say.
    if ((c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 25) || (c >= 27 && c <= 31))
        return !FOptions.Contains(eoShowControlCharacters);
    if (c == 0x200B)
        return !FOptions.Contains(eoShowZeroWidthSpaces);
    return false;
}

int TCustomInkory::CaretRowCount()
{
    // The cache call comes before the read, so row limits should be taken from here and not
    // straight from the view model.
    CreateLineNumbersCache(false);
    return FViewModel->LineNumbers().Count;
}

// Ends the current undo group, so typing before and after a caret move is undone separately. With
// uoGroupUndo on, edits may run together, and with nothing to undo there is no group to end.
void TCustomInkory::AddGroupBreakForCaretMove()
{
    if (!ReadOnly() && !FUndo->Options().Contains(uoGroupUndo) && FUndoList->CanUndo())
        FUndoList->AddGroupBreak();
}

// Caret and selection records let undo put the caret back around edits; moves made
// while read-only are not edits and leave the history as it is.
void TCustomInkory::AddCaretRecord(
    TInkoryChangeReason AReason, const TInkoryTextPosition& ACaret, TInkorySelectionMode ASelectionMode)
{
    // The selection ends are read from FPosition at this moment, so the record must be added
    // before a move changes them.
    if (!ReadOnly())
        FUndoList->AddChange(
            AReason, ACaret, FPosition.SelectionStart, FPosition.SelectionEnd, QString(), ASelectionMode, 0);
}

// Common last step of the caret moves. AFrom becomes the anchor only when the selection is still
// empty; a selection being extended keeps the start it has.
void TCustomInkory::MoveCaretAndSelection(
    const TInkoryTextPosition& AFrom, const TInkoryTextPosition& ATo, bool ASelect)
{
    IncPaintLock();
    AddGroupBreakForCaretMove();
    FDocument->BeginEdit(InkoryUndoBlockCaret);
    // Closes the edit block first and releases the paint lock after it, so painting resumes once
    // the edit is complete. The guard keeps both pairs balanced however the function is left.
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        DecPaintLock();
    });
    // Must come before the changes below: it stores the caret and selection as they were, which is
    // what undo has to put back.
    AddCaretRecord(SelectionAvailable() ? crSelection : crCaret, TextPosition(), FSelection->ActiveMode());
    if (ASelect) {
        // A column selection may be one column wide and still span rows: compare the
        // ends rather than asking whether anything is selected.
        if (FPosition.SelectionStart == FPosition.SelectionEnd)
            SetSelectionStartPosition(AFrom);
        SetSelectionEndPosition(ATo);
    } else
        SetSelectionStartPosition(ATo);
    PlaceCaret(ATo);
}

void TCustomInkory::MoveCaretHorizontally(int ACount, bool ASelect)
{
    const TInkoryTextPosition p = TextPosition();
    // With nothing selected, both ends are pulled to the caret, because the start is handed on
    // below as the anchor of a new selection.
    if (FPosition.SelectionStart == FPosition.SelectionEnd) {
        FPosition.SelectionStart = p;
        FPosition.SelectionEnd = p;
    }
    AddGroupBreakForCaretMove();
    // A bound caret stays within the text, at most one past the last character. It roams freely
    // only with soPastEndOfLine on and word wrap off.
    const bool bound = !(FScroll->Options().Contains(soPastEndOfLine) && !FWordWrap->Active());
    const QString line = FLines->Strings(p.Line);
    const int length = int(line.size());
    TInkoryTextPosition target = p;
    // Only single steps cross a line border; a longer move stops at the edge of its own line. From
    // char 1, a step left lands after the last character above: a line of 5 characters gives char
    // 6.
    if (bound && ACount == -1 && p.Char == 1 && p.Line > 0)
        target = { int(FLines->Strings(p.Line - 1).size()) + 1, p.Line - 1 };
    else if (bound && ACount == 1 && p.Char > length && p.Line < FLines->Count()) {
        // A step right from the end of the last line has nowhere to go, so nothing is moved or
        // recorded.
        if (p.Line >= FLines->Count() - 1)
            return;
        target = { 1, p.Line + 1 };
    } else {
        // Example for a bound caret in a line of 5 characters: from char 4, a move by 10 gives 14
        // and is cut to 6, while a move by -10 gives 1.
        target.Char = std::max(1, p.Char + ACount);
        if (bound && ACount > 0)
            target.Char = std::min(target.Char, length + 1);
        // Keeps going in the direction of travel past characters without a cell and out of the
        // middle of surrogate pairs. With a letter at 1, its combining accent at 2 and another
        // letter at 3, a step right from 1 lands on 3 and a step left from 3 lands on 1.
        const int step = ACount < 0 ? -1 : 1;
        while (target.Char <= length && target.Char > 1
            && (TakesNoCell(line.at(target.Char - 1)) || IsInsideSurrogatePair(line, target.Char - 1)))
            target.Char += step;
        target.Char = std::clamp(target.Char, 1, std::max(target.Char, 1));
    }
    // Trailing spaces are trimmed only when the caret leaves the line without selecting; trimming
    // during a selection could remove text that the selection covers.
    if (!ASelect && target.Line != p.Line) {
        TrimTrailingSpacesOfLine(p.Line, false);
        TrimTrailingSpacesOfLine(target.Line, false);
    }
    MoveCaretAndSelection(FPosition.SelectionStart, target, ASelect);
}

// Counts in view rows, so a folded range is crossed in one step and a wrapped line takes one step
// for each of its pieces.
void TCustomInkory::MoveCaretVertically(int ACount, bool ASelect)
{
    const TInkoryViewPosition caret = FViewPosition;
    const int rows = CaretRowCount();
    TInkoryViewPosition target { caret.Column, caret.Row + ACount };
    TInkoryTextPosition position;
    if (target.Row > rows) {
        // Past the last row: the end of the text shown there, in that row's own columns
        // (the row may show a folded range's last line or a wrapped line's last piece).
        const int line = std::max(0, std::min(RowToLine(std::max(rows, 1)) - 1, FLines->Count() - 1));
        position = { int(FLines->Strings(line).size()) + 1, line };
    } else {
        // A move above the first row stops at row 1 and keeps its column, unlike a move past the
        // last row, which goes to the end of the text.
        if (target.Row < 1)
            target.Row = 1;
        position = ViewToTextPosition(target);
    }
    // Compares with the line where the selection starts, which may differ from the caret's line
    // when a selection is being dropped.
    if (!ASelect && position.Line != FPosition.SelectionStart.Line) {
        TrimTrailingSpacesOfLine(FPosition.SelectionStart.Line, false);
        TrimTrailingSpacesOfLine(position.Line, false);
    }
    MoveCaretAndSelection(FPosition.SelectionStart, position, ASelect);
}

// Finds the start of the next word. A position outside the buffer, or a search that runs off the
// end, gives the start of the text, unless a selection exists: then the position comes back
// unchanged, so that extending a selection does not wrap around.
TInkoryTextPosition TCustomInkory::NextWordPosition(const TInkoryTextPosition& APosition) const
{
    const TInkoryTextPosition start { 1, 0 };
    if (APosition.Line < 0 || APosition.Line >= FLines->Count())
        return SelectionAvailable() ? APosition : start;
    TInkoryTextPosition p = APosition;
    QString line = FLines->Strings(p.Line);
    // Skips the rest of the word, then the break characters after it. In "foo  bar", char 2 moves
    // to 4 and then to 6, the b. If the line holds no further word, the result is its end, one
    // past the last character.
    if (p.Char <= line.size()) {
        int c = p.Char;
        while (c <= line.size() && !IsWordBreakChar(line.at(c - 1)))
            ++c;
        while (c <= line.size() && IsWordBreakChar(line.at(c - 1)))
            ++c;
        return { c, p.Line };
    }
    // From the end of a line, looks for the first following line with a word in it; empty lines
    // and lines made only of break characters are passed over.
    for (;;) {
        ++p.Line;
        if (p.Line >= FLines->Count())
            return SelectionAvailable() ? APosition : start; // wraps to the start of the text
        line = FLines->Strings(p.Line);
        if (!line.isEmpty() && !IsWordBreakChar(line.at(0)))
            return { 1, p.Line };
        if (!line.isEmpty()) {
            int c = 1;
            while (c <= line.size() && IsWordBreakChar(line.at(c - 1)))
                ++c;
            if (c <= line.size())
                return { c, p.Line };
        }
    }
}

TInkoryTextPosition TCustomInkory::PreviousWordPosition(const TInkoryTextPosition& APosition) const
{
    if (APosition.Line < 0 || APosition.Line >= FLines->Count())
        return APosition;
    int lineIndex = APosition.Line;
    QString line = FLines->Strings(lineIndex);
    // Starts one character to the left, so a caret already on the first letter of a word finds the
    // word before it. In "foo bar", char 5 gives c = 4, the space; skipping it gives 3, and the
    // last loop walks back to 1.
    int c = std::min(int(line.size()), APosition.Char) - 1;
    if (c <= 1) {
        // On the second character the word (or line) start is char 1 of this line;
        // only from char 1 does the move go to the end of the line above.
        if (APosition.Char > 1)
            return { 1, lineIndex };
        if (lineIndex > 0)
            return { int(FLines->Strings(lineIndex - 1).size()) + 1, lineIndex - 1 };
        if (!SelectionAvailable()) {
            const int last = FLines->Count() - 1;
            return { int(FLines->Strings(last).size()) + 1, last }; // wraps to the end of the text
        }
        return { int(line.size()) + 1, 0 };
    }
    for (;;) {
        while (c > 0 && IsWordBreakChar(line.at(c - 1)))
            --c;
        // The line held nothing but breaks up to here, so the search goes on from the end of the
        // line above. An empty line leaves c at 0 and is passed in the same way.
        if (c == 0 && lineIndex > 0) {
            --lineIndex;
            line = FLines->Strings(lineIndex);
            c = int(line.size());
            continue;
        }
        break;
    }
    // Here c stands on a word's character; looking one to its left stops on the first letter
    // instead of on the break before it.
    while (c >= 2 && !IsWordBreakChar(line.at(c - 2)))
        --c;
    // c is still 0 when the search reached the top of the text through breaks alone; char 1 is the
    // lowest valid position.
    return { std::max(c, 1), lineIndex };
}

void TCustomInkory::MoveCaretToNextWord(TInkoryCommand ACommand)
{
    const TInkoryTextPosition p = TextPosition();
    // An outer block around the one MoveCaretAndSelection opens, so the record added here and the
    // move belong together.
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    AddCaretRecord(crCaret, p, smNormal);
    // WordRight goes straight to the next word. The selecting command first stops at the end of
    // the current word and goes on to the next only when the caret is already there.
    TInkoryTextPosition target = WordEnd(p);
    if (target == p || ACommand == TKeyCommands::WordRight)
        target = NextWordPosition(p);
    MoveCaretAndSelection(p, target, ACommand == TKeyCommands::SelectionWordRight);
}

void TCustomInkory::MoveCaretToPreviousWord(TInkoryCommand ACommand)
{
    const TInkoryTextPosition p = TextPosition();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    AddCaretRecord(crCaret, p, smNormal);
    // As in MoveCaretToNextWord: WordLeft goes straight to the previous word, while the selecting
    // command first stops at the start of the current one.
    TInkoryTextPosition target = WordStart(p);
    if (target == p || ACommand == TKeyCommands::WordLeft)
        target = PreviousWordPosition(p);
    MoveCaretAndSelection(p, target, ACommand == TKeyCommands::SelectionWordLeft);
}

void TCustomInkory::MoveCaretToLineBegin(bool ASelect)
{
    const TInkoryTextPosition p = TextPosition();
    TInkoryTextPosition target { 1, p.Line };
    // With word wrap on, the target is the start of the caret's own row, which may lie in the
    // middle of the line.
    if (FWordWrap->Active())
        target = ViewToTextPosition({ 1, FViewPosition.Row });
    else {
        const QString line = FLines->Strings(p.Line);
        // i ends on the first non-blank character, or one past the end of a blank line. With two
        // leading spaces i is 3: a caret at 5 goes to 3, then to 1, then back to 3.
        int i = 1;
        while (i <= line.size() && IsBlankForLineBegin(line.at(i - 1)))
            ++i;
        // Alternates between the first non-blank character and the line start.
        target.Char = p.Char != i ? i : 1;
    }
    MoveCaretAndSelection(FPosition.SelectionStart, target, ASelect);
}

void TCustomInkory::MoveCaretToLineEnd(bool ASelect)
{
    const TInkoryTextPosition p = TextPosition();
    const QString line = FLines->Strings(p.Line);
    // Finds the place after the last character above code 32. In "ab" followed by two spaces that
    // is char 3: a caret before it stops there, and one at 3 or beyond goes to the real end, char
    // 5.
    int e = int(line.size());
    while (e > 0 && line.at(e - 1).unicode() < 33)
        --e;
    ++e;
    const TInkoryTextPosition target { p.Char < e ? e : int(line.size()) + 1, p.Line };
    MoveCaretAndSelection(FPosition.SelectionStart, target, ASelect);
}

void TCustomInkory::MoveCaretPage(TInkoryCommand ACommand)
{
    int rows = FViewModel->LineNumbers().VisibleCount;
    if (FScroll->Options().Contains(soHalfPage))
        rows /= 2;
    if (ACommand == TKeyCommands::PageUp || ACommand == TKeyCommands::SelectionPageUp)
        rows = -rows;
    // The view and the caret move by the same number of rows, which keeps the caret at its height
    // on the screen. A page of 25 rows with soHalfPage moves both by 12.
    SetTopLine(FViewModel->LineNumbers().TopLine + rows);
    MoveCaretVertically(rows, ACommand == TKeyCommands::SelectionPageUp || ACommand == TKeyCommands::SelectionPageDown);
}

void TCustomInkory::MoveCaretPageHorizontally(TInkoryCommand ACommand)
{
    int columns = ColumnsInRow(FViewPosition.Row);
    if (ACommand == TKeyCommands::PageLeft || ACommand == TKeyCommands::SelectionPageLeft)
        columns = -columns;
    MoveCaretHorizontally(
        columns, ACommand == TKeyCommands::SelectionPageLeft || ACommand == TKeyCommands::SelectionPageRight);
}

void TCustomInkory::MoveCaretToPageTopOrBottom(TInkoryCommand ACommand)
{
    const bool top = ACommand == TKeyCommands::PageTop || ACommand == TKeyCommands::SelectionPageTop;
    // The last row of the page may lie below the text. With top row 1, 40 visible rows and 10 rows
    // of text, row 40 is clamped to 10 below.
    const int row = top ? FViewModel->LineNumbers().TopLine : FViewModel->LineNumbers().TopLine + FViewModel->LineNumbers().VisibleCount - 1;
    const TInkoryTextPosition target
        = ViewToTextPosition({ FViewPosition.Column, std::clamp(row, 1, std::max(CaretRowCount(), 1)) });
    MoveCaretAndSelection(TextPosition(), target,
        ACommand == TKeyCommands::SelectionPageTop || ACommand == TKeyCommands::SelectionPageBottom);
}

void TCustomInkory::MoveCaretToEditorTop(TInkoryCommand ACommand)
{
    MoveCaretAndSelection(TextPosition(), { 1, 0 }, ACommand == TKeyCommands::SelectionEditorTop);
}

void TCustomInkory::MoveCaretToEditorBottom(TInkoryCommand ACommand)
{
    // An empty buffer has no last line to measure, so its start serves as the bottom.
    TInkoryTextPosition target { 1, 0 };
    if (FLines->Count() > 0) {
        const int last = FLines->Count() - 1;
        target = { int(FLines->Strings(last).size()) + 1, last };
    }
    MoveCaretAndSelection(TextPosition(), target, ACommand == TKeyCommands::SelectionEditorBottom);
}

void TCustomInkory::SetCaretChar(int AChar)
{
    SetTextPosition({ AChar, TextPosition().Line });
}

void TCustomInkory::SetCaretLine(int ALine)
{
    SetTextPosition({ TextPosition().Char, ALine });
}

void TCustomInkory::SelectWordAtCaret()
{
    SelectWordAtPosition(TextPosition());
}

void TCustomInkory::SelectWordAtPosition(const TInkoryTextPosition& ATextPosition)
{
    if (FLines->Count() == 0)
        return;
    // A position outside the text is pulled to the nearest line, and a char below 1 becomes 1.
    TInkoryTextPosition p { std::max(ATextPosition.Char, 1), std::clamp(ATextPosition.Line, 0, FLines->Count() - 1) };
    const QString line = FLines->Strings(p.Line) + QChar(0); // the NUL ends the last word
    // The size includes the added NUL, so for "abc" it is 4. A char of 5 or more only puts the
    // caret at 4, the end of the text, and selects nothing.
    if (p.Char > line.size()) {
        PlaceCaret({ int(line.size()), p.Line });
        return;
    }
    FState.ExecutingSelectionCommand = true;
    // Both ends grow outward from p, and end stays one past the word. In "foo bar", char 6 gives 5
    // to 8. On the space at 4, end does not move but start runs back to 1, so "foo" is selected.
    int end = p.Char;
    while (end <= line.size() && !IsWordBreakChar(line.at(end - 1)))
        ++end;
    int start = p.Char;
    while (start > 1 && !IsWordBreakChar(line.at(start - 2)))
        --start;
    // Scans again from p when the word begins with a digit, because a break character such as a
    // decimal point may have split the number. In "v 3.14" with p on the 1, start goes back to 3
    // and end to 7, which takes in "3.14".
    if (FSelection->Options().Contains(soExpandRealNumbers) && start <= line.size() && line.at(start - 1).isDigit()) {
        auto isNumberChar = [](QChar c) { return c.isDigit() || c == u'.' || c == u'E' || c == u'e'; };
        start = p.Char;
        while (start > 1 && isNumberChar(line.at(start - 2)))
            --start;
        end = p.Char;
        while (end <= line.size() && isNumberChar(line.at(end - 1)))
            ++end;
    }
    // Widens the selection to the left only, and only over characters directly in front of the
    // word.
    if (FSelection->Options().Contains(soExpandPrefix))
        while (start > 1 && FSelection->PrefixCharacters().contains(line.at(start - 2)))
            --start;
    PlaceCaret({ end, p.Line });
    SetSelectionStartPosition({ start, p.Line });
    SetSelectionEndPosition({ end, p.Line });
    Invalidate();
}

void TCustomInkory::ScrollByLine(TInkoryCommand ACommand)
{
    const int caretRow = FViewPosition.Row;
    const int top = FViewModel->LineNumbers().TopLine;
    // The view scrolls only while the caret's row is on the page; otherwise just the final call
    // runs.
    if (caretRow >= top && caretRow < top + FViewModel->LineNumbers().VisibleCount) {
        if (ACommand == TKeyCommands::ScrollUp) {
            SetTopLine(top - 1);
            // TopLine is read again because SetTopLine decides where the view ends up. With top 5,
            // 10 visible rows and the caret on row 14, scrolling up gives top 4 and last row 13,
            // so the caret moves up by one to stay on the page.
            const int last = FViewModel->LineNumbers().TopLine + FViewModel->LineNumbers().VisibleCount - 1;
            if (caretRow > last)
                MoveCaretVertically(last - caretRow, false);
        } else {
            SetTopLine(top + 1);
            if (caretRow < FViewModel->LineNumbers().TopLine)
                MoveCaretVertically(FViewModel->LineNumbers().TopLine - caretRow, false);
        }
    }
    EnsureCursorPositionVisible(false, false);
}

// Extra carets

void TCustomInkory::AddCaret(const TInkoryViewPosition& AViewPosition)
{
    if (AViewPosition.Row > CaretRowCount())
        return;
    // The first extra caret starts the blinking. The timer is created and connected once and then
    // reused, since a second connection would flip the drawing flag twice per tick.
    if (FMultiEdit.Carets.empty()) {
        FMultiEdit.Draw = true;
        FMultiEdit.SelectionAvailable = false;
        if (!FMultiEdit.Timer) {
            FMultiEdit.Timer = new TInkoryTimer(this);
            connect(FMultiEdit.Timer, &QTimer::timeout, this, [this] { MultiCaretTimerTick(); });
        }
        // The flash time covers a whole on and off cycle, so each phase gets half: 1000 ms gives a
        // tick every 500.
        FMultiEdit.Timer->setInterval(std::max(1, QApplication::cursorFlashTime() / 2));
        FMultiEdit.Timer->start();
    }
    // A second caret on the same spot would run each replayed command twice there.
    for (const TInkoryMultiCaret& caret : FMultiEdit.Carets)
        if (caret.Column == AViewPosition.Column && caret.Row == AViewPosition.Row)
            return;
    TInkoryMultiCaret caret;
    caret.Column = AViewPosition.Column;
    caret.Row = AViewPosition.Row;
    FMultiEdit.Carets.push_back(caret);
    // The replay relies on this order: the front caret is the topmost, and edits run from the last
    // caret back.
    SortCarets();
}

void TCustomInkory::AddMultipleCarets(const TInkoryViewPosition& AViewPosition)
{
    if (FViewPosition.Row > CaretRowCount())
        return;
    // Copied by value, since AddCaret grows and sorts the vector during the loop. The column comes
    // from the anchor, not from the argument: an anchor at column 5, row 3 and a target on row 6
    // give carets at column 5 on rows 3 to 6.
    const TInkoryViewPosition anchor = FMultiEdit.Carets.empty() ? FViewPosition : FMultiEdit.Carets.back();
    for (int row = std::min(anchor.Row, AViewPosition.Row); row <= std::max(anchor.Row, AViewPosition.Row); ++row)
        AddCaret({ anchor.Column, row });
}

bool TCustomInkory::IsMultiEditCaretFound(int ALine) const
{
    if (!FCaret->MultiEdit()->Options().Contains(meoShowActiveLine))
        return false;
    // ALine is compared with view rows, so it must count from 1 and after folding and wrapping,
    // not as a text line.
    return std::any_of(FMultiEdit.Carets.cbegin(), FMultiEdit.Carets.cend(),
        [ALine](const TInkoryMultiCaret& ACaret) { return ACaret.Row == ALine; });
}

void TCustomInkory::ClearCarets()
{
    FMultiEdit.SelectionAvailable = false;
    // The timer is only stopped, so AddCaret can start it again.
    if (FMultiEdit.Timer)
        FMultiEdit.Timer->stop();
    FMultiEdit.Carets.clear();
    Invalidate();
}

void TCustomInkory::RemoveDuplicateCarets()
{
    auto& carets = FMultiEdit.Carets;
    // Sorting comes first because std::unique drops only neighbouring equals.
    SortCarets();
    carets.erase(std::unique(carets.begin(), carets.end(),
                     [](const TInkoryMultiCaret& A, const TInkoryMultiCaret& B) {
                         return A.Column == B.Column && A.Row == B.Row;
                     }),
        carets.end());
    // An edit may have removed rows, which leaves carets below the last one.
    const int rows = CaretRowCount();
    std::erase_if(carets, [rows](const TInkoryMultiCaret& ACaret) { return ACaret.Row > rows; });
    // A single remaining caret is no longer multi-caret editing, so the mode ends.
    if (carets.size() <= 1)
        ClearCarets();
}

void TCustomInkory::SortCarets()
{
    std::stable_sort(
        FMultiEdit.Carets.begin(), FMultiEdit.Carets.end(), [](const TInkoryMultiCaret& A, const TInkoryMultiCaret& B) {
            return A.Row < B.Row || (A.Row == B.Row && A.Column < B.Column);
        });
}

void TCustomInkory::MultiCaretTimerTick()
{
    // One flag serves all extra carets, which therefore blink together.
    FMultiEdit.Draw = !FMultiEdit.Draw;
    Invalidate();
}

void TCustomInkory::CaretSettingsChanged(QObject* ASender)
{
    ClearCarets();
    RepaintChanged(ASender);
}

// Multi-caret replay. The carets are kept as text positions while the command runs on
// each of them, so tabs (view columns wider than one character) and several carets on
// one line never confuse a column with a character index.
bool TCustomInkory::ReplayOnCarets(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    using K = TKeyCommands;
    // At least one extra caret must exist, because the front one is read below. The guard closes
    // this block on the early returns.
    FDocument->BeginEdit(InkoryUndoBlockMultiCaret);
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    const TInkoryTextPosition first = ViewToTextPosition(FMultiEdit.Carets.front());
    FUndoList->AddChange(crMultiCaret, first, first, first, QString(), smNormal, 0);

    const bool selections = FMultiEdit.SelectionAvailable;
    if (selections && (ACommand == K::Copy || ACommand == K::Tab)) {
        if (ACommand == K::Copy)
            ExecuteCommand(ACommand, AChar, AData);
        return false;
    }
    // The extra carets are dropped before the undo runs, since their places belong to the text as
    // it is now.
    if (ACommand == K::Undo) {
        ClearCarets();
        ExecuteCommand(ACommand, AChar, AData);
        return true;
    }
    // positions[i] belongs to Carets[i] until the results are written back below; sorting or
    // removing carets in between would break the pairing.
    std::vector<TInkoryTextPosition> positions;
    positions.reserve(FMultiEdit.Carets.size());
    for (const TInkoryMultiCaret& caret : FMultiEdit.Carets)
        positions.push_back(ViewToTextPosition(caret));

    switch (ACommand) {
    case K::Left:
    case K::Right:
    case K::SelectionLeft:
    case K::SelectionRight:
    case K::LineBegin:
    case K::LineEnd:
    case K::SelectionLineBegin:
    case K::SelectionLineEnd:
        MoveCaretsInLine(ACommand, positions);
        break;
    case K::Backspace:
    case K::Char:
    case K::Cut:
    case K::Paste:
    case K::Tab:
        if (selections)
            ReplayOnSelections(ACommand, AChar, AData, positions);
        else
            ReplayEditOnCarets(ACommand, AChar, AData, positions);
        break;
    default:
        return true; // other commands do nothing while extra carets exist
    }
    // Converted back only now, because the edits may have changed tabs, folding or wrapping and
    // with them the columns and rows.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const TInkoryViewPosition view = TextToViewPosition(positions[i]);
        FMultiEdit.Carets[i].Column = view.Column;
        FMultiEdit.Carets[i].Row = view.Row;
    }
    if (FEvents.OnMultiCaretChanged)
        FEvents.OnMultiCaretChanged(this);
    // The edit is closed by hand here, and the guard dismissed so that it does not close twice.
    // The clean-up below needs the finished text for its row count.
    closing.dismiss();
    FDocument->EndEdit();
    RemoveDuplicateCarets();
    Invalidate();
    return true;
}

// Moves each caret within its own line: at either end it stays there instead of crossing to the
// next line as the single caret does.
void TCustomInkory::MoveCaretsInLine(TInkoryCommand ACommand, std::vector<TInkoryTextPosition>& APositions)
{
    using K = TKeyCommands;
    const bool selecting = ACommand == K::SelectionLeft || ACommand == K::SelectionRight
        || ACommand == K::SelectionLineBegin || ACommand == K::SelectionLineEnd;
    // The first selecting move stores each caret's present place as its anchor. Later selecting
    // moves leave the anchors alone, so the selections grow from where they began.
    if (selecting && !FMultiEdit.SelectionAvailable) {
        FMultiEdit.SelectionAvailable = true;
        for (std::size_t i = 0; i < APositions.size(); ++i) {
            FMultiEdit.Carets[i].AnchorChar = APositions[i].Char;
            FMultiEdit.Carets[i].AnchorLine = APositions[i].Line;
        }
    } else if (ACommand == K::Left || ACommand == K::Right)
        FMultiEdit.SelectionAvailable = false;
    const bool bound = !FScroll->Options().Contains(soPastEndOfLine);
    for (TInkoryTextPosition& p : APositions) {
        const QString line = FLines->Strings(p.Line);
        switch (ACommand) {
        case K::Left:
        case K::SelectionLeft:
            if (p.Char > 1)
                --p.Char;
            break;
        case K::Right:
        case K::SelectionRight:
            if (!bound || p.Char <= line.size())
                ++p.Char;
            break;
        case K::LineBegin: {
            int i = 1;
            while (i <= line.size() && IsBlankForLineBegin(line.at(i - 1)))
                ++i;
            // Differs from MoveCaretToLineBegin at char 1, where the caret stays. With two leading
            // spaces, char 5 goes to 3 and 3 goes to 1.
            p.Char = i < p.Char ? i : 1;
            break;
        }
        case K::SelectionLineBegin:
            p.Char = 1;
            break;
        default: // line end
            p.Char = int(line.size()) + 1;
            break;
        }
    }
}

// Runs an editing command at each caret, last first, and moves the carets after it
// (already done) by what the command changed on their line and above them.
void TCustomInkory::ReplayEditOnCarets(
    TInkoryCommand ACommand, QChar AChar, void* AData, std::vector<TInkoryTextPosition>& APositions)
{
    // Going backwards means an edit cannot disturb the carets still waiting, which stand before it
    // in the text.
    for (int i = int(APositions.size()) - 1; i >= 0; --i) {
        const TInkoryTextPosition before = APositions[std::size_t(i)];
        // Backspace in column 1 would join this caret's line to the one above, where
        // another caret may stand: with several carets it deletes nothing there.
        if (ACommand == TKeyCommands::Backspace && before.Char == 1)
            continue;
        // Count and length are taken before the command, as the shifts below are measured against
        // them.
        const int lineCount = FLines->Count();
        const int lineLength = int(FLines->Strings(before.Line).size());
        // Any selection is collapsed first, so the command acts on this one caret alone.
        FPosition.SelectionStart = before;
        FPosition.SelectionEnd = before;
        PlaceCaret(before);
        ExecuteCommand(ACommand, AChar, AData);
        const TInkoryTextPosition after = TextPosition();
        const int lineShift = FLines->Count() - lineCount;
        const int newLength = int(FLines->Strings(after.Line).size());
        for (std::size_t j = std::size_t(i) + 1; j < APositions.size(); ++j) {
            TInkoryTextPosition& p = APositions[j];
            if (p.Line == before.Line && p.Char >= before.Char)
                p = { newLength - (lineLength - p.Char), after.Line }; // same distance to the line end
            else if (p.Line > before.Line)
                p.Line += lineShift;
        }
        APositions[std::size_t(i)] = after;
    }
}

// The carets carry selections: the command replaces all of them at once; each caret
// then stands after its own replacement.
void TCustomInkory::ReplayOnSelections(
    TInkoryCommand ACommand, QChar AChar, void* AData, std::vector<TInkoryTextPosition>& APositions)
{
    struct TRange {
        int Line;
        int From;
        int To;
    };
    // Collected before the command runs, while the positions still match the text. From is the
    // first selected character and To is one past the last, whichever way the selection was made.
    std::vector<TRange> ranges;
    for (std::size_t i = 0; i < APositions.size(); ++i) {
        const TInkoryMultiCaret& caret = FMultiEdit.Carets[i];
        ranges.push_back({ caret.AnchorLine, std::min(APositions[i].Char, caret.AnchorChar),
            std::max(APositions[i].Char, caret.AnchorChar) });
    }
    // Characters that replace each selection: 1 for a typed character, the clipboard's length for
    // a paste, and 0 for commands that only delete.
    int inserted = 0;
    if (ACommand == TKeyCommands::Char)
        inserted = 1;
    else if (ACommand == TKeyCommands::Paste && QApplication::clipboard())
        inserted = int(QApplication::clipboard()->text().size());
    ExecuteCommand(ACommand, AChar, AData);
    int shift = 0;
    int shiftLine = -1;
    // Needs the ranges of a line from left to right, because shift adds up what the earlier ones
    // changed. Typing x over both words of "foo foo", ranges 1 to 4 and 5 to 8: the first caret
    // lands on 2 and shift becomes -2, so the second lands on 5 - 2 + 1 = 4, the end of "x x".
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].Line != shiftLine) {
            shift = 0;
            shiftLine = ranges[i].Line;
        }
        APositions[i] = { ranges[i].From + shift + inserted, ranges[i].Line };
        shift += inserted - (ranges[i].To - ranges[i].From);
    }
    // The replaced text is gone, so the old anchors no longer mark anything.
    FMultiEdit.SelectionAvailable = false;
}

bool TCustomInkory::ClipboardTextHasCarriageReturn() const
{
    const QClipboard* clipboard = QApplication::clipboard();
    // Text with bare line feeds gives false, and so does having no clipboard.
    return clipboard && clipboard->text().contains(u'\r');
}
