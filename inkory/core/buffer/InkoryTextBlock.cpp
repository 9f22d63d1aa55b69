#include "inkory/core/buffer/InkoryTextBlock.h"

#include <new>
#include <utility>

#include <sys/mman.h>

TInkoryTextBlock::TInkoryTextBlock(std::size_t ASize)
    : FSize(ASize)
{
    void* data = mmap(nullptr, ASize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    FData = static_cast<char*>(data);
}

TInkoryTextBlock::TInkoryTextBlock(TInkoryTextBlock&& AOther) noexcept
    : FData(std::exchange(AOther.FData, nullptr))
    , FSize(std::exchange(AOther.FSize, 0))
{
}

TInkoryTextBlock& TInkoryTextBlock::operator=(TInkoryTextBlock&& AOther) noexcept
{
    if (this != &AOther) {
        Release();
        FData = std::exchange(AOther.FData, nullptr);
        FSize = std::exchange(AOther.FSize, 0);
    }
    return *this;
}

TInkoryTextBlock::~TInkoryTextBlock()
{
    Release();
}

void TInkoryTextBlock::Release() noexcept
{
    if (FData)
        munmap(FData, FSize);
    FData = nullptr;
    FSize = 0;
}
