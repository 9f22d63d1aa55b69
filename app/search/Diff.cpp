#include "app/search/Diff.h"

#include <algorithm>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif
#include <barrier>
#include <climits>
#include <memory>
#include <thread>
#include <unordered_map>

namespace {

// Clears the running flag on every way out of Execute.
struct TExecutingGuard {
    std::atomic_bool& Flag;
    ~TExecutingGuard() { Flag = false; }
};

bool Cancelled(const std::atomic_bool* ACancel)
{
    return ACancel && ACancel->load(std::memory_order_relaxed);
}

// How often each value occurs in each sequence, and for the values of both sequences a
// one-byte signature: the most frequent values (blank lines, braces) each own a signature,
// so that equal signatures below ExactSignatures mean equal values; the rest share the
// other signatures by a hash, and equal signatures there still need the values compared.
constexpr uint8_t ExactSignatures = 127;

class TCensus {
public:
    TCensus(const int* AInts1, int ALen1, const int* AInts2, int ALen2)
    {
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < ALen1; ++i)
            low = std::min(low, AInts1[i]), high = std::max(high, AInts1[i]);
        for (int i = 0; i < ALen2; ++i)
            low = std::min(low, AInts2[i]), high = std::max(high, AInts2[i]);
        // Line classes are dense small numbers: a plain vector; anything else (hashes) a map.
        FDense = ALen1 + ALen2 > 0 && qint64(high) - low <= 4 * (qint64(ALen1) + ALen2) + 1024;
        if (FDense) {
            FLow = low;
            FCounts.assign(size_t(qint64(high) - low + 1), {});
        }
        for (int i = 0; i < ALen1; ++i)
            ++CountsOf(AInts1[i]).In1;
        for (int i = 0; i < ALen2; ++i)
            ++CountsOf(AInts2[i]).In2;
    }
    bool InBoth(int AValue) const
    {
        const TCounts& counts = CountsOf(AValue);
        return counts.In1 > 0 && counts.In2 > 0;
    }
    // Gives each value of both sequences its signature.
    void AssignSignatures()
    {
        std::vector<std::pair<uint64_t, int>> common; // occurrences, value
        auto collect = [&](int AValue, const TCounts& ACounts) {
            if (ACounts.In1 > 0 && ACounts.In2 > 0)
                common.push_back({ uint64_t(ACounts.In1) + ACounts.In2, AValue });
        };
        if (FDense) {
            for (size_t i = 0; i < FCounts.size(); ++i)
                collect(int(qint64(FLow) + qint64(i)), FCounts[i]);
        } else {
            for (const auto& [value, counts] : FMap)
                collect(value, counts);
        }
        const size_t exact = std::min(common.size(), size_t(ExactSignatures));
        std::nth_element(common.begin(), common.begin() + long(exact), common.end(), [](const auto& l, const auto& r) {
            return l.first > r.first || (l.first == r.first && l.second < r.second);
        });
        for (size_t i = 0; i < common.size(); ++i) {
            const int value = common[i].second;
            CountsOf(value).Signature = i < exact
                ? uint8_t(i)
                : uint8_t(ExactSignatures + ((uint32_t(value) * 0x9E3779B1u) >> 16) % (256 - ExactSignatures));
        }
    }
    uint8_t Signature(int AValue) const { return CountsOf(AValue).Signature; }

private:
    struct TCounts {
        uint32_t In1 = 0, In2 = 0;
        uint8_t Signature = 0;
    };
    TCounts& CountsOf(int AValue) { return FDense ? FCounts[size_t(qint64(AValue) - FLow)] : FMap[AValue]; }
    const TCounts& CountsOf(int AValue) const
    {
        if (FDense)
            return FCounts[size_t(qint64(AValue) - FLow)];
        static const TCounts none;
        const auto found = FMap.find(AValue);
        return found != FMap.end() ? found->second : none;
    }
    bool FDense = false;
    int FLow = 0;
    std::vector<TCounts> FCounts;
    std::unordered_map<int, TCounts> FMap;
};

