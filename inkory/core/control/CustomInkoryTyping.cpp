// Line breaks, inserted lines and the deletion commands (512, 513, 504..511). Each
// writes the undo records that let one undo step revert it.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/control/InkoryEditBracket.h"
#include "inkory/core/editing/InkoryEditingRules.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <QScopeGuard>

#include <algorithm>

// Copies the current tab settings into a plain value, so that LeadingWidth, AutoIndentText and
// BackspaceUnindent can work on strings without reaching into the control.
TInkoryTabRules TCustomInkory::TabRules() const
{
    TInkoryTabRules rules;
    rules.Width = FTabs->Width();
    rules.Columns = FTabs->Options().Contains(toColumns);
    rules.TabsToSpaces = FTabs->Options().Contains(toTabsToSpaces);
    return rules;
}

// An index outside the text is ignored, so callers may pass a line number without checking it
// against the line count first.
void TCustomInkory::MarkLineModified(int AIndex)
{
    if (AIndex >= 0 && AIndex < FLines->Count())
        FLines->SetLineState(AIndex, lsModified);
}

// Whether a line break still fits the length limit once ARemovedLength characters go.
bool TCustomInkory::LineBreakFits(qint64 ARemovedLength)
{
    // The break goes in whole or not at all. With a two-character break and room for one more
    // character, FitToMaxLength returns one character, the sizes differ and the answer is false.
    const QString lineBreak = FLines->DefaultLineBreak();
    return FitToMaxLength(lineBreak, ARemovedLength).size() == lineBreak.size();
}

// Splits the line at the caret inside one undo block. The caret's place picks the case: an empty
// line, at or past the end of the text, at the first character, or inside the text. With
// AAddSpaceBuffer and auto indent on, the last two of these that open a fresh row below, at the
// end and inside the text, also carry the indentation down.
void TCustomInkory::DoLineBreak(bool AAddSpaceBuffer)
{
    // The selection is deleted before the break goes in, so its length counts as room gained.
    if (!LineBreakFits(SelectionAvailable() ? SelectedText().size() : 0))
        return;
    FDocument->BeginEdit(InkoryUndoBlockLineBreak);
    // The block closes on leaving the method, which is after OnAfterLineBreak has run. Edits made
    // by that handler therefore fall inside the same undo block.
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    if (SelectionAvailable())
        SetSelectedTextEmpty(QString());
    TInkoryTextPosition p = TextPosition();
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    // A document without lines gets one first. Otherwise the clamp below would yield line -1.
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());
    p.Line = std::min(p.Line, FLines->Count() - 1);
    // The text and its length are taken before trailing blanks are trimmed. The choice of case and
    // the indentation below go by the line as the user saw it.
    const QString s = FLines->Strings(p.Line);
    const int b = int(s.size());
    TrimTrailingSpacesOfLine(p.Line, false);
    if (b < 1) {
        FDocument->InsertLine(p.Line, QString());
        MarkLineModified(p.Line);
        p = { 1, std::min(p.Line + 1, FLines->Count() - 1) };
        FUndoList->AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
        FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    } else {
        const TInkoryLineBreak style = FLines->LineBreak();
        // CRLF passes both this test and the next, so the line gets both flags; a lone CR or LF
        // sets just its own.
        if (style == lbCRLF || style == lbCR)
            FLines->IncludeFlag(p.Line, sfLineBreakCR);
        if (style == lbCRLF || style == lbLF)
            FLines->IncludeFlag(p.Line, sfLineBreakLF);
        const TInkoryTabRules tabs = TabRules();
        const bool autoIndent = FOptions.Contains(eoAutoIndent);
        // Char counts from 1, so this also covers the caret directly behind the last character.
        // For "hello" (b = 5), columns 6 and 9 both come here, and no text has to move to the new
        // line.
        if (b < p.Char) {
            // The negative second argument counts the line break as already added, so the
            // indentation is cut to what fits beside it.
            const QString indent = AAddSpaceBuffer && autoIndent
                ? FitToMaxLength(AutoIndentText(s, tabs), -FLines->DefaultLineBreak().size())
                : QString();
            FDocument->InsertLine(p.Line + 1, indent);
            // A caret beyond the text is pulled back to its end, so the break is recorded where
            // the text stops: column 9 behind "hello" becomes 6.
            p.Char = std::min(p.Char, b + 1);
            FUndoList->AddChange(crLineBreak, p, p, { 1, p.Line + 1 }, QString(), smNormal, 0);
            p = { int(indent.size()) + 1, p.Line + 1 };
            AddUndoInsert(p, { 1, p.Line }, p, indent, smNormal, 0);
            FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
            // With the caret before the first character nothing is split. An empty line goes in
            // above, and the text moves down with its own indentation and the caret still in front
            // of it.
            MarkLineModified(p.Line);
        } else if (p.Char == 1) {
            FDocument->InsertLine(p.Line, QString());
            FUndoList->AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
            p.Line += 1;
            MarkLineModified(p.Line);
        } else {
            const int width = LeadingWidth(s, tabs);
            const QString indent = AAddSpaceBuffer && autoIndent
                ? FitToMaxLength(AutoIndentText(s, tabs), -FLines->DefaultLineBreak().size())
                : QString();
            // The line may have lost trailing blanks; split what is there now.
            const QString current = FLines->Strings(p.Line);
            // For "  foobar" with the caret at column 6, "  foo" stays and "bar" moves. An indent
            // of two spaces makes the new line "  bar" and puts the caret at column 3.
            QString right = current.mid(p.Char - 1);
            FDocument->SetLine(p.Line, current.left(p.Char - 1));
            // The tail is recorded as deleted here and as inserted on the new line further down.
            // This record has to come before the indent is put in front of the tail, because it
            // must hold exactly the text that stood on the old line.
            AddUndoDelete(p, p, { p.Char + int(right.size()), p.Line }, right, smNormal, 0);
            if (autoIndent && width > 0)
                right = indent + right;
            FDocument->InsertLine(p.Line + 1, right);
            const TInkoryTextPosition next { 1, p.Line + 1 };
            FUndoList->AddChange(crLineBreak, next, p, next, QString(), smNormal, 0);
            AddUndoInsert({ int(indent.size()) + 1, p.Line + 1 }, next, { int(right.size()) + 1, p.Line + 1 }, right,
                smNormal, 0);
            MarkLineModified(p.Line);
            MarkLineModified(p.Line + 1);
            p = { int(indent.size()) + 1, p.Line + 1 };
            FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
        }
    }
    SetTextPositionAndSelection(p, p, p);
    EnsureCursorPositionVisible(false, false);
    if (FEvents.OnAfterLineBreak)
        FEvents.OnAfterLineBreak(this);
}

