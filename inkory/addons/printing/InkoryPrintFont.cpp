/*
 * Turns a TFont into a pixel-sized QFont for page canvases, and writes and reads a TFont as a
 * plain sequence of fields. Apart from the length before the name, nothing in the record marks
 * where a field starts. Writer and reader must therefore keep the same order and widths, and a
 * change to one needs the same change in the other.
 */
#include "inkory/addons/printing/InkoryPrintFont.h"

#include "inkory/addons/printing/InkoryPrintStream.h"
#include "platform/runtime/Font.h"

#include <QIODevice>
#include <QtMath>

using namespace InkoryPrintStream;

namespace {
constexpr std::uint8_t CDefaultCharset = 1;
constexpr std::uint8_t CDefaultPitch = 0;
constexpr std::uint8_t CFixedPitch = 1;
} // namespace

QFont InkoryDeviceFont(const TFont& AFont)
{
    QFont result = AFont.Font();
    qreal points = result.pointSizeF();
    // A font sized in pixels reports -1 here and counts as 10 points. At 600 pixels per inch that
    // gives 10 * 600 / 72 = 83.3, so 83 pixels.
    if (points <= 0)
        points = 10;
    result.setPixelSize(qMax(1, qRound(points * AFont.PixelsPerInch() / 72.0)));
    return result;
}

void InkoryWriteFontRecord(QIODevice* AStream, const TFont& AFont)
{
    WriteByte(AStream, CDefaultCharset);
    WriteInt32(AStream, AFont.Color());
    WriteInt32(AStream, AFont.Height());
    // Font names are stored in the single-byte code page of the record's format.
    const QByteArray name = AFont.Name().toLatin1();
    WriteInt32(AStream, std::int32_t(name.size()));
    if (AStream->write(name) != name.size())
        throw EInkoryPrintStreamException(AStream->errorString());
    WriteByte(AStream, AFont.Font().fixedPitch() ? CFixedPitch : CDefaultPitch);
    WriteInt32(AStream, AFont.Size());
    WriteByte(AStream, std::uint8_t(AFont.Style().ToBits()));
}

void InkoryReadFontRecord(QIODevice* AStream, TFont& AFont)
{
    ReadByte(AStream); // charset: fonts here carry no charset
    // All fields are read before the first is applied, so a read that throws leaves AFont as it
    // was.
    const std::int32_t color = ReadInt32(AStream);
    const std::int32_t height = ReadInt32(AStream);
    const QString name = QString::fromLatin1(ReadBytes(AStream, ReadInt32(AStream)));
    const std::uint8_t pitch = ReadByte(AStream);
    const std::int32_t size = ReadInt32(AStream);
    const std::uint8_t style = ReadByte(AStream);
    AFont.SetColor(color);
    AFont.SetHeight(height);
    if (!name.isEmpty())
        AFont.SetName(name);
    QFont font = AFont.Font();
    font.setFixedPitch(pitch == CFixedPitch);
    AFont.SetFont(font);
    AFont.SetSize(size);
    // The low four bits alone are taken: 0x13 counts as 0x03.
    AFont.SetStyle(TFontStyles::FromBits(style & 0x0F));
}
