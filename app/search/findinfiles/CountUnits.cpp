/*
 * Counts equal values in wide steps, with a plain loop for what is left over. CountByte picks the
 * 32-byte version when the processor has AVX2 and the buffer is long enough, else the 16-byte one
 * where SSE2 is compiled in; CountUnit has no AVX2 version. All loads are unaligned, so a buffer
 * may start anywhere.
 */
#include "app/search/findinfiles/CountUnits.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

// As the SSE2 count below, 32 bytes a step.
__attribute__((target("avx2"))) qsizetype CountByteAvx2(const char* AData, qsizetype ASize, char AByte)
{
    qsizetype count = 0;
    qsizetype i = 0;
    const __m256i wanted = _mm256_set1_epi8(AByte);
    while (i + 32 <= ASize) {
        __m256i lanes = _mm256_setzero_si256();
        // A match compares as -1, so subtracting it adds 1 to that lane. A 256th step could wrap
        // an 8-bit lane to 0, so the lanes are emptied into count after 255 steps, or 8160 bytes.
        for (int step = 0; step < 255 && i + 32 <= ASize; ++step, i += 32) {
            const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(chunk, wanted));
        }
        // The difference from zero adds up each group of eight lanes, giving four 64-bit sums of
        // at most 8 * 255 = 2040.
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2)
            + _mm256_extract_epi64(sums, 3);
    }
    // Of 100 bytes, three steps cover 96 and this loop the last 4.
    for (; i < ASize; ++i)
        count += AData[i] == AByte;
    return count;
}

} // namespace
#endif

qsizetype CountByte(const char* AData, qsizetype ASize, char AByte)
{
#if defined(__x86_64__)
    // The processor is asked once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && ASize >= 64)
        return CountByteAvx2(AData, ASize, AByte);
#endif
    qsizetype count = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Equal bytes count down from 0 in each lane (at most 255 steps), then the lanes are summed.
    const __m128i wanted = _mm_set1_epi8(AByte);
    while (i + 16 <= ASize) {
        __m128i lanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && i + 16 <= ASize; ++step, i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        // One sum lies in each 64-bit half; the shift by 8 bytes brings the upper one down.
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    // Without SSE2 this loop counts the whole buffer.
    for (; i < ASize; ++i)
        count += AData[i] == AByte;
    return count;
}

// ASize is in code units, not bytes, so a step of 8 units reads 16 bytes.
qsizetype CountUnit(const char16_t* AData, qsizetype ASize, char16_t AUnit)
{
    qsizetype count = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // As above with 16-bit lanes (at most 32767 steps, so that a lane stays positive).
    const __m128i wanted = _mm_set1_epi16(short(AUnit));
    const __m128i ones = _mm_set1_epi16(1);
    while (i + 8 <= ASize) {
        __m128i lanes = _mm_setzero_si128();
        for (int step = 0; step < 32767 && i + 8 <= ASize; ++step, i += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData + i));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(chunk, wanted));
        }
        // The multiply-add takes lanes as signed, so a count of 32768 would turn negative. Times
        // one, it just adds neighbours: lanes 1 to 8 become 3, 7, 11, 15, and the two folds below
        // give 14 and 22, then 36.
        __m128i sums = _mm_madd_epi16(lanes, ones); // four 32-bit sums
        sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
        sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
        count += _mm_cvtsi128_si32(sums);
    }
#endif
    for (; i < ASize; ++i)
        count += AData[i] == AUnit;
    return count;
}