struct TSidePointers {
    const int* A;
    const int* B;
    const uint8_t* SigA;
    const uint8_t* SigB;
    // Line x of A equals line y of B; the values are read only when the signatures can't tell.
    bool Equal(int x, int y) const
    {
        const uint8_t signature = SigA[x];
        return signature == SigB[y] && (signature < ExactSignatures || A[x] == B[y]);
    }
};

// Follows the run of equal lines that starts at (x, y) towards the limits; the x where it ends.
inline int SnakeForward(const TSidePointers& S, int x, int y, int ALim1, int ALim2)
{
    if (x < ALim1 && y < ALim2 && S.Equal(x, y)) {
        const int run = std::min(ALim1 - x, ALim2 - y);
        int k = 1;
        while (k < run && S.Equal(x + k, y + k))
            ++k;
        x += k;
    }
    return x;
}

// The same towards the offsets: the lines before (x, y) are compared.
inline int SnakeBackward(const TSidePointers& S, int x, int y, int AOff1, int AOff2)
{
    if (x > AOff1 && y > AOff2 && S.Equal(x - 1, y - 1)) {
        const int run = std::min(x - AOff1, y - AOff2);
        int k = 1;
        while (k < run && S.Equal(x - 1 - k, y - 1 - k))
            ++k;
        x -= k;
    }
    return x;
}

// The diagonals (x - y) of one search, kept by parity in two arrays: a search step
// updates the diagonals of one parity from those of the other, so both the values read
// and the values written lie side by side, which lets a step run over several
// diagonals at once. Diagonal d lives at index (d + Offset) / 2 of the array of its
// parity; Offset is even.
struct TDiagonals {
    int* Even;
    int* Odd;
    int Offset;
    int& operator[](int d) const
    {
        const unsigned u = unsigned(d + Offset);
        return (u & 1 ? Odd : Even)[u >> 1];
    }
};

// One step over the diagonals dHigh, dHigh - 2, ..., dLow of one parity, from the array
// of the other parity: for diagonal index m, Below[m] is the diagonal d - 1 and Above[m]
// d + 1; Meet[m] is the other search's point on d, tested on [AMeetLow, AMeetHigh].
struct TStepArrays {
    int* Current;
    const int* Below;
    const int* Above;
    const int* Meet;
    int First; // index of dLow
    int Last; // index of dHigh
    int D0; // the diagonal at index 0
};

TDiagonals Diagonals(std::vector<int>& ABuffer, int AOffset)
{
    return { ABuffer.data(), ABuffer.data() + ABuffer.size() / 2, AOffset };
}

TStepArrays StepArrays(const TDiagonals& AOwn, const TDiagonals& AOther, int dHigh, int dLow)
{
    const unsigned high = unsigned(dHigh + AOwn.Offset);
    const bool odd = high & 1;
    const int* neighbours = odd ? AOwn.Even : AOwn.Odd;
    return { odd ? AOwn.Odd : AOwn.Even, odd ? neighbours : neighbours - 1, odd ? neighbours + 1 : neighbours,
        odd ? AOther.Odd : AOther.Even, int(unsigned(dLow + AOwn.Offset) >> 1), int(high >> 1),
        int(odd) - AOwn.Offset };
}

// The furthest point on diagonal d one step further than its neighbours' points,
// followed along equal lines; x is returned.
inline int ForwardPoint(const TSidePointers& S, const TStepArrays& V, int m, int d, int ALim1, int ALim2)
{
    const int fromBelow = V.Below[m] + 1, fromAbove = V.Above[m];
    const int x = fromBelow > fromAbove ? fromBelow : fromAbove;
    return SnakeForward(S, x, x - d, ALim1, ALim2);
}

// The same backwards: the smallest x, following equal lines towards the start.
inline int BackwardPoint(const TSidePointers& S, const TStepArrays& V, int m, int d, int AOff1, int AOff2)
{
    const int fromBelow = V.Below[m], fromAbove = V.Above[m] - 1;
    const int x = fromBelow < fromAbove ? fromBelow : fromAbove;
    return SnakeBackward(S, x, x - d, AOff1, AOff2);
}

