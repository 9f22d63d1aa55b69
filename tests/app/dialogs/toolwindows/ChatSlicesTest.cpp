/*
 * Checks the queue that does long chat work in short turns of the event loop. A job is a function
 * that gets a deadline and returns whether it has more to do, waits for something or is done, and
 * it is queued for an owner object. The tests run the event loop themselves until the expected
 * calls have come.
 */
#include "app/dialogs/toolwindows/ChatSlices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives up after five seconds without failing the test, so callers check the outcome themselves.
void RunUntil(const std::function<bool()>& ADone)
{
    QDeadlineTimer deadline(5000);
    while (!ADone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(ChatSlicesTest, JobsTakeTurnsAndAGoneOwnersJobNeverRuns)
{
    QString order;
    QObject first, second;
    auto gone = std::make_unique<QObject>();
    auto job = [&order](QChar AName, int ASlices) {
        // The count of slices left lives in the lambda itself, hence mutable; the order string is
        // shared by the jobs.
        return [&order, AName, left = ASlices](const QDeadlineTimer&) mutable {
            order += AName;
            return --left > 0 ? srMore : srDone;
        };
    };
    QueueChatSlices(&first, job(u'a', 3));
    QueueChatSlices(&second, job(u'b', 2));
    QueueChatSlices(gone.get(), job(u'x', 1));
    gone.reset();
    RunUntil([&] { return order.size() >= 5; });
    // One more pass gives a job that should be finished, or the one without an owner, the chance
    // to show up in the order.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, u"ababa");
}

TEST(ChatSlicesTest, AWaitingJobIsAskedAgainUntilItsWorkerIsDone)
{
    QObject owner;
    int asked = 0;
    bool done = false;
    QueueChatSlices(&owner, [&](const QDeadlineTimer&) {
        done = ++asked == 4;
        return done ? srDone : srWaiting;
    });
    RunUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(asked, 4);
}

} // namespace

TEST(ChatSlicesTest, TheFirstTurnAfterARestIsShort)
{
    QObject owner;
    std::vector<qint64> budgets;
    auto job = [&budgets](const QDeadlineTimer& ADeadline) {
        budgets.push_back(ADeadline.remainingTime());
        return budgets.size() < 3 ? srMore : srDone;
    };
    QueueChatSlices(&owner, job);
    RunUntil([&] { return budgets.size() == 3; });
    ASSERT_EQ(budgets.size(), 3u);
    // What the first turn's work costs the drawing after it is not known yet.
    EXPECT_LE(budgets[0], 2);
    // After a rest, the next job starts short again.
    budgets.clear();
    // Events go on being handled during these 50 ms, while the queue has no job left.
    QDeadlineTimer rest(50);
    while (!rest.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QueueChatSlices(&owner, job);
    RunUntil([&] { return budgets.size() == 3; });
    ASSERT_FALSE(budgets.empty());
    EXPECT_LE(budgets[0], 2);
}