// Opens an empty line below the caret's line. The caret stays where it is and a selection is
// neither deleted nor counted as room.
void TCustomInkory::DoInsertLine()
{
    if (!LineBreakFits(0))
        return;
    const TInkoryTextPosition p = TextPosition();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());
    const int line = std::min(p.Line, FLines->Count() - 1);
    FDocument->InsertLine(line + 1, QString());
    MarkLineModified(line + 1);
    AddUndoInsert(p, { FLines->StringLength(line) + 1, line }, { 1, line + 1 }, QString(), smNormal, 0);
    Invalidate();
}

// Deletes the selection if there is one, otherwise the character at the caret, otherwise the break
// after the line. At the end of the last line nothing happens.
void TCustomInkory::DoDeleteChar()
{
    if (SelectionAvailable() || (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable)) {
        SetSelectedTextEmpty(QString());
        FViewModel->ResetRows();
        return;
    }
    const TInkoryTextPosition p = TextPosition();
    if (p.Line < 0 || p.Line >= FLines->Count())
        return;
    const int length = FLines->StringLength(p.Line);
    if (length >= p.Char) {
        // A surrogate pair goes whole, so that no half of it is left behind.
        const auto pairAt = [this, p, length] {
            const QString& line = FLines->TextLines(p.Line);
            // Char is 1-based, so at(p.Char) is the character after the one at the caret. The
            // length test must come first: with the caret on the third of three characters, index
            // 3 would be out of range.
            return p.Char < length && line.at(p.Char - 1).isHighSurrogate() && line.at(p.Char).isLowSurrogate();
        };
        const int count = pairAt() ? 2 : 1;
        // The character is copied before EditLine takes it out, since both the undo record and the
        // character count need it afterwards.
        const QString removed = FLines->TextLines(p.Line).mid(p.Char - 1, count);
        FDocument->BeginEdit();
        auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
        // Inside the line's own text: a Delete in a huge line costs what it removes.
        FDocument->EditLine(p.Line, p.Char - 1, count, QStringView());
        AddUndoDelete(p, p, { p.Char + count, p.Line }, removed, smNormal, 0);
        UpdateCharacterCount(removed, false);
        // Trimmed blanks are recorded too, so that undo puts the character back where it was.
        TrimTrailingSpacesOfLine(p.Line, false);
        // The length is read again here because trimming may have emptied the line even if the
        // deleted character was not its last.
        if (removed == QStringLiteral("\t") || FLines->StringLength(p.Line) == 0)
            FViewModel->ResetRows();
    } else if (p.Line < FLines->Count() - 1) {
        QString line = FLines->Strings(p.Line);
        FDocument->BeginEdit();
        auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
        // A caret beyond the text is reached with spaces before the lines join. With 3 characters
        // and the caret at column 6, two spaces are added and the next line's text starts at
        // column 6, right at the caret.
        const int fill = p.Char - length - 1;
        if (fill > 0) {
            line += QString(fill, u' ');
            AddUndoInsert(p, { p.Char - fill, p.Line }, p, QString(), smNormal, 0);
        }
        // The break after this line is the one that goes.
        AddUndoDelete({ 1, p.Line + 1 }, p, { 1, p.Line + 1 }, FLines->GetLineBreak(p.Line), smNormal, 0);
        // The next line's text is appended before that line is deleted; in the other order it
        // would be lost.
        FDocument->SetLine(p.Line, line + FLines->Strings(p.Line + 1));
        MarkLineModified(p.Line);
        FDocument->DeleteLine(p.Line + 1);
        FViewModel->ResetRows();
    }
}

