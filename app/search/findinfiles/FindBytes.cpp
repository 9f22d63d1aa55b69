#include "app/search/findinfiles/FindBytes.h"

#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// How common a byte is in source code and prose, higher for more common ones: lower-case
// letters by their frequency, then digits and punctuation, spaces most; capitals, control
// and non-ASCII bytes rarer.
int ByteRank(unsigned char AByte)
{
    static const char* const lower = "etaoinsrlcdhumpfgywbvkxjqz";
    static const char* const upper = "ETAOINSRLCDHUMPFGYWBVKXJQZ";
    if (AByte == ' ' || AByte == '\t')
        return 255;
    if (AByte >= 'a' && AByte <= 'z')
        return 240 - int(std::strchr(lower, AByte) - lower);
    if (AByte >= '0' && AByte <= '9')
        return 180;
    if (std::strchr("();,.=_-*/{}<>\"'[]:&!+#", AByte) && AByte != 0)
        return 170;
    if (AByte >= 'A' && AByte <= 'Z')
        return 120 - int(std::strchr(upper, AByte) - upper);
    if (AByte >= 0x21 && AByte < 0x7F)
        return 100;
    return 50;
}

// The two places of the needle whose bytes are rarest (distinct bytes where the needle has
// them): a text offers few places where both match.
void RarePlaces(const char* ANeedle, std::size_t ANeedleSize, std::size_t& AFirst, std::size_t& ASecond)
{
    auto rank = [&](std::size_t AAt) { return ByteRank(static_cast<unsigned char>(ANeedle[AAt])); };
    AFirst = 0;
    for (std::size_t i = 1; i < ANeedleSize; ++i)
        if (rank(i) < rank(AFirst))
            AFirst = i;
    ASecond = AFirst == 0 ? 1 : 0;
    for (std::size_t i = 0; i < ANeedleSize; ++i) {
        if (i == AFirst)
            continue;
        const bool distinct = ANeedle[i] != ANeedle[AFirst];
        const bool secondDistinct = ANeedle[ASecond] != ANeedle[AFirst];
        if ((distinct && !secondDistinct) || (distinct == secondDistinct && rank(i) < rank(ASecond)))
            ASecond = i;
    }
}

#if defined(__x86_64__)

// Places where the needle's two rarest bytes both match are compared whole; in text
// those are few.
__attribute__((target("avx2"))) const char* FindBytesAvx2(const char* AData, std::size_t ASize, const char* ANeedle,
    std::size_t ANeedleSize, std::size_t AFirstAt, std::size_t ASecondAt)
{
    const __m256i first = _mm256_set1_epi8(ANeedle[AFirstAt]);
    const __m256i second = _mm256_set1_epi8(ANeedle[ASecondAt]);
    std::size_t i = 0;
    for (; i + ANeedleSize - 1 + 32 <= ASize; i += 32) {
        const __m256i atFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i + AFirstAt));
        const __m256i atSecond = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i + ASecondAt));
        auto mask = std::uint32_t(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(atFirst, first), _mm256_cmpeq_epi8(atSecond, second))));
        while (mask != 0) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            if (std::memcmp(AData + at, ANeedle, ANeedleSize) == 0)
                return AData + at;
            mask &= mask - 1;
        }
    }
    if (i >= ASize)
        return nullptr;
    return static_cast<const char*>(memmem(AData + i, ASize - i, ANeedle, ANeedleSize));
}

#endif

} // namespace

TFindBytes::TFindBytes(QByteArray ANeedle)
    : FNeedle(std::move(ANeedle))
{
    if (FNeedle.size() >= 2)
        RarePlaces(FNeedle.constData(), std::size_t(FNeedle.size()), FFirstAt, FSecondAt);
}

const char* TFindBytes::Find(const char* AData, std::size_t ASize) const
{
    const auto size = std::size_t(FNeedle.size());
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && size >= 2 && size <= ASize)
        return FindBytesAvx2(AData, ASize, FNeedle.constData(), size, FFirstAt, FSecondAt);
#endif
    return static_cast<const char*>(memmem(AData, ASize, FNeedle.constData(), size));
}