// The scalar step over the indexes ALast down to AFirst. Returns the highest diagonal in
// [AMeetLow, AMeetHigh] where the point has reached the other search's, or INT_MIN.
// Kept free of captures and bounds-checked accessors: this loop is where nearly all of a
// large comparison's time goes.
template <bool Forward>
int ScalarSteps(const TSidePointers& S, const TStepArrays& V, int AFirst, int ALast, int ALim1, int ALim2, int AMeetLow,
    int AMeetHigh)
{
    for (int m = ALast; m >= AFirst; --m) {
        const int d = 2 * m + V.D0;
        const int x = Forward ? ForwardPoint(S, V, m, d, ALim1, ALim2) : BackwardPoint(S, V, m, d, ALim1, ALim2);
        V.Current[m] = x;
        if (d >= AMeetLow && d <= AMeetHigh && (Forward ? V.Meet[m] <= x : x <= V.Meet[m]))
            return d;
    }
    return INT_MIN;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SCRIVELLE_DIFF_AVX2 1

// Eight diagonals at a time: the step without the runs of equal lines is the same for
// every diagonal, and most diagonals meet different lines at once. The step runs in three
// passes: the points and the signature test of every block, free of branches that hang on
// the data, so that the signature reads of many blocks are under way together; then the
// runs of equal lines where the signatures agreed, one by one; then the meeting test.
// Gives the same points as ScalarSteps. ALim1/ALim2 are the limits going forwards, the
// offsets going backwards.
template <bool Forward>
__attribute__((target("avx2"))) int VectorSteps(const TSidePointers& S, const TStepArrays& V, int AFirst, int ALast,
    int ALim1, int ALim2, int AMeetLow, int AMeetHigh)
{
    const __m256i lanes = _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i lim1 = _mm256_set1_epi32(ALim1), lim2 = _mm256_set1_epi32(ALim2);
    const int blocks = (ALast - AFirst + 1) / 8;
    // Blocks whose signatures agreed somewhere: the block's first index and its lanes.
    thread_local std::vector<uint64_t> agreed;
    if (agreed.size() < size_t(blocks) + 1)
        agreed.resize(size_t(blocks) + 1);
    uint64_t* next = agreed.data();
    for (int b = 0; b < blocks; ++b) {
        const int m0 = ALast - 7 - 8 * b;
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V.Below + m0));
        const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V.Above + m0));
        const __m256i d = _mm256_add_epi32(_mm256_set1_epi32(2 * m0 + V.D0), lanes);
        __m256i x, inside, sigA, sigB;
        if constexpr (Forward) {
            x = _mm256_max_epi32(_mm256_add_epi32(below, one), above);
            const __m256i y = _mm256_sub_epi32(x, d);
            inside = _mm256_and_si256(_mm256_cmpgt_epi32(lim1, x), _mm256_cmpgt_epi32(lim2, y));
            sigA = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int*>(S.SigA), x, inside, 1);
            sigB = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int*>(S.SigB), y, inside, 1);
        } else {
            x = _mm256_min_epi32(below, _mm256_sub_epi32(above, one));
            const __m256i y = _mm256_sub_epi32(x, d);
            inside = _mm256_and_si256(_mm256_cmpgt_epi32(x, lim1), _mm256_cmpgt_epi32(y, lim2));
            sigA = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int*>(S.SigA - 1), x, inside, 1);
            sigB = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int*>(S.SigB - 1), y, inside, 1);
        }
        const __m256i same
            = _mm256_and_si256(inside, _mm256_cmpeq_epi32(_mm256_and_si256(sigA, low), _mm256_and_si256(sigB, low)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(V.Current + m0), x);
        const unsigned bits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(same)));
        *next = uint64_t(uint32_t(m0)) << 8 | bits;
        next += bits != 0;
    }
    for (const uint64_t* entry = agreed.data(); entry != next; ++entry) {
        const int m0 = int(uint32_t(*entry >> 8));
        for (unsigned bits = unsigned(*entry & 0xFF); bits; bits &= bits - 1) {
            const int lane = __builtin_ctz(bits);
            const int at = V.Current[m0 + lane], dl = 2 * (m0 + lane) + V.D0;
            V.Current[m0 + lane]
                = Forward ? SnakeForward(S, at, at - dl, ALim1, ALim2) : SnakeBackward(S, at, at - dl, ALim1, ALim2);
        }
    }
    const __m256i meetLow = _mm256_set1_epi32(AMeetLow), meetHigh = _mm256_set1_epi32(AMeetHigh);
    for (int b = 0; b < blocks; ++b) {
        const int m0 = ALast - 7 - 8 * b;
        const int d0 = 2 * m0 + V.D0;
        if (d0 + 14 < AMeetLow || d0 > AMeetHigh)
            continue;
        // The highest diagonal that meets wins.
        const __m256i d = _mm256_add_epi32(_mm256_set1_epi32(d0), lanes);
        const __m256i final = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V.Current + m0));
        const __m256i other = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V.Meet + m0));
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(meetLow, d), _mm256_cmpgt_epi32(d, meetHigh));
        // Forward: other <= final, i.e. not other > final; backward: final <= other.
        const __m256i apart = Forward ? _mm256_cmpgt_epi32(other, final) : _mm256_cmpgt_epi32(final, other);
        const unsigned met = ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(apart, outside)))) & 0xFF;
        if (met)
            return d0 + 2 * (31 - __builtin_clz(met));
    }
    return ScalarSteps<Forward>(S, V, AFirst, ALast - 8 * blocks, ALim1, ALim2, AMeetLow, AMeetHigh);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// One step of a search over dHigh, dHigh - 2, ..., dLow: each diagonal takes the better
