#include "platform/runtime/HeapTuning.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace {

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
    if (mapping && trimming)
        MarkHeapForHugePages();
    return mapping && trimming;
}
