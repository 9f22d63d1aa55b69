/*
 * Writes and reads the basic values of the print settings records: integers, doubles and strings
 * in little-endian order, the same on every host. Values pass through WriteRaw or ReadRaw, except
 * for the contents of strings, which ReadBytes fetches in pieces. Failures surface as
 * EInkoryPrintStreamException, so callers need not check results.
 */
#include "inkory/addons/printing/InkoryPrintStream.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

const QString CRecordTooShort = QStringLiteral("The print settings record ends too early");
const QString CBadLength = QStringLiteral("The print settings record holds an invalid length");

// A partial write counts as a failure, though the bytes already written stay in the stream.
void WriteRaw(QIODevice* AStream, const void* AData, qint64 ASize)
{
    if (AStream->write(static_cast<const char*>(AData), ASize) != ASize)
        throw EInkoryPrintStreamException(AStream->errorString());
}

void ReadRaw(QIODevice* AStream, void* AData, qint64 ASize)
{
    if (AStream->read(static_cast<char*>(AData), ASize) != ASize)
        throw EInkoryPrintStreamException(CRecordTooShort);
}

} // namespace

namespace InkoryPrintStream {

void WriteByte(QIODevice* AStream, std::uint8_t AValue)
{
    WriteRaw(AStream, &AValue, 1);
}

void WriteInt32(QIODevice* AStream, std::int32_t AValue)
{
    const std::int32_t value = qToLittleEndian(AValue);
    WriteRaw(AStream, &value, 4);
}

// Copies the bit pattern into an integer, as the byte order is converted there without changing
// the value.
void WriteDouble(QIODevice* AStream, double AValue)
{
    quint64 bits;
    std::memcpy(&bits, &AValue, 8);
    bits = qToLittleEndian(bits);
    WriteRaw(AStream, &bits, 8);
}

// The length counts UTF-16 units, not bytes: "AB" takes 4 bytes of length and 4 of text.
void WriteString(QIODevice* AStream, const QString& AValue)
{
    WriteInt32(AStream, std::int32_t(AValue.size()));
    for (QChar c : AValue) {
        const quint16 unit = qToLittleEndian(c.unicode());
        WriteRaw(AStream, &unit, 2);
    }
}

std::uint8_t ReadByte(QIODevice* AStream)
{
    std::uint8_t value;
    ReadRaw(AStream, &value, 1);
    return value;
}

std::int32_t ReadInt32(QIODevice* AStream)
{
    std::int32_t value;
    ReadRaw(AStream, &value, 4);
    return qFromLittleEndian(value);
}

double ReadDouble(QIODevice* AStream)
{
    quint64 bits;
    ReadRaw(AStream, &bits, 8);
    bits = qFromLittleEndian(bits);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

QString ReadString(QIODevice* AStream)
{
    const std::int32_t count = ReadInt32(AStream);
    // Widened before doubling so that a large count cannot overflow. A negative count is refused
    // in ReadBytes, before the string is allocated.
    const QByteArray bytes = ReadBytes(AStream, qint64(count) * 2);
    QString result(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        result[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return result;
}

QByteArray ReadBytes(QIODevice* AStream, qint64 ACount)
{
    // Checked before allocating: a damaged length must not ask for gigabytes.
    if (ACount < 0 || (!AStream->isSequential() && ACount > AStream->bytesAvailable()))
        throw EInkoryPrintStreamException(CBadLength);
    // Pieces, so that a sequential stream grows the result only as far as bytes arrive.
    QByteArray result;
    // Short pieces are accepted, and only an empty one ends the read early: 100000 bytes may come
    // as 65536 and 34464. A count of 0 reads nothing.
    while (result.size() < ACount) {
        const QByteArray piece = AStream->read(qMin<qint64>(ACount - result.size(), 65536));
        if (piece.isEmpty())
            throw EInkoryPrintStreamException(CRecordTooShort);
        result += piece;
    }
    return result;
}

} // namespace InkoryPrintStream