// of its neighbours' points and follows the run of equal lines from there. Returns the
// highest diagonal in [AMeetLow, AMeetHigh] where the point has reached the other
// search's, or INT_MIN.
template <bool Forward>
int Steps(const TSidePointers& S, const TDiagonals& AOwn, const TDiagonals& AOther, int dHigh, int dLow, int ALim1,
    int ALim2, int AMeetLow, int AMeetHigh, bool AVector)
{
    const TStepArrays v = StepArrays(AOwn, AOther, dHigh, dLow);
#ifdef SCRIVELLE_DIFF_AVX2
    if (AVector && HasAvx2())
        return VectorSteps<Forward>(S, v, v.First, v.Last, ALim1, ALim2, AMeetLow, AMeetHigh);
#else
    Q_UNUSED(AVector);
#endif
    return ScalarSteps<Forward>(S, v, v.First, v.Last, ALim1, ALim2, AMeetLow, AMeetHigh);
}
} // namespace

// The two sequences the search compares, each with a one-byte signature per line: most
// tests in a wide search step find different lines, and the signatures settle those
// while reading a quarter of the memory, which is what bounds the search's speed.
struct TDiff::TSides {
    std::vector<int> A, B;
    std::vector<uint8_t> SigA, SigB;
    int Len1() const { return int(A.size()); }
    int Len2() const { return int(B.size()); }
};

// Helper threads that each take a share of one search step's diagonals. The diagonals of
// one step depend only on the step before, so they can be extended side by side; a step
// is a phase between two meetings at the barrier.
class TDiff::TStepPool {
public:
    explicit TStepPool(int AThreads)
        : FSync(AThreads)
        , FThreads(AThreads)
    {
        for (int t = 1; t < AThreads; ++t)
            FWorkers.emplace_back([this, t] {
                for (;;) {
                    FSync.arrive_and_wait();
                    if (FStop)
                        return;
                    (*FJob)(t);
                    FSync.arrive_and_wait();
                }
            });
    }
    ~TStepPool()
    {
        FStop = true;
        FSync.arrive_and_wait();
        for (std::thread& worker : FWorkers)
            worker.join();
    }
    int Threads() const { return FThreads; }
    // Runs AJob(0 .. Threads() - 1), share 0 on the calling thread, and returns when all are done.
    template <typename TJob> void Run(const TJob& AJob)
    {
        const std::function<void(int)> job = AJob;
        FJob = &job;
        FSync.arrive_and_wait();
        job(0);
        FSync.arrive_and_wait();
    }

private:
    std::barrier<> FSync;
    int FThreads;
    const std::function<void(int)>* FJob = nullptr;
    bool FStop = false;
    std::vector<std::thread> FWorkers;
};

