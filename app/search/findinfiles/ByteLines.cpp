#include "app/search/findinfiles/ByteLines.h"

#include "app/search/findinfiles/CountUnits.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool Utf8Body(const QByteArray& ABytes, const char*& AData, qsizetype& ASize)
{
    qsizetype mark = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        mark = 3;
    else if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF"))
        return false; // UTF-16
    AData = ABytes.constData() + mark;
    ASize = ABytes.size() - mark;
    return IsStrictUtf8(AData, ASize);
}

void DecodeUtf8Line(const char* AData, qsizetype ASize, QString& AText)
{
    AText.resize(ASize);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* end = decoder.appendToBuffer(AText.data(), QByteArrayView(AData, ASize));
    AText.resize(end - AText.constData());
    if (std::memchr(AData, 0, size_t(ASize)))
        AText.replace(QChar(0), QChar(0x1A));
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
        FNextCR = cr ? static_cast<const char*>(cr) - FData : FSize;
    }
    const qsizetype limit = std::min(ALimit, FNextCR);
    const void* lf = std::memchr(FData + AFrom, '\n', size_t(limit - AFrom));
    return lf ? static_cast<const char*>(lf) - FData : limit;
}

bool IsStrictUtf8(const char* AData, qsizetype ASize)
{
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
    qsizetype i = 0;
    while (i < ASize) {
#if defined(__SSE2__)
        if (i + 64 <= ASize) {
            // Long runs of ASCII, as most source text is, 64 bytes a step.
            const auto* p = reinterpret_cast<const __m128i*>(s + i);
            const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
            if (_mm_movemask_epi8(any) == 0) {
                i += 64;
                continue;
            }
        }
#endif
        if (i + 32 <= ASize) {
            // Long runs of ASCII, as most source text is, 32 bytes a step.
            std::uint64_t words[4];
            std::memcpy(words, s + i, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= ASize) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else
            return false;
        if (i + follow >= ASize)
            return false;
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k <= follow; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

qsizetype Utf16Length(const char* AData, qsizetype ASize)
{
    qsizetype units = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
    for (qsizetype i = 0; i < ASize; ++i) {
        // Every byte that starts a character is one unit; a four-byte one is two.
        if ((s[i] & 0xC0) != 0x80)
            ++units;
        if (s[i] >= 0xF0)
            ++units;
    }
    return units;
}
