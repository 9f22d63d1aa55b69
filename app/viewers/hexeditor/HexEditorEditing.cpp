// Files, editing operations, selection and clipboard of the hex editor.
#include "HexEditor.h"

#include "platform/runtime/SaveFile.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
// Both the copy block size and the threshold below which ReportProgress rounds up to 100.
constexpr qint64 CopyChunk = 61440;
const QString SUntitled = QStringLiteral("Untitled");

// A wait cursor for the duration of a long operation; nested ones restore in order.
class TWaitCursor {
public:
    // Qt stacks override cursors, so each constructor call must be matched by one restore. Doing
    // that in the destructor keeps the stack balanced when a copy throws or is cancelled.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

// --- files ----------------------------------------------------------------------------

void TCustomHexEditor::ReportProgress(THexEditorProgressKind AKind, qint64 ADone, qint64 ATotal, int& ALast)
{
    const qint64 remaining = ATotal - ADone;
    // An empty stream is complete at once (no division by its size).
    int percent = ATotal <= 0 ? 100 : int(std::nearbyint(double(ADone) / double(ATotal) * 100.0));
    // CopyStream reports before it copies a block, so the call ahead of the last block already
    // shows 100. With 200000 bytes the reports are 0, 31 and 61, then 100 once 184320 are done and
    // 15680 remain. Data of one block or less goes straight to 100.
    if (remaining <= CopyChunk)
        percent = 100;
    // The handler hears only of changes in the whole percentage. Callers start ALast at -1, a
    // value no percentage takes, so the first report gets through.
    if (percent == ALast)
        return;
    ALast = percent;
    if (!OnProgress)
        return;
    bool cancel = false;
    OnProgress(this, AKind, FStreamFilename.isEmpty() ? FFilename : FStreamFilename, uint8_t(percent), cancel);
    // Cancelling travels as an exception, so it takes the same cleanup path in the callers as a
    // failed read or write.
    if (cancel)
        throw EHexEditor(QStringLiteral("Operation cancelled"));
}

void TCustomHexEditor::CopyStream(
    QIODevice* ASource, QIODevice* ADest, qint64 ACount, THexEditorProgressKind AKind, qint64 ASourcePosition)
{
    // Exactly one of ASource (a stream read into the data) and ADest (a stream the data
    // from ASourcePosition is written to) is given.
    const qint64 total = ACount;
    qint64 done = 0;
    int last = -1;
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    // The loop below does not run for zero bytes, so the one report of completion is made here.
    if (total == 0)
        ReportProgress(AKind, 0, 0, last);
    while (done < total) {
        ReportProgress(AKind, done, total, last);
        const qint64 n = std::min(CopyChunk, total - done);
        if (ASource) {
            // A short read counts as an error, because ACount was promised up front. Blocks
            // inserted before it stay in the store until the caller clears them.
            const qint64 got = ASource->read(buffer.data(), n);
            if (got != n)
                throw EHexEditor(QStringLiteral("Cannot read the stream: %1").arg(ASource->errorString()));
            FDataStorage.Insert(FDataStorage.Size(), buffer.constData(), n);
        } else {
            FDataStorage.ReadBufferAt(buffer.data(), ASourcePosition + done, n);
            QString reason;
            // fromRawData wraps the buffer without copying it, so the buffer has to stay alive and
            // unchanged until WriteAll returns.
            if (!WriteAll(*ADest, QByteArray::fromRawData(buffer.constData(), n), reason))
                throw EHexEditor(QStringLiteral("Cannot write: %1").arg(reason));
        }
        done += n;
    }
}

void TCustomHexEditor::AfterLoad()
{
    // The history is left as it is while UpdateCount is not zero. The failure paths of the loaders
    // therefore call Reset themselves before they come here.
    if (FUndoStorage->UpdateCount() == 0)
        FUndoStorage->Reset(true);
    ClearMarks();
    FModified = false;
    FIsSelecting = false;
    ResetSelection(false);
    // Data cells start at column 2 and row 2, so this puts the caret on the first byte. The fields
    // are set directly, without MoveTo, together with the scroll origin.
    FCol = 2;
    FRow = 2;
    FTopRow = 2;
    FLeftCol = 2;
    UpdateColumnWidths();
    Changed();
}

void TCustomHexEditor::LoadFromFile(const QString& AFilename)
{
    if (AFilename.isEmpty())
        return;
    // The file is opened once as a trial before anything is changed, so a missing or locked file
    // throws while the current document is still intact.
    QFile probe(AFilename);
    if (!probe.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open %1.\r\n(%2.)").arg(AFilename, probe.errorString()));
    probe.close();
    TWaitCursor wait;
    // While this is set, ReportProgress passes it to the handler in place of FFilename, which
    // still names the previous document. It has to be cleared on both the normal and the failing
    // path.
    FStreamFilename = AFilename;
    try {
        // Only what is shown is ever read: the store reads the file on demand.
        FDataStorage.OpenFile(AFilename);
        int last = -1;
        ReportProgress(pkLoad, FDataStorage.Size(), FDataStorage.Size(), last);
    } catch (...) {
        // From here the old data can no longer be relied on, so a failed or cancelled load ends as
        // an empty document without a file, and the exception goes on to the caller.
        FStreamFilename.clear();
        FDataStorage.Clear();
        FUndoStorage->Reset(true);
        FHasFile = false;
        AfterLoad();
        throw;
    }
    FStreamFilename.clear();
    FIsFileReadonly = !QFileInfo(AFilename).isWritable();
    FFilename = AFilename;
    FHasFile = true;
    AfterLoad();
}

void TCustomHexEditor::LoadFromStream(QIODevice& AStream)
{
    TWaitCursor wait;
    // The old content is dropped before the first read, because CopyStream appends at the end of
    // the store. A failed load thus leaves an empty document, not the previous one.
    FDataStorage.Clear();
    try {
        // A random-access stream is rewound and read whole, wherever it stood. A sequential one
        // cannot be rewound or sized, so only the bytes available at this moment are loaded.
        if (!AStream.isSequential())
            AStream.seek(0);
        CopyStream(&AStream, nullptr, AStream.isSequential() ? AStream.bytesAvailable() : AStream.size(), pkLoad);
    } catch (...) {
        FDataStorage.Clear();
        FUndoStorage->Reset(true);
        FHasFile = false;
        AfterLoad();
        throw;
    }
    AfterLoad();
}

void TCustomHexEditor::CheckSaveReadOnly()
{
    // Both flags are needed: CreateEmptyFile marks its document read-only but without a file, and
    // that combination must not raise this error.
    if (FIsFileReadonly && FHasFile)
        throw EFOpenError(QStringLiteral("Cannot save readonly file %1.").arg(FFilename));
}

void TCustomHexEditor::SaveToFile(const QString& AFilename, bool AUnModify)
{
    // Only saving under the document's own name is checked; a read-only document can still be
    // saved under another name.
    if (AFilename == FFilename)
        CheckSaveReadOnly();
    // The new content goes to a temporary file that replaces the old one only when it
    // was written whole, so a failed write keeps the original. The store keeps reading
    // the old file through its open handle until the rename.
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly))
        throw EFOpenError(QStringLiteral("Cannot create file %1.\r\n(%2.)").arg(AFilename, file.errorString()));
    FStreamFilename = AFilename;
    try {
        SaveToStream(file);
    } catch (...) {
        FStreamFilename.clear();
        file.cancelWriting();
        throw;
    }
    FStreamFilename.clear();
    QString reason;
    // The editor's own state changes only after the commit has succeeded. If it fails, the name,
    // the modified flag, the marks and the history are as they were before the call.
    if (!CommitSaveFile(file, reason))
        throw EFOpenError(QStringLiteral("Cannot save file %1.\r\n(%2.)").arg(AFilename, reason));
    FHasFile = true;
    // Without AUnModify the file is a copy on the side: the document keeps its name, modified
    // flag, marks and undo history, and goes on reading from its present store.
    if (AUnModify) {
        ClearMarks();
        FModified = false;
        FIsFileReadonly = false;
        FFilename = AFilename;
        FUndoStorage->Reset(true);
        // The saved file holds exactly the data: read it from now on and drop the
        // edited pieces (nothing in the history refers to them any more).
        FDataStorage.OpenFile(AFilename);
        viewport()->update();
    }
}