void TDiff::SetParallelism(int AThreads, int AMinimumDiagonals)
{
    FThreads = AThreads;
    FMinimumParallelDiagonals = qMax(1, AMinimumDiagonals);
}

void TDiff::Clear()
{
    FCompareList.clear();
    FCompareList.shrink_to_fit();
}

bool TDiff::Execute(const int* AInts1, const int* AInts2, int ALen1, int ALen2, const std::atomic_bool* ACancel)
{
    if (FExecuting.exchange(true))
        return false;
    TExecutingGuard guard { FExecuting };
    Clear();

    // Lines of one side only are set aside; the search sees the rest.
    TSides kept;
    std::vector<int> index1, index2;
    kept.A.reserve(size_t(ALen1)), index1.reserve(size_t(ALen1));
    kept.B.reserve(size_t(ALen2)), index2.reserve(size_t(ALen2));
    {
        TCensus census(AInts1, ALen1, AInts2, ALen2);
        for (int i = 0; i < ALen1; ++i)
            if (census.InBoth(AInts1[i]))
                kept.A.push_back(AInts1[i]), index1.push_back(i);
        for (int i = 0; i < ALen2; ++i)
            if (census.InBoth(AInts2[i]))
                kept.B.push_back(AInts2[i]), index2.push_back(i);
        census.AssignSignatures();
        // Four spare bytes: the search reads signatures four at a time.
        kept.SigA.resize(kept.A.size() + 4);
        for (size_t i = 0; i < kept.A.size(); ++i)
            kept.SigA[i] = census.Signature(kept.A[i]);
        kept.SigB.resize(kept.B.size() + 4);
        for (size_t i = 0; i < kept.B.size(); ++i)
            kept.SigB[i] = census.Signature(kept.B[i]);
    }
    std::vector<char> keptChanged1(kept.A.size(), 0), keptChanged2(kept.B.size(), 0);
    const bool done = DiffSequences(kept, keptChanged1, keptChanged2, ACancel);
    FDiagBufferF = {};
    FDiagBufferB = {};
    if (!done)
        return false;

    std::vector<char> changed1(size_t(ALen1), 1), changed2(size_t(ALen2), 1);
    for (size_t i = 0; i < index1.size(); ++i)
        changed1[size_t(index1[i])] = keptChanged1[i];
    for (size_t i = 0; i < index2.size(); ++i)
        changed2[size_t(index2[i])] = keptChanged2[i];
    BuildRows(AInts1, AInts2, ALen1, ALen2, changed1, changed2);
    return true;
}

size_t TDiff::DiagonalsPerParity(int ALen1, int ALen2)
{
    return (size_t(ALen1) + size_t(ALen2) + 8) / 2 + 2;
}

