#include "app/search/Diff.h"

#include <algorithm>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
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
// so that equal signatures below ExactSignatures() mean equal values; the rest share the
// other signatures by a hash, and equal signatures there still need the values compared.
constexpr size_t MostExactSignatures = 127;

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
        const size_t candidates = std::min(common.size(), MostExactSignatures);
        std::partial_sort(
            common.begin(), common.begin() + long(candidates), common.end(), [](const auto& l, const auto& r) {
                return l.first > r.first || (l.first == r.first && l.second < r.second);
            });
        // A value owns a signature while it occurs more often than the values after it
        // would on average share one: the fewer signatures are owned, the fewer tests
        // agree by chance among the rest (mostly lines that occur once or twice).
        uint64_t rest = 0;
        for (const auto& [occurrences, value] : common)
            rest += occurrences;
        size_t exact = 0;
        while (exact < candidates) {
            rest -= common[exact].first;
            if (common[exact].first * (256 - exact - 1) <= rest)
                break;
            ++exact;
        }
        FExact = uint8_t(exact);
        for (size_t i = 0; i < common.size(); ++i) {
            const int value = common[i].second;
            CountsOf(value).Signature
                = i < exact ? uint8_t(i) : uint8_t(exact + ((uint32_t(value) * 0x9E3779B1u) >> 16) % (256 - exact));
        }
    }
    uint8_t Signature(int AValue) const { return CountsOf(AValue).Signature; }
    // Signatures below this each stand for one value.
    uint8_t ExactSignatures() const { return FExact; }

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
    uint8_t FExact = 0;
    int FLow = 0;
    TLargeVector<TCounts> FCounts;
    std::unordered_map<int, TCounts> FMap;
};

struct TSidePointers {
    const int* A;
    const int* B;
    const uint8_t* SigA;
    const uint8_t* SigB;
    uint8_t ExactSignatures; // see TCensus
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

// Room for the diagonals of a search, left unset: a search writes every diagonal before it
// reads it, so only the pages of the diagonals a search reaches are ever touched.
class TDiagonalBuffer {
public:
    TDiagonalBuffer() = default;
    ~TDiagonalBuffer() { FreeLargeBlock(FData, FCount * sizeof(int)); }
    Q_DISABLE_COPY(TDiagonalBuffer)
    // At least ACount values; the old ones are dropped when it grows.
    void Fit(size_t ACount)
    {
        if (ACount <= FCount)
            return;
        FreeLargeBlock(FData, FCount * sizeof(int));
        FData = nullptr;
        FCount = 0;
        FData = static_cast<int*>(AllocateLargeBlock(ACount * sizeof(int)));
        FCount = ACount;
    }
    int* Data() const { return FData; }
    size_t Count() const { return FCount; }

private:
    int* FData = nullptr;
    size_t FCount = 0;
};

TDiagonals Diagonals(const TDiagonalBuffer& ABuffer, int AOffset)
{
    return { ABuffer.Data(), ABuffer.Data() + ABuffer.Count() / 2, AOffset };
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
    // Local copies: the stores below could otherwise alias the step's fields, which would
    // be read again for every block.
    const int* const belowAt = V.Below;
    const int* const aboveAt = V.Above;
    int* const currentAt = V.Current;
    const int* const sigA = reinterpret_cast<const int*>(Forward ? S.SigA : S.SigA - 1);
    const int* const sigB = reinterpret_cast<const int*>(Forward ? S.SigB : S.SigB - 1);
    __m256i d = _mm256_add_epi32(_mm256_set1_epi32(2 * (ALast - 7) + V.D0), lanes);
    const __m256i blockStep = _mm256_set1_epi32(16);
    for (int b = 0; b < blocks; ++b, d = _mm256_sub_epi32(d, blockStep)) {
        const int m0 = ALast - 7 - 8 * b;
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(belowAt + m0));
        const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aboveAt + m0));
        __m256i x, inside;
        if constexpr (Forward) {
            x = _mm256_max_epi32(_mm256_add_epi32(below, one), above);
            inside = _mm256_and_si256(_mm256_cmpgt_epi32(lim1, x), _mm256_cmpgt_epi32(lim2, _mm256_sub_epi32(x, d)));
        } else {
            x = _mm256_min_epi32(below, _mm256_sub_epi32(above, one));
            inside = _mm256_and_si256(_mm256_cmpgt_epi32(x, lim1), _mm256_cmpgt_epi32(_mm256_sub_epi32(x, d), lim2));
        }
        const __m256i y = _mm256_sub_epi32(x, d);
        const __m256i signatureA = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), sigA, x, inside, 1);
        const __m256i signatureB = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), sigB, y, inside, 1);
        const __m256i same = _mm256_and_si256(
            inside, _mm256_cmpeq_epi32(_mm256_and_si256(signatureA, low), _mm256_and_si256(signatureB, low)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(currentAt + m0), x);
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
    // The search that does not test for the meeting passes an empty range.
    for (int b = 0; AMeetLow <= AMeetHigh && b < blocks; ++b) {
        const int m0 = ALast - 7 - 8 * b;
        const int d0 = 2 * m0 + V.D0;
        if (d0 + 14 < AMeetLow || d0 > AMeetHigh)
            continue;
        // The highest diagonal that meets wins.
        const __m256i d = _mm256_add_epi32(_mm256_set1_epi32(d0), lanes);
        const __m256i final = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V.Current + m0));
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(meetLow, d), _mm256_cmpgt_epi32(d, meetHigh));
        // Only the diagonals the other search covers are read: with a partner thread it may
        // be writing the cells beside them.
        const __m256i other
            = _mm256_maskload_epi32(V.Meet + m0, _mm256_xor_si256(outside, _mm256_set1_epi32(-1)));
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
    TLargeVector<int> A, B;
    TLargeVector<uint8_t> SigA, SigB;
    uint8_t ExactSignatures = 0;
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