void TCustomHexEditor::SaveToStream(QIODevice& AStream)
{
    TWaitCursor wait;
    CopyStream(nullptr, &AStream, DataSize(), pkSave, 0);
    viewport()->update();
}

void TCustomHexEditor::SaveRangeToStream(QIODevice& AStream, qint64 APosition, qint64 ACount)
{
    // The range is checked before the first block, so that a bad one does not leave part of the
    // output written.
    FDataStorage.CheckRange(APosition, ACount);
    TWaitCursor wait;
    CopyStream(nullptr, &AStream, ACount, pkSave, APosition);
}

void TCustomHexEditor::CreateEmptyFile(const QString& ATempName)
{
    FDataStorage.Clear();
    FFilename = ATempName.isEmpty() ? SUntitled : ATempName;
    FUndoStorage->Reset(true);
    ResetSelection(false);
    ClearMarks();
    FModified = false;
    FIsFileReadonly = true;
    FHasFile = false;
    FCol = 2;
    FRow = 2;
    FTopRow = 2;
    UpdateColumnWidths();
    Changed();
}

bool TCustomHexEditor::Modified() const
{
    // An empty document whose name does not exist on disk has nothing to lose, so it counts as
    // unmodified even when FModified is set.
    if (DataSize() == 0 && !QFileInfo::exists(FFilename))
        return false;
    return FModified;
}