bool TDiff::DiffSequences(
    const TSides& ASides, std::vector<char>& AChanged1, std::vector<char>& AChanged2, const std::atomic_bool* ACancel)
{
    const std::vector<int>& A = ASides.A;
    const std::vector<int>& B = ASides.B;
    const int len1 = ASides.Len1(), len2 = ASides.Len2();
    // Diagonals (x - y) run from -len2 - 1 to len1 + 1; each buffer holds the even
    // diagonals in its first half, the odd ones in its second (see TDiagonals).
    FDiagOffset = (len2 + 3) & ~1;
    FDiagBufferF.assign(2 * DiagonalsPerParity(len1, len2), 0);
    FDiagBufferB.assign(2 * DiagonalsPerParity(len1, len2), 0);

    const qint64 total = qint64(len1) + len2;
    // Threads pay off only when a step can span many diagonals.
    std::unique_ptr<TStepPool> pool;
    const int threads = FThreads > 0 ? FThreads : qBound(1, int(std::thread::hardware_concurrency()), 4);
    if (threads > 1 && total >= 2 * qint64(FMinimumParallelDiagonals))
        pool = std::make_unique<TStepPool>(threads);
    qint64 settled = 0;
    int lastPercent = -1;
    std::vector<TRange> stack { { 0, len1, 0, len2 } };
    while (!stack.empty()) {
        TRange range = stack.back();
        stack.pop_back();
        const qint64 before = qint64(range.Lim1 - range.Off1) + (range.Lim2 - range.Off2);
        // Common heads and tails never take part in the search.
        while (range.Off1 < range.Lim1 && range.Off2 < range.Lim2 && A[size_t(range.Off1)] == B[size_t(range.Off2)])
            ++range.Off1, ++range.Off2;
        while (range.Off1 < range.Lim1 && range.Off2 < range.Lim2
            && A[size_t(range.Lim1 - 1)] == B[size_t(range.Lim2 - 1)])
            --range.Lim1, --range.Lim2;

        if (range.Off1 == range.Lim1 || range.Off2 == range.Lim2
            || (range.Lim1 - range.Off1 == 1 && range.Lim2 - range.Off2 == 1)) {
            std::fill(AChanged1.begin() + range.Off1, AChanged1.begin() + range.Lim1, 1);
            std::fill(AChanged2.begin() + range.Off2, AChanged2.begin() + range.Lim2, 1);
            settled += before;
        } else {
            int split1 = 0, split2 = 0;
            if (!Split(ASides, range, split1, split2, ACancel, pool.get()))
                return false;
            settled += before - ((qint64(range.Lim1) - range.Off1) + (range.Lim2 - range.Off2));
            // The head is popped first.
            stack.push_back({ split1, range.Lim1, split2, range.Lim2 });
            stack.push_back({ range.Off1, split1, range.Off2, split2 });
        }
        if (OnProgress && total > 0) {
            const int percent = static_cast<int>(settled * 100 / total);
            if (percent != lastPercent)
                OnProgress(lastPercent = percent);
        }
    }
    return true;
}

