/*
 * Keeps the editor's undo steps as a stack, newest at the back of FRecords, and at most one redo
 * step. CreateUndo has to run before the edit it describes, since it saves the bytes about to
 * change and shifts the bookmarks by the old data size. Undo first captures the present state for
 * Redo, then puts the saved bytes back, restores caret, selection and view settings, and moves the
 * record to FLastUndo. Redo applies the captured state and pushes that record back. FSize follows
 * the DataLength of the stored records, and a nonzero FUpdateCount stops recording and undoing.
 */
#include "HexEditorUndoStorage.h"

#include "HexEditor.h"

#include <algorithm>

namespace {
// Head (flags, four 64-bit positions, translation, unit), one spare byte and the
// trailer; the memory of the saved bytes, the description and the selection add to it.
constexpr qint64 HeadSize = 4 + 4 + 4 * 8 + 1 + 4;
constexpr qint64 TrailerSize = 1 + 4;
} // namespace

THexEditorUndoFlag THexEditorUndoRec::Kind() const
{
    // The kind is the lowest kind bit set in Flags. With none set the result lies one past the
    // last kind, which the switches here handle in their default branch.
    for (int i = ufKindBytesChanged; i <= ufKindAllData; ++i)
        if (Flags & (1u << i))
            return THexEditorUndoFlag(i);
    return THexEditorUndoFlag(ufKindAllData + 1);
}

qint64 THexEditorUndoRec::DataLength() const
{
    // FSize is a running sum of these values, so a stored record must be subtracted before a
    // change that alters its length and added again afterwards, as AddSelection does. The fixed
    // part is 45 + 5 = 50; a description of 3 characters adds 2 * 3 + 4 = 10.
    qint64 n = HeadSize + THexEditorMemoryStream::PiecesMemory(Buffer) + TrailerSize;
    if (Has(ufFlagHasDescription))
        n += 2 * Description.size() + 4;
    if (Has(ufFlagHasSelection))
        n += 3 * 8;
    n += CombinedDescription.size();
    return n;
}

QString DefaultUndoDescription(THexEditorUndoFlag AKind)
{
    switch (AKind) {
    case ufKindBytesChanged:
        return QStringLiteral("Change byte(s)");
    case ufKindByteRemoved:
        return QStringLiteral("Remove data");
    case ufKindInsertBuffer:
        return QStringLiteral("Insert buffer");
    case ufKindReplace:
        return QStringLiteral("Replace");
    case ufKindAppendBuffer:
        return QStringLiteral("Append buffer");
    case ufKindNibbleInsert:
        return QStringLiteral("Insert nibble");
    case ufKindNibbleDelete:
        return QStringLiteral("Delete nibble");
    case ufKindConvert:
        return QStringLiteral("Convert");
    case ufKindSelection:
        return QStringLiteral("Cursor movement");
    case ufKindCombined:
        return QStringLiteral("Multiple modification");
    case ufKindAllData:
        return QStringLiteral("All data saved");
    default:
        return {};
    }
}

THexEditorUndoStorage::THexEditorUndoStorage(TCustomHexEditor* AEditor)
    : FEditor(AEditor)
{
}

int THexEditorUndoStorage::BeginUpdate()
{
    return ++FUpdateCount;
}

int THexEditorUndoStorage::EndUpdate()
{
    // Stops at 0 because Reset clears the counter too, and a caller's closing EndUpdate may come
    // after it.
    if (FUpdateCount > 0)
        --FUpdateCount;
    return FUpdateCount;
}

bool THexEditorUndoStorage::CanUndo() const
{
    return !FRecords.empty() && FUpdateCount == 0;
}

void THexEditorUndoStorage::Reset(bool AResetRedo)
{
    FRecords.clear();
    FSize = 0;
    FUpdateCount = 0;
    FDescription.clear();
    // Undo empties the stack through Reset(false) when it takes back the last record; the redo
    // step and the record Redo pushes back have to outlive that.
    if (AResetRedo) {
        FRedo.reset();
        FLastUndo.reset();
    }
}

void THexEditorUndoStorage::SetCount(int AValue)
{
    // A positive count is ignored; records cannot be trimmed to a number here.
    if (AValue <= 0)
        Reset(false);
}

