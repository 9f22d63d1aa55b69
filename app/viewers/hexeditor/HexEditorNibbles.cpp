// Half-byte insertion and removal, re-encoding a range between character translations,
// and keeping a second view in step with a first.
#include "HexEditor.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr qint64 ShiftBlock = 512; // bytes written to the scratch file at a time
constexpr qint64 ReadBlock = 1 << 16;

// Opens a fresh scratch file; creating it exclusively means a name someone else made
// meanwhile (or a link planted under it) is never written through.
std::unique_ptr<QFile> OpenScratchFile()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto file = std::make_unique<QFile>(GetHexEditorTempFileName());
        if (file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return file;
    }
    throw EHexEditor(
        QStringLiteral("Cannot create a temporary file in %1").arg(QDir::toNativeSeparators(QDir::tempPath())));
}

// Removes the scratch file whatever happens.
struct TScratchFile {
    std::unique_ptr<QFile> File = OpenScratchFile();
    ~TScratchFile()
    {
        File->close();
        File->remove();
    }
};

} // namespace

void TCustomHexEditor::ShiftNibbles(
    qint64 APosition, bool AHighNibble, bool AInsert, const std::function<void()>& ABeforeChange)
{
    const qint64 size = DataSize();
    FDataStorage.CheckRange(APosition, 1);
    const qint64 tail = size - APosition;
    TScratchFile scratch;
    QFile& out = *scratch.File;
    QByteArray block;
    block.reserve(ShiftBlock);
    auto put = [&](uint8_t AByte) {
        block.append(char(AByte));
        if (block.size() == ShiftBlock) {
            if (out.write(block) != block.size())
                throw EHexEditor(out.errorString());
            block.clear();
        }
    };

    // Each output byte is made of the low nibble of one input byte and the high nibble
    // of the next (insertion: the previous one's low and this one's high).
    int carry = 0; // the nibble waiting for its partner
    bool first = true;
    for (qint64 done = 0; done < tail;) {
        const QByteArray in = FDataStorage.Read(APosition + done, std::min(ReadBlock, tail - done));
        for (char c : in) {
            const int b = uint8_t(c);
            if (AInsert) {
                if (first && !AHighNibble) {
                    put(uint8_t(b & 0xF0)); // the new 0 nibble goes after the high one
                    carry = b & 0x0F;
                } else {
                    put(uint8_t(carry << 4 | b >> 4));
                    carry = b & 0x0F;
                }
            } else if (first) {
                carry = AHighNibble ? b & 0x0F : b >> 4; // the nibble kept of the first byte
            } else {
                put(uint8_t(carry << 4 | b >> 4));
                carry = b & 0x0F;
            }
            first = false;
        }
        done += in.size();
    }
    put(uint8_t(carry << 4)); // the last nibble, its partner 0
    if (!block.isEmpty() && out.write(block) != block.size())
        throw EHexEditor(out.errorString());
    if (!out.flush() || !out.seek(0))
        throw EHexEditor(out.errorString());

    // Nothing of the data has changed so far; now the shifted tail replaces the old one.
    if (ABeforeChange)
        ABeforeChange();
    FDataStorage.Remove(APosition, tail);
    for (qint64 at = APosition;;) {
        const QByteArray chunk = out.read(ReadBlock);
        if (chunk.isEmpty())
            break;
        FDataStorage.Insert(at, chunk.constData(), chunk.size());
        at += chunk.size();
    }
}

void TCustomHexEditor::NibbleEdit(qint64 APosition, bool AHighNibble, bool AInsert, const QString& AUndoDesc)
{
    // The undo step is recorded only once the scratch file is written, so a failure
    // there leaves neither a change nor a step behind.
    ShiftNibbles(APosition, AHighNibble, AInsert,
        [&] { CreateUndo(AInsert ? ufKindNibbleInsert : ufKindNibbleDelete, APosition, 1, 0, AUndoDesc); });
    TruncateMarks(APosition);
    UpdateColumnWidths();
    UpdateScrollBars();
    viewport()->update();
    Changed();
}

void TCustomHexEditor::InsertNibble(qint64 APosition, bool AHighNibble, const QString& AUndoDesc)
{
    NibbleEdit(APosition, AHighNibble, true, AUndoDesc);
}

void TCustomHexEditor::DeleteNibble(qint64 APosition, bool AHighNibble, const QString& AUndoDesc)
{
    NibbleEdit(APosition, AHighNibble, false, AUndoDesc);
}

void TCustomHexEditor::ConvertRange(qint64 AFrom, qint64 ATo, THexEditorTranslationKind ATranslationFrom,
    THexEditorTranslationKind ATranslationTo, const QString& AUndoDesc)
{
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    const qint64 count = ATo - AFrom + 1;
    FDataStorage.CheckRange(AFrom, count);
    if (ATranslationFrom == ATranslationTo)
        return;
    CreateUndo(ufKindConvert, AFrom, count, 0, AUndoDesc);
    for (qint64 done = 0; done < count;) {
        QByteArray bytes = FDataStorage.Read(AFrom + done, std::min(ReadBlock, count - done));
        for (char& c : bytes)
            c = char(TranslateFromAnsi(ATranslationTo, TranslateToAnsi(ATranslationFrom, uint8_t(c))));
        FDataStorage.WriteBufferAt(bytes.constData(), AFrom + done, bytes.size());
        done += bytes.size();
    }
    viewport()->update();
    Changed();
}

qint64 TCustomHexEditor::GetTopLeftPosition(bool& AInCharField) const
{
    AInCharField = IsCharFieldCol(FLeftCol);
    return std::min(PositionAtCursor(FLeftCol, FTopRow), std::max<qint64>(0, DataSize() - 1));
}

void TCustomHexEditor::SetTopLeftPosition(qint64 APosition, bool AInCharField)
{
    const TGridCoord c
        = GetCursorAtPos(std::clamp<qint64>(APosition, 0, std::max<qint64>(0, DataSize() - 1)), AInCharField);
    SetTopRow(c.Y);
    horizontalScrollBar()->setValue(c.X - 2);
}

void TCustomHexEditor::SyncView(TCustomHexEditor* ASource, qint64 ASyncOffset)
{
    if (!ASource || ASource == this || FIsViewSyncing)
        return;
    FIsViewSyncing = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard { FIsViewSyncing };

    // All of the source is read first: moving this view may make its owner move the
    // source in turn.
    bool topInChar = false;
    const qint64 top = ASource->GetTopLeftPosition(topInChar) + ASyncOffset;
    const bool inChar = ASource->IsCharFieldCol(ASource->Col());
    const bool secondNibble = !inChar && ASource->Col() % 2 == 1;
    const qint64 caret = ASource->CaretPosition() + ASyncOffset;
    const bool hasSelection = ASource->SelectedCount() > 0;
    const qint64 anchor = ASource->FSelectionPosition + ASyncOffset;
    const qint64 start = ASource->FSelectionStart + ASyncOffset;
    const qint64 end = ASource->FSelectionEnd + ASyncOffset;

    // The caret is placed without scrolling to it: the top row follows the source.
    const qint64 last = LastValidPosition();
    TGridCoord cell = GetCursorAtPos(std::clamp<qint64>(caret, 0, last), inChar);
    if (secondNibble && caret >= 0 && caret < DataSize())
        ++cell.X;
    ResetSelection(false);
    FCol = cell.X;
    FRow = cell.Y;
    FCaretShown = true;
    if (hasSelection && end >= 0 && start < DataSize())
        SetSelection(anchor, std::max<qint64>(0, start), end);
    SetTopLeftPosition(top, topInChar);
    SelectionChanged();
    viewport()->update();
}
