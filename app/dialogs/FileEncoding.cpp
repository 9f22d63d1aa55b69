/*
 * Chooses the encoding for a buffer, a stream or a file. GetFileEncoding opens the file and passes
 * it to GetStreamEncoding, which reads it whole and passes the bytes to GetBufferEncoding. There
 * the UTF-8 mark decides first, then a scan of the bytes, and only a buffer that fails the scan
 * goes on to the platform's own detection with ANSI as the default.
 */
#include "app/dialogs/FileEncoding.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"

#include <QFile>

#include <cstdint>
#include <cstring>

namespace {

// AsciiOnly is kept apart from Valid because IsUTF8 answers false for it, while GetBufferEncoding
// treats both alike.
enum class TScan { AsciiOnly, Valid, Invalid };

// Skips 7-bit bytes eight at a time; most text is mostly ASCII.
qsizetype SkipAscii(const unsigned char* ABytes, qsizetype AFrom, qsizetype ASize)
{
    qsizetype i = AFrom;
    while (i + 8 <= ASize) {
        std::uint64_t word;
        // memcpy reads the eight bytes at any alignment. The mask tests the top bit of each byte,
        // so the byte order of the machine does not matter.
        std::memcpy(&word, ABytes + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    // Finds the exact byte inside the word that stopped the loop above, or walks the last bytes
    // when fewer than eight remain.
    while (i < ASize && ABytes[i] < 0x80)
        ++i;
    return i;
}

// For example C3 A9 has a lead for two bytes and a second byte within 80 to BF, so it is valid; E0
// 80 80 fails because E0 raises the lower limit to A0.
TScan ScanUTF8(const unsigned char* ABytes, qsizetype ASize)
{
    bool found = false;
    qsizetype i = 0;
    for (;;) {
        i = SkipAscii(ABytes, i, ASize);
        if (i >= ASize)
            return found ? TScan::Valid : TScan::AsciiOnly;
        const unsigned char lead = ABytes[i];
        int length;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no encoded surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else
            return TScan::Invalid; // 80 to C1, F5 to FF
        if (i + length > ASize)
            return TScan::Invalid; // cut by the end of the file
        if (ABytes[i + 1] < low || ABytes[i + 1] > high)
            return TScan::Invalid;
        for (int k = 2; k < length; ++k)
            if (ABytes[i + k] < 0x80 || ABytes[i + k] > 0xBF)
                return TScan::Invalid;
        found = true;
        i += length;
    }
}

bool HasUTF8Mark(const unsigned char* ABytes, qsizetype ASize)
{
    return ASize >= 3 && ABytes[0] == 0xEF && ABytes[1] == 0xBB && ABytes[2] == 0xBF;
}

} // namespace

bool IsUTF8(const char* AData, qsizetype ASize, bool& AWithBOM)
{
    AWithBOM = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
    if (HasUTF8Mark(bytes, ASize)) {
        AWithBOM = true;
        return true;
    }
    return ASize > 0 && ScanUTF8(bytes, ASize) == TScan::Valid;
}

bool IsUTF8(const QByteArray& ABytes, bool& AWithBOM)
{
    return IsUTF8(ABytes.constData(), ABytes.size(), AWithBOM);
}

TEncoding* GetBufferEncoding(const QByteArray& ABytes)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(ABytes.constData());
    if (HasUTF8Mark(bytes, ABytes.size()))
        return TEncoding::UTF8();
    switch (ScanUTF8(bytes, ABytes.size())) {
    case TScan::Valid:
        return UTF8WithoutBOM();
    case TScan::AsciiOnly:
        // An empty file too: nothing in it asks for anything but the system's encoding.
        return UTF8WithoutBOM();
    case TScan::Invalid:
        break;
    }
    // A buffer that begins with FF FE, the little-endian UTF-16 mark, fails the scan at its first
    // byte and arrives here.
    TEncoding* encoding = nullptr;
    TEncoding::GetBufferEncoding(ABytes, encoding, TEncoding::ANSI());
    return encoding;
}

TEncoding* GetStreamEncoding(QIODevice& AStream)
{
    AStream.seek(0);
    const QByteArray bytes = AStream.readAll();
    AStream.seek(0);
    return GetBufferEncoding(bytes);
}

TEncoding* GetFileEncoding(const QString& AFilename)
{
    QFile file(AFilename);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFilename, file.errorString()));
    return GetStreamEncoding(file);
}
