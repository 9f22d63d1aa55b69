#include "inkory/core/buffer/InkoryLinesWriter.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/SaveFile.h"

#include <QIODevice>

namespace {
constexpr qint64 MaxConvertedLength = 268435454; // characters converted in one piece
} // namespace

TInkoryLinesWriter::TInkoryLinesWriter(TInkoryLines& ALines)
    : FLines(ALines)
{
}

void TInkoryLinesWriter::SaveToStream(QIODevice* AStream, TEncoding* AEncoding)
{
    try {
        WriteStream(AStream, AEncoding);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
}

void TInkoryLinesWriter::CheckEncoding(const TInkoryLines& ALines, TEncoding* AEncoding)
{
    const TEncoding* encoding = AEncoding ? AEncoding : ALines.FEncoding;
    // Unicode forms hold every character below U+0100, so compact lines need no check.
    const int codePage = encoding->CodePage();
    const bool compactFits = codePage == 65001 || codePage == 1200 || codePage == 1201;
    QString scratch;
    for (int i = 0; i < ALines.FCount; ++i) {
        const TInkoryStringRecord& record = ALines.FItems[i];
        if (compactFits && record.IsCompact())
            continue;
        const QStringView text = record.TextView(scratch);
        const qsizetype index = encoding->FirstUnencodable(text);
        if (index < 0)
            continue;
        const qsizetype length
            = text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2 : 1;
        throw EInkoryEncodingException(encoding->EncodingName(), text.mid(index, length).toString(), i, int(index) + 1);
    }
}

void TInkoryLinesWriter::WriteBytes(QIODevice* AStream, const QByteArray& ABytes)
{
    if (ABytes.isEmpty())
        return;
    QString reason;
    if (!WriteAll(*AStream, ABytes, reason))
        throw EInkoryLinesException(reason.isEmpty() ? QStringLiteral("Stream write error") : reason);
}

// Room for the first piece of a save: the piece length, or less for a shorter text, so
// that saving a small text does not claim the memory of a large one.
qsizetype TInkoryLinesWriter::FirstPieceLength(qsizetype APieceLength) const
{
    qsizetype length = 0;
    for (int i = 0; i < FLines.FCount && length < APieceLength; ++i)
        length += FLines.FItems[i].TextLength() + 2;
    return qMin(length, APieceLength) + 2;
}

void TInkoryLinesWriter::WriteStream(QIODevice* AStream, TEncoding* AEncoding)
{
    CheckEncoding(FLines, AEncoding);
    if (AEncoding)
        FLines.SetEncoding(AEncoding);
    struct TSavingScope {
        TInkoryLines& Lines;
        ~TSavingScope() { Lines.FStreaming = Lines.FSavingToStream = false; }
    } savingScope { FLines };
    FLines.FStreaming = FLines.FSavingToStream = true;

    TEncoding* encoding = FLines.FEncoding;
    const int count = FLines.FCount;
    WriteBytes(AStream, encoding->GetPreamble());
    // Encodings without state between characters give the same bytes for the text
    // converted piece by piece; this spares joining the whole text first.
    const int codePage = encoding->CodePage();
    if (encoding->IsSingleByte() || codePage == 65001 || codePage == 1200 || codePage == 1201) {
        constexpr qsizetype pieceLength = 1 << 20;
        QString piece;
        piece.reserve(FirstPieceLength(pieceLength));
        for (int i = 0; i < count; ++i) {
            FLines.AppendLine(piece, i);
            if (piece.size() >= pieceLength || i == count - 1) {
                WriteBytes(AStream, encoding->GetBytes(piece));
                piece.resize(0);
            }
        }
        return;
    }
    const qint64 length = FLines.GetTextLength();
    if (length <= MaxConvertedLength) {
        FLines.FTextLength = length;
        WriteBytes(AStream, encoding->GetBytes(FLines.Text()));
        return;
    }
    // Whole lines in chunks, each converted string below the limit.
    int chunkLines = qMax(count / 2, 1);
    int first = 0;
    while (first < count) {
        const int last = int(qMin<qint64>(qint64(first) + chunkLines - 1, count - 1));
        const qint64 chunkLength = FLines.RangeLength(first, last);
        if (chunkLength <= MaxConvertedLength) {
            WriteBytes(AStream, encoding->GetBytes(FLines.JoinLines(first, last, chunkLength)));
            first = last + 1;
        } else if (chunkLines == 1)
            throw EInkoryLinesException(QStringLiteral("Line %1 is too long to be saved").arg(first + 1));
        else
            chunkLines /= 2;
    }
}
