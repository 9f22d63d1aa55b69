#pragma once

// Whole-document texts (a 50 MB file is a 100 MB string, copied several times by a
// format or convert command) would each be mapped fresh from the system by the C
// allocator and faulted in page by page, then handed back when freed. Keeping blocks up
// to HeapKeptBlockBytes in the heap lets the next copy reuse pages already touched. The
// price: up to that much freed memory may stay with the process. Call once, before the
// first large allocation. Returns false when the allocator refused the setting.
inline constexpr int HeapKeptBlockBytes = 256 << 20;
bool KeepLargeBlocksInHeap();