void TCustomHexEditor::SetModified(bool AValue)
{
    FModified = AValue;
    // Clearing the flag also discards the undo history and the change marks, so earlier edits can
    // no longer be undone. Setting it to true touches nothing else.
    if (!AValue) {
        ResetUndo();
        ClearMarks();
        viewport()->update();
    }
}

// --- undo glue ------------------------------------------------------------------------

bool TCustomHexEditor::CanCreateUndo(THexEditorUndoFlag AKind, qint64 ACount, qint64 AReplaceCount) const
{
    // With no bytes there is nothing to remove, replace or overwrite, so only kinds that add data
    // or cover all of it are accepted. A combined step is accepted when the history holds at least
    // ACount entries to combine.
    if (DataSize() == 0) {
        if (AKind == ufKindCombined)
            return FUndoStorage->Count() >= ACount;
        if (AKind != ufKindInsertBuffer && AKind != ufKindAppendBuffer && AKind != ufKindAllData)
            return false;
    }
    // A fixed size rules out the kinds that change the length. A replacement passes only when both
    // counts match, such as 4 bytes for 4. SetDataSize raises the override to get past this block.
    if (FFixedFileSize && !FFixedFileSizeOverride) {
        switch (AKind) {
        case ufKindByteRemoved:
        case ufKindInsertBuffer:
        case ufKindAppendBuffer:
        case ufKindNibbleInsert:
        case ufKindNibbleDelete:
            return false;
        case ufKindReplace:
            return ACount == AReplaceCount;
        default:
            break;
        }
    }
    return true;
}

void TCustomHexEditor::CreateUndo(
    THexEditorUndoFlag AKind, qint64 APosition, qint64 ACount, qint64 AReplaceCount, const QString& SDescription)
{
    // The editing methods here call this before they touch FDataStorage, so a refused operation
    // throws with the data unchanged. New operations should keep that order.
    if (!CanCreateUndo(AKind, ACount, AReplaceCount))
        throw EHexEditor(QStringLiteral("Cannot update undo storage"));
    // The undo storage takes the replace count ahead of the count, the reverse of this method's
    // own parameters. Both are qint64, so swapping them would compile without complaint.
    FUndoStorage->CreateUndo(AKind, APosition, SDescription, AReplaceCount, ACount);
    FModified = true;
}

bool TCustomHexEditor::Undo()
{
    return FUndoStorage->Undo();
}
bool TCustomHexEditor::Redo()
{
    return FUndoStorage->Redo();
}
bool TCustomHexEditor::CanUndo() const
{
    return !FReadOnlyView && FUndoStorage->CanUndo();
}
bool TCustomHexEditor::CanRedo() const
{
    return !FReadOnlyView && FUndoStorage->CanRedo();
}

QString TCustomHexEditor::UndoDescription() const
{
    return CanUndo() ? FUndoStorage->Description() : QStringLiteral("No undo");
}

void TCustomHexEditor::ResetUndo()
{
    FUndoStorage->Reset(true);
}
int TCustomHexEditor::UndoBeginUpdate()
{
    return FUndoStorage->BeginUpdate();
}
int TCustomHexEditor::UndoEndUpdate()
{
    return FUndoStorage->EndUpdate();
}

// --- editing --------------------------------------------------------------------------