void TDiff::SetParallelism(int AThreads, int AMinimumSharedLines, int AMinimumSharedDiagonals)
{
    FThreads = AThreads;
    FMinimumSharedLines = qMax(1, AMinimumSharedLines);
    FMinimumParallelDiagonals = qMax(0, AMinimumSharedDiagonals);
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
    TLargeVector<int> index1, index2;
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
        kept.ExactSignatures = census.ExactSignatures();
        // Four spare bytes: the search reads signatures four at a time.
        kept.SigA.resize(kept.A.size() + 4);
        for (size_t i = 0; i < kept.A.size(); ++i)
            kept.SigA[i] = census.Signature(kept.A[i]);
        kept.SigB.resize(kept.B.size() + 4);
        for (size_t i = 0; i < kept.B.size(); ++i)
            kept.SigB[i] = census.Signature(kept.B[i]);
    }
    TLargeVector<char> keptChanged1(kept.A.size(), 0), keptChanged2(kept.B.size(), 0);
    const bool done = DiffSequences(kept, keptChanged1, keptChanged2, ACancel);
    if (!done)
        return false;

    TLargeVector<char> changed1(size_t(ALen1), 1), changed2(size_t(ALen2), 1);
    for (size_t i = 0; i < index1.size(); ++i)
        changed1[size_t(index1[i])] = keptChanged1[i];
    for (size_t i = 0; i < index2.size(); ++i)
        changed2[size_t(index2[i])] = keptChanged2[i];
    BuildRows(AInts1, AInts2, ALen1, ALen2, changed1, changed2);
    return true;
}

