// Undo and redo of the control: applying change records from one list and writing
// their inverse on the other.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

TInkoryTextPosition Offset(const TInkoryTextPosition& APosition, const TInkoryTextPosition& ADelta)
{
    return { APosition.Char + ADelta.Char, APosition.Line + ADelta.Line };
}

} // namespace

// The lines one record can touch, saved before it is applied, so that a step that
// fails half-way can be put back whole instead of leaving a half-applied change.
struct TInkoryUndoStepBackup {
    int FirstLine = 0;
    int LineCount = 0; // buffer line count before the step
    QStringList Lines; // lines FirstLine.. of the range
    TInkoryTextPosition Caret;
    TInkoryTextPosition SelectionStart;
    TInkoryTextPosition SelectionEnd;
};

void TCustomInkory::BeginUndoBlock()
{
    FUndoList->BeginBlock(0);
}

void TCustomInkory::EndUndoBlock()
{
    FUndoList->EndBlock();
}

void TCustomInkory::LockUndo()
{
    FUndoList->Lock();
    FRedoList->Lock();
}

void TCustomInkory::UnlockUndo()
{
    FUndoList->Unlock();
    FRedoList->Unlock();
}

void TCustomInkory::ClearUndo()
{
    FUndoList->Clear();
    FRedoList->Clear();
}

bool TCustomInkory::CanUndo() const
{
    return !ReadOnly() && FUndoList->CanUndo();
}

bool TCustomInkory::CanRedo() const
{
    return !ReadOnly() && FRedoList->CanUndo();
}

void TCustomInkory::AddUndoDelete(const TInkoryTextPosition& ACaretPosition,
    const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
    const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber)
{
    UpdateCharacterCount(AChangeText, false);
    FUndoList->AddChange(crDelete, ACaretPosition, ASelectionStartPosition, ASelectionEndPosition, AChangeText,
        ASelectionMode, AChangeBlockNumber);
}

void TCustomInkory::AddUndoInsert(const TInkoryTextPosition& ACaretPosition,
    const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
    const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber)
{
    UpdateCharacterCount(AChangeText, true);
    FUndoList->AddChange(crInsert, ACaretPosition, ASelectionStartPosition, ASelectionEndPosition, AChangeText,
        ASelectionMode, AChangeBlockNumber);
}

void TCustomInkory::AddUndoPaste(const TInkoryTextPosition& ACaretPosition,
    const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
    const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber)
{
    UpdateCharacterCount(AChangeText, true);
    FUndoList->AddChange(crPaste, ACaretPosition, ASelectionStartPosition, ASelectionEndPosition, AChangeText,
        ASelectionMode, AChangeBlockNumber);
}

void TCustomInkory::UndoRedoAdded(QObject* ASender)
{
    TInkoryUndoItem* item = ASender == FUndoList ? FUndoList->PeekItem() : nullptr;
    if (FUndoList->Changed())
        SetModified(true);
    if (FUndoList->InsideRedo() || !item)
        return;
    // A new change makes the redo history void; caret records do not.
    if (item->ChangeReason() != crCaret && item->ChangeReason() != crGroupBreak)
        FRedoList->Clear();
}