void TCustomHexEditor::TruncateMarks(qint64 AFrom)
{
    // Marks are byte positions. An insertion or removal shifts what follows it, so marks from
    // there on would point at other bytes. With marks at 3, 10 and 12, an insertion at 10 keeps
    // only 3.
    FModifiedBytes.erase(FModifiedBytes.lower_bound(AFrom), FModifiedBytes.end());
}

void TCustomHexEditor::SetByteChanged(qint64 AIndex, bool AValue)
{
    // In insert mode earlier marks are dropped first, so at most the mark for AIndex remains
    // afterwards.
    if (InsertMode())
        ClearMarks();
    if (AValue)
        FModifiedBytes.insert(AIndex);
    else
        FModifiedBytes.erase(AIndex);
    viewport()->update();
}

void TCustomHexEditor::SetDataAt(qint64 AIndex, uint8_t AValue)
{
    const char c = char(AValue);
    WriteBuffer(&c, AIndex, 1);
}

void TCustomHexEditor::WriteBuffer(const char* ABuffer, qint64 AIndex, qint64 ACount)
{
    // This overwrites in place and creates neither an undo entry nor marks; a caller that wants
    // them uses CreateUndo beforehand and SetByteChanged.
    FDataStorage.WriteBufferAt(ABuffer, AIndex, ACount);
    viewport()->update();
    Changed();
}

QByteArray TCustomHexEditor::BufferFromFile(qint64 APosition, qint64 ACount) const
{
    // The start must lie on an existing byte, so an empty document always throws here. The count
    // is only trimmed: with 100 bytes, position 90 and count 20 give 10 bytes.
    if (APosition < 0 || APosition >= DataSize())
        throw EHexEditor(QStringLiteral("Invalid buffer from file argument"));
    return FDataStorage.Read(APosition, std::min(ACount, DataSize() - APosition));
}

int TCustomHexEditor::CurrentValue() const
{
    const qint64 pos = CaretPosition();
    // The caret can stand one past the last byte in insert mode, or in an empty document; -1 says
    // there is no byte under it.
    return pos < DataSize() ? DataAt(pos) : -1;
}

void TCustomHexEditor::InsertBuffer(
    const char* ABuffer, qint64 ASize, qint64 APosition, const QString& AUndoDesc, bool AMoveCursor)
{
    if (ASize <= 0)
        return;
    // A count of zero checks the position alone, which may equal the data size to insert at the
    // very end.
    FDataStorage.CheckRange(APosition, 0);
    CreateUndo(ufKindInsertBuffer, APosition, ASize, 0, AUndoDesc);
    FDataStorage.Insert(APosition, ABuffer, ASize);
    TruncateMarks(APosition);
    UpdateColumnWidths();
    // Three bytes inserted at 10 select 10 to 12, and the caret goes to 12. MoveTo does not touch
    // the selection, so the order of the two calls does not lose it.
    if (isEnabled())
        SetSelection(APosition, APosition, APosition + ASize - 1);
    if (AMoveCursor)
        MoveTo(APosition + ASize - 1, InCharField());
    Changed();
}

void TCustomHexEditor::AppendBuffer(const char* ABuffer, qint64 ASize, const QString& AUndoDesc, bool AMoveCursor)
{
    if (!ABuffer || ASize <= 0)
        return;
    const qint64 at = DataSize();
    CreateUndo(ufKindAppendBuffer, at, ASize, 0, AUndoDesc);
    FDataStorage.Insert(at, ABuffer, ASize);
    UpdateColumnWidths();
    // The caret goes to the first new byte, where InsertBuffer goes to the last. Appending 5 bytes
    // to 100 puts it at 100 and selects 100 to 104. No marks need dropping, since no existing byte
    // moves.
    if (AMoveCursor)
        MoveTo(at, InCharField());
    SetSelection(at, at, at + ASize - 1);
    Changed();
}

