#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Memory for many small arrays that one thread makes one after another and that are
// kept together for long, such as the result lines of a search: each is taken from the
// end of a large slab, so thousands of them cost a few huge-page mappings instead of a
// fresh heap page every few kilobytes (on some machines each fresh page costs more than
// filling it). The array made last in a slab grows in place and gives back what it did
// not use. A slab is freed when its last array is; arrays may be freed on any thread.
// Up to KeptSlabCount freed slabs of the usual size stay with the process for the next
// arena, their pages already supplied.
class TSlab;

inline constexpr std::size_t KeptSlabCount = 32; // 128 MB at most, two slabs for each of 16 workers

class TSlabArena {
public:
    TSlabArena() = default;
    ~TSlabArena();
    TSlabArena(const TSlabArena&) = delete;
    TSlabArena& operator=(const TSlabArena&) = delete;

    // The arena of the calling thread, one per kind of array.
    template <typename T> static TSlabArena& OfThread()
    {
        thread_local TSlabArena arena;
        return arena;
    }

    // ABytes for a block now ABlock (ABlock null: a new one) holding AKeep bytes worth
    // keeping; ASlab follows the block. Throws std::bad_alloc.
    void* Resize(void* ABlock, TSlab*& ASlab, std::size_t AKeep, std::size_t ABytes);
    // Gives back the room after AUsed bytes when the block is the last of this arena's slab.
    void Trim(void* ABlock, std::size_t AUsed) noexcept;
    // Drops a block's hold on its slab; any thread.
    static void Release(TSlab* ASlab) noexcept;

private:
    TSlab* FSlab = nullptr;
    char* FLast = nullptr; // the last block taken from FSlab
    std::size_t FNextSlabBytes = 64 * 1024;
};

// A growable array of plain values in the calling thread's arena for T.
template <typename T> class TArenaArray {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

public:
    TArenaArray() = default;
    TArenaArray(const TArenaArray& AOther) { append(AOther.data(), AOther.size()); }
    TArenaArray(TArenaArray&& AOther) noexcept { Take(AOther); }
    TArenaArray& operator=(const TArenaArray& AOther)
    {
        if (this != &AOther) {
            TArenaArray copy(AOther);
            *this = std::move(copy);
        }
        return *this;
    }
    TArenaArray& operator=(TArenaArray&& AOther) noexcept
    {
        if (this != &AOther) {
            clear();
            Take(AOther);
        }
        return *this;
    }
    ~TArenaArray() { clear(); }

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    std::size_t capacity() const { return FCapacity; }
    const T* data() const { return FData; }
    T* data() { return FData; }
    const T& operator[](std::size_t AIndex) const { return FData[AIndex]; }
    T& operator[](std::size_t AIndex) { return FData[AIndex]; }
    const T& back() const { return FData[FSize - 1]; }
    const T* begin() const { return FData; }
    const T* end() const { return FData + FSize; }

    void push_back(const T& AValue)
    {
        if (FSize == FCapacity)
            Grow(FSize + 1);
        FData[FSize++] = AValue;
    }
    void append(const T* AValues, std::size_t ACount)
    {
        if (ACount == 0)
            return;
        if (FSize + ACount > FCapacity)
            Grow(FSize + ACount);
        std::memcpy(static_cast<void*>(FData + FSize), AValues, ACount * sizeof(T));
        FSize += ACount;
    }
    void reserve(std::size_t ACount)
    {
        if (ACount > FCapacity)
            Resize(ACount);
    }
    void clear()
    {
        if (FData)
            TSlabArena::Release(FSlab);
        FData = nullptr;
        FSlab = nullptr;
        FSize = FCapacity = 0;
    }
    // Gives back the unused room when it is the end of the thread's slab.
    void shrink_to_fit()
    {
        if (FData && FCapacity > FSize) {
            TSlabArena::OfThread<T>().Trim(FData, FSize * sizeof(T));
            FCapacity = FSize;
        }
    }

private:
    void Grow(std::size_t AMinimum) { Resize(std::max(AMinimum, std::max<std::size_t>(2 * FCapacity, 16))); }
    void Resize(std::size_t ACount)
    {
        FData = static_cast<T*>(TSlabArena::OfThread<T>().Resize(FData, FSlab, FSize * sizeof(T), ACount * sizeof(T)));
        FCapacity = ACount;
    }
    void Take(TArenaArray& AOther) noexcept
    {
        FData = std::exchange(AOther.FData, nullptr);
        FSlab = std::exchange(AOther.FSlab, nullptr);
        FSize = std::exchange(AOther.FSize, 0);
        FCapacity = std::exchange(AOther.FCapacity, 0);
    }

    T* FData = nullptr;
    TSlab* FSlab = nullptr;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};