// Runs undo (AUndo) or redo over the records of one group.
void TCustomInkory::UndoOrRedo(bool AUndo)
{
    if (ReadOnly())
        return;
    TInkoryUndoList* source = AUndo ? FUndoList : FRedoList;
    TInkoryUndoList* target = AUndo ? FRedoList : FUndoList;
    const bool trim = FOptions.Contains(eoTrimTrailingSpaces);
    auto restoreTrim = [this, trim] {
        if (trim)
            FOptions.Include(eoTrimTrailingSpaces);
    };
    if (AUndo) {
        FOptions.Exclude(eoTrimTrailingSpaces);
        BeginUpdate();
    } else {
        BeginUpdate();
        FOptions.Exclude(eoTrimTrailingSpaces);
    }
    auto closing = qScopeGuard([this, restoreTrim] {
        restoreTrim();
        EndUpdate();
    });
    if (AUndo && source->LastChangeReason() == crGroupBreak) {
        source->PopItem();
        target->AddGroupBreak();
    }
    const TInkoryUndoItem* first = source->PeekItem();
    if (first) {
        const int firstBlock = first->ChangeBlockNumber();
        TInkoryChangeReason previousReason = first->ChangeReason();
        const QString firstString = first->ChangeString();
        bool wasPaste = previousReason == crPaste;
        IAutoCursor busy = AutoCursor();
        for (;;) {
            ApplyUndoStep(AUndo);
            const TInkoryUndoItem* next = source->PeekItem();
            if (!next || !FUndo->Options().Contains(uoGroupUndo))
                break;
            const bool goOn = (wasPaste && next->ChangeString() == firstString)
                || (next->ChangeReason() == previousReason && next->ChangeBlockNumber() == firstBlock)
                || (next->ChangeBlockNumber() != 0 && next->ChangeBlockNumber() == firstBlock);
            previousReason = next->ChangeReason();
            wasPaste = previousReason == crPaste;
            if (!goOn)
                break;
        }
    }
    if (!AUndo && source->LastChangeReason() == crGroupBreak) {
        source->PopItem();
        target->AddGroupBreak();
    }
}

void TCustomInkory::DoUndo()
{
    UndoOrRedo(true);
}

void TCustomInkory::DoRedo()
{
    UndoOrRedo(false);
}

// One record: applied as a whole, or, when applying it raises, the text, the caret and
// both lists are put back as they were and the record stays on its list.
void TCustomInkory::ApplyUndoStep(bool AUndo)
{
    TInkoryUndoList* source = AUndo ? FUndoList : FRedoList;
    TInkoryUndoList* target = AUndo ? FRedoList : FUndoList;
    std::unique_ptr<TInkoryUndoItem> item = source->PopItem();
    if (!item)
        return;
    const bool pastEndOfLine = !FScroll->Options().Contains(soPastEndOfLine);
    FSelection->SetActiveMode(item->ChangeSelectionMode());
    IncPaintLock();
    if (pastEndOfLine)
        FScroll->SetOption(soPastEndOfLine, true);
    if (!AUndo)
        FUndoList->SetInsideRedo(true);
    auto closing = qScopeGuard([&] {
        if (!AUndo)
            FUndoList->SetInsideRedo(false);
        if (FEvents.OnChange)
            FEvents.OnChange(this);
        if (pastEndOfLine)
            FScroll->SetOption(soPastEndOfLine, false);
        if (AUndo && !FFile.Saved && FUndoList->ChangeCount() == 0)
            SetModified(false);
        DecPaintLock();
    });

    const TInkoryUndoStepBackup backup = BackupUndoStep(*item);
    const int targetCount = target->ItemCount();
    try {
        if (AUndo)
            UndoItem(*item);
        else
            RedoItem(*item);
    } catch (...) {
        RestoreUndoStep(backup);
        while (target->ItemCount() > targetCount)
            target->PopItem();
        // Put the record back without the added-record handler, which would clear redo.
        TNotifyEvent added = std::move(source->OnAddedUndo);
        source->OnAddedUndo = nullptr;
        source->PushItem(std::move(item));
        source->OnAddedUndo = std::move(added);
        throw;
    }
    // The other list takes back the record this one came from, which undoes (or redoes)
    // exactly what this step redid (undid), in the same group; else this record becomes
    // the origin of the one just written.
    if (target->ItemCount() > targetCount) {
        if (std::unique_ptr<TInkoryUndoItem> origin = item->TakeOrigin())
            target->ReplaceItemsAbove(targetCount, std::move(origin));
        else if (target->ItemCount() == targetCount + 1)
            target->PeekItem()->SetOrigin(std::move(item));
    }
}

