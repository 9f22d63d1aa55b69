#include "app/search/findinfiles/StrictUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

bool IsStrictUtf8Bytewise(const unsigned char* s, qsizetype ASize)
{
    qsizetype i = 0;
    while (i < ASize) {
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

#if defined(__x86_64__)

// Each byte is classified with the byte before it by three table look-ups (its
// predecessor's high and low nibble, its own high nibble), whose bits, ANDed, are the
// errors a pair can show; the lengths of sequences are checked against the bytes two
// and three places back. After Keiser and Lemire, "Validating UTF-8 in less than one
// instruction per byte".
class TUtf8Checker {
public:
    __attribute__((target("avx2"))) TUtf8Checker()
        : FError(_mm256_setzero_si256())
        , FIncomplete(_mm256_setzero_si256())
        , FPrevious(_mm256_setzero_si256())
    {
    }

    __attribute__((target("avx2"))) void Check(__m256i AInput)
    {
        const __m256i prev1 = Previous<1>(AInput);
        const __m256i special = SpecialCases(AInput, prev1);
        const __m256i prev2 = Previous<2>(AInput);
        const __m256i prev3 = Previous<3>(AInput);
        // A third byte follows a lead of 111xxxxx, a fourth one of 11110xxx: their top
        // bits after a saturating subtraction.
        const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(char(0xE0 - 0x80)));
        const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(char(0xF0 - 0x80)));
        const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
        FError = _mm256_or_si256(FError, _mm256_xor_si256(mustContinue, special));
        // A sequence cut by the end of the block must go on in the next one.
        const __m256i limits = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
        FIncomplete = _mm256_subs_epu8(AInput, limits);
        FPrevious = AInput;
    }
    __attribute__((target("avx2"))) void CheckAscii(__m256i AInput)
    {
        FError = _mm256_or_si256(FError, FIncomplete);
        FIncomplete = _mm256_setzero_si256();
        FPrevious = AInput;
    }
    __attribute__((target("avx2"))) bool Valid() const
    {
        const __m256i error = _mm256_or_si256(FError, FIncomplete);
        return _mm256_testz_si256(error, error) != 0;
    }

private:
    template <int N> __attribute__((target("avx2"))) __m256i Previous(__m256i AInput) const
    {
        // The bytes N places back: the last ones of the previous block come in at the front.
        const __m256i shifted = _mm256_permute2x128_si256(FPrevious, AInput, 0x21);
        return _mm256_alignr_epi8(AInput, shifted, 16 - N);
    }

    __attribute__((target("avx2"))) static __m256i Lookup(__m256i ATable, __m256i ANibbles)
    {
        return _mm256_shuffle_epi8(ATable, ANibbles);
    }

    __attribute__((target("avx2"))) static __m256i SpecialCases(__m256i AInput, __m256i APrev1)
    {
        constexpr char TooShort = 1 << 0; // a lead or ASCII byte where a continuation must be
        constexpr char TooLong = 1 << 1; // a continuation after ASCII
        constexpr char Overlong3 = 1 << 2;
        constexpr char TooLarge = 1 << 3;
        constexpr char Surrogate = 1 << 4;
        constexpr char Overlong2 = 1 << 5;
        constexpr char TooLarge1000 = 1 << 6;
        constexpr char Overlong4 = 1 << 6;
        constexpr char TwoContinuations = char(1 << 7);
        constexpr char Carry = TooShort | TooLong | TwoContinuations;
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        const __m256i byte1High
            = Lookup(_mm256_setr_epi8(TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong,
                         TwoContinuations, TwoContinuations, TwoContinuations, TwoContinuations, TooShort | Overlong2,
                         TooShort, TooShort | Overlong3 | Surrogate, TooShort | TooLarge | TooLarge1000 | Overlong4,
                         TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TwoContinuations,
                         TwoContinuations, TwoContinuations, TwoContinuations, TooShort | Overlong2, TooShort,
                         TooShort | Overlong3 | Surrogate, TooShort | TooLarge | TooLarge1000 | Overlong4),
                _mm256_and_si256(_mm256_srli_epi16(APrev1, 4), nibble));
        constexpr char Large = Carry | TooLarge | TooLarge1000;
        const __m256i byte1Low = Lookup(
            _mm256_setr_epi8(Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry,
                Carry | TooLarge, Large, Large, Large, Large, Large, Large, Large, Large, Large | Surrogate, Large,
                Large, Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge,
                Large, Large, Large, Large, Large, Large, Large, Large, Large | Surrogate, Large, Large),
            _mm256_and_si256(APrev1, nibble));
        constexpr char Cont80 = TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4;
        constexpr char Cont90 = TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge;
        constexpr char ContA0 = TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge;
        const __m256i byte2High
            = Lookup(_mm256_setr_epi8(TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
                         Cont80, Cont90, ContA0, ContA0, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
                         TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, Cont80, Cont90, ContA0, ContA0,
                         TooShort, TooShort, TooShort, TooShort),
                _mm256_and_si256(_mm256_srli_epi16(AInput, 4), nibble));
        return _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
    }

    __m256i FError;
    __m256i FIncomplete; // bytes of a sequence the block left unfinished
    __m256i FPrevious;
};

__attribute__((target("avx2"))) bool IsStrictUtf8Avx2(const unsigned char* s, qsizetype ASize)
{
    TUtf8Checker checker;
    qsizetype i = 0;
    for (; i + 64 <= ASize; i += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(first, second)) == 0) {
            checker.CheckAscii(second);
            continue;
        }
        checker.Check(first);
        checker.Check(second);
    }
    for (; i < ASize; i += 32) {
        // The rest padded with NULs, which end any sequence as ASCII would.
        alignas(32) unsigned char tail[32] = {};
        std::memcpy(tail, s + i, size_t(std::min<qsizetype>(32, ASize - i)));
        checker.Check(_mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
    }
    return checker.Valid();
}

#endif

} // namespace

bool IsStrictUtf8(const char* AData, qsizetype ASize)
{
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return IsStrictUtf8Avx2(s, ASize);
#endif
    return IsStrictUtf8Bytewise(s, ASize);
}
