#pragma once

#include "platform/runtime/Exception.h"

#include <QString>

#include <cstdint>

class QIODevice;

// A stored print record that is cut short or holds a length larger than what follows.
class EInkoryPrintStreamException : public Exception {
public:
    using Exception::Exception;
};

// Little-endian fields of the print settings records. Every read checks that the
// stream still holds the bytes it needs (lengths against what remains) and raises
// EInkoryPrintStreamException otherwise, so a damaged record never allocates or reads
// past its end.
namespace InkoryPrintStream {
void WriteByte(QIODevice* AStream, std::uint8_t AValue);
void WriteInt32(QIODevice* AStream, std::int32_t AValue);
void WriteDouble(QIODevice* AStream, double AValue);
// A signed 32-bit count of UTF-16 code units, then the code units.
void WriteString(QIODevice* AStream, const QString& AValue);

std::uint8_t ReadByte(QIODevice* AStream);
std::int32_t ReadInt32(QIODevice* AStream);
double ReadDouble(QIODevice* AStream);
QString ReadString(QIODevice* AStream);
// ACount bytes, after checking that the stream holds them.
QByteArray ReadBytes(QIODevice* AStream, qint64 ACount);
} // namespace InkoryPrintStream
