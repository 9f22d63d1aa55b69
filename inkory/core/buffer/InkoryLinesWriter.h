#pragma once

#include <QtGlobal>

class QByteArray;
class QIODevice;
class TEncoding;
class TInkoryLines;

// Writes a TInkoryLines to a stream in an encoding, after checking that the encoding
// can hold every character.
class TInkoryLinesWriter {
public:
    explicit TInkoryLinesWriter(TInkoryLines& ALines);

    void SaveToStream(QIODevice* AStream, TEncoding* AEncoding);
    // Raises EInkoryEncodingException for the first character that AEncoding (the
    // buffer's own when null) cannot hold.
    static void CheckEncoding(const TInkoryLines& ALines, TEncoding* AEncoding);

private:
    void WriteStream(QIODevice* AStream, TEncoding* AEncoding);
    void WriteBytes(QIODevice* AStream, const QByteArray& ABytes);
    qsizetype FirstPieceLength(qsizetype APieceLength) const;

    TInkoryLines& FLines;
};