// A thread that runs one job at a time for a thread solving ranges: the backward search
// of its splits.
class TDiff::TPartner {
public:
    TPartner()
        : FThread([this] { Serve(); })
    {
    }
    ~TPartner()
    {
        {
            const std::lock_guard<std::mutex> lock(FLock);
            FQuit = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    // The job must not throw.
    void Start(std::function<void()> AJob)
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FJob = std::move(AJob);
        FDone = false;
        FWake.notify_all();
    }
    void Finish()
    {
        std::unique_lock<std::mutex> lock(FLock);
        FWake.wait(lock, [this] { return FDone; });
    }
    // Waits until AReady answers 1 (true) or -1 (false). The steps of a wide search are
    // short, so the wait spins a little before it gives up the processor.
    template <typename TReady> static bool WaitFor(const TReady& AReady)
    {
        for (int spins = 0;; ++spins) {
            if (const int ready = AReady())
                return ready > 0;
            if (spins < 256) {
#ifdef SCRIVELLE_DIFF_AVX2
                _mm_pause();
#endif
            } else {
                std::this_thread::yield();
            }
        }
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FWake.wait(lock, [this] { return FQuit || FJob; });
            if (FQuit)
                return;
            const std::function<void()> job = std::move(FJob);
            FJob = nullptr;
            lock.unlock();
            job();
            lock.lock();
            FDone = true;
            FWake.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::function<void()> FJob;
    bool FDone = true;
    bool FQuit = false;
    std::thread FThread; // last: it starts serving at once
};

// A thread that takes shares of the wide steps of one search, beside the thread running
// it. Each step is cut into shares that both claim in turn: a helper kept off the
// processor delays nothing but a share it has already claimed. Between steps the helper
// spins a little, then yields, then sleeps until the next step comes.
class TDiff::TStepHelper {
public:
    TStepHelper()
        : FThread([this] { Serve(); })
    {
    }
    ~TStepHelper()
    {
        FQuit.store(true, std::memory_order_release);
        FClaims.fetch_add(GenerationOne, std::memory_order_release);
        FClaims.notify_one();
        FThread.join();
    }
    Q_DISABLE_COPY(TStepHelper)
    // Runs AShare(0 .. AShares - 1), at most MaxShares, on this thread and the helper, and
    // returns when all have run. AShare must not throw.
    void Run(int AShares, const std::function<void(int)>& AShare)
    {
        FJob.store(&AShare, std::memory_order_relaxed);
        FFinished.store(0, std::memory_order_relaxed);
        FGeneration += GenerationOne;
        FClaims.store(FGeneration | uint64_t(AShares) << 16, std::memory_order_release);
        FClaims.notify_one();
        const uint64_t generation = FGeneration;
        RunShares(generation);
        TPartner::WaitFor([&] { return FFinished.load(std::memory_order_acquire) == AShares ? 1 : 0; });
    }
    static constexpr int MaxShares = 8;

private:
    // The claim word: generation in the high 32 bits, share count in bits 16 to 31, next
    // share in the low 16.
    static constexpr uint64_t GenerationOne = uint64_t(1) << 32;

    // Claims and runs shares of the step of AGeneration until none is left.
    void RunShares(uint64_t AGeneration)
    {
        uint64_t claims = FClaims.load(std::memory_order_acquire);
        for (;;) {
            if ((claims & ~uint64_t(0xFFFFFFFF)) != AGeneration || (claims & 0xFFFF) >= (claims >> 16 & 0xFFFF))
                return;
            if (FClaims.compare_exchange_weak(claims, claims + 1, std::memory_order_acq_rel)) {
                (*FJob.load(std::memory_order_relaxed))(int(claims & 0xFFFF));
                FFinished.fetch_add(1, std::memory_order_release);
                claims = FClaims.load(std::memory_order_acquire);
            }
        }
    }
    void Serve()
    {
        uint64_t seen = 0; // the generation last served
        for (;;) {
            uint64_t claims = FClaims.load(std::memory_order_acquire);
            for (int spins = 0; (claims & ~uint64_t(0xFFFFFFFF)) == seen; ++spins) {
                if (spins < 4096) {
#ifdef SCRIVELLE_DIFF_AVX2
                    _mm_pause();
#endif
                } else if (spins < 8192) {
                    std::this_thread::yield();
                } else {
                    FClaims.wait(claims, std::memory_order_acquire);
                }
                claims = FClaims.load(std::memory_order_acquire);
            }
            if (FQuit.load(std::memory_order_acquire))
                return;
            seen = claims & ~uint64_t(0xFFFFFFFF);
            RunShares(seen);
        }
    }

    std::atomic<uint64_t> FClaims { 0 };
    std::atomic<const std::function<void(int)>*> FJob { nullptr };
    std::atomic_int FFinished { 0 };
    std::atomic_bool FQuit { false };
    uint64_t FGeneration = 0; // the thread running steps only
    std::thread FThread; // last: it starts serving at once
};

// The diagonal vectors of one thread's searches, grown to the largest range it takes.
// Diagonals (x - y) of a range run from Off1 - Lim2 - 1 to Lim1 - Off2 + 1; each buffer
// holds the even diagonals in its first half, the odd ones in its second (see TDiagonals),
// and a search re-bases them on its own range. Nothing needs clearing between searches:
// a search writes every diagonal before it reads it.
struct TDiff::TSearchSpace {
    TDiagonalBuffer Forward, Backward;
    int Offset = 0;
    void Fit(const TRange& ARange)
    {
        // Eight spare diagonals a parity: a vector step reads eight at once.
        const size_t perParity = (size_t(ARange.Lim1 - ARange.Off1) + size_t(ARange.Lim2 - ARange.Off2) + 8) / 2 + 2;
        Forward.Fit(2 * perParity);
        Backward.Fit(2 * perParity);
        Offset = (ARange.Lim2 - ARange.Off1 + 3) & ~1;
    }
};

// The ranges still to solve, shared by the threads of one comparison. Each range marks
// only its own lines, so the threads never write the same flag.
struct TDiff::TWork {
    TWork(const TSides& ASides, TLargeVector<char>& AChanged1, TLargeVector<char>& AChanged2,
        const std::atomic_bool* ACancel)
        : Sides(ASides)
        , Changed1(AChanged1)
        , Changed2(AChanged2)
        , Cancel(ACancel)
    {
    }
    const TSides& Sides;
    TLargeVector<char>& Changed1;
    TLargeVector<char>& Changed2;
    const std::atomic_bool* Cancel;
    TStepPool* Pool = nullptr; // steps shared among threads; only the thread running Execute uses it
    int Threads = 1;
    qint64 Total = 0;
    std::mutex Lock;
    std::condition_variable Wake;
    std::vector<TRange> Offered; // ranges any thread may take
    std::atomic_int Busy { 0 }; // threads solving a range; changed under Lock
    std::atomic_bool Stopped { false }; // cancelled, or a thread failed
    std::exception_ptr Error;
    std::atomic<qint64> Settled { 0 }; // lines of both sides whose fate is known
};

bool TDiff::DiffSequences(
    const TSides& ASides, TLargeVector<char>& AChanged1, TLargeVector<char>& AChanged2, const std::atomic_bool* ACancel)
{
    TWork work(ASides, AChanged1, AChanged2, ACancel);
    work.Total = qint64(ASides.Len1()) + ASides.Len2();
    // The whole comparison starts on this thread (the one that may share its steps).
    work.Busy = 1;
    const int threads = FThreads > 0 ? FThreads : qBound(1, int(std::thread::hardware_concurrency()), 4);
    // Threads pay off only when there are large ranges to hand out.
    work.Threads = work.Total >= 2 * qint64(FMinimumSharedLines) ? threads : 1;
    std::unique_ptr<TStepPool> pool;
    if (threads > 1 && FMinimumParallelDiagonals > 0 && work.Total >= 2 * qint64(FMinimumParallelDiagonals))
        pool = std::make_unique<TStepPool>(threads);
    work.Pool = pool.get();

    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < work.Threads; ++t)
            helpers.emplace_back([this, &work] { SolveRanges(work, false); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running share the work.
    }
    SolveRanges(work, true);
    for (std::thread& helper : helpers)
        helper.join();
    if (work.Error)
        std::rethrow_exception(work.Error);
    return !work.Stopped;
}

// One thread's share: takes offered ranges until none is left and no thread is busy
// (busy threads may still offer some). The thread running Execute starts with the whole
// range and tells the progress. A range is split at the middle of a shortest
// edit path; of the two halves the head is solved next on this thread, the tail is
// offered to the others when large, else kept.
void TDiff::SolveRanges(TWork& AWork, bool AReportsProgress)
{
    const TLargeVector<int>& A = AWork.Sides.A;
    const TLargeVector<int>& B = AWork.Sides.B;
    TSearchSpace space;
    std::unique_ptr<TPartner> partner; // made when first wanted
    std::unique_ptr<TStepHelper> forwardHelper, backwardHelper; // the same
    std::vector<TRange> stack;
    if (AReportsProgress)
        stack.push_back({ 0, AWork.Sides.Len1(), 0, AWork.Sides.Len2() });
    int lastPercent = -1;
    auto report = [&] {
        if (!AReportsProgress || !OnProgress || AWork.Total == 0)
            return;
        const int percent = static_cast<int>(AWork.Settled.load(std::memory_order_relaxed) * 100 / AWork.Total);
        if (percent != lastPercent)
            OnProgress(lastPercent = percent);
    };
    auto stop = [&] {
        const std::lock_guard<std::mutex> lock(AWork.Lock);
        AWork.Stopped = true;
        AWork.Wake.notify_all();
    };
    try {
        for (bool first = AReportsProgress;; first = false) {
            if (!first) {
                std::unique_lock<std::mutex> lock(AWork.Lock);
                const auto ready = [&] { return AWork.Stopped || !AWork.Offered.empty() || AWork.Busy == 0; };
                if (AReportsProgress) {
                    // The progress is told from this thread only, also while the others work.
                    while (!ready()) {
                        lock.unlock();
                        report();
                        lock.lock();
                        AWork.Wake.wait_for(lock, std::chrono::milliseconds(50), ready);
                    }
                } else {
                    AWork.Wake.wait(lock, ready);
                }
                if (AWork.Stopped || AWork.Offered.empty()) {
                    AWork.Wake.notify_all(); // the work is done: the others wake and leave too
                    return;
                }
                stack.push_back(AWork.Offered.back());
                AWork.Offered.pop_back();
                ++AWork.Busy;
            }
            while (!stack.empty()) {
                TRange range = stack.back();
                stack.pop_back();
                const qint64 before = qint64(range.Lim1 - range.Off1) + (range.Lim2 - range.Off2);
                // Common heads and tails never take part in the search.
                while (range.Off1 < range.Lim1 && range.Off2 < range.Lim2
                    && A[size_t(range.Off1)] == B[size_t(range.Off2)])
                    ++range.Off1, ++range.Off2;
                while (range.Off1 < range.Lim1 && range.Off2 < range.Lim2
                    && A[size_t(range.Lim1 - 1)] == B[size_t(range.Lim2 - 1)])
                    --range.Lim1, --range.Lim2;

                if (range.Off1 == range.Lim1 || range.Off2 == range.Lim2
                    || (range.Lim1 - range.Off1 == 1 && range.Lim2 - range.Off2 == 1)) {
                    std::fill(AWork.Changed1.begin() + range.Off1, AWork.Changed1.begin() + range.Lim1, 1);
                    std::fill(AWork.Changed2.begin() + range.Off2, AWork.Changed2.begin() + range.Lim2, 1);
                    AWork.Settled += before;
                } else {
                    int split1 = 0, split2 = 0;
                    space.Fit(range);
                    // A wide range gets a partner for its backward search while fewer than
                    // half the threads are busy (at the first splits, when the others wait).
                    const bool wide = qint64(range.Lim1 - range.Off1) + (range.Lim2 - range.Off2)
                        >= 4 * qint64(FMinimumSharedLines);
                    if (wide && !partner && AWork.Threads > 1 && 2 * AWork.Busy <= AWork.Threads) {
                        try {
                            partner = std::make_unique<TPartner>();
                        } catch (const std::system_error&) {
                            // no thread to be had: this one searches both ways
                        }
                    }
                    const bool partnered = wide && partner && 2 * AWork.Busy <= AWork.Threads;
                    // While this thread is the only one busy (the first splits, the longest
                    // ones), each search also gets a helper for its steps.
                    const bool helped = partnered && 4 * AWork.Busy <= AWork.Threads;
                    if (helped && !backwardHelper) {
                        try {
                            forwardHelper = std::make_unique<TStepHelper>();
                            backwardHelper = std::make_unique<TStepHelper>();
                        } catch (const std::system_error&) {
                            forwardHelper.reset(); // no threads to be had: the searches step alone
                        }
                    }
                    if (!Split(AWork.Sides, range, space, split1, split2, AWork.Cancel,
                            AReportsProgress ? AWork.Pool : nullptr, partnered ? partner.get() : nullptr,
                            helped ? forwardHelper.get() : nullptr, helped ? backwardHelper.get() : nullptr)) {
                        stop();
                        return;
                    }
                    AWork.Settled += before - ((qint64(range.Lim1) - range.Off1) + (range.Lim2 - range.Off2));
                    const TRange tail { split1, range.Lim1, split2, range.Lim2 };
                    if (AWork.Threads > 1
                        && qint64(tail.Lim1 - tail.Off1) + (tail.Lim2 - tail.Off2) >= FMinimumSharedLines) {
                        const std::lock_guard<std::mutex> lock(AWork.Lock);
                        AWork.Offered.push_back(tail);
                        AWork.Wake.notify_one();
                    } else {
                        stack.push_back(tail);
                    }
                    stack.push_back({ range.Off1, split1, range.Off2, split2 });
                }
                report();
                if (AWork.Stopped || Cancelled(AWork.Cancel)) {
                    stop();
                    return;
                }
            }
            const std::lock_guard<std::mutex> lock(AWork.Lock);
            if (--AWork.Busy == 0 && AWork.Offered.empty())
                AWork.Wake.notify_all();
        }
    } catch (...) {
        const std::lock_guard<std::mutex> lock(AWork.Lock);
        if (!AWork.Error)
            AWork.Error = std::current_exception();
        AWork.Stopped = true;
        AWork.Wake.notify_all();
    }
}

// Finds a point that a shortest edit path of the range passes through, searching from
// both ends at once until the paths meet; the two halves are then solved on their own.
// Diagonals are tried from the highest down and the first that meets wins, also when a
// step is shared among threads (each share reports its highest meeting diagonal).
//
// With a partner thread the backward search runs on it beside the forward one. Only one
// direction tests for the meeting (the forward one when the range's two middle diagonals
// differ in parity, else the backward one), and each waits for the other just long
// enough that it reads the other's diagonals of exactly the step it would have read
// alone, before they are overwritten: the split is the same as on one thread.
bool TDiff::Split(const TSides& ASides, const TRange& ARange, TSearchSpace& ASpace, int& ASplit1, int& ASplit2,
    const std::atomic_bool* ACancel, TStepPool* APool, TPartner* APartner, TStepHelper* AForwardHelper,
    TStepHelper* ABackwardHelper)
{
    const int off1 = ARange.Off1, lim1 = ARange.Lim1, off2 = ARange.Off2, lim2 = ARange.Lim2;
    const TSidePointers sides { ASides.A.data(), ASides.B.data(), ASides.SigA.data(), ASides.SigB.data(),
        ASides.ExactSignatures };
    const TDiagonals forward = Diagonals(ASpace.Forward, ASpace.Offset); // furthest x reached per diagonal
    const TDiagonals backward = Diagonals(ASpace.Backward, ASpace.Offset); // smallest x reached per diagonal
    const int dmin = off1 - lim2, dmax = lim1 - off2;
    const int fmid = off1 - off2, bmid = lim1 - lim2;
    const bool odd = ((fmid - bmid) & 1) != 0;
    forward[fmid] = off1;
    backward[bmid] = lim1;
    // The diagonals each search covered after its steps, by the parity of the step: what
    // the meeting test of the other search reads.
    struct TCover {
        int Low, High;
    };
    TCover forwardCover[2] = { { fmid, fmid }, {} }, backwardCover[2] = { { bmid, bmid }, {} };

    // One step over dHigh, dHigh - 2, ..., dLow, shared with the search's helper or among
    // the pool's threads when wide.
    const int helpedShare = qMax(1, FMinimumSharedLines / 4); // diagonals
    auto step = [&](const auto& ASteps, int dHigh, int dLow, TStepHelper* AHelper) {
        const int count = (dHigh - dLow) / 2 + 1;
        if (AHelper && !APool && count >= 2 * helpedShare) {
            const int shares = int(qMin(qint64(TStepHelper::MaxShares), qint64(count / helpedShare)));
            int met[TStepHelper::MaxShares];
            AHelper->Run(shares, [&](int AShare) {
                const int first = int(qint64(count) * AShare / shares);
                const int last = int(qint64(count) * (AShare + 1) / shares) - 1;
                met[AShare] = ASteps(dHigh - 2 * first, dHigh - 2 * last);
            });
            return *std::max_element(met, met + shares);
        }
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
    // Widens the covered diagonals by one each way (the new outer neighbours start out
    // unreachable) or, at the edge of the range, narrows them.
    auto widen = [&](const TDiagonals& ADiagonals, TCover& ACover, int AUnreachable) {
        if (ACover.Low > dmin)
            ADiagonals[--ACover.Low - 1] = AUnreachable;
        else
            ++ACover.Low;
        if (ACover.High < dmax)
            ADiagonals[++ACover.High + 1] = AUnreachable;
        else
            --ACover.High;
    };
    // Step ACost of each search; true when it met the other. Only the testing search reads
    // the other's cover.
    int forwardMeeting = INT_MIN, backwardMeeting = INT_MIN;
    auto forwardStep = [&](int ACost) {
        TCover cover = forwardCover[(ACost - 1) & 1];
        widen(forward, cover, -1);
        forwardCover[ACost & 1] = cover;
        const TCover meet = odd ? backwardCover[(ACost - 1) & 1] : TCover { INT_MAX, INT_MIN };
        forwardMeeting = step(
            [&](int dHigh, int dLow) {
                return Steps<true>(sides, forward, backward, dHigh, dLow, lim1, lim2, meet.Low, meet.High, FVectorised);
            },
            cover.High, cover.Low, AForwardHelper);
        return forwardMeeting != INT_MIN;
    };
    auto backwardStep = [&](int ACost) {
        TCover cover = backwardCover[(ACost - 1) & 1];
        widen(backward, cover, INT_MAX);
        backwardCover[ACost & 1] = cover;
        const TCover meet = odd ? TCover { INT_MAX, INT_MIN } : forwardCover[ACost & 1];
        backwardMeeting = step(
            [&](int dHigh, int dLow) {
                return Steps<false>(
                    sides, backward, forward, dHigh, dLow, off1, off2, meet.Low, meet.High, FVectorised);
            },
            cover.High, cover.Low, ABackwardHelper);
        return backwardMeeting != INT_MIN;
    };

    bool forwardMet = false;
    if (!APartner || APool) {
        for (int cost = 1;; ++cost) {
            if ((cost & 1023) == 0 && Cancelled(ACancel))
                return false;
            if (forwardStep(cost)) {
                forwardMet = true;
                break;
            }
            if (backwardStep(cost))
                break;
        }
    } else {
        // The step of the other search that must be complete before step ACost of one: the
        // tester reads the other's latest step, and the other must not overwrite the parity
        // of diagonals that the tester has still to read. Any order of steps that keeps
        // to this gives the same split.
        auto needed = [odd](bool AForward, int ACost) {
            return AForward == odd ? ACost - int(odd) : ACost - 1 - int(!odd);
        };
        std::atomic_int forwardDone { 0 }, backwardDone { 0 };
        std::atomic_bool leave { false }; // the partner stops before its next step
        enum : int { psRunning, psMet, psCancelled, psFailed };
        std::atomic_int partnerState { psRunning };
        std::exception_ptr partnerError;
        APartner->Start([&] {
            try {
                for (int cost = 1;; ++cost) {
                    if (!TPartner::WaitFor(
                            [&] { return leave.load(std::memory_order_acquire) ? -1 : int(forwardDone >= needed(false, cost)); }))
                        return;
                    if ((cost & 1023) == 0 && Cancelled(ACancel)) {
                        partnerState = psCancelled;
                        return;
                    }
                    if (backwardStep(cost)) {
                        partnerState.store(psMet, std::memory_order_release);
                        return;
                    }
                    backwardDone.store(cost, std::memory_order_release);
                }
            } catch (...) {
                partnerError = std::current_exception();
                partnerState.store(psFailed, std::memory_order_release);
            }
        });
        // This thread runs the forward search. When the partner keeps it waiting (the
        // processors are busy with other work), it takes the backward search back and
        // goes on alone from the steps both have done.
        bool alone = false;
        auto release = [&] {
            if (!alone) {
                leave.store(true, std::memory_order_release);
                APartner->Finish();
                alone = true;
            }
        };
        try {
            for (int cost = 1;; ++cost) {
                if (!alone) {
                    const auto waitStart = std::chrono::steady_clock::now();
                    const bool ready = TPartner::WaitFor([&] {
                        if (partnerState.load(std::memory_order_acquire) != psRunning)
                            return -1;
                        if (backwardDone.load(std::memory_order_acquire) >= needed(true, cost))
                            return 1;
                        return std::chrono::steady_clock::now() - waitStart > std::chrono::milliseconds(1) ? -1 : 0;
                    });
                    if (!ready) {
                        release();
                        if (partnerState == psFailed)
                            std::rethrow_exception(partnerError);
                        if (partnerState == psCancelled)
                            return false;
                        if (partnerState == psMet)
                            break;
                    }
                }
                bool backwardMet = false;
                for (int next = backwardDone + 1;
                     alone && !backwardMet && backwardDone < needed(true, cost) && needed(false, next) < cost; ++next) {
                    backwardMet = backwardStep(next);
                    backwardDone = next;
                }
                if (backwardMet)
                    break;
                if ((cost & 1023) == 0 && Cancelled(ACancel)) {
                    release();
                    return false;
                }
                if (forwardStep(cost)) {
                    release();
                    forwardMet = true;
                    break;
                }
                forwardDone.store(cost, std::memory_order_release);
            }
        } catch (...) {
            release();
            throw;
        }
    }
    const TDiagonals& meeting = forwardMet ? forward : backward;
    const int met = forwardMet ? forwardMeeting : backwardMeeting;
    ASplit1 = meeting[met];
    ASplit2 = meeting[met] - met;
    return true;
}

// Walks both sequences; between two common lines, the deleted lines pair in order with
// the added ones as changed rows, and the rest of the longer run stays as it is.
void TDiff::BuildRows(const int* AInts1, const int* AInts2, int ALen1, int ALen2, const TLargeVector<char>& AChanged1,
    const TLargeVector<char>& AChanged2)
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
