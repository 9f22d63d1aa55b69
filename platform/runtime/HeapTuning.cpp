#include "platform/runtime/HeapTuning.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace {

std::atomic<bool> HeapTuned { false };

// Marks the first HeapHugePageBytes of the heap for huge pages without touching them: the
// block is taken from the top of the heap and given straight back, and since the trim
// threshold is higher than the block, the heap keeps the range and the mark stays on it.
bool MarkHeapForHugePages()
{
    void* block = std::malloc(HeapHugePageBytes);
    if (!block)
        return false;
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + HeapHugePageBytes) & ~(hugePage - 1);
    const bool marked = end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
    std::free(block);
    return marked;
}

} // namespace

bool KeepLargeBlocksInHeap()
{
    // Both settings: the first keeps big blocks out of their own mappings, the second keeps
    // the freed top of the heap from being trimmed back after every large free.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, HeapKeptBlockBytes) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, HeapKeptBlockBytes) == 1;
    // Huge pages are a speed-up only: a system without them keeps the small pages.
    if (mapping && trimming) {
        MarkHeapForHugePages();
        HeapTuned = true;
    }
    return mapping && trimming;
}

void FreeGivingMemoryBack(const std::function<void()>& AFree)
{
    // A heap of another thread gives back its freed top only as blocks are freed, and
    // only when the top is over the trim threshold: the threshold is the system's
    // default while the memory is freed. Small blocks would wait in the fast bins apart
    // from the top, where no later free merges them in: none are kept there meanwhile.
    constexpr int defaultTrimThreshold = 128 * 1024;
    constexpr int defaultMaxFast = 64 * sizeof(std::size_t) / 4;
    const bool tuned = HeapTuned;
    if (tuned)
        mallopt(M_TRIM_THRESHOLD, defaultTrimThreshold);
    mallopt(M_MXFAST, 0);
    AFree();
    mallopt(M_MXFAST, defaultMaxFast);
    malloc_trim(0);
    if (tuned) {
        mallopt(M_TRIM_THRESHOLD, HeapKeptBlockBytes);
        // The trim gave back the top of the heap and with it the marked range; marking
        // takes the range again without touching it, so it costs no resident memory.
        MarkHeapForHugePages();
    }
}
