#include "platform/runtime/HeapTuning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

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

namespace {

// The "THPeligible" line of the mapping that holds the address, or -1 when none says.
int HugePageEligible(const void* address)
{
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps)
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char line[512];
    bool inside = false;
    int eligible = -1;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line, "%llx-%llx ", &from, &to) == 2 && std::strchr(line, '-') < std::strchr(line, ' '))
            inside = from <= at && at < to;
        else if (inside && std::sscanf(line, "THPeligible: %d", &eligible) == 1)
            break;
    }
    std::fclose(maps);
    return eligible;
}

bool HugePagesOff()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.empty() || text.find("[never]") != std::string::npos;
}

} // namespace

// A block taken from the heap after the tuning (a drawing buffer, a document's text) may
// fault in as huge pages instead of thousands of small ones.
TEST(HeapTuningTest, HeapBlocksMayUseHugePages)
{
    if (HugePagesOff())
        GTEST_SKIP() << "the system offers no huge pages";
    ASSERT_TRUE(KeepLargeBlocksInHeap());
    void* block = std::malloc(std::size_t(8) << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HugePageEligible(static_cast<char*>(block) + (std::size_t(4) << 20)), 1);
    std::free(block);
}