// Removes the caret's line together with one line break. Which break goes depends on where the
// line stands, and the undo range has to match it. The caret ends up behind the text of the line
// that takes its place.
void TCustomInkory::DoDeleteLine()
{
    if (FLines->Count() == 0)
        return;
    const TInkoryEditBracket bracket(this);
    const TInkoryTextPosition caret = TextPosition();
    FUndoList->AddChange(crCaret, caret, FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smNormal, 0);
    const int last = FLines->Count() - 1;
    const int l = std::clamp(caret.Line, 0, last);
    const QString text = FLines->Strings(l);
    TInkoryTextPosition start;
    TInkoryTextPosition end;
    QString removed;
    // The only line is emptied rather than removed, so no break belongs to the record.
    if (last == 0) {
        start = { 1, l };
        end = { int(text.size()) + 1, l };
        removed = text;
    } else if (l < last) {
        // With a line below, the range runs to the start of that line and the removed text ends
        // with the break.
        start = { 1, l };
        end = { 1, l + 1 };
        removed = text + FLines->DefaultLineBreak();
    } else {
        start = { FLines->StringLength(l - 1) + 1, l - 1 };
        end = { int(text.size()) + 1, l };
        removed = FLines->DefaultLineBreak() + text;
    }
    if (last == 0)
        FDocument->SetLine(0, QString());
    else
        FDocument->DeleteLine(l);
    UpdateCharacterCount(text, false);
    const int now = std::max(0, std::min(l, FLines->Count() - 1));
    const TInkoryTextPosition newCaret { FLines->StringLength(now) + 1, now };
    PlaceCaret(newCaret);
    AddUndoDelete(newCaret, start, end, removed, smNormal, 0);
    FPosition.SelectionStart = newCaret;
    FPosition.SelectionEnd = newCaret;
    if (FEvents.OnAfterDeleteLine)
        FEvents.OnAfterDeleteLine(this);
}