void TCustomHexEditor::ReplaceSelection(const char* ABuffer, qint64 ASize, const QString& AUndoDesc, bool AMoveCursor)
{
    // With nothing selected this becomes an insertion at the caret. For a fixed size CreateUndo
    // then refuses it with an exception.
    if (SelectedCount() == 0) {
        InsertBuffer(ABuffer, ASize, std::min(CaretPosition(), DataSize()), AUndoDesc, AMoveCursor);
        return;
    }
    qint64 start = FSelectionStart;
    qint64 length = SelectedCount();
    // A fixed size needs equal counts, so both become the smaller one. For a selection of 8 bytes,
    // a buffer of 12 writes its first 8, and a buffer of 3 replaces only the first 3 selected
    // bytes.
    if (FFixedFileSize && !FFixedFileSizeOverride) {
        if (ASize > length)
            ASize = length;
        else
            length = ASize;
    }
    CreateUndo(ufKindReplace, start, ASize, length, AUndoDesc);
    FDataStorage.Remove(start, length);
    FDataStorage.Insert(start, ABuffer, ASize);
    TruncateMarks(start);
    UpdateColumnWidths();
    ResetSelection(false);
    // An empty buffer simply removes the selection, and there is then no last new byte to stand on
    // or select.
    if (AMoveCursor && ASize > 0) {
        MoveTo(start + ASize - 1, InCharField());
        SetSelection(start + ASize - 1, start, start + ASize - 1);
    }
    Changed();
}

void TCustomHexEditor::DeleteSelection(const QString& AUndoDesc)
{
    qint64 start, count;
    // Taken before the removal, because InCharField is false for an empty document and the caret
    // would lose its side of the grid when the last byte goes.
    const bool inChar = InCharField();
    if (SelectedCount() > 0) {
        start = FSelectionStart;
        count = SelectedCount();
    } else {
        start = CaretPosition();
        // With no selection the byte under the caret is deleted; past the end there is none, and
        // no undo entry is made.
        if (start >= DataSize())
            return;
        count = 1;
    }
    CreateUndo(ufKindByteRemoved, start, count, 0, AUndoDesc);
    FDataStorage.Remove(start, count);
    TruncateMarks(start);
    UpdateColumnWidths();
    ResetSelection(false);
    if (DataSize() == 0)
        MoveTo(0, inChar);
    else if (start >= DataSize())
        MoveTo(LastValidPosition(), inChar);
    else
        MoveTo(start, inChar);
    Changed();
}

void TCustomHexEditor::SetDataSize(qint64 AValue)
{
    const qint64 old = DataSize();
    if (AValue == old)
        return;
    if (AValue < 0)
        throw EHexEditor(SDataOutOfBounds);
    // A fixed size still allows filling an empty document or emptying a full one; only a change
    // between two non-zero sizes is refused.
    if (FFixedFileSize && old != 0 && AValue != 0)
        throw EHexEditor(QStringLiteral("Cannot change fixed filesize"));
    // The override is needed because CanCreateUndo refuses removals and appends for a fixed size.
    // It also makes CanInsert true for fixed data, so it has to be taken back on the exception
    // path too.
    FFixedFileSizeOverride = true;
    try {
        if (AValue < old)
            CreateUndo(ufKindByteRemoved, AValue, old - AValue, 0);
        else
            CreateUndo(ufKindAppendBuffer, old, AValue - old, 0);
    } catch (...) {
        FFixedFileSizeOverride = false;
        throw;
    }
    FFixedFileSizeOverride = false;
    FDataStorage.SetSize(AValue, FSetDataSizeFillByte);
    // Marks past the shorter of the two sizes go: when shrinking, their bytes no longer exist.
    TruncateMarks(std::min(old, AValue));
    FModified = true;
    UpdateColumnWidths();
    if (CaretPosition() > LastValidPosition()) {
        ResetSelection(false);
        MoveTo(DataSize() == 0 && !InsertMode() ? 0 : LastValidPosition(), InCharField());
    }
    Changed();
}

// --- selection ------------------------------------------------------------------------

qint64 TCustomHexEditor::LastValidPosition() const
{
    // Insert mode allows the place after the last byte, so that data can be typed at the end. An
    // empty document gives 0 in both modes.
    if (InsertMode())
        return DataSize();
    return std::max<qint64>(0, DataSize() - 1);
}

void TCustomHexEditor::MoveTo(qint64 APosition, bool AInCharField, bool ASecondNibble)
{
    // Only negative positions are corrected here; callers cap the upper end, usually with
    // LastValidPosition. The selection is left alone, so a plain move has to call ResetSelection
    // first.
    TGridCoord c = GetCursorAtPos(std::max<qint64>(0, APosition), AInCharField);
    // In the hex field the second digit of a byte is the next column, while the character field
    // has a single cell for a byte.
    if (ASecondNibble && !AInCharField && DataSize() > 0)
        ++c.X;
    const QRect old = MirrorRect(CellRect(FCol, FRow));
    FCol = c.X;
    FRow = c.Y;
    ScrollCellIntoView(FCol, FRow);
    FCaretShown = true;
    viewport()->update(old);
    viewport()->update();
    SelectionChanged();
}

