#include "HexEditor.h"

#include <algorithm>
#include <vector>

// Searching the data for characters and replacing ranges of it. The search compares
// characters, not bytes: every data byte is mapped through a byte-to-character table,
// so a caller can search under another translation or without regard to case.

void TCustomHexEditor::ResetFindTables()
{
    for (int i = 0; i < 256; ++i) {
        FFindTable[std::size_t(i)] = QChar(char16_t(i));
        FFindTableI[std::size_t(i)] = QChar(char16_t(i)).toUpper();
    }
}

qint64 TCustomHexEditor::Find(const char* ABuffer, qint64 ACount, qint64 AStart, qint64 AEnd, bool AIgnoreCase)
{
    if (OnFind)
        return OnFind(this, ABuffer, ACount, AStart, AEnd, AIgnoreCase);
    const qint64 size = DataSize();
    AStart = std::max<qint64>(0, AStart);
    AEnd = std::min(AEnd, size - 1);
    if (!ABuffer || ACount <= 0 || AEnd - AStart + 1 < ACount)
        return -1;
    const THexEditorFindTable& table = AIgnoreCase ? FFindTableI : FFindTable;
    std::vector<QChar> pattern(static_cast<std::size_t>(ACount));
    for (qint64 i = 0; i < ACount; ++i)
        pattern[std::size_t(i)] = table[uint8_t(ABuffer[i])];

    // The data may be a large file: it is read in blocks that overlap by the pattern's
    // length less one, so a match across two blocks is found.
    constexpr qint64 BlockSize = 1 << 16;
    const qint64 progressStep = std::max<qint64>(1, size / 500);
    qint64 nextProgress = AStart + progressStep;
    QByteArray block;
    qint64 blockStart = -1;
    for (qint64 at = AStart; at + ACount - 1 <= AEnd; ++at) {
        if (FFindProgress && OnProgress && at >= nextProgress) {
            nextProgress = at + progressStep;
            bool cancel = false;
            OnProgress(
                this, pkFind, FFilename, uint8_t(std::min<qint64>(100, at * 100 / std::max<qint64>(1, size))), cancel);
            if (cancel)
                return -1;
        }
        if (blockStart < 0 || at + ACount > blockStart + block.size()) {
            blockStart = at;
            block = FDataStorage.Read(at, std::min(AEnd + 1 - at, BlockSize + ACount));
        }
        const char* data = block.constData() + (at - blockStart);
        qint64 i = 0;
        while (i < ACount && table[uint8_t(data[i])] == pattern[std::size_t(i)])
            ++i;
        if (i == ACount)
            return at;
    }
    return -1;
}

void TCustomHexEditor::Replace(const char* ABuffer, qint64 APosition, qint64 AOldCount, qint64 ANewCount,
    const QString& AUndoDesc, bool AMoveCursor)
{
    if (APosition < 0 || APosition > DataSize())
        throw EHexEditor(SDataOutOfBounds);
    AOldCount = std::clamp<qint64>(AOldCount, 0, DataSize() - APosition);
    ANewCount = std::max<qint64>(0, ANewCount);
    if (FFixedFileSize && !FFixedFileSizeOverride && AOldCount != ANewCount)
        return; // a file of fixed size cannot grow or shrink
    CreateUndo(ufKindReplace, APosition, ANewCount, AOldCount, AUndoDesc);
    FDataStorage.Remove(APosition, AOldCount);
    FDataStorage.Insert(APosition, ABuffer, ANewCount);
    TruncateMarks(APosition);
    UpdateColumnWidths();
    ResetSelection(false);
    if (AMoveCursor && ANewCount > 0) {
        MoveTo(APosition + ANewCount - 1, InCharField());
        SetSelection(APosition + ANewCount - 1, APosition, APosition + ANewCount - 1);
    }
    Changed();
}

void TCustomHexEditor::CombineUndo(int ACount, const QString& ADescription)
{
    CreateUndo(ufKindCombined, 0, ACount, 0, ADescription);
}

void TCustomHexEditor::AddSelectionUndo(qint64 AStart, qint64 ACount)
{
    CreateUndo(ufKindSelection, AStart, ACount, 0);
}