// Each command only works out a range from the caret; the shared code below makes that range the
// selection for a moment and replaces it with nothing. Lines outside the text and unknown commands
// leave everything as it was.
void TCustomInkory::DoDeleteText(TInkoryCommand ACommand)
{
    const TInkoryTextPosition p = TextPosition();
    if (p.Line < 0 || p.Line >= FLines->Count())
        return;
    const QString line = FLines->Strings(p.Line);
    const int length = int(line.size());
    TInkoryTextPosition start = p;
    TInkoryTextPosition end = p;
    switch (ACommand) {
    case TKeyCommands::DeleteBeginningOfLine:
        start = { 1, p.Line };
        break;
    case TKeyCommands::DeleteEndOfLine:
        end = { length + 1, p.Line };
        break;
    case TKeyCommands::DeleteWhitespaceBackward:
        // A caret beyond the text starts from the text's end, which keeps the index below in
        // range. In "ab  " the start walks from column 5 back to 3.
        start.Char = std::min(p.Char, length + 1);
        while (start.Char > 1 && line.at(start.Char - 2).isSpace())
            --start.Char;
        break;
    case TKeyCommands::DeleteWhitespaceForward:
        while (end.Char <= length && line.at(end.Char - 1).isSpace())
            ++end.Char;
        break;
    case TKeyCommands::DeleteWord: {
        // The third argument says whether a line follows. A result of 0 means the deletion runs
        // over the line break, up to column 1 of the next line.
        const int e = DeleteWordEnd(
            line, p.Char, p.Line < FLines->Count() - 1, [this](QChar AChar) { return IsWordBreakChar(AChar); });
        end = e == 0 ? TInkoryTextPosition { 1, p.Line + 1 } : TInkoryTextPosition { e, p.Line };
        break;
    }
    case TKeyCommands::DeleteWordBackward:
        start = WordStart(p);
        break;
    case TKeyCommands::DeleteWordForward:
        end = WordEnd(p);
        break;
    default:
        return;
    }
    // An empty range returns before BeginEdit, so no undo block is opened for it.
    if (start == end)
        return;
    // The range can come out backwards: deleting to the end of a 3-character line from column 6
    // gives an end at column 4. The code below needs start before end.
    if (end.Line < start.Line || (end.Line == start.Line && end.Char < start.Char))
        std::swap(start, end);
    FDocument->BeginEdit();
    // The selection set below only marks what to delete, so it is collapsed again on leaving.
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        FPosition.SelectionEnd = FPosition.SelectionStart;
    });
    // The user's own selection is saved before it is overwritten, because the crSelection record
    // needs it.
    const TInkoryTextPosition oldStart = FPosition.SelectionStart;
    const TInkoryTextPosition oldEnd = FPosition.SelectionEnd;
    // The range runs from one position to another through the text, so it has to be read and
    // replaced in normal mode, whatever mode was active before.
    FSelection->SetActiveMode(smNormal);
    FPosition.SelectionStart = start;
    FPosition.SelectionEnd = end;
    const QString removed = SelectedText();
    ReplaceSelectionAt(smNormal, QString(), true, start, 0);
    UpdateCharacterCount(removed, false);
    FUndoList->AddChange(crSelection, p, oldStart, oldEnd, QString(), smNormal, 0);
    AddUndoDelete(start, start, end, removed, smNormal, 0);
}

// Returns true when it has dealt with the Backspace; on false DoBackspace goes on to delete a
// single character. It opens no undo block of its own and relies on the bracket held by
// DoBackspace.
bool TCustomInkory::DoBackspaceUnindent(const TInkoryTextPosition& APosition)
{
    const QString line = FLines->Strings(APosition.Line);
    // This must come before the at() call below, as it rejects column 1 and a caret beyond the
    // text, where there is no character to the left.
    if (APosition.Char < 2 || APosition.Char - 1 > line.size())
        return false;
    const TInkoryTabRules tabs = TabRules();
    // Only right after the leading white space, when it takes one column per character.
    if (line.at(APosition.Char - 2).unicode() > 32 || APosition.Char - 1 != LeadingWidth(line, tabs))
        return false;
    const TInkoryUnindentResult result
        = ::BackspaceUnindent(line, APosition.Char, tabs, [this, &APosition](int AIndex) {
              // AIndex is a distance upwards, with 0 for the caret's own line. Above the first
              // line an empty string is returned.
              const int index = APosition.Line - AIndex;
              return index >= 0 ? FLines->Strings(index) : QString();
          });
    // The result may take away more than the step back needs and refill with spaces. With the
    // caret at 9, DeleteFrom 5 and InsertSpaces 2, four characters go, two spaces come in and the
    // caret lands on 7.
    const TInkoryTextPosition from { result.DeleteFrom, APosition.Line };
    const QString removed = line.mid(from.Char - 1, APosition.Char - from.Char);
    QString text = line.left(from.Char - 1) + QString(result.InsertSpaces, u' ') + line.mid(APosition.Char - 1);
    if (!removed.isEmpty())
        AddUndoDelete(APosition, from, APosition, removed, smNormal, 0);
    if (result.InsertSpaces > 0)
        AddUndoInsert(from, from, { from.Char + result.InsertSpaces, from.Line }, QString(), smNormal, 0);
    FDocument->SetLine(APosition.Line, text);
    PlaceCaret({ from.Char + result.InsertSpaces, APosition.Line });
    FViewModel->ResetRows();
    return true;
}