TInkoryUndoStepBackup TCustomInkory::BackupUndoStep(const TInkoryUndoItem& AItem) const
{
    TInkoryUndoStepBackup backup;
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const TInkoryTextPosition caret = AItem.ChangeCaretPosition();
    backup.LineCount = FLines->Count();
    backup.FirstLine = std::clamp(std::min({ begin.Line, end.Line, caret.Line }), 0, backup.LineCount);
    const int last = std::min(std::max({ begin.Line, end.Line, caret.Line }), backup.LineCount - 1);
    for (int i = backup.FirstLine; i <= last; ++i)
        backup.Lines.append(FLines->Strings(i));
    backup.Caret = FPosition.Text;
    backup.SelectionStart = FPosition.SelectionStart;
    backup.SelectionEnd = FPosition.SelectionEnd;
    return backup;
}

void TCustomInkory::RestoreUndoStep(const TInkoryUndoStepBackup& ABackup)
{
    // The step changed only lines of the saved range, so the lines between its start
    // and its end shifted by the change of the line count are the ones to replace.
    const int now = FLines->Count() - ABackup.LineCount + int(ABackup.Lines.size());
    FLines->BeginUpdate();
    if (now > 0)
        FLines->DeleteLines(ABackup.FirstLine, std::min(now, FLines->Count() - ABackup.FirstLine));
    FLines->InsertLines(ABackup.FirstLine, int(ABackup.Lines.size()), &ABackup.Lines, false);
    FLines->EndUpdate();
    FPosition.SelectionStart = ABackup.SelectionStart;
    FPosition.SelectionEnd = ABackup.SelectionEnd;
    PlaceCaret(ABackup.Caret);
}

void TCustomInkory::UndoItem(TInkoryUndoItem& AItem)
{
    const TInkoryChangeReason reason = AItem.ChangeReason();
    const TInkoryTextPosition caret = AItem.ChangeCaretPosition();
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const QString& text = AItem.ChangeString();
    const TInkorySelectionMode mode = AItem.ChangeSelectionMode();
    const int block = AItem.ChangeBlockNumber();
    switch (reason) {
    case crInsert:
    case crPaste:
    case crDragDropInsert: {
        SetTextPositionAndSelection(caret, begin, end);
        const QString removed = SelectedText();
        ReplaceSelectionAt(mode, text, false, begin, block);
        UpdateCharacterCount(removed, false);
        // The redo record ends where the text put back ends, so that redo replaces it
        // again (an overwritten character) instead of inserting beside it.
        const TInkoryTextPosition restoredEnd = text.isEmpty() ? begin : TextPosition();
        FRedoList->AddChange(reason, caret, begin, restoredEnd, removed, mode, block);
        break;
    }
    case crDelete: {
        while (FLines->Count() < begin.Line)
            FLines->Add(QString());
        FPosition.SelectionStart = begin;
        FPosition.SelectionEnd = begin;
        ReplaceSelectionAt(mode, text, false, begin, block);
        UpdateCharacterCount(text, true);
        FRedoList->AddChange(reason, caret, begin, end, QString(), mode, block);
        SetTextPositionAndSelection(caret, begin, end);
        EnsureCursorPositionVisible(false, false);
        break;
    }
    case crLineBreak: {
        PlaceCaret(caret);
        QString line = FLines->Strings(begin.Line);
        if (line.size() < begin.Char - 1 && (text.isEmpty() || text.at(0).unicode() > 32))
            line += QString(begin.Char - 1 - line.size(), u' ');
        line += text;
        if (FOptions.Contains(eoTrimTrailingSpaces))
            line = TextTrimRight(line);
        FLines->SetStrings(begin.Line, line);
        if (end.Line >= 0 && end.Line < FLines->Count())
            FLines->Delete(end.Line);
        FRedoList->AddChange(reason, caret, begin, end, QString(), mode, block);
        break;
    }
    case crIndent:
        SetTextPositionAndSelection(caret, begin, end);
        FRedoList->AddChange(reason, caret, begin, end, text, mode, block);
        break;
    case crUnindent: {
        const int column = mode == smColumn ? std::min(begin.Char, end.Char) : 1;
        InsertBlock({ column, begin.Line }, { column, end.Line }, text, false);
        FRedoList->AddChange(reason, caret, begin, end, text, mode, block);
        break;
    }
    case crCaret:
        FRedoList->AddChange(crCaret, caret, begin, end, QString(), FSelection->ActiveMode(), block);
        PlaceCaret(caret);
        SetSelectionStartPosition(begin);
        SetSelectionEndPosition(end);
        break;
    case crMultiCaret:
        ApplyMultiCaretRecord(AItem, FRedoList);
        break;
    case crSelection:
        FRedoList->AddChange(reason, caret, begin, end, QString(), mode, block);
        SetTextPositionAndSelection(begin, begin, begin);
        break;
    case crNothing:
    case crGroupBreak:
        break;
    }
}

