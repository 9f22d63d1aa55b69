#include "platform/runtime/BackgroundPriority.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

int ThreadNiceness()
{
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

} // namespace

// Only the calling thread goes down, once however often it asks; the thread that started
// it (a window's, in the program) keeps its weight.
TEST(BackgroundPriorityTest, LowersOnlyTheCallingThreadAndOnlyOnce)
{
    const int own = ThreadNiceness();
    int before = 0, after = 0, again = 0;
    std::thread worker([&] {
        before = ThreadNiceness();
        EnterBackgroundPriority();
        after = ThreadNiceness();
        EnterBackgroundPriority();
        again = ThreadNiceness();
    });
    worker.join();
    EXPECT_EQ(before, own);
    // The system caps the niceness at 19.
    EXPECT_EQ(after, std::min(19, own + BackgroundNiceness));
    EXPECT_EQ(again, after);
    EXPECT_EQ(ThreadNiceness(), own);
}

// The window's thread runs a share of work it waits for; it keeps its weight even then.
TEST(BackgroundPriorityTest, NeverLowersTheMainThread)
{
    ASSERT_EQ(gettid(), getpid()) << "tests run on the main thread";
    const int own = ThreadNiceness();
    EnterBackgroundPriority();
    EXPECT_EQ(ThreadNiceness(), own);
}