// Returns the text to place behind the typed character, or an empty string for none. DoInsertChar
// asks before it changes the line, so the typed character is not yet part of it.
QString TCustomInkory::MatchingPairCloseToken(QChar AChar, const TInkoryTextPosition& APosition)
{
    if (!FMatchingPairs->AutoComplete() || !FHighlighter)
        return QString();
    const QString typed(AChar);
    for (const TInkoryMatchingPairToken& pair : FHighlighter->MatchingPairs()) {
        if (pair.OpenToken == typed && pair.CloseToken == typed) {
            // A quote closes an open one when an odd number stands before the caret.
            TokenizeLine(APosition.Line);
            // Only tokens equal to the typed character are counted, not one that merely contains
            // it. With one before the caret the count is odd, so the typed quote is taken as the
            // closing one and gets no partner.
            int count = 0;
            while (!FHighlighter->EndOfLine()) {
                if (FHighlighter->RunPosition() <= APosition.Char - 1 && FHighlighter->TokenView() == typed)
                    ++count;
                FHighlighter->Next();
            }
            if (count % 2 == 0)
                return pair.CloseToken;
            // The search goes on instead of returning, since a later pair may still match the
            // character.
            continue;
        }
        if (pair.OpenToken == typed)
            return pair.CloseToken;
        // Openers of several characters complete on their last one: for "begin", the word "begi"
        // before the caret plus a typed "n" matches. The comparison is case-sensitive.
        if (pair.OpenToken.size() >= 2 && pair.OpenToken.endsWith(typed) && APosition.Char > 1
            && WordAtTextPosition({ APosition.Char - 1, APosition.Line }) + typed == pair.OpenToken)
            return pair.CloseToken;
    }
    return QString();
}

// Sync edit starts on a selected word: its other whole-word occurrences (inside the
// block chosen before, if any) follow every edit of it. The undo block opened here stays
// open until sync edit ends, so that the whole session undoes in one step.
void TCustomInkory::SyncEditStateChanged()
{
    FSyncEdit->ClearSyncItems();
    if (FSyncEdit->Visible()) {
        FWordWrap->SetActive(false);
        if (SelectionAvailable() && IsWordSelected()) {
            // The flag makes BeginEdit run once per session, even if the state changes again while
            // the block is open. The same flag guards the matching EndEdit below.
            if (!FSyncEdit->InEditor()) {
                FDocument->BeginEdit();
                FSyncEdit->SetInEditor(true);
            }
            const TInkoryTextPosition s = SelectionStartPosition();
            const TInkoryTextPosition e = SelectionEndPosition();
            FSyncEdit->SetEditBeginPosition(s);
            FSyncEdit->SetEditEndPosition(e);
            // This is the width the occurrences have at this moment. ApplySyncEdit measures the
            // edited word against it to learn how far the lengths differ.
            FSyncEdit->SetEditWidth(e.Char - s.Char);
            FindSyncEditOccurrences(SelectedText(), s);
        } else if (!SelectionAvailable())
            FSyncEdit->Abort();
        else {
            // A selection that is not a single word marks the block that limits the search for
            // occurrences; it does not start a session itself.
            FSyncEdit->SetBlockSelected(true);
            FSyncEdit->SetBlockBeginPosition(SelectionStartPosition());
            FSyncEdit->SetBlockEndPosition(SelectionEndPosition());
            FSyncEdit->Abort();
            const TInkoryTextPosition caret = TextPosition();
            SetTextPositionAndSelection(caret, caret, caret);
        }
    } else {
        FSyncEdit->SetBlockSelected(false);
        if (FSyncEdit->InEditor()) {
            FSyncEdit->SetInEditor(false);
            FDocument->EndEdit();
        }
    }
    Invalidate();
}

