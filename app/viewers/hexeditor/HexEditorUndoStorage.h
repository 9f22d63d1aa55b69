#pragma once

#include "HexEditorMemoryStream.h"
#include "HexEditorTypes.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>

class TCustomHexEditor;

enum THexEditorUndoFlag : uint8_t {
    ufKindBytesChanged,
    ufKindByteRemoved,
    ufKindInsertBuffer,
    ufKindReplace,
    ufKindAppendBuffer,
    ufKindNibbleInsert,
    ufKindNibbleDelete,
    ufKindConvert,
    ufKindSelection,
    ufKindCombined,
    ufKindAllData,
    ufFlagByte1Changed,
    ufFlagByte2Changed,
    ufFlagModified,
    ufFlag2ndByteCol,
    ufFlagInCharField,
    ufFlagHasSelection,
    ufFlagInsertMode,
    ufFlagIsUnicode,
    ufFlagIsUnicodeBigEndian,
    ufFlagHasDescription
};
using THexEditorUndoFlags = uint32_t; // bit per THexEditorUndoFlag

constexpr THexEditorUndoFlags UndoBit(THexEditorUndoFlag AFlag)
{
    return THexEditorUndoFlags(1) << AFlag;
}

// One step of history. Saved bytes are kept as a snapshot of store pieces, so removing
// a gigabyte costs a few records, not a gigabyte of memory.
struct THexEditorUndoRec {
    THexEditorUndoFlags Flags = 0;
    qint64 CurrentPosition = 0; // caret before the change
    qint64 Position = 0; // first data position of the change
    qint64 Count = 0;
    qint64 ReplaceCount = 0;
    THexEditorTranslationKind CurrentTranslation = tkAsIs;
    int CurrentBytesPerUnit = 1;
    THexEditorMemoryStream::TPieces Buffer;
    QString Description; // with ufFlagHasDescription
    QString CombinedDescription; // the buffer text of ufKindCombined
    qint64 SelStart = -1, SelEnd = -1, SelPosition = -1; // with ufFlagHasSelection
    THexEditorBookmarks Bookmarks; // redo steps only

    THexEditorUndoFlag Kind() const;
    bool Has(THexEditorUndoFlag AFlag) const { return Flags & UndoBit(AFlag); }
    void Set(THexEditorUndoFlag AFlag, bool AOn) { AOn ? Flags |= UndoBit(AFlag) : Flags &= ~UndoBit(AFlag); }
    // Size the step counts against MaxUndo: the fixed head and trailer, the memory its
    // saved bytes hold, and the optional description and selection.
    qint64 DataLength() const;
};

QString DefaultUndoDescription(THexEditorUndoFlag AKind);

// The history of one hex editor: undo steps, newest last, and at most one redo step.
// Acts only on the control given to the constructor; user-interface thread only.
class THexEditorUndoStorage {
public:
    explicit THexEditorUndoStorage(TCustomHexEditor* AEditor);

    int BeginUpdate();
    int EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    bool CanUndo() const;
    bool CanRedo() const { return FRedo.has_value(); }
    void CreateUndo(
        THexEditorUndoFlag AKind, qint64 APosition, const QString& SDescription, qint64 AReplaceCount, qint64 ACount);
    bool Undo();
    bool Redo();
    void RemoveLastUndo();
    void AddSelection(qint64 APos, qint64 ACount);
    void Reset(bool AResetRedo);
    int Count() const { return int(FRecords.size()); }
    void SetCount(int AValue);
    QString Description() const { return FDescription; }
    qint64 Size() const { return FSize; } // sum of the steps' DataLength
    const THexEditorUndoRec* LastRecord() const { return FRecords.empty() ? nullptr : &FRecords.back(); }

private:
    void FillHead(THexEditorUndoRec& ARec) const;
    void DropOldest();
    void BuildRedo(const THexEditorUndoRec& AUndo);
    void RestoreState(const THexEditorUndoRec& ARec, bool ARestoreSelectionAlways);

    TCustomHexEditor* FEditor;
    std::deque<THexEditorUndoRec> FRecords;
    qint64 FSize = 0;
    int FUpdateCount = 0;
    QString FDescription;
    std::optional<THexEditorUndoRec> FRedo;
    std::optional<THexEditorUndoRec> FLastUndo;
    QString FLastUndoDesc;
};
