#include "platform/runtime/LargeBlockAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t MappedBytes(std::size_t ABytes)
{
    return (ABytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

void* AllocateLargeBlock(std::size_t ABytes)
{
    if (ABytes < LargeBlockBytes)
        return ::operator new(ABytes);
    if (ABytes > std::size_t(PTRDIFF_MAX) - 2 * HugePage)
        throw std::bad_alloc();
    // One huge page more than needed, so that the block can start on a huge-page boundary;
    // the unused head and tail are given back at once.
    const std::size_t bytes = MappedBytes(ABytes);
    void* mapped = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t tail = start + bytes + HugePage - (aligned + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE); // a hint: without huge pages the block still works
    return block;
}

void FreeLargeBlock(void* ABlock, std::size_t ABytes) noexcept
{
    if (!ABlock)
        return;
    if (ABytes < LargeBlockBytes) {
        ::operator delete(ABlock);
        return;
    }
    munmap(ABlock, MappedBytes(ABytes));
}
