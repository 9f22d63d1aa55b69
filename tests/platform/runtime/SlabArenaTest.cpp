#include "platform/runtime/SlabArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

namespace {

std::uint64_t Sum(const TArenaArray<std::uint64_t>& AValues)
{
    return std::accumulate(AValues.begin(), AValues.end(), std::uint64_t(0));
}

} // namespace

// Arrays grown in turn (each move out of place), one larger than a slab, and arrays made
// one after another (each grows in place and gives back its rest) keep their contents.
TEST(TSlabArenaTest, ArraysKeepTheirContentsHoweverTheyGrow)
{
    TArenaArray<std::uint64_t> a;
    TArenaArray<std::uint64_t> b;
    for (std::uint64_t i = 0; i < 100000; ++i) {
        a.push_back(i);
        b.push_back(2 * i);
    }
    EXPECT_EQ(Sum(a), 100000ull * 99999 / 2);
    EXPECT_EQ(Sum(b), 100000ull * 99999);

    TArenaArray<std::uint64_t> huge;
    huge.reserve(1 << 20); // 8 MB, beyond one slab
    for (std::uint64_t i = 0; i < (1 << 20); ++i)
        huge.push_back(1);
    EXPECT_EQ(Sum(huge), 1u << 20);

    std::vector<TArenaArray<std::uint64_t>> packed(50);
    for (size_t n = 0; n < packed.size(); ++n) {
        for (std::uint64_t i = 0; i <= n; ++i)
            packed[n].push_back(n);
        packed[n].shrink_to_fit();
    }
    for (size_t n = 1; n < packed.size(); ++n) {
        EXPECT_EQ(Sum(packed[n]), n * (n + 1)) << n;
        EXPECT_EQ(packed[n].data(), packed[n - 1].data() + n) << "made one after another, packed";
    }

    // An array trimmed to nothing keeps its place: one made after it never shares it.
    TArenaArray<std::uint64_t> empty;
    empty.reserve(4);
    empty.shrink_to_fit();
    TArenaArray<std::uint64_t> next;
    next.push_back(7);
    empty.push_back(8);
    EXPECT_EQ(next[0], 7u);
    EXPECT_EQ(empty[0], 8u);

    TArenaArray<std::uint64_t> copy = next;
    next = std::move(copy);
    EXPECT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0], 7u);
}

// Arrays made on a thread that has ended are read, grown and freed on another.
TEST(TSlabArenaTest, ArraysOutliveTheThreadThatMadeThem)
{
    std::vector<TArenaArray<std::uint64_t>> made(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&made, t] {
            for (int n = 0; n < 300000; ++n)
                made[t].push_back(t);
            made[t].shrink_to_fit();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < made.size(); ++t) {
        made[t].push_back(t);
        EXPECT_EQ(Sum(made[t]), 300001 * t) << t;
    }
    made.clear();
}

// A slab freed on one thread is taken up again by the next thread's arena instead of a
// fresh mapping, whose pages would each be supplied anew.
TEST(TSlabArenaTest, FreedSlabsAreTakenUpAgain)
{
    auto fill = [](TArenaArray<std::uint64_t>& AArray) {
        std::thread([&AArray] {
            TArenaArray<std::uint64_t> first; // the thread's small first slab
            first.reserve(16 * 1024);
            AArray.reserve(128 * 1024); // 1 MB, from a slab of the usual size
            AArray.push_back(1);
        }).join();
    };
    TArenaArray<std::uint64_t> before;
    fill(before);
    const std::uint64_t* place = before.data();
    before.clear();
    TArenaArray<std::uint64_t> after;
    fill(after);
    EXPECT_EQ(after.data(), place);
    EXPECT_EQ(after[0], 1u);
}