void THexEditorUndoStorage::FillHead(THexEditorUndoRec& ARec) const
{
    const TCustomHexEditor& e = *FEditor;
    const bool inChar = e.IsCharFieldCol(e.FCol);
    ARec.Set(ufFlagModified, e.FModified);
    // In the hex field an odd column is the second digit of a byte; RestoreState hands this flag
    // to MoveTo to return to the same digit.
    ARec.Set(ufFlag2ndByteCol, !inChar && e.FCol % 2 == 1);
    ARec.Set(ufFlagInCharField, inChar);
    ARec.Set(ufFlagInsertMode, e.FInsertModeOn);
    ARec.Set(ufFlagIsUnicode, e.FUnicodeChars);
    ARec.Set(ufFlagIsUnicodeBigEndian, e.FUnicodeBigEndian);
    ARec.CurrentPosition = e.CaretPosition();
    ARec.CurrentTranslation = e.FTranslation;
    ARec.CurrentBytesPerUnit = e.FBytesPerUnit;
    if (e.FSelectionPosition != -1) {
        ARec.Set(ufFlagHasSelection, true);
        ARec.SelStart = e.FSelectionStart;
        ARec.SelEnd = e.FSelectionEnd;
        ARec.SelPosition = e.FSelectionPosition;
    }
}

void THexEditorUndoStorage::DropOldest()
{
    // The length has to be read while the record still exists. The caller makes sure there is one.
    FSize -= FRecords.front().DataLength();
    FRecords.pop_front();
}

void THexEditorUndoStorage::CreateUndo(
    THexEditorUndoFlag AKind, qint64 APosition, const QString& SDescription, qint64 AReplaceCount, qint64 ACount)
{
    // While updates are blocked this also skips the bookmark shifts below and leaves a pending
    // redo step alone.
    if (FUpdateCount > 0)
        return;
    // The redo step describes the data as it was before this new edit, so it can no longer be
    // applied.
    FRedo.reset();
    FLastUndo.reset();
    FDescription = SDescription.isEmpty() ? DefaultUndoDescription(AKind) : SDescription;
    // The limit applies before the new step is added, so one step larger than the
    // limit still stays.
    while (FEditor->FMaxUndo > 0 && !FRecords.empty() && FSize > FEditor->FMaxUndo)
        DropOldest();

    TCustomHexEditor& e = *FEditor;
    THexEditorMemoryStream& data = e.FDataStorage;
    const qint64 size = data.Size();
    THexEditorUndoRec rec;
    rec.Set(AKind, true);
    FillHead(rec);
    rec.Position = APosition;
    rec.Count = ACount;
    rec.ReplaceCount = AReplaceCount;
    switch (AKind) {
    case ufKindBytesChanged:
        // The change may run past the end of the data: with 10 bytes, position 9 and count 2, one
        // byte is saved. Undo therefore goes by the size of the buffer, not by Count.
        rec.Buffer = data.Extract(APosition, std::min(ACount, size - APosition));
        rec.Set(ufFlagByte1Changed, e.ByteChanged(APosition));
        rec.Set(ufFlagByte2Changed, ACount > 1 && e.ByteChanged(APosition + 1));
        break;
    case ufKindByteRemoved:
        rec.Buffer = data.Extract(APosition, ACount);
        // The data still has its old length, so the new one is passed in. Removing 4 of 100 bytes
        // at 10 shifts bookmarks from 14 on by -4, for a size of 96.
        e.AdjustBookmarks(APosition + ACount, -ACount, size - ACount);
        break;
    case ufKindInsertBuffer:
        e.AdjustBookmarks(APosition, ACount, size + ACount);
        break;
    // Replacing 4 bytes at 10 with 6 shifts from position 14 by +2; Undo reverses it from 16 by
    // -2.
    case ufKindReplace:
        rec.Buffer = data.Extract(APosition, AReplaceCount);
        // Bookmarks after the replaced bytes follow the change of length.
        e.AdjustBookmarks(APosition + AReplaceCount, ACount - AReplaceCount, size - AReplaceCount + ACount);
        break;
    case ufKindConvert:
        rec.Buffer = data.Extract(APosition, ACount);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        rec.Buffer = data.Extract(APosition, 1);
        rec.Set(ufFlagByte1Changed, e.ByteChanged(APosition));
        break;
    case ufKindSelection:
        // Replaces the caret position from FillHead, so that undoing goes to APosition. No data is
        // saved; RestoreState does all the work for this kind.
        rec.CurrentPosition = APosition;
        rec.Set(ufFlagHasSelection, true);
        rec.SelStart = APosition;
        // SelEnd is inclusive: position 10 with count 4 ends at 13. With count 0, -1 means a caret
        // position without a range.
        rec.SelEnd = ACount > 0 ? APosition + ACount - 1 : -1;
        rec.SelPosition = APosition;
        break;
    // This record goes on top of the steps it groups; Count says how many records below it Undo
    // takes back with it.
    case ufKindCombined:
        rec.Position = 0;
        rec.CombinedDescription = SDescription.left(255);
        break;
    case ufKindAllData:
        rec.Position = 0;
        rec.Count = size;
        rec.Buffer = data.Extract(0, size);
        break;
    default:
        break;
    }
    if (!SDescription.isEmpty()) {
        rec.Set(ufFlagHasDescription, true);
        rec.Description = SDescription;
    }
    // Measured before the move, which may leave rec without its buffer and texts.
    FSize += rec.DataLength();
    FRecords.push_back(std::move(rec));
}

