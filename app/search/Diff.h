#pragma once

#include "platform/runtime/LargeBlockAllocator.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

enum TChangeKind : uint8_t { ckNone, ckAdd, ckDelete, ckModify };

// One row of the aligned side-by-side view. Indexes count from 0. An added row carries
// the OldIndex1 of the last sequence-1 row before it (-1 when none), a deleted row the
// OldIndex2 of the last sequence-2 row before it; Int1 is 0 on added rows, Int2 on
// deleted rows.
struct TCompareRec {
    TChangeKind Kind = ckNone;
    int OldIndex1 = -1;
    int OldIndex2 = -1;
    int Int1 = 0;
    int Int2 = 0;
};
// Vectors of the size of a file's lines, in huge-page blocks once large.
template <typename T> using TLargeVector = std::vector<T, TLargeBlockAllocator<T>>;
// A large comparison has a row for every line: the rows sit in huge-page blocks.
using TCompareRows = TLargeVector<TCompareRec>;

// Aligns two sequences of line classes (equal numbers mean equal lines) with the fewest
// additions and deletions, and pairs each run of deletions with the additions beside it
// into changed rows. Lines that occur on one side only can never be common: they are set
// aside before the search and come back as additions and deletions, which keeps long
// texts with many edits fast without giving up the minimal result. The search itself is
// the linear-space middle-snake method with an explicit stack of sub-ranges.
//
// Execute may run on a worker thread; the rows belong to the engine until the next
// Execute or Clear.
class TDiff {
public:
    TDiff() = default;
    Q_DISABLE_COPY(TDiff)

    // False, changing nothing, when an Execute of this engine is still running; false
    // with no rows when ACancel was set during the run.
    bool Execute(const int* AInts1, const int* AInts2, int ALen1, int ALen2, const std::atomic_bool* ACancel = nullptr);
    void Clear();

    int Count() const { return static_cast<int>(FCompareList.size()); }
    TCompareRec Compares(int AIndex) const { return FCompareList[static_cast<size_t>(AIndex)]; }
    const TCompareRows& Rows() const { return FCompareList; }

    // Optional: the share of the work done, 0 to 100, called from the running thread.
    std::function<void(int)> OnProgress;

    // The ranges left on either side of a split are solved on up to AThreads threads (the
    // one running Execute included; 0: the machine's cores, at most four): a range of at
    // least AMinimumSharedLines lines (both sides) is offered to an idle thread, and while
    // at most half the threads are busy, the backward search of a range of four times as
    // many lines runs on a partner thread beside the forward one (taken back when the
    // partner falls behind); while one thread is busy and there are at least four, each
    // search of such a range also shares its steps of at least AMinimumSharedLines / 2
    // diagonals with a helper thread, in shares that either thread takes. Each range is
    // solved exactly on its own, so the rows are the same with any number of threads.
    // A search step over at least AMinimumSharedDiagonals diagonals is also spread over
    // AThreads threads; 0, the default, never: on a machine whose cores are all busy the
    // meetings between the steps cost more than the shared work saves (bench/diff,
    // DIFF_THREADS).
    void SetParallelism(int AThreads, int AMinimumSharedLines, int AMinimumSharedDiagonals = 0);
    // The search takes several diagonals at once where the processor can (the default);
    // off, one at a time. The rows are the same either way.
    void SetVectorised(bool AValue) { FVectorised = AValue; }

private:
    class TStepPool;
    struct TSides;
    struct TRange {
        int Off1, Lim1, Off2, Lim2;
    };

    class TPartner;
    class TStepHelper;
    struct TSearchSpace;
    struct TWork;

    bool DiffSequences(const TSides& ASides, TLargeVector<char>& AChanged1, TLargeVector<char>& AChanged2,
        const std::atomic_bool* ACancel);
    void SolveRanges(TWork& AWork, bool AReportsProgress);
    bool Split(const TSides& ASides, const TRange& ARange, TSearchSpace& ASpace, int& ASplit1, int& ASplit2,
        const std::atomic_bool* ACancel, TStepPool* APool, TPartner* APartner, TStepHelper* AForwardHelper,
        TStepHelper* ABackwardHelper);
    void BuildRows(const int* AInts1, const int* AInts2, int ALen1, int ALen2, const TLargeVector<char>& AChanged1,
        const TLargeVector<char>& AChanged2);

    TCompareRows FCompareList;
    int FThreads = 0; // 0: the machine's cores, at most four
    int FMinimumSharedLines = 4096;
    int FMinimumParallelDiagonals = 0; // 0: steps are never shared
    bool FVectorised = true;
    std::atomic_bool FExecuting { false };
};