// Finds a point that a shortest edit path of the range passes through, searching from
// both ends at once until the paths meet; the two halves are then solved on their own.
// Diagonals are tried from the highest down and the first that meets wins, also when a
// step is shared among threads (each share reports its highest meeting diagonal).
bool TDiff::Split(const TSides& ASides, const TRange& ARange, int& ASplit1, int& ASplit2,
    const std::atomic_bool* ACancel, TStepPool* APool)
{
    const int off1 = ARange.Off1, lim1 = ARange.Lim1, off2 = ARange.Off2, lim2 = ARange.Lim2;
    const TSidePointers sides { ASides.A.data(), ASides.B.data(), ASides.SigA.data(), ASides.SigB.data() };
    const TDiagonals forward = Diagonals(FDiagBufferF, FDiagOffset); // furthest x reached per diagonal
    const TDiagonals backward = Diagonals(FDiagBufferB, FDiagOffset); // smallest x reached per diagonal
    const int dmin = off1 - lim2, dmax = lim1 - off2;
    const int fmid = off1 - off2, bmid = lim1 - lim2;
    const bool odd = ((fmid - bmid) & 1) != 0;
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    forward[fmid] = off1;
    backward[bmid] = lim1;

    // Extends the diagonals dHigh, dHigh - 2, ... down to dLow; the first that meets the
    // other search, or INT_MIN.
    auto forwardSteps = [&](int dHigh, int dLow) {
        const int meetLow = odd ? bmin : INT_MAX, meetHigh = odd ? bmax : INT_MIN;
        return Steps<true>(sides, forward, backward, dHigh, dLow, lim1, lim2, meetLow, meetHigh, FVectorised);
    };
    auto backwardSteps = [&](int dHigh, int dLow) {
        const int meetLow = odd ? INT_MAX : fmin, meetHigh = odd ? INT_MIN : fmax;
        return Steps<false>(sides, backward, forward, dHigh, dLow, off1, off2, meetLow, meetHigh, FVectorised);
    };
    // One step over dHigh, dHigh - 2, ..., dLow, shared among the pool's threads when wide.
    auto step = [&](const auto& ASteps, int dHigh, int dLow) {
        const int count = (dHigh - dLow) / 2 + 1;
        if (!APool || count < FMinimumParallelDiagonals)
            return ASteps(dHigh, dLow);
        const int threads = APool->Threads();
        std::vector<int> met(size_t(threads), INT_MIN);
        APool->Run([&](int AShare) {
            const int first = int(qint64(count) * AShare / threads);
            const int last = int(qint64(count) * (AShare + 1) / threads) - 1;
            if (first <= last)
                met[size_t(AShare)] = ASteps(dHigh - 2 * first, dHigh - 2 * last);
        });
        return *std::max_element(met.begin(), met.end());
    };

    for (int cost = 1;; ++cost) {
        if ((cost & 1023) == 0 && Cancelled(ACancel))
            return false;
        if (fmin > dmin)
            forward[--fmin - 1] = -1;
        else
            ++fmin;
        if (fmax < dmax)
            forward[++fmax + 1] = -1;
        else
            --fmax;
        if (const int d = step(forwardSteps, fmax, fmin); d != INT_MIN) {
            ASplit1 = forward[d];
            ASplit2 = forward[d] - d;
            return true;
        }

        if (bmin > dmin)
            backward[--bmin - 1] = INT_MAX;
        else
            ++bmin;
        if (bmax < dmax)
            backward[++bmax + 1] = INT_MAX;
        else
            --bmax;
        if (const int d = step(backwardSteps, bmax, bmin); d != INT_MIN) {
            ASplit1 = backward[d];
            ASplit2 = backward[d] - d;
            return true;
        }
    }
}

// Walks both sequences; between two common lines, the deleted lines pair in order with
// the added ones as changed rows, and the rest of the longer run stays as it is.
void TDiff::BuildRows(const int* AInts1, const int* AInts2, int ALen1, int ALen2, const std::vector<char>& AChanged1,
    const std::vector<char>& AChanged2)
{
    // Every line has a row, less one for each common pair: room for all rows at once.
    const auto common = std::count(AChanged1.begin(), AChanged1.end(), 0);
    FCompareList.reserve(size_t(ALen1) + size_t(ALen2) - size_t(common));
    int i = 0, j = 0;
    while (i < ALen1 || j < ALen2) {
        int end1 = i, end2 = j;
        while (end1 < ALen1 && AChanged1[size_t(end1)])
            ++end1;
        while (end2 < ALen2 && AChanged2[size_t(end2)])
            ++end2;
        const int deleted = end1 - i, added = end2 - j;
        const int paired = std::min(deleted, added);
        for (int k = 0; k < paired; ++k, ++i, ++j) {
            // Equal values cannot meet here after a minimal search; kept as a safeguard.
            const TChangeKind kind = AInts1[i] == AInts2[j] ? ckNone : ckModify;
            FCompareList.push_back({ kind, i, j, AInts1[i], AInts2[j] });
        }
        for (; i < end1; ++i)
            FCompareList.push_back({ ckDelete, i, j - 1, AInts1[i], 0 });
        for (; j < end2; ++j)
            FCompareList.push_back({ ckAdd, i - 1, j, 0, AInts2[j] });
        if (i < ALen1 && j < ALen2) {
            FCompareList.push_back({ ckNone, i, j, AInts1[i], AInts2[j] });
            ++i, ++j;
        } else if (deleted == 0 && added == 0) {
            break; // unreachable: the common lines of both sides are equal in number
        }
    }
}
