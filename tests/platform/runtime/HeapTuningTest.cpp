#include "platform/runtime/HeapTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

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

namespace {

std::int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return std::int64_t(resident) * 4096;
}

} // namespace

// The lines of a big document are many small blocks, made on the load's threads and freed
// together when it is closed: the heaps keep their pages, and giving them back must leave
// the process about as small as before, with new heap blocks still offered huge pages.
TEST(HeapTuningTest, FreedMemoryGoesBackToTheSystem)
{
    ASSERT_TRUE(KeepLargeBlocksInHeap());
    constexpr std::size_t count = 300000; // about 45 MB on each side, less than a heap keeps on its own
    std::vector<void*> blocks(2 * count);
    const std::int64_t before = ResidentBytes();
    const auto fill = [&blocks](std::size_t AFrom) {
        for (std::size_t i = AFrom; i < AFrom + count; ++i) {
            const std::size_t bytes = i % 2 == 0 ? 80 : 220; // short and long lines
            blocks[i] = std::malloc(bytes);
            if (blocks[i])
                std::memset(blocks[i], 'x', bytes);
        }
    };
    fill(0);
    std::thread(fill, count).join(); // in the heap of another thread
    ASSERT_TRUE(std::all_of(blocks.cbegin(), blocks.cend(), [](void* ABlock) { return ABlock != nullptr; }));
    ASSERT_GT(ResidentBytes() - before, std::int64_t(70) << 20);
    FreeGivingMemoryBack([&blocks] {
        for (void* block : blocks)
            std::free(block);
    });
    EXPECT_LT(ResidentBytes() - before, std::int64_t(8) << 20);

    if (HugePagesOff())
        return;
    void* block = std::malloc(std::size_t(8) << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HugePageEligible(static_cast<char*>(block) + (std::size_t(4) << 20)), 1);
    std::free(block);
}
