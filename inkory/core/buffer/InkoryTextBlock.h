#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the bytes of a buffer's compact lines. A block of a big text is mapped on its
// own: freeing it gives it back to the system at once, and the heap's short-lived pieces
// of a load never sit between blocks that stay (which kept up to a fifth more memory
// resident); pages not written are never made resident. A block of a smaller text (or a
// small block) comes from the heap, whose freed pages the next load uses again: a
// mapping costs a system call, fresh pages that fault when first written, and a flush of
// every processor's address cache when it is unmapped, which opening and closing many
// files of a few hundred KB paid for each. Raises std::bad_alloc when no memory can be
// had.
class TInkoryTextBlock {
public:
    // Texts at least this big (in bytes) keep their blocks in mappings of their own.
    static constexpr long long MappedTextBytes = 16 << 20;

    TInkoryTextBlock(std::size_t ASize, bool AMapped);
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
    bool FMapped = false;
};

// Shared: a reader on another thread (the highlighter's line-state job) keeps the blocks it
// reads while the buffer may let go of them. The bytes of a block never change once its
// lines are loaded.
using TInkoryTextBlocks = std::vector<std::shared_ptr<TInkoryTextBlock>>;
