// Undo and redo of the control: the document applies the records; the control answers
// for the caret, the selection and the view while it does (the undo target).
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>

namespace {

// Adds the two positions part by part, so a negative delta moves left or up: { 12, 7 } with delta
// { -3, 0 } gives { 9, 7 }.
TInkoryTextPosition Offset(const TInkoryTextPosition& APosition, const TInkoryTextPosition& ADelta)
{
    return { APosition.Char + ADelta.Char, APosition.Line + ADelta.Line };
}

} // namespace

// Must be paired with EndUndoBlock. Both calls only pass the bracket on to the document, so the
// control itself keeps no count of open blocks.
void TCustomInkory::BeginUndoBlock()
{
    FDocument->BeginEdit();
}

void TCustomInkory::EndUndoBlock()
{
    FDocument->EndEdit();
}

// Both lists are locked together and must be released by UnlockUndo; locking one alone would let
// the two histories drift apart.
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
    // The redo list has the same type as the undo list, so its CanUndo answers whether there is a
    // record left to redo.
    return !ReadOnly() && FRedoList->CanUndo();
}

void TCustomInkory::AddUndoDelete(const TInkoryTextPosition& ACaretPosition,
    const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
    const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber)
{
    // The character count is adjusted here and not by the list, so it changes whatever the list
    // does with the record. The flag tells the direction: false takes the text off the count, true
    // (insert and paste) adds it.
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
    // item stays null when the redo list is the sender, so a record added there can set the
    // modified flag below but can't clear the redo history.
    TInkoryUndoItem* item = ASender == FUndoList ? FUndoList->PeekItem() : nullptr;
    if (FUndoList->Changed())
        SetModified(true);
    // A redo writes records back on the undo list while the redo list still holds the rest of its
    // group; clearing it at that point would cut the redo short.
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
    // Trimming is switched off while records apply, so that trailing blanks a record puts back are
    // not removed under the positions of the records that follow. The guard below restores the
    // option only if it was set.
    const bool trim = FOptions.Contains(eoTrimTrailingSpaces);
    FOptions.Exclude(eoTrimTrailingSpaces);
    BeginUpdate();
    DeferCaretShow();
    // Runs on each way out of the method from here on. The order mirrors the setup: the option
    // comes back first, then the update closes, and the deferred caret is shown last, when the
    // view has settled.
    auto closing = qScopeGuard([this, trim] {
        if (trim)
            FOptions.Include(eoTrimTrailingSpaces);
        EndUpdate();
        ShowDeferredCaret();
    });
    // Stays empty when the list has nothing to apply, so no busy cursor appears. Being declared
    // after the guard, it is released before the guard ends the update.
    IAutoCursor busy;
    if ((AUndo ? FUndoList : FRedoList)->CanUndo())
        busy = AutoCursor();
    FDocument->UndoOrRedo(AUndo, *this, FUndo->Options().Contains(uoGroupUndo));
}

void TCustomInkory::DoUndo()
{
    UndoOrRedo(true);
}

void TCustomInkory::DoRedo()
{
    UndoOrRedo(false);
}

// The undo target: what the records read and move while they are applied.

void TCustomInkory::UndoStepBegin(const TInkoryUndoItem& AItem, bool)
{
    FSelection->SetActiveMode(AItem.ChangeSelectionMode());
    // Released by DecPaintLock in UndoStepEnd, so each begun step must also be ended or painting
    // stays locked.
    IncPaintLock();
    // Records may name positions past a line's end; they are reached while one applies.
    FUndoPastEndOfLine = !FScroll->Options().Contains(soPastEndOfLine);
    // Without the option PlaceCaretInView pulls the caret back to one past the text: on a line of
    // 5 characters a recorded Char of 9 would become 6. FUndoPastEndOfLine remembers that this
    // step set the option, so that UndoStepEnd does not switch off one the host had chosen.
    if (FUndoPastEndOfLine)
        FScroll->SetOption(soPastEndOfLine, true);
}