void TCustomInkory::RedoItem(TInkoryUndoItem& AItem)
{
    const TInkoryChangeReason reason = AItem.ChangeReason();
    const TInkoryTextPosition caret = AItem.ChangeCaretPosition();
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const QString& text = AItem.ChangeString();
    const TInkorySelectionMode mode = AItem.ChangeSelectionMode();
    const int block = AItem.ChangeBlockNumber();
    switch (reason) {
    case crInsert:
    case crPaste:
    case crDragDropInsert: {
        const TInkoryTextPosition savedCaret = TextPosition();
        const TInkoryTextPosition savedStart = FPosition.SelectionStart;
        const TInkoryTextPosition savedEnd = FPosition.SelectionEnd;
        SetTextPositionAndSelection(caret, begin, end);
        const QString restored = SelectedText();
        ReplaceSelectionAt(mode, text, false, begin, block);
        UpdateCharacterCount(text, true);
        const TInkoryTextPosition insertedEnd = text.isEmpty() ? begin : TextPosition();
        FUndoList->AddChange(reason, caret, begin, insertedEnd, restored, mode, block);
        PlaceCaret(savedCaret);
        SetSelectionStartPosition(savedStart);
        SetSelectionEndPosition(savedEnd);
        break;
    }
    case crDelete: {
        const TInkoryTextPosition savedStart = FPosition.SelectionStart;
        const TInkoryTextPosition savedEnd = FPosition.SelectionEnd;
        SetTextPositionAndSelection(caret, begin, end);
        const QString removed = SelectedText();
        ReplaceSelectionAt(mode, text, false, begin, block);
        FPosition.SelectionEnd = end;
        UpdateCharacterCount(removed, false);
        FUndoList->AddChange(reason, caret, begin, end, removed, mode, block);
        PlaceCaret(caret);
        SetSelectionStartPosition(savedStart);
        SetSelectionEndPosition(savedEnd);
        break;
    }
    case crLineBreak:
        SetTextPositionAndSelection(begin, begin, begin);
        RedoLineBreak(begin);
        break;
    case crIndent:
        SetTextPositionAndSelection(caret, begin, end);
        FUndoList->AddChange(reason, caret, begin, end, text, mode, block);
        break;
    case crUnindent:
        RedoUnindent(AItem);
        break;
    case crCaret:
        FUndoList->AddChange(crCaret, caret, begin, end, QString(), FSelection->ActiveMode(), block);
        PlaceCaret(caret);
        SetSelectionStartPosition(begin);
        SetSelectionEndPosition(end);
        break;
    case crMultiCaret:
        ApplyMultiCaretRecord(AItem, FUndoList);
        break;
    case crSelection:
        FUndoList->AddChange(reason, caret, begin, end, QString(), mode, block);
        SetTextPositionAndSelection(caret, begin, end);
        break;
    case crNothing:
    case crGroupBreak:
        break;
    }
}