void THexEditorUndoStorage::BuildRedo(const THexEditorUndoRec& AUndo)
{
    // Must run before Undo touches the data: the buffers taken here are the bytes as the edit left
    // them.
    FRedo.reset();
    TCustomHexEditor& e = *FEditor;
    THexEditorMemoryStream& data = e.FDataStorage;
    THexEditorUndoRec r;
    r.Set(AUndo.Kind(), true);
    FillHead(r);
    // The redo step always carries the selection, with -1 fields when there is none.
    r.Set(ufFlagHasSelection, true);
    r.SelStart = e.FSelectionStart;
    r.SelEnd = e.FSelectionEnd;
    r.SelPosition = e.FSelectionPosition;
    r.Position = AUndo.Position;
    r.Count = AUndo.Count;
    r.ReplaceCount = AUndo.ReplaceCount;
    // Redo assigns this snapshot as a whole and does not calculate the shifts again.
    r.Bookmarks = e.FBookmarks;
    const qint64 size = data.Size();
    switch (AUndo.Kind()) {
    case ufKindBytesChanged:
        r.Buffer = data.Extract(r.Position, std::min(r.Count, size - r.Position));
        r.Set(ufFlagByte1Changed, e.ByteChanged(r.Position));
        r.Set(ufFlagByte2Changed, r.Count > 1 && e.ByteChanged(r.Position + 1));
        break;
    case ufKindInsertBuffer:
    case ufKindReplace:
    case ufKindConvert:
        r.Buffer = data.Extract(r.Position, r.Count);
        break;
    case ufKindAppendBuffer:
        r.Buffer = data.Extract(r.Position, size - r.Position);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    // A nibble step moves everything behind it by half a byte, so the whole data is kept and Redo
    // simply swaps it in. A removal needs no bytes, as Redo has Position and Count.
    case ufKindAllData:
        r.Buffer = data.Extract(0, size);
        r.Count = size;
        break;
    default:
        break;
    }
    FRedo = std::move(r);
}

