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
