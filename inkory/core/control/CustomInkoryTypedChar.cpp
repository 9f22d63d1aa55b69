// Typing a character (514) and Backspace (501): the plain insert, overwrite and delete
// with the undo records later commands rely on. Snippets, matching-pair completion,
// automatic line breaks at the right margin, sync-edit mirroring and the unindenting
// Backspace belong with the other typing commands and extend these two handlers.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryEditBracket.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>

#include <algorithm>

void TCustomInkory::DoInsertChar(QChar AChar)
{
    const bool hasSelection = SelectionAvailable() || (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable);
    if (hasSelection)
        BeginUpdate();
    FDocument->BeginEdit(InkoryUndoBlockTyping);
    auto closing = qScopeGuard([this, hasSelection] {
        FDocument->EndEdit();
        if (hasSelection)
            EndUpdate();
    });
    if (hasSelection) {
        if (FSyncEdit->Visible())
            FSyncEdit->MoveEndPositionChar(SelectionStartPosition().Char - SelectionEndPosition().Char + 1);
        SetSelectedTextEmpty(QString(AChar));
        return;
    }
    // Past the right margin with automatic line breaks the character starts a new line.
    if (FRightMargin->Options().Contains(rmoAutoLineBreak) && FRightMargin->Position() < FViewPosition.Column)
        DoLineBreak(true);
    TInkoryTextPosition p = TextPosition();
    while (FLines->Count() <= p.Line)
        FDocument->AddLine(QString());
    const int length = FLines->StringLength(p.Line);
    const bool overwrite = FOvertypeMode == omOverwrite && p.Char <= length;
    if (FitToMaxLength(QString(AChar), overwrite ? 1 : 0).isEmpty())
        return; // the text is at its length limit
    QString close = FOvertypeMode == omInsert ? MatchingPairCloseToken(AChar, p) : QString();
    if (FSyncEdit->Visible()) {
        close.clear(); // the occurrences copy the edited word only
        FSyncEdit->MoveEndPositionChar(1);
    }
    if (FitToMaxLength(AChar + close, 0).size() < 1 + close.size())
        close.clear(); // the pair does not fit; the character alone does
    UpdateCharacterCount(AChar + close, true);
    // The line is changed inside its own text (no copy of it is held here), so that a
    // keystroke in a huge line costs what it changes.
    if (overwrite) {
        const QString old(FLines->TextLines(p.Line).at(p.Char - 1));
        FDocument->EditLine(p.Line, p.Char - 1, 1, QStringView(&AChar, 1));
        const TInkoryTextPosition caret { p.Char + 1, p.Line };
        AddUndoInsert(caret, p, caret, old, smNormal, 0);
        PlaceCaret(caret);
    } else {
        int gap = p.Char - 1 - length;
        if (gap > 0 && FOvertypeMode == omOverwrite)
            --gap;
        TInkoryTextPosition caret;
        if (gap > 0) {
            const QString filling = GapFilling(gap, [this, p] {
                const QString& line = FLines->TextLines(p.Line);
                return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= 32; });
            }());
            FDocument->EditLine(p.Line, length, 0, filling + AChar + close);
            caret = { length + int(filling.size()) + 2, p.Line };
            AddUndoInsert({ length + 1, p.Line }, { length + 1, p.Line }, { caret.Char + int(close.size()), p.Line },
                QString(), smNormal, 0);
        } else {
            FDocument->EditLine(p.Line, p.Char - 1, 0, AChar + close);
            caret = { p.Char + 1, p.Line };
            AddUndoInsert(p, p, { caret.Char + int(close.size()), p.Line }, QString(), smNormal, 0);
        }
        FUndoList->AddChange(crSelection, caret, p, p, QString(), smNormal, 0);
        PlaceCaret(caret);
    }
    FLines->ExcludeFlag(p.Line, sfEmptyLine);
    FPosition.SelectionStart = TextPosition();
    FPosition.SelectionEnd = FPosition.SelectionStart;
    if (FSyncEdit->Visible())
        ApplySyncEdit();
}

void TCustomInkory::DoBackspace()
{
    const TInkoryTextPosition p = TextPosition();
    const TInkoryEditBracket bracket(this);
    FUndoList->AddChange(crCaret, p, FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smNormal, 0);
    if (SelectionAvailable() || (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable)) {
        if (FSyncEdit->Visible()) {
            if (p.Char < FSyncEdit->EditBeginPosition().Char)
                return;
            FSyncEdit->MoveEndPositionChar(SelectionStartPosition().Char - SelectionEndPosition().Char);
        }
        SetSelectedTextEmpty(QString());
        if (FSyncEdit->Visible())
            ApplySyncEdit();
        return;
    }
    if (p.Line >= FLines->Count())
        return;
    if (FSyncEdit->Visible()) {
        // Sync edit deletes only inside the edited word.
        if (FSyncEdit->EditBeginPosition().Char >= p.Char)
            return;
        FSyncEdit->MoveEndPositionChar(-1);
    }
    const int length = FLines->StringLength(p.Line);
    if (length + 1 < p.Char) {
        if (length > 0)
            PlaceCaret({ length + 1, p.Line });
        else
            PlaceCaret({ p.Char - 1, p.Line });
    } else if (p.Char == 1) {
        if (p.Line == 0)
            return;
        // Joined onto the last line of a collapsed range: it opens, so that the caret
        // lands on a shown row at the joint rather than on a hidden line.
        ExpandFoldRangesUpTo(p.Line);
        const TInkoryTextPosition q { int(FLines->Strings(p.Line - 1).size()) + 1, p.Line - 1 };
        AddUndoDelete(p, q, p, FLines->GetLineBreak(p.Line), smNormal, 0);
        const QString& line = FLines->TextLines(p.Line);
        const QString joined
            = FLines->Strings(p.Line - 1) + (FOptions.Contains(eoTrimTrailingSpaces) ? TextTrimRight(line) : line);
        FDocument->SetLine(p.Line - 1, joined);
        FDocument->DeleteLine(p.Line);
        PlaceCaret(q);
    } else if (DoBackspaceUnindent(p)) {
        // right after the leading white space: back to the indentation of a line above
    } else {
        // A surrogate pair goes as one character; a lone half at char 1 never reaches
        // before the line.
        const auto pairBefore = [this, p] {
            const QString& line = FLines->TextLines(p.Line);
            return p.Char > 2 && line.at(p.Char - 2).isLowSurrogate() && line.at(p.Char - 3).isHighSurrogate();
        };
        const int count = pairBefore() ? 2 : 1;
        const TInkoryTextPosition from { p.Char - count, p.Line };
        AddUndoDelete(p, from, p, FLines->TextLines(p.Line).mid(from.Char - 1, count), smNormal, 0);
        // Inside the line's own text: a Backspace in a huge line costs what it removes.
        FDocument->EditLine(p.Line, from.Char - 1, count, QStringView());
        PlaceCaret(from);
    }
    FPosition.SelectionStart = TextPosition();
    FPosition.SelectionEnd = FPosition.SelectionStart;
    if (FSyncEdit->Visible())
        ApplySyncEdit();
}
