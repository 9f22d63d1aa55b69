#include "platform/runtime/LargeBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

// Blocks on both sides of the size where mapping starts hold their contents while a vector
// grows through them, and large blocks start on a huge-page boundary.
TEST(TLargeBlockAllocatorTest, VectorsGrowThroughSmallAndLargeBlocks)
{
    std::vector<std::uint64_t, TLargeBlockAllocator<std::uint64_t>> values;
    const std::size_t count = LargeBlockBytes / sizeof(std::uint64_t) * 3;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(i);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), std::uint64_t(0)), count * (count - 1) / 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t(2) << 20), 0u);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 9u);
}

TEST(TLargeBlockAllocatorTest, ImpossibleSizesThrow)
{
    TLargeBlockAllocator<std::uint64_t> allocator;
    EXPECT_THROW((void)allocator.allocate(std::size_t(-1) / 4), std::bad_alloc);
    EXPECT_THROW((void)AllocateLargeBlock(std::size_t(-1) - 100), std::bad_alloc);
}
