#pragma once

#include <cstddef>

// Memory for large arrays that are filled in one go, such as the line records of a
// loaded file. Blocks from LargeBlockBytes on are mapped on their own, aligned to 2 MiB
// and offered huge pages, so that filling them does not stop at every 4 KiB page for
// the system to supply it (on some machines that costs more than the filling itself).
// Smaller blocks come from the usual heap. Failure throws std::bad_alloc.
inline constexpr std::size_t LargeBlockBytes = std::size_t(4) << 20;
void* AllocateLargeBlock(std::size_t ABytes);
void FreeLargeBlock(void* ABlock, std::size_t ABytes) noexcept;

template <typename T> struct TLargeBlockAllocator {
    using value_type = T;

    TLargeBlockAllocator() = default;
    template <typename U> TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept { }

    T* allocate(std::size_t ACount) { return static_cast<T*>(AllocateLargeBlock(Bytes(ACount))); }
    void deallocate(T* ABlock, std::size_t ACount) noexcept { FreeLargeBlock(ABlock, ACount * sizeof(T)); }

    friend bool operator==(const TLargeBlockAllocator&, const TLargeBlockAllocator&) { return true; }

private:
    static std::size_t Bytes(std::size_t ACount);
};

template <typename T> std::size_t TLargeBlockAllocator<T>::Bytes(std::size_t ACount)
{
    if (ACount > std::size_t(-1) / sizeof(T))
        return std::size_t(-1); // refused by AllocateLargeBlock
    return ACount * sizeof(T);
}