void TCustomInkory::FindSyncEditOccurrences(const QString& AWord, const TInkoryTextPosition& AEdited)
{
    const Qt::CaseSensitivity sensitivity
        = FSyncEdit->Options().Contains(seCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // AWord must not be empty, because the search moves on by its length and would otherwise stand
    // still.
    const int length = int(AWord.size());
    for (int line = 0; line < FLines->Count(); ++line) {
        const QString text = FLines->Strings(line);
        for (qsizetype at = text.indexOf(AWord, 0, sensitivity); at >= 0;
             at = text.indexOf(AWord, at + length, sensitivity)) {
            // A match counts only if a line edge or a word break character stands on both sides.
            // In "cat concat" the word "cat" matches at index 0 but not at 7, where an "n" comes
            // before it.
            const bool wholeWord = (at == 0 || IsWordBreakChar(text.at(at - 1)))
                && (at + length >= text.size() || IsWordBreakChar(text.at(at + length)));
            const TInkoryTextPosition position { int(at) + 1, line };
            if (!wholeWord || position == AEdited)
                continue;
            if (FSyncEdit->BlockSelected() && !FSyncEdit->IsTextPositionInBlock(position))
                continue;
            FSyncEdit->SyncItems().push_back(position);
        }
    }
}

// Copies the edited word over its other occurrences. Callers must have moved the edit end position
// to match their change first, since the word's new text is read between the begin and end
// positions.
void TCustomInkory::ApplySyncEdit()
{
    if (!FSyncEdit->Visible() || FSyncEdit->SyncItems().empty())
        return;
    TInkoryTextPosition begin = FSyncEdit->EditBeginPosition();
    if (begin.Line < 0 || begin.Line >= FLines->Count())
        return;
    const QString current
        = FLines->Strings(begin.Line).mid(begin.Char - 1, FSyncEdit->EditEndPosition().Char - begin.Char);
    // The occurrences still have the old width while the edited word has its new one. Typing "d"
    // after "foo" gives a width of 3 and a delta of 1.
    const int width = FSyncEdit->EditWidth();
    const int delta = int(current.size()) - width;
    TInkoryTextPosition caret = TextPosition();
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    FLines->BeginUpdate();
    auto closing = qScopeGuard([this] { FLines->EndUpdate(); });
    auto& items = FSyncEdit->SyncItems();
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Positions on the edited line need care. In "foo food" with the second word edited,
        // replacing the first moves the edited word from column 5 to 6 and the caret from 9 to 10.
        // An occurrence after the edited word has already been pushed along by the edit itself, so
        // its stored column is corrected before use.
        TInkoryTextPosition& item = items[k];
        if (item.Line == begin.Line && item.Char < begin.Char) {
            // Before the edited word on its line: the edited word and the caret move.
            FSyncEdit->MoveBeginPositionChar(delta);
            FSyncEdit->MoveEndPositionChar(delta);
            begin = FSyncEdit->EditBeginPosition();
            caret.Char += delta;
        } else if (item.Line == begin.Line && item.Char > begin.Char)
            item.Char += delta;
        QString line = FLines->Strings(item.Line);
        const QString old = line.mid(item.Char - 1, width);
        AddUndoDelete(caret, item, { item.Char + width, item.Line }, QString(), mode, 0);
        AddUndoInsert(caret, item, { item.Char + int(current.size()), item.Line }, old, mode, 0);
        line.replace(item.Char - 1, width, current);
        FDocument->SetLine(item.Line, line);
        // The replacement has shifted everything behind it on this line, so occurrences still to
        // be handled there are moved before their turn comes.
        for (std::size_t j = k + 1; j < items.size(); ++j)
            if (items[j].Line == item.Line && items[j].Char > item.Char)
                items[j].Char += delta;
    }
    // The new width becomes the base for the next edit; with the old one, the next delta would
    // count this change a second time.
    FSyncEdit->SetEditWidth(FSyncEdit->EditEndPosition().Char - FSyncEdit->EditBeginPosition().Char);
    PlaceCaret(caret);
}

// Starts the tokenizer on a line in the range stored with the line before it.
void TCustomInkory::TokenizeLine(int AIndex)
{
    // The first line, and a line whose predecessor has no stored range, start from the reset
    // state. A highlighter must be set before calling this, which MatchingPairCloseToken checks.
    if (AIndex > 0 && FLines->Ranges(AIndex - 1))
        FHighlighter->SetRange(static_cast<TInkoryRange*>(FLines->Ranges(AIndex - 1)));
    else
        FHighlighter->ResetRange();
    FHighlighter->SetLine(FLines->Strings(AIndex));
}
