#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QFile;

// The hex editor's data: a piece table over the loaded file. Unchanged ranges are read
// on demand from the file through a small block cache (no memory map, so a file that
// another program shrinks gives an error instead of a crash); typed and pasted bytes
// live in an append-only memory buffer; runs of one fill byte take no memory at all.
// Positions and counts are 64-bit byte offsets from 0. Every range check raises
// EHexEditor "Data position/length out of data bounds".
class THexEditorMemoryStream {
public:
    enum TSource : uint8_t { psFile, psAdded, psFill };
    struct TPiece {
        TSource Source;
        qint64 Offset; // into the file or the added buffer; the byte itself for psFill
        qint64 Length;
    };
    // A snapshot of a range: stays valid while the store keeps the same file, since the
    // added buffer is never changed in place.
    using TPieces = std::vector<TPiece>;

    THexEditorMemoryStream();
    ~THexEditorMemoryStream();
    THexEditorMemoryStream(const THexEditorMemoryStream&) = delete;
    THexEditorMemoryStream& operator=(const THexEditorMemoryStream&) = delete;

    qint64 Size() const { return FSize; }
    void Clear();
    // Shows the file's bytes; nothing is read until asked. Raises EFOpenError.
    void OpenFile(const QString& AFilename);
    QString FileName() const { return FFileName; }

    void CheckRange(qint64 APosition, qint64 ACount) const;
    void ReadBufferAt(char* ABuffer, qint64 APosition, qint64 ACount) const;
    QByteArray Read(qint64 APosition, qint64 ACount) const;
    uint8_t ByteAt(qint64 APosition) const;
    void WriteBufferAt(const char* ABuffer, qint64 APosition, qint64 ACount); // size unchanged
    // ABuffer nullptr inserts AFill bytes.
    void Insert(qint64 APosition, const char* ABuffer, qint64 ACount, uint8_t AFill = 0);
    void InsertPieces(qint64 APosition, const TPieces& APieces);
    void Remove(qint64 APosition, qint64 ACount);
    TPieces Extract(qint64 APosition, qint64 ACount) const;
    void SetSize(qint64 ASize, uint8_t AFill);
    void SetBytes(const QByteArray& AData);
    QString GetAsHex(qint64 APosition, qint64 ACount, bool ASwapNibbles) const;

    static qint64 PiecesSize(const TPieces& APieces);
    // Bytes of memory a snapshot holds on to (its records, not the file bytes it names).
    static qint64 PiecesMemory(const TPieces& APieces);
    std::size_t PieceCount() const { return FPieces.size(); }

private:
    std::size_t FindPiece(qint64 APosition) const; // index of the piece holding APosition
    std::size_t SplitAt(qint64 APosition); // index of the piece that starts at APosition
    void ReplacePieces(std::size_t AFirst, std::size_t ALast, const TPieces& AWith);
    void Reindex(std::size_t AFrom);
    void ReadFile(char* ABuffer, qint64 AOffset, qint64 ACount) const;
    void AppendAdded(const char* ABuffer, qint64 ACount, TPieces& AOut);
    void MergeNeighbours(std::size_t AIndex);

    struct TCacheBlock {
        qint64 Index = -1;
        QByteArray Data;
        quint64 LastUse = 0;
    };

    TPieces FPieces;
    std::vector<qint64> FStarts; // data position of each piece
    qint64 FSize = 0;
    QByteArray FAdded;
    QString FFileName;
    std::unique_ptr<QFile> FFile;
    qint64 FFileSize = 0;
    mutable std::vector<TCacheBlock> FCache;
    mutable quint64 FUseCounter = 0;
};
