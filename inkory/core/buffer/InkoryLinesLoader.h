#pragma once

#include "inkory/core/buffer/InkoryTextBlock.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TEncoding;
class TInkoryLines;

// Settings of the loader that tests and benchmarks change; the defaults serve the editor.
struct TInkoryLoadTuning {
    qsizetype PieceBytes = 0; // bytes per decoded piece; 0 = BufferSize, at most 128 KiB
    int Threads = 0; // pieces decoded side by side; 0 = one per core
    bool Parallel = true; // false: one decoder reads the stream from start to end
};

// Reads a stream into a TInkoryLines: detects the encoding, cuts the text into lines,
// holds NULs as placeholders and reports progress.
//
// Files in UTF-8, UTF-16 or a single-byte code page are cut at line breaks into pieces
// that are decoded and split on all cores; the calling thread appends them in order, so
// progress and cancelling happen on the calling thread between pieces. Encodings with
// state or multi-byte characters that could hold a break byte are read by one decoder.
class TInkoryLinesLoader {
public:
    explicit TInkoryLinesLoader(TInkoryLines& ALines);

    // With ADetectWhenInvalid, bytes that are not valid in AEncoding make the stream be
    // read again with the encoding detected, as without AEncoding.
    void LoadFromStream(QIODevice* AStream, TEncoding* AEncoding, bool ADetectWhenInvalid = false);

    // Process-wide; change only while no load runs.
    static TInkoryLoadTuning& Tuning();

private:
    bool ReadStream(QIODevice* AStream, TEncoding* AEncoding, bool AStopOnError);
    // AHead: the first bytes, read already (after a byte-order mark).
    bool ReadSequential(
        QIODevice* AStream, QByteArray&& AHead, TEncoding* AReadEncoding, qint64 ABlockSize, bool AStopOnError);
    bool ReadInPieces(
        QIODevice* AStream, QByteArray&& AHead, TEncoding* AReadEncoding, qint64 ABlockSize, bool AStopOnError);
    void AdvanceProgress(qint64 ACharacters);
    void AppendEmptyLastLine();
    void ReserveForExpectedLines(qint64 ABytes);

    TInkoryLines& FLines;
    qint64 FConsumed = 0;
    qint64 FExpectedBytes = 0; // what the stream said it holds at the start
    bool MapTextBlocks() const { return FExpectedBytes >= TInkoryTextBlock::MappedTextBytes; }
    qint64 FProgressThreshold = 0;
    QString FReadError;
};