void TCustomInkory::UndoStepEnd(bool AUndo)
{
    // The host is told while the paint lock is still held and the past-end option is still in its
    // state for the step.
    if (FEvents.OnChange)
        FEvents.OnChange(this);
    if (FUndoPastEndOfLine)
        FScroll->SetOption(soPastEndOfLine, false);
    // Only an undo clears the modified flag, and only once no change is left on the undo list.
    // With FFile.Saved set, an emptied list says nothing about the saved text, so the flag stays.
    if (AUndo && !FFile.Saved && FUndoList->ChangeCount() == 0)
        SetModified(false);
    DecPaintLock();
}

TInkoryLines* TCustomInkory::UndoLines() const
{
    return FLines;
}

QString TCustomInkory::UndoSelectedText()
{
    return SelectedText();
}

void TCustomInkory::UndoReplaceSelection(
    TInkorySelectionMode AMode, const QString& AText, const TInkoryTextPosition& AAt, int ABlockNumber)
{
    ReplaceSelectionAt(AMode, AText, false, AAt, ABlockNumber);
}

void TCustomInkory::UndoInsertBlock(
    const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd, const QString& AText)
{
    InsertBlock(ABegin, AEnd, AText, false);
}

void TCustomInkory::UndoCountCharacters(const QString& AText, bool AInserted)
{
    UpdateCharacterCount(AText, AInserted);
}

TInkoryTextPosition TCustomInkory::UndoCaret()
{
    return TextPosition();
}

void TCustomInkory::UndoPlaceCaret(const TInkoryTextPosition& APosition)
{
    // PlaceCaret and not SetTextPosition, which would drag the anchor of an empty selection along;
    // the records set the selection themselves.
    PlaceCaret(APosition);
}

TInkoryTextPosition TCustomInkory::UndoSelectionStart() const
{
    return FPosition.SelectionStart;
}

TInkoryTextPosition TCustomInkory::UndoSelectionEnd() const
{
    return FPosition.SelectionEnd;
}

void TCustomInkory::UndoSetSelectionEdges(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd)
{
    // Writes the two fields directly, without the setters that UndoSelect goes through.
    FPosition.SelectionStart = AStart;
    FPosition.SelectionEnd = AEnd;
}

void TCustomInkory::UndoSelect(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd)
{
    SetSelectionStartPosition(AStart);
    SetSelectionEndPosition(AEnd);
}

void TCustomInkory::UndoSetCaretAndSelection(
    const TInkoryTextPosition& ACaret, const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd)
{
    SetTextPositionAndSelection(ACaret, AStart, AEnd);
}

void TCustomInkory::UndoShowCaret()
{
    EnsureCursorPositionVisible(false, false);
}

TInkorySelectionMode TCustomInkory::UndoActiveSelectionMode() const
{
    return FSelection->ActiveMode();
}

bool TCustomInkory::UndoTrimsTrailingSpaces() const
{
    return FOptions.Contains(eoTrimTrailingSpaces);
}

int TCustomInkory::UndoTabWidth() const
{
    return FTabs->Width();
}

// Moves every extra caret by the distance between the recorded first caret and the
// present one, and writes the inverse record on AOther.
void TCustomInkory::UndoMoveExtraCarets(const TInkoryUndoItem& AItem, TInkoryUndoList& AOther)
{
    if (FMultiEdit.Carets.empty())
        return;
    // Taken before the carets move, because the inverse record needs the position to which the
    // opposite step must return the first caret.
    const TInkoryTextPosition first = ViewToTextPosition(FMultiEdit.Carets.front());
    AOther.AddChange(crMultiCaret, first, AItem.ChangeBeginPosition(), AItem.ChangeEndPosition(), QString(),
        FSelection->ActiveMode(), AItem.ChangeBlockNumber());
    const TInkoryTextPosition recorded = AItem.ChangeCaretPosition();
    // With the first caret recorded at { 5, 3 } and now at { 8, 3 }, the delta is { -3, 0 }, and
    // an extra caret at { 12, 7 } goes to { 9, 7 }.
    const TInkoryTextPosition delta { recorded.Char - first.Char, recorded.Line - first.Line };
    // The shift is made in text positions and converted back, since a distance in characters does
    // not match one in view columns where tabs, wrapped rows or hidden lines lie between.
    for (TInkoryViewPosition& caret : FMultiEdit.Carets)
        caret = TextToViewPosition(Offset(ViewToTextPosition(caret), delta));
}
