#include "app/search/findinfiles/FindBytes.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)

// Places whose first and last bytes both match the needle's are compared whole; in text
// those are few.
__attribute__((target("avx2"))) const char* FindBytesAvx2(
    const char* AData, std::size_t ASize, const char* ANeedle, std::size_t ANeedleSize)
{
    const __m256i first = _mm256_set1_epi8(ANeedle[0]);
    const __m256i last = _mm256_set1_epi8(ANeedle[ANeedleSize - 1]);
    std::size_t i = 0;
    for (; i + ANeedleSize - 1 + 32 <= ASize; i += 32) {
        const __m256i atFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i));
        const __m256i atLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i + ANeedleSize - 1));
        auto mask = std::uint32_t(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(atFirst, first), _mm256_cmpeq_epi8(atLast, last))));
        while (mask != 0) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            if (std::memcmp(AData + at + 1, ANeedle + 1, ANeedleSize - 2) == 0)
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

const char* FindBytes(const char* AData, std::size_t ASize, const char* ANeedle, std::size_t ANeedleSize)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && ANeedleSize >= 2 && ANeedleSize <= ASize)
        return FindBytesAvx2(AData, ASize, ANeedle, ANeedleSize);
#endif
    return static_cast<const char*>(memmem(AData, ASize, ANeedle, ANeedleSize));
}