void TCustomHexEditor::SetSelection(qint64 ADataPosition, qint64 AStartPosition, qint64 AEndPosition)
{
    const qint64 last = DataSize() - 1;
    // With no data the last index is -1, so all three values become -1 and the selection is
    // cleared below. With 10 bytes, a selection from 4 to 20 is cut to 4 to 9.
    auto clamp = [last](qint64 v) { return std::clamp<qint64>(v, -1, last); };
    FSelectionPosition = clamp(ADataPosition);
    FSelectionStart = clamp(std::min(AStartPosition, AEndPosition));
    FSelectionEnd = clamp(std::max(AStartPosition, AEndPosition));
    if (FSelectionStart < 0 || FSelectionEnd < 0)
        FSelectionPosition = FSelectionStart = FSelectionEnd = -1;
    viewport()->update();
    SelectionChanged();
}

void TCustomHexEditor::ResetSelection(bool ADraw)
{
    const bool had = FSelectionPosition != -1;
    FSelectionPosition = FSelectionStart = FSelectionEnd = -1;
    FSelectionStartPosition = -1;
    FIsSelecting = false;
    if (ADraw && had)
        viewport()->update();
}

qint64 TCustomHexEditor::SelectionStart() const
{
    // This is the end the selection was begun from, not the lower one. After SetSelection(9, 3, 9)
    // it returns 9 and SelectionEnd returns 3; FSelectionStart and FSelectionEnd stay in ascending
    // order.
    return FSelectionPosition == -1 ? CaretPosition() : FSelectionPosition;
}

qint64 TCustomHexEditor::SelectionEnd() const
{
    if (FSelectionPosition == -1)
        return CaretPosition();
    return FSelectionPosition == FSelectionStart ? FSelectionEnd : FSelectionStart;
}

qint64 TCustomHexEditor::SelectedCount() const
{
    return FSelectionPosition == -1 ? 0 : FSelectionEnd - FSelectionStart + 1;
}

void TCustomHexEditor::SetSelectionStart(qint64 AValue)
{
    AValue = std::clamp<qint64>(AValue, 0, std::max<qint64>(0, DataSize() - 1));
    // The start is kept as the caret position, which SetSelectionEnd then measures from. To select
    // a range, set the start first and the end second.
    ResetSelection(true);
    MoveTo(AValue, InCharField());
}

void TCustomHexEditor::SetSelectionEnd(qint64 AValue)
{
    if (AValue < -1 || AValue > DataSize())
        throw EHexEditor(QStringLiteral("Invalid selection end"));
    ResetSelection(true);
    if (AValue < 0)
        return;
    const qint64 caret = CaretPosition();
    const qint64 U = FBytesPerUnit;
    qint64 lo = std::min(caret, AValue), hi = std::max(caret, AValue);
    // Both ends are widened to whole units. With units of 4, a caret at 5 and an end at 10 select
    // 4 to 11, cut to the last byte if the data ends sooner.
    lo -= lo % U;
    hi = std::min(hi - hi % U + U - 1, DataSize() - 1);
    // Nothing is left when both ends lie past the data: with 8 bytes, units of 4 and both at 8, lo
    // is 8 and hi is cut to 7.
    if (hi < lo)
        return;
    SetSelection(caret <= AValue ? lo : hi, lo, hi);
}

void TCustomHexEditor::SetSelectedCount(qint64 AValue)
{
    SetSelectionEnd(std::min(SelectionStart() + AValue - 1, DataSize() - 1));
}

void TCustomHexEditor::SelectAll()
{
    if (DataSize() == 0)
        return;
    MoveTo(LastValidPosition(), InCharField());
    SetSelection(0, 0, DataSize() - 1);
}

qint64 TCustomHexEditor::Seek(qint64 AOffset, int AOrigin)
{
    if (DataSize() == 0)
        return -1;
    qint64 pos;
    switch (AOrigin) {
    case 0:
        pos = AOffset;
        break;
    case 1:
        pos = CaretPosition() + AOffset;
        break;
    case 2:
        // Counted from the last byte, not from one past it: with 100 bytes an offset of -10 gives
        // 89.
        pos = DataSize() - 1 + AOffset;
        break;
    default:
        pos = CaretPosition();
    }
    pos = std::clamp<qint64>(pos, 0, DataSize() - 1);
    SetSelectionStart(pos);
    return pos;
}

