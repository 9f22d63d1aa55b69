#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the bytes of a buffer's compact lines, mapped on its own unless it is small:
// freeing it gives it back to the system at once, and the heap's short-lived pieces of a
// load never sit between blocks that stay (which kept up to a fifth more memory
// resident). Pages not written are never made resident. Raises std::bad_alloc when no
// memory can be had.
class TInkoryTextBlock {
public:
    explicit TInkoryTextBlock(std::size_t ASize);
    TInkoryTextBlock(TInkoryTextBlock&& AOther) noexcept;
    TInkoryTextBlock& operator=(TInkoryTextBlock&& AOther) noexcept;
    TInkoryTextBlock(const TInkoryTextBlock&) = delete;
    TInkoryTextBlock& operator=(const TInkoryTextBlock&) = delete;
    ~TInkoryTextBlock();

    char* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

private:
    void Release() noexcept;

    char* FData = nullptr;
    std::size_t FSize = 0;
};

// Shared: a reader on another thread (the highlighter's line-state job) keeps the blocks it
// reads while the buffer may let go of them. The bytes of a block never change once its
// lines are loaded.
using TInkoryTextBlocks = std::vector<std::shared_ptr<TInkoryTextBlock>>;
