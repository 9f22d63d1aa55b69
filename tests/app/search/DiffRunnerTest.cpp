/*
 * Checks how background comparisons deliver their rows: through OnFinished while events are
 * processed, for the newest Start alone, and not at all once the runner is destroyed.
 */
#include "app/search/DiffRunner.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {

bool WaitUntilIdle(TDiffRunner& ARunner)
{
    // The number of rounds is bounded, so a run that never ends fails the test instead of hanging
    // it.
    for (int i = 0; i < 20000 && ARunner.Running(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return !ARunner.Running();
}

// Sequences slow enough to be still running when the next Start comes.
std::vector<int> Noise(unsigned ASeed)
{
    std::mt19937 random(ASeed);
    std::vector<int> values(30000);
    for (int& v : values)
        v = int(random() % 3);
    return values;
}

} // namespace

TEST(DiffRunner, NewerStartWinsAndOnlyItsRowsArrive)
{
    TDiffRunner runner;
    int deliveries = 0;
    TCompareRows rows;
    runner.OnFinished = [&](const TCompareRows& ARows) {
        ++deliveries;
        rows = ARows;
    };
    runner.Start(Noise(1), Noise(2));
    runner.Start({ 1, 2, 3 }, { 1, 5, 3 });
    ASSERT_TRUE(WaitUntilIdle(runner));
    // One more round of events, so that a late report from the first run would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Kind, ckModify);
}

TEST(DiffRunner, DestroyingWhileRunningCancelsAndWaits)
{
    bool delivered = false;
    {
        TDiffRunner runner;
        runner.OnFinished = [&](const TCompareRows&) { delivered = true; };
        // The scope ends right after the start, so the destructor meets a running comparison.
        runner.Start(Noise(3), Noise(4));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}