void THexEditorUndoStorage::RestoreState(const THexEditorUndoRec& ARec, bool)
{
    TCustomHexEditor& e = *FEditor;
    e.FModified = ARec.Has(ufFlagModified);
    e.FInsertModeOn = ARec.Has(ufFlagInsertMode);
    const bool unicode = ARec.Has(ufFlagIsUnicode);
    e.FUnicodeBigEndian = ARec.Has(ufFlagIsUnicodeBigEndian);
    e.FTranslation = ARec.CurrentTranslation;
    if (unicode != e.FUnicodeChars || ARec.CurrentBytesPerUnit != e.FBytesPerUnit) {
        e.FUnicodeChars = unicode;
        e.FBytesPerUnit = ARec.CurrentBytesPerUnit;
        // -1 lets the ruler follow the unit of the data; any other value stays as set.
        if (e.FRulerBytesPerUnit == -1)
            e.FUsedRulerBytesPerUnit = e.FBytesPerUnit;
        e.BuildRulerString();
    }
    e.UpdateColumnWidths();
    e.UpdateCaretShape();
    const bool inChar = ARec.Has(ufFlagInCharField);
    // The saved caret may lie beyond the present end, so this has to run after the data has been
    // changed back.
    const qint64 pos = std::clamp<qint64>(ARec.CurrentPosition, 0, e.LastValidPosition());
    e.ResetSelection(false);
    e.MoveTo(pos, inChar, ARec.Has(ufFlag2ndByteCol) && e.DataSize() > 0);
    if (ARec.Has(ufFlagHasSelection)) {
        // Without an end there is at most a caret to place. Redo records made without a selection
        // have -1 in SelStart too, and then the caret stays where the MoveTo above put it.
        if (ARec.SelEnd == -1) {
            if (ARec.SelStart >= 0)
                e.MoveTo(std::min(ARec.SelStart, e.LastValidPosition()), inChar);
        } else
            e.SetSelection(ARec.SelPosition, ARec.SelStart, ARec.SelEnd);
    }
}

bool THexEditorUndoStorage::Undo()
{
    if (!CanUndo()) {
        Reset(false);
        return false;
    }
    // A copy, because RemoveLastUndo pops the record while its fields are still in use.
    const THexEditorUndoRec rec = FRecords.back();
    TCustomHexEditor& e = *FEditor;
    THexEditorMemoryStream& data = e.FDataStorage;
    const THexEditorUndoFlag kind = rec.Kind();
    if (kind != ufKindCombined)
        BuildRedo(rec);
    const qint64 saved = THexEditorMemoryStream::PiecesSize(rec.Buffer);
    switch (kind) {
    case ufKindBytesChanged:
        data.Remove(rec.Position, saved);
        data.InsertPieces(rec.Position, rec.Buffer);
        e.SetByteChangedQuiet(rec.Position, rec.Has(ufFlagByte1Changed));
        if (rec.Count > 1)
            e.SetByteChangedQuiet(rec.Position + 1, rec.Has(ufFlagByte2Changed));
        break;
    case ufKindByteRemoved:
        data.InsertPieces(rec.Position, rec.Buffer);
        // Bookmarks before the removed range stay where they are.
        e.AdjustBookmarks(rec.Position, rec.Count, data.Size());
        e.TruncateMarks(rec.Position);
        break;
    case ufKindInsertBuffer:
        data.Remove(rec.Position, rec.Count);
        e.AdjustBookmarks(rec.Position, -rec.Count, data.Size());
        e.TruncateMarks(rec.Position);
        break;
    case ufKindReplace:
        data.Remove(rec.Position, rec.Count);
        data.InsertPieces(rec.Position, rec.Buffer);
        e.AdjustBookmarks(rec.Position + rec.Count, rec.ReplaceCount - rec.Count, data.Size());
        e.TruncateMarks(std::max<qint64>(0, rec.Position - 1));
        break;
    case ufKindAppendBuffer:
        e.FCol = 2;
        data.SetSize(rec.Position, 0);
        e.TruncateMarks(rec.Position);
        break;
    case ufKindConvert:
        data.Remove(rec.Position, saved);
        data.InsertPieces(rec.Position, rec.Buffer);
        e.TruncateMarks(rec.Position);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        // Which nibble it was need not be known: the saved byte covers both, and the
        // later nibbles move back the same way. Either way the data ends one byte
        // shorter than after the shift.
        e.ShiftNibbles(rec.Position, true, kind == ufKindNibbleDelete);
        data.SetSize(data.Size() - 1, 0);
        data.Remove(rec.Position, saved);
        data.InsertPieces(rec.Position, rec.Buffer);
        e.TruncateMarks(rec.Position);
        e.SetByteChangedQuiet(rec.Position, rec.Has(ufFlagByte1Changed));
        break;
    case ufKindAllData:
        data.Remove(0, data.Size());
        data.InsertPieces(0, rec.Buffer);
        break;
    case ufKindCombined: {
        // The group record must go first so that its steps are at the back. With Count 3, the loop
        // then undoes the next three records, or fewer if the stack runs out.
        RemoveLastUndo();
        for (qint64 i = 0; i < rec.Count && CanUndo(); ++i)
            Undo();
        // The last nested Undo left a redo for its own step alone, which must not stand for the
        // whole group. Returning here also avoids the RemoveLastUndo below, which would drop a
        // step outside the group.
        FRedo.reset();
        return true;
    }
    default:
        break;
    }
    RestoreState(rec, false);
    e.viewport()->update();
    e.Changed();
    RemoveLastUndo();
    return true;
}

