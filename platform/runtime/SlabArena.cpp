#include "platform/runtime/SlabArena.h"

#include "platform/runtime/LargeBlockAllocator.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

class TSlab {
public:
    explicit TSlab(std::size_t ABytes)
        : Bytes(ABytes)
    {
    }

    char* Base() { return reinterpret_cast<char*>(this); }

    std::atomic<std::size_t> Refs { 1 }; // the blocks in it, and the arena while it takes from it
    const std::size_t Bytes;
    std::size_t Used = HeaderBytes; // only the owning arena's thread moves it
    static constexpr std::size_t HeaderBytes = 64;
};

namespace {

std::size_t Rounded(std::size_t ABytes)
{
    return (ABytes + 7) & ~std::size_t(7);
}

// Freed slabs of the usual size, kept for the next arena: the pages of a fresh mapping
// are each supplied and cleared by the system on first touch, which costs more than
// filling them, and a search that is run again makes as many slabs as the last one.
class TKeptSlabs {
public:
    void* Take()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FBlocks.empty())
            return nullptr;
        void* block = FBlocks.back();
        FBlocks.pop_back();
        return block;
    }
    bool Keep(void* ABlock)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FBlocks.size() >= KeptSlabCount)
            return false;
        FBlocks.push_back(ABlock);
        return true;
    }

private:
    std::mutex FMutex;
    std::vector<void*> FBlocks;
};

// Never destroyed: arrays may be freed by the destructors of other static objects.
TKeptSlabs& KeptSlabs()
{
    static TKeptSlabs* kept = new TKeptSlabs;
    return *kept;
}

void* NewSlabBlock(std::size_t ABytes)
{
    if (ABytes == LargeBlockBytes)
        if (void* block = KeptSlabs().Take())
            return block;
    return AllocateLargeBlock(ABytes);
}

void FreeSlabBlock(void* ABlock, std::size_t ABytes) noexcept
{
    if (ABytes == LargeBlockBytes && KeptSlabs().Keep(ABlock))
        return;
    FreeLargeBlock(ABlock, ABytes);
}

} // namespace

TSlabArena::~TSlabArena()
{
    if (FSlab)
        Release(FSlab);
}

void* TSlabArena::Resize(void* ABlock, TSlab*& ASlab, std::size_t AKeep, std::size_t ABytes)
{
    if (ABytes > std::size_t(PTRDIFF_MAX) / 2)
        throw std::bad_alloc();
    const std::size_t bytes = Rounded(std::max<std::size_t>(ABytes, 1));
    char* block = static_cast<char*>(ABlock);
    if (block && block == FLast && ASlab == FSlab) {
        const std::size_t offset = std::size_t(block - FSlab->Base());
        if (offset + bytes <= FSlab->Bytes) {
            FSlab->Used = offset + bytes;
            return block;
        }
    }
    if (!FSlab || FSlab->Used + bytes > FSlab->Bytes) {
        // The first slab is small, for threads that keep a few lines; later ones are
        // large enough for huge pages.
        std::size_t slabBytes = std::max(FNextSlabBytes, TSlab::HeaderBytes + bytes);
        if (slabBytes >= LargeBlockBytes)
            slabBytes = (slabBytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes;
        void* memory = NewSlabBlock(slabBytes);
        if (FSlab)
            Release(FSlab);
        FSlab = new (memory) TSlab(slabBytes);
        FNextSlabBytes = LargeBlockBytes;
    }
    char* result = FSlab->Base() + FSlab->Used;
    FSlab->Used += bytes;
    FSlab->Refs.fetch_add(1, std::memory_order_relaxed);
    FLast = result;
    if (block) {
        std::memcpy(result, block, std::min(AKeep, ABytes));
        Release(ASlab);
    }
    ASlab = FSlab;
    return result;
}

void TSlabArena::Trim(void* ABlock, std::size_t AUsed) noexcept
{
    // At least one unit stays taken, so that no later block starts where this one does.
    if (FSlab && ABlock == FLast)
        FSlab->Used = std::size_t(FLast - FSlab->Base()) + Rounded(std::max<std::size_t>(AUsed, 1));
}

void TSlabArena::Release(TSlab* ASlab) noexcept
{
    if (ASlab && ASlab->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::size_t bytes = ASlab->Bytes;
        ASlab->~TSlab();
        FreeSlabBlock(ASlab, bytes);
    }
}
