/*
 * Gets and frees one block of bytes, from the heap or from an anonymous mapping. The constructor
 * chooses once and FMapped keeps the choice, since Release must free the block the way it was got.
 * A move leaves its source with a null pointer, which Release passes over.
 */
#include "inkory/core/buffer/InkoryTextBlock.h"

#include <QtGlobal>

#include <cstdlib>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace {

// A block smaller than this comes from the heap whatever the text: a mapping of its own
// costs a whole page at least.
constexpr std::size_t SmallBlock = 65536;

} // namespace

TInkoryTextBlock::TInkoryTextBlock(std::size_t ASize, bool AMapped)
    : FSize(ASize)
    , FMapped(AMapped && ASize >= SmallBlock)
{
    if (!FMapped) {
        // malloc(0) may answer null, which would be taken for lack of memory, so an empty block
        // asks for one byte.
        FData = static_cast<char*>(std::malloc(qMax<std::size_t>(ASize, 1)));
        if (!FData)
            throw std::bad_alloc();
        return;
    }
    void* data = mmap(nullptr, ASize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    FData = static_cast<char*>(data);
}

TInkoryTextBlock::TInkoryTextBlock(TInkoryTextBlock&& AOther) noexcept
    : FData(std::exchange(AOther.FData, nullptr))
    , FSize(std::exchange(AOther.FSize, 0))
    , FMapped(std::exchange(AOther.FMapped, false))
{
}

TInkoryTextBlock& TInkoryTextBlock::operator=(TInkoryTextBlock&& AOther) noexcept
{
    if (this != &AOther) {
        Release();
        FData = std::exchange(AOther.FData, nullptr);
        FSize = std::exchange(AOther.FSize, 0);
        FMapped = std::exchange(AOther.FMapped, false);
    }
    return *this;
}

TInkoryTextBlock::~TInkoryTextBlock()
{
    Release();
}

void TInkoryTextBlock::Release() noexcept
{
    if (FData && !FMapped)
        std::free(FData);
    else if (FData)
        munmap(FData, FSize);
    // Cleared so that a second Release finds nothing to free.
    FData = nullptr;
    FSize = 0;
    FMapped = false;
}
