#include "platform/runtime/HeapTuning.h"

#include <malloc.h>

bool KeepLargeBlocksInHeap()
{
    // Both settings: the first keeps big blocks out of their own mappings, the second keeps
    // the freed top of the heap from being trimmed back after every large free.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, HeapKeptBlockBytes) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, HeapKeptBlockBytes) == 1;
    return mapping && trimming;
}