// Splits the line again at APosition, as a line break without indentation does, with
// the records such a line break writes (the indentation comes back from its own
// insert record, which redo replays next).
void TCustomInkory::RedoLineBreak(const TInkoryTextPosition& APosition)
{
    // A break recorded after an empty line names the line below, which redo has not
    // made yet: the break goes at the end of the text then, as the caret would be set.
    if (FLines->Count() == 0)
        FLines->Add(QString());
    TInkoryTextPosition p = APosition;
    if (p.Line >= FLines->Count())
        p = { 1, FLines->Count() - 1 };
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    const QString line = FLines->Strings(p.Line);
    if (line.isEmpty()) {
        FLines->Insert(p.Line, QString());
        p = { 1, std::min(p.Line + 1, FLines->Count()) };
        FUndoList->AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
    } else if (p.Char > line.size()) {
        FLines->Insert(p.Line + 1, QString());
        p.Char = std::min(p.Char, int(line.size()) + 1);
        FUndoList->AddChange(crLineBreak, p, p, { 1, p.Line + 1 }, QString(), smNormal, 0);
        p = { 1, p.Line + 1 };
    } else if (p.Char <= 1) {
        FLines->Insert(p.Line, QString());
        FUndoList->AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
        p = { 1, p.Line + 1 };
    } else {
        const QString right = line.mid(p.Char - 1);
        FLines->SetStrings(p.Line, line.left(p.Char - 1));
        AddUndoDelete(p, p, { p.Char + int(right.size()), p.Line }, right, smNormal, 0);
        FLines->Insert(p.Line + 1, right);
        FUndoList->AddChange(crLineBreak, { 1, p.Line + 1 }, p, { 1, p.Line + 1 }, QString(), smNormal, 0);
        const TInkoryTextPosition next { 1, p.Line + 1 };
        AddUndoInsert(next, next, { int(right.size()) + 1, p.Line + 1 }, right, smNormal, 0);
        p = next;
    }
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    SetTextPositionAndSelection(p, p, p);
}

void TCustomInkory::RedoUnindent(const TInkoryUndoItem& AItem)
{
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const TInkorySelectionMode mode = AItem.ChangeSelectionMode();
    const QString& text = AItem.ChangeString();
    PlaceCaret({ TextPosition().Char, begin.Line });
    const int column = mode == smColumn ? std::min(begin.Char, end.Char) : 1;
    int line = begin.Line;
    int lastPiece = 0;
    int i = 0;
    while (i <= text.size()) {
        int j = i;
        while (j < text.size() && text.at(j) != u'\r' && text.at(j) != u'\n')
            ++j;
        const int length = j - i;
        if (length > 0 && line < FLines->Count()) {
            QString s = FLines->Strings(line);
            s.remove(column - 1, length);
            FLines->SetStrings(line, s);
        }
        lastPiece = length;
        if (j >= text.size())
            break;
        if (text.at(j) == u'\r' && j + 1 < text.size() && text.at(j + 1) == u'\n')
            ++j;
        else if (text.at(j) == u'\n' && j + 1 < text.size() && text.at(j + 1) == u'\n')
            ++j; // a line feed right after a line feed goes with it
        i = j + 1;
        ++line;
    }
    if (mode == smNormal) {
        const TInkoryTextPosition start { std::max(begin.Char - FTabs->Width(), 1), begin.Line };
        SetTextPositionAndSelection(start, start, { end.Char - lastPiece, end.Line });
    } else
        SetTextPositionAndSelection(AItem.ChangeCaretPosition(), begin, end);
    FUndoList->AddChange(crUnindent, AItem.ChangeCaretPosition(), begin, end, text, mode, AItem.ChangeBlockNumber());
}

// Moves every extra caret by the distance between the recorded first caret and the
// present one, and writes the inverse record on ATarget.
void TCustomInkory::ApplyMultiCaretRecord(const TInkoryUndoItem& AItem, TInkoryUndoList* ATarget)
{
    if (FMultiEdit.Carets.empty())
        return;
    const TInkoryTextPosition first = ViewToTextPosition(FMultiEdit.Carets.front());
    ATarget->AddChange(crMultiCaret, first, AItem.ChangeBeginPosition(), AItem.ChangeEndPosition(), QString(),
        FSelection->ActiveMode(), AItem.ChangeBlockNumber());
    const TInkoryTextPosition recorded = AItem.ChangeCaretPosition();
    const TInkoryTextPosition delta { recorded.Char - first.Char, recorded.Line - first.Line };
    for (TInkoryViewPosition& caret : FMultiEdit.Carets)
        caret = TextToViewPosition(Offset(ViewToTextPosition(caret), delta));
}
