#pragma once

// Whole-document texts (a 50 MB file is a 100 MB string, copied several times by a
// format or convert command) would each be mapped fresh from the system by the C
// allocator and faulted in page by page, then handed back when freed. Keeping blocks up
// to HeapKeptBlockBytes in the heap lets the next copy reuse pages already touched. The
// price: up to that much freed memory may stay with the process. Call once, before the
// first large allocation. Returns false when the allocator refused the setting.
//
// Faulting fresh memory in 4 KB at a time is costly too (a window's first drawing buffer of
// a few MB, a document's lines), so the first HeapHugePageBytes of the heap are also marked
// for huge pages, where the system offers them on request. The mark costs no memory until
// the pages are touched; a touched huge page is resident whole.
inline constexpr int HeapKeptBlockBytes = 256 << 20;
inline constexpr int HeapHugePageBytes = 128 << 20;
static_assert(HeapHugePageBytes < HeapKeptBlockBytes, "the marked range must never be trimmed");
bool KeepLargeBlocksInHeap();

#include <functional>

// Runs AFree, which frees a large amount of memory at once that is not about to be used
// again (the text of a big document that was closed), and hands the freed pages of every
// heap of the process back to the system: without it the heaps keep what they held at
// their peak (the tuning above keeps a freed heap top; heaps of other threads, where a
// load's lines were made, keep theirs in any case). With the tuning on, the first
// HeapHugePageBytes are marked for huge pages again. Costs a walk over the heaps' free
// blocks; any thread.
void FreeGivingMemoryBack(const std::function<void()>& AFree);
