/*
 * Edits here change a table of pieces instead of moving data: an edit checks its range, splits the
 * pieces at its two ends and swaps what lies between for new records. Reads find the piece holding
 * the start and walk right from there, copying from the file cache, the added buffer or a fill
 * byte. FStarts runs parallel to FPieces and FSize is the sum of their lengths, so a change of the
 * table must bring both back in step before the next lookup. Loading new contents goes through
 * Clear, which makes earlier snapshots meaningless.
 */
#include "HexEditorMemoryStream.h"

#include "HexEditorTypes.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {
constexpr qint64 CacheBlockSize = 64 * 1024;
// With the block size above, cached file data stays within 8 * 64 KB = 512 KB.
constexpr std::size_t CacheBlocks = 8;
} // namespace

// Defined here because unique_ptr<QFile> needs the complete type, which the header only declares.
THexEditorMemoryStream::THexEditorMemoryStream() = default;
THexEditorMemoryStream::~THexEditorMemoryStream() = default;

void THexEditorMemoryStream::Clear()
{
    FPieces.clear();
    FStarts.clear();
    FSize = 0;
    FAdded.clear();
    FFile.reset();
    FFileName.clear();
    FFileSize = 0;
    // Blocks are found by index alone; left in place they would be served as bytes of the next
    // file.
    FCache.clear();
}

