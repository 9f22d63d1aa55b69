/*
 * Works on raw UTF-8 bytes so that a search can find line numbers and columns without decoding the
 * whole file. The body functions skip the byte-order mark, and DecodeUtf8Line turns a single line
 * into text. TByteLines moves forward only: AdvanceTo sets the current line and its start, and
 * Column then counts from that start, so AdvanceTo has to come first for each offset.
 */
#include "app/search/findinfiles/ByteLines.h"

#include "app/search/findinfiles/CountUnits.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

bool Utf8BodyUnchecked(const QByteArray& ABytes, const char*& AData, qsizetype& ASize)
{
    qsizetype mark = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        mark = 3;
    else if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF"))
        return false; // UTF-16
    AData = ABytes.constData() + mark;
    ASize = ABytes.size() - mark;
    return true;
}

bool Utf8Body(const QByteArray& ABytes, const char*& AData, qsizetype& ASize)
{
    // The output arguments are already set when the strict check fails, so only the answer tells
    // whether they may be used.
    return Utf8BodyUnchecked(ABytes, AData, ASize) && IsStrictUtf8(AData, ASize);
}

bool DecodeUtf8Line(const char* AData, qsizetype ASize, QString& AText)
{
    // A UTF-8 byte gives at most one UTF-16 unit, so this is room enough for the decoder, which
    // does not check the space itself. The size is cut back afterwards: an "a" and a three-byte
    // character take 4 units here and keep 2.
    AText.resize(ASize);
    char16_t* out = reinterpret_cast<char16_t*>(AText.data());
    const auto* in = reinterpret_cast<const unsigned char*>(AData);
    // Most lines are ASCII: widened unit by unit, without the decoder's set-up.
    qsizetype i = 0;
    for (; i < ASize && in[i] < 0x80; ++i)
        out[i] = in[i] ? char16_t(in[i]) : char16_t(0x1A);
    if (i == ASize)
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* end = decoder.appendToBuffer(AText.data() + i, QByteArrayView(AData + i, ASize - i));
    AText.resize(end - AText.constData());
    // The bytes are tested first, so the text is searched again only when there is a NUL to
    // replace. Those in the ASCII part were replaced by the loop.
    if (std::memchr(AData + i, 0, size_t(ASize - i)))
        AText.replace(QChar(0), QChar(0x1A));
    return false;
}

void TByteLines::AdvanceTo(qsizetype AOffset)
{
    if (FNextCR < FScanned) {
        const void* cr = std::memchr(FData + FScanned, '\r', size_t(FSize - FScanned));
        FNextCR = cr ? static_cast<const char*>(cr) - FData : FSize;
    }
    if (FNextCR >= AOffset && AOffset > FScanned) {
        // Only line feeds up to there: counted in bulk, not line by line.
        const qsizetype count = CountByte(FData + FScanned, AOffset - FScanned, '\n');
        if (count > 0) {
            FLine += int(count);
            const void* last = memrchr(FData + FScanned, '\n', size_t(AOffset - FScanned));
            FLineStart = static_cast<const char*>(last) - FData + 1;
        }
        FScanned = AOffset;
        return;
    }
    for (;;) {
        const qsizetype next = NextBreak(FScanned, AOffset);
        if (next >= AOffset) {
            FScanned = std::max(FScanned, AOffset);
            return;
        }
        qsizetype end = next + 1;
        if (FData[next] == '\r' && end < FSize && FData[end] == '\n') {
            if (end == AOffset) {
                // AOffset is the LF of this CR LF: still the CR's line.
                FScanned = next;
                return;
            }
            ++end;
        }
        ++FLine;
        FLineStart = FScanned = end;
    }
}

int TByteLines::Column(qsizetype AOffset)
{
    // A new line, or an offset before the last one asked, makes the remembered count useless:
    // start again from the line start.
    if (FColumnLineStart != FLineStart || AOffset < FColumnOffset) {
        FColumnLineStart = FLineStart;
        FColumnOffset = FLineStart;
        FColumnUnits = 0;
    }
    FColumnUnits += Utf16Length(FData + FColumnOffset, AOffset - FColumnOffset);
    FColumnOffset = AOffset;
    return int(FColumnUnits) + 1;
}

qsizetype TByteLines::NextBreak(qsizetype AFrom, qsizetype ALimit)
{
    if (AFrom >= ALimit)
        return ALimit;
    if (FNextCR < AFrom) {
        // Carriage returns are rare: the next one is looked up again only once passed.
        const void* cr = std::memchr(FData + AFrom, '\r', size_t(FSize - AFrom));
        // FSize stands for no more CRs, so a text without any is searched for them only once.
        FNextCR = cr ? static_cast<const char*>(cr) - FData : FSize;
    }
    // Stopping at the CR makes the limit itself the answer when no line feed comes earlier.
    const qsizetype limit = std::min(ALimit, FNextCR);
    const void* lf = std::memchr(FData + AFrom, '\n', size_t(limit - AFrom));
    return lf ? static_cast<const char*>(lf) - FData : limit;
}

qsizetype Utf16Length(const char* AData, qsizetype ASize)
{
    qsizetype units = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
    // For the bytes 61, C3 A9, F0 9F 98 80 this gives 1 + 1 + 2 = 4 units.
    for (qsizetype i = 0; i < ASize; ++i) {
        // Every byte that starts a character is one unit; a four-byte one is two.
        if ((s[i] & 0xC0) != 0x80)
            ++units;
        if (s[i] >= 0xF0)
            ++units;
    }
    return units;
}