void TCustomHexEditor::SeekToEOF()
{
    ResetSelection(true);
    MoveTo(LastValidPosition(), InCharField());
}

bool TCustomHexEditor::GoToBookmark(int AIndex)
{
    THexEditorBookmark& b = FBookmarks.at(std::size_t(AIndex));
    if (b.Position == -1)
        return false;
    // A bookmark that the data has shrunk away from is forgotten, not moved. With 100 bytes, one
    // at 100 is kept only in insert mode.
    if (b.Position > LastValidPosition() || (b.Position == DataSize() && !InsertMode())) {
        b.Position = -1;
        viewport()->update();
        return false;
    }
    ResetSelection(true);
    MoveTo(b.Position, b.InCharField);
    return true;
}

bool TCustomHexEditor::InCharField() const
{
    return DataSize() > 0 && IsCharFieldCol(FCol);
}

void TCustomHexEditor::SetInCharField(bool AValue)
{
    if (AValue == IsCharFieldCol(FCol))
        return;
    MoveTo(std::min(CaretPosition(), LastValidPosition()), AValue);
}

bool TCustomHexEditor::CanInsert() const
{
    return !(FFixedFileSize && !FFixedFileSizeOverride) && FAllowInsertMode && !FReadOnlyView;
}

bool TCustomHexEditor::InsertMode() const
{
    // The user's choice and the permission are kept apart, so a choice suspended by CanInsert
    // takes effect again once inserting is allowed.
    return FInsertModeOn && CanInsert();
}

void TCustomHexEditor::SetInsertMode(bool AValue)
{
    if (AValue == FInsertModeOn || (AValue && !CanInsert()))
        return;
    FInsertModeOn = AValue;
    UpdateCaretShape();
    if (DataSize() > 0) {
        // The place after the last byte exists only in insert mode, so the caret steps back onto
        // the last byte.
        if (!AValue && CaretPosition() >= DataSize())
            MoveTo(DataSize() - 1, IsCharFieldCol(FCol));
        ClearMarks();
    }
    UpdateColumnWidths();
}

// --- clipboard ------------------------------------------------------------------------

QString TCustomHexEditor::SelectionAsHex() const
{
    if (SelectedCount() == 0)
        return {};
    return FDataStorage.GetAsHex(FSelectionStart, SelectedCount(), FSwapNibbles != 0);
}

void TCustomHexEditor::SetSelectionAsHex(const QString& AValue)
{
    const QByteArray bytes = ConvertHexToBin(AValue, FSwapNibbles != 0);
    // Text that yields no bytes leaves the selection as it is, whereas an empty array given to
    // SetSelectionAsText deletes it unless the size is fixed.
    if (bytes.isEmpty())
        return;
    ReplaceSelection(bytes.constData(), bytes.size(), QString(), true);
}

QByteArray TCustomHexEditor::SelectionAsText() const
{
    if (SelectedCount() == 0)
        return {};
    return FDataStorage.Read(FSelectionStart, SelectedCount());
}

void TCustomHexEditor::SetSelectionAsText(const QByteArray& AValue)
{
    ReplaceSelection(AValue.constData(), AValue.size(), QString(), true);
}

QString TCustomHexEditor::AsHex() const
{
    return FDataStorage.GetAsHex(0, DataSize(), false);
}

void TCustomHexEditor::SetAsHex(const QString& AValue)
{
    SelectAll();
    SetSelectionAsHex(AValue);
}

QByteArray TCustomHexEditor::AsText() const
{
    return FDataStorage.Read(0, DataSize());
}

void TCustomHexEditor::SetAsText(const QByteArray& AValue)
{
    // In an empty document SelectAll selects nothing, and the text then goes in through the
    // insertion branch of ReplaceSelection.
    SelectAll();
    SetSelectionAsText(AValue);
}

void TCustomHexEditor::CopyToClipboard()
{
    const QString text = SelectionAsHex();
    // Without a selection the clipboard keeps what it holds.
    if (text.isEmpty())
        return;
    TWaitCursor wait;
    QGuiApplication::clipboard()->setText(text);
}

void TCustomHexEditor::Cut()
{
    CopyToClipboard();
    DeleteSelection();
}

void TCustomHexEditor::Paste()
{
    if (FReadOnlyView)
        return;
    SetSelectionAsHex(QGuiApplication::clipboard()->text());
}