void THexEditorMemoryStream::OpenFile(const QString& AFilename)
{
    // Opened into a local first, so a failure raises with the current data still in place.
    auto file = std::make_unique<QFile>(AFilename);
    if (!file->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open %1.\r\n(%2.)").arg(AFilename, file->errorString()));
    Clear();
    FFileSize = file->size();
    FFile = std::move(file);
    FFileName = AFilename;
    if (FFileSize > 0)
        FPieces.push_back({ psFile, 0, FFileSize });
    Reindex(0);
}

void THexEditorMemoryStream::SetBytes(const QByteArray& AData)
{
    Clear();
    if (!AData.isEmpty()) {
        FAdded = AData;
        FPieces.push_back({ psAdded, 0, AData.size() });
    }
    Reindex(0);
}

// A zero count at the very end passes, which lets Insert append: with FSize 10, (10, 0) is fine
// while (10, 1) and (8, 3) raise.
void THexEditorMemoryStream::CheckRange(qint64 APosition, qint64 ACount) const
{
    if (APosition < 0 || ACount < 0 || APosition + ACount > FSize)
        throw EHexEditor(SDataOutOfBounds);
}

// Rebuilds the starts from AFrom on, trusting those before it: lengths 4, 3, 5 give starts 0, 4, 7
// and FSize 12. AFrom may equal the piece count, then just FSize is set.
void THexEditorMemoryStream::Reindex(std::size_t AFrom)
{
    FStarts.resize(FPieces.size());
    qint64 pos = AFrom == 0 ? 0 : FStarts[AFrom - 1] + FPieces[AFrom - 1].Length;
    for (std::size_t i = AFrom; i < FPieces.size(); ++i) {
        FStarts[i] = pos;
        pos += FPieces[i].Length;
    }
    FSize = pos;
}

// Takes the last piece starting at or before APosition: with starts 0, 4, 7, position 5 gives
// piece 1. The table must not be empty and APosition must not be negative, or the index wraps
// below 0.
std::size_t THexEditorMemoryStream::FindPiece(qint64 APosition) const
{
    auto it = std::upper_bound(FStarts.begin(), FStarts.end(), APosition);
    return std::size_t(it - FStarts.begin()) - 1;
}

std::size_t THexEditorMemoryStream::SplitAt(qint64 APosition)
{
    if (APosition >= FSize)
        return FPieces.size();
    const std::size_t i = FindPiece(APosition);
    const qint64 inner = APosition - FStarts[i];
    if (inner == 0)
        return i;
    TPiece tail = FPieces[i];
    // For a fill piece Offset is the byte value, so both halves keep it.
    if (tail.Source != psFill)
        tail.Offset += inner;
    tail.Length -= inner;
    FPieces[i].Length = inner;
    FPieces.insert(FPieces.begin() + std::ptrdiff_t(i) + 1, tail);
    FStarts.insert(FStarts.begin() + std::ptrdiff_t(i) + 1, APosition);
    return i + 1;
}

void THexEditorMemoryStream::MergeNeighbours(std::size_t AIndex)
{
    // Joins a piece with its left neighbour when they continue each other, so that
    // typing byte after byte keeps the table short.
    if (AIndex == 0 || AIndex >= FPieces.size())
        return;
    TPiece& left = FPieces[AIndex - 1];
    const TPiece& right = FPieces[AIndex];
    const bool joins = left.Source == right.Source
        && (left.Source == psFill ? left.Offset == right.Offset : left.Offset + left.Length == right.Offset);
    if (!joins)
        return;
    left.Length += right.Length;
    FPieces.erase(FPieces.begin() + std::ptrdiff_t(AIndex));
    // The joined piece keeps its left start and the later ones do not move, so no reindexing is
    // needed.
    FStarts.erase(FStarts.begin() + std::ptrdiff_t(AIndex));
}

// Swaps pieces [AFirst, ALast) for AWith; both edges must already lie on piece boundaries, which
// SplitAt sees to.
void THexEditorMemoryStream::ReplacePieces(std::size_t AFirst, std::size_t ALast, const TPieces& AWith)
{
    FPieces.erase(FPieces.begin() + std::ptrdiff_t(AFirst), FPieces.begin() + std::ptrdiff_t(ALast));
    TPieces with;
    with.reserve(AWith.size());
    for (const TPiece& p : AWith)
        if (p.Length > 0)
            with.push_back(p);
    FPieces.insert(FPieces.begin() + std::ptrdiff_t(AFirst), with.begin(), with.end());
    FStarts.resize(FPieces.size());
    Reindex(AFirst);
    const std::size_t after = AFirst + with.size();
    // The right seam comes first: a join at AFirst would shift the index of this one.
    MergeNeighbours(after);
    if (!with.empty())
        MergeNeighbours(AFirst);
    else
        MergeNeighbours(AFirst);
}

// Copies block by block: 10 bytes at offset 65530 take 6 from block 0 and 4 from block 1.
void THexEditorMemoryStream::ReadFile(char* ABuffer, qint64 AOffset, qint64 ACount) const
{
    while (ACount > 0) {
        const qint64 index = AOffset / CacheBlockSize;
        TCacheBlock* block = nullptr;
        for (TCacheBlock& b : FCache)
            if (b.Index == index)
                block = &b;
        if (!block) {
            if (FCache.size() < CacheBlocks) {
                FCache.emplace_back();
                block = &FCache.back();
            } else {
                block = &*std::min_element(FCache.begin(), FCache.end(),
                    [](const TCacheBlock& a, const TCacheBlock& b) { return a.LastUse < b.LastUse; });
            }
            // Marked empty until filled, so that a failing read cannot leave a block posing as
            // valid.
            block->Index = -1;
            const qint64 start = index * CacheBlockSize;
            // The last block is short: for a file of 100000 bytes block 1 holds 34464.
            const qint64 want = std::min(CacheBlockSize, FFileSize - start);
            block->Data.resize(want);
            if (!FFile || !FFile->seek(start) || FFile->read(block->Data.data(), want) != want)
                throw EHexEditor(QStringLiteral("Cannot read %1: the file was changed or removed by another program.")
                                     .arg(FFileName));
            block->Index = index;
        }
        block->LastUse = ++FUseCounter;
        const qint64 inner = AOffset - index * CacheBlockSize;
        const qint64 n = std::min(ACount, qint64(block->Data.size()) - inner);
        std::memcpy(ABuffer, block->Data.constData() + inner, size_t(n));
        ABuffer += n;
        AOffset += n;
        ACount -= n;
    }
}

void THexEditorMemoryStream::ReadBufferAt(char* ABuffer, qint64 APosition, qint64 ACount) const
{
    CheckRange(APosition, ACount);
    // Needed before FindPiece, since the position may be the end of the data or the table empty.
    if (ACount == 0)
        return;
    std::size_t i = FindPiece(APosition);
    qint64 inner = APosition - FStarts[i];
    while (ACount > 0) {
        const TPiece& p = FPieces[i];
        const qint64 n = std::min(ACount, p.Length - inner);
        switch (p.Source) {
        case psFile:
            ReadFile(ABuffer, p.Offset + inner, n);
            break;
        case psAdded:
            std::memcpy(ABuffer, FAdded.constData() + p.Offset + inner, size_t(n));
            break;
        case psFill:
            std::memset(ABuffer, int(p.Offset), size_t(n));
            break;
        }
        ABuffer += n;
        ACount -= n;
        inner = 0;
        ++i;
    }
}

QByteArray THexEditorMemoryStream::Read(qint64 APosition, qint64 ACount) const
{
    // Checked before allocating, so a count beyond the data raises instead of asking for a huge
    // buffer.
    CheckRange(APosition, ACount);
    QByteArray result(ACount, Qt::Uninitialized);
    ReadBufferAt(result.data(), APosition, ACount);
    return result;
}

uint8_t THexEditorMemoryStream::ByteAt(qint64 APosition) const
{
    char c = 0;
    ReadBufferAt(&c, APosition, 1);
    return uint8_t(c);
}

void THexEditorMemoryStream::AppendAdded(const char* ABuffer, qint64 ACount, TPieces& AOut)
{
    // The offset is the buffer's size before the append, so this line must come first.
    AOut.push_back({ psAdded, FAdded.size(), ACount });
    FAdded.append(ABuffer, ACount);
}

void THexEditorMemoryStream::WriteBufferAt(const char* ABuffer, qint64 APosition, qint64 ACount)
{
    CheckRange(APosition, ACount);
    if (ACount == 0)
        return;
    // Start before end: the second split happens at or after this piece, so the first index stays
    // valid.
    const std::size_t first = SplitAt(APosition);
    const std::size_t last = SplitAt(APosition + ACount);
    TPieces with;
    AppendAdded(ABuffer, ACount, with);
    ReplacePieces(first, last, with);
}

void THexEditorMemoryStream::Insert(qint64 APosition, const char* ABuffer, qint64 ACount, uint8_t AFill)
{
    CheckRange(APosition, 0);
    if (ACount <= 0)
        return;
    TPieces with;
    if (ABuffer)
        AppendAdded(ABuffer, ACount, with);
    else
        with.push_back({ psFill, AFill, ACount });
    const std::size_t at = SplitAt(APosition);
    ReplacePieces(at, at, with);
}

void THexEditorMemoryStream::InsertPieces(qint64 APosition, const TPieces& APieces)
{
    CheckRange(APosition, 0);
    const std::size_t at = SplitAt(APosition);
    ReplacePieces(at, at, APieces);
}

void THexEditorMemoryStream::Remove(qint64 APosition, qint64 ACount)
{
    CheckRange(APosition, ACount);
    if (ACount == 0)
        return;
    const std::size_t first = SplitAt(APosition);
    const std::size_t last = SplitAt(APosition + ACount);
    ReplacePieces(first, last, {});
}

// Copies the records without splitting the table: from a file piece at offset 100, positions 10 to
// 29 into it become offset 110, length 20.
THexEditorMemoryStream::TPieces THexEditorMemoryStream::Extract(qint64 APosition, qint64 ACount) const
{
    CheckRange(APosition, ACount);
    TPieces result;
    if (ACount == 0)
        return result;
    std::size_t i = FindPiece(APosition);
    qint64 inner = APosition - FStarts[i];
    while (ACount > 0) {
        TPiece p = FPieces[i];
        if (p.Source != psFill)
            p.Offset += inner;
        p.Length = std::min(ACount, p.Length - inner);
        result.push_back(p);
        ACount -= p.Length;
        inner = 0;
        ++i;
    }
    return result;
}

void THexEditorMemoryStream::SetSize(qint64 ASize, uint8_t AFill)
{
    if (ASize < 0)
        throw EHexEditor(SDataOutOfBounds);
    if (ASize < FSize)
        Remove(ASize, FSize - ASize);
    else if (ASize > FSize)
        Insert(FSize, nullptr, ASize - FSize, AFill);
}

QString THexEditorMemoryStream::GetAsHex(qint64 APosition, qint64 ACount, bool ASwapNibbles) const
{
    return ConvertBinToHex(Read(APosition, ACount), ASwapNibbles);
}

qint64 THexEditorMemoryStream::PiecesSize(const TPieces& APieces)
{
    qint64 n = 0;
    for (const TPiece& p : APieces)
        n += p.Length;
    return n;
}

qint64 THexEditorMemoryStream::PiecesMemory(const TPieces& APieces)
{
    // A snapshot of added bytes keeps them alive in the added buffer, so they count.
    qint64 n = 0;
    for (const TPiece& p : APieces)
        n += qint64(sizeof(TPiece)) + (p.Source == psAdded ? p.Length : 0);
    return n;
}
