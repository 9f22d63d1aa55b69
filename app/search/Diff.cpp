#include "app/search/Diff.h"

#include <algorithm>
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

// The furthest point on diagonal d (x - y) one step further than its neighbours' points,
// followed along equal lines; x is returned.
inline int ForwardPoint(const TSidePointers& S, const int* AForward, int d, int ALim1, int ALim2)
{
    const int fromBelow = AForward[d - 1] + 1, fromAbove = AForward[d + 1];
    const int x = fromBelow > fromAbove ? fromBelow : fromAbove;
    return SnakeForward(S, x, x - d, ALim1, ALim2);
}

// The same backwards: the smallest x, following equal lines towards the start.
inline int BackwardPoint(const TSidePointers& S, const int* ABackward, int d, int AOff1, int AOff2)
{
    const int fromBelow = ABackward[d - 1], fromAbove = ABackward[d + 1] - 1;
    const int x = fromBelow < fromAbove ? fromBelow : fromAbove;
    return SnakeBackward(S, x, x - d, AOff1, AOff2);
}

// One forward step of the search over the diagonals dHigh, dHigh - 2, ..., dLow: each
// takes the further of its neighbours' points and follows the run of equal lines from
// there. Returns the highest diagonal in [AMeetLow, AMeetHigh] where the forward point
// has reached the backward one, or INT_MIN. Kept free of captures and bounds-checked
// accessors: this loop is where nearly all of a large comparison's time goes.
int ForwardSteps(const TSidePointers S, int* AForward, const int* ABackward, int dHigh, int dLow, int ALim1, int ALim2,
    int AMeetLow, int AMeetHigh)
{
    // Diagonals above the backward search's range need no meeting test.
    const int plainLow = std::max(dLow, AMeetHigh + 1);
    int d = dHigh;
    for (; d >= plainLow; d -= 2)
        AForward[d] = ForwardPoint(S, AForward, d, ALim1, ALim2);
    const int meetLow = std::max(dLow, AMeetLow);
    for (; d >= meetLow; d -= 2) {
        const int x = ForwardPoint(S, AForward, d, ALim1, ALim2);
        AForward[d] = x;
        if (ABackward[d] <= x)
            return d;
    }
    for (; d >= dLow; d -= 2)
        AForward[d] = ForwardPoint(S, AForward, d, ALim1, ALim2);
    return INT_MIN;
}

int BackwardSteps(const TSidePointers S, int* ABackward, const int* AForward, int dHigh, int dLow, int AOff1, int AOff2,
    int AMeetLow, int AMeetHigh)
{
    const int plainLow = std::max(dLow, AMeetHigh + 1);
    int d = dHigh;
    for (; d >= plainLow; d -= 2)
        ABackward[d] = BackwardPoint(S, ABackward, d, AOff1, AOff2);
    const int meetLow = std::max(dLow, AMeetLow);
    for (; d >= meetLow; d -= 2) {
        const int x = BackwardPoint(S, ABackward, d, AOff1, AOff2);
        ABackward[d] = x;
        if (x <= AForward[d])
            return d;
    }
    for (; d >= dLow; d -= 2)
        ABackward[d] = BackwardPoint(S, ABackward, d, AOff1, AOff2);
    return INT_MIN;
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
        kept.SigA.resize(kept.A.size());
        for (size_t i = 0; i < kept.A.size(); ++i)
            kept.SigA[i] = census.Signature(kept.A[i]);
        kept.SigB.resize(kept.B.size());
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

bool TDiff::DiffSequences(
    const TSides& ASides, std::vector<char>& AChanged1, std::vector<char>& AChanged2, const std::atomic_bool* ACancel)
{
    const std::vector<int>& A = ASides.A;
    const std::vector<int>& B = ASides.B;
    const int len1 = ASides.Len1(), len2 = ASides.Len2();
    // Diagonals (x - y) run from -len2 - 1 to len1 + 1.
    FDiagOffset = len2 + 1;
    FDiagBufferF.assign(size_t(len1) + len2 + 3, 0);
    FDiagBufferB.assign(size_t(len1) + len2 + 3, 0);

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
    int* forward = FDiagBufferF.data() + FDiagOffset; // furthest x reached per diagonal
    int* backward = FDiagBufferB.data() + FDiagOffset; // smallest x reached per diagonal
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
        return ForwardSteps(sides, forward, backward, dHigh, dLow, lim1, lim2, meetLow, meetHigh);
    };
    auto backwardSteps = [&](int dHigh, int dLow) {
        const int meetLow = odd ? INT_MAX : fmin, meetHigh = odd ? INT_MIN : fmax;
        return BackwardSteps(sides, backward, forward, dHigh, dLow, off1, off2, meetLow, meetHigh);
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
