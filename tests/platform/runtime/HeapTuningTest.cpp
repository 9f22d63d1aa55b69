#include "platform/runtime/HeapTuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

// A block the size of a big document's text comes from the heap, not a mapping of its own,
// once the tuning is on (by default blocks of 32 MB and more are always mapped).
TEST(HeapTuningTest, BigBlocksStayInTheHeap)
{
    ASSERT_TRUE(KeepLargeBlocksInHeap());
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    const std::size_t bytes = std::size_t(64) << 20;
    void* block = std::malloc(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 4096);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    std::free(block);
}