void THexEditorUndoStorage::RemoveLastUndo()
{
    if (FRecords.empty())
        return;
    // Kept with its description so that Redo can put the same record back instead of creating a
    // new one.
    FLastUndo = FRecords.back();
    FLastUndoDesc = FDescription;
    FSize -= FRecords.back().DataLength();
    FRecords.pop_back();
    if (FRecords.empty()) {
        Reset(false);
        return;
    }
    // FDescription names the step that Undo would take back next, so it is derived again from the
    // new top record.
    const THexEditorUndoRec& last = FRecords.back();
    if (last.Kind() == ufKindCombined && !last.CombinedDescription.isEmpty())
        FDescription = last.CombinedDescription;
    else if (last.Has(ufFlagHasDescription))
        FDescription = last.Description;
    else
        FDescription = DefaultUndoDescription(last.Kind());
}

bool THexEditorUndoStorage::Redo()
{
    // There is one redo step at most: it is used up below, and another Redo needs an Undo first.
    if (!FRedo)
        return false;
    const THexEditorUndoRec r = *FRedo;
    TCustomHexEditor& e = *FEditor;
    THexEditorMemoryStream& data = e.FDataStorage;
    const qint64 n = THexEditorMemoryStream::PiecesSize(r.Buffer);
    switch (r.Kind()) {
    case ufKindBytesChanged:
    case ufKindConvert:
        data.Remove(r.Position, n);
        data.InsertPieces(r.Position, r.Buffer);
        break;
    case ufKindByteRemoved:
        data.Remove(r.Position, r.Count);
        break;
    case ufKindInsertBuffer:
        data.InsertPieces(r.Position, r.Buffer);
        break;
    case ufKindReplace:
        // After the undo the old bytes are back, so ReplaceCount of them make way for the new
        // ones.
        data.Remove(r.Position, r.ReplaceCount);
        data.InsertPieces(r.Position, r.Buffer);
        break;
    case ufKindAppendBuffer:
        data.InsertPieces(data.Size(), r.Buffer);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    case ufKindAllData:
        data.Remove(0, data.Size());
        data.InsertPieces(0, r.Buffer);
        break;
    default:
        break;
    }
    e.FBookmarks = r.Bookmarks;
    if (r.Kind() != ufKindBytesChanged)
        e.TruncateMarks(r.Position);
    RestoreState(r, true);
    if (r.Kind() == ufKindBytesChanged) {
        e.SetByteChangedQuiet(r.Position, r.Has(ufFlagByte1Changed));
        if (r.Count > 1)
            e.SetByteChangedQuiet(r.Position + 1, r.Has(ufFlagByte2Changed));
    }
    if (FLastUndo) {
        // Counted before the move, for the same reason as in CreateUndo.
        FSize += FLastUndo->DataLength();
        FRecords.push_back(std::move(*FLastUndo));
        FLastUndo.reset();
    }
    FDescription = FLastUndoDesc;
    e.viewport()->update();
    e.BookmarkChanged();
    FRedo.reset();
    e.Changed();
    return true;
}

void THexEditorUndoStorage::AddSelection(qint64 APos, qint64 ACount)
{
    if (!CanUndo())
        return;
    THexEditorUndoRec& last = FRecords.back();
    // Taken out before the selection flag is set, since the flag adds 24 to the length;
    // subtracting afterwards would leave FSize too small.
    FSize -= last.DataLength();
    last.Set(ufFlagHasSelection, true);
    // Undoing this step now puts the caret at APos, not where it was when the step was recorded.
    last.CurrentPosition = APos;
    last.SelStart = APos;
    last.SelEnd = ACount > 0 ? APos + ACount - 1 : -1;
    last.SelPosition = APos;
    FSize += last.DataLength();
}
