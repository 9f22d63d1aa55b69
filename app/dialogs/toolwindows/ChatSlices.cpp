#include "app/dialogs/toolwindows/ChatSlices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace {

// A turn's budget is what is left of TurnTargetMs after the work the loop did between
// the last two turns (mostly painting what the last one added), within these bounds.
// The bounds leave room: on a busy machine a slice overruns its deadline by a few ms (a
// message's last step, waits for memory), and the drawing after it comes on top.
constexpr qint64 TurnTargetMs = 10;
constexpr qint64 MinTurnBudgetMs = 2;
constexpr qint64 MaxTurnBudgetMs = 5;
constexpr int WaitingRetryMs = 2;

struct TQueuedJob {
    QPointer<QObject> Owner;
    TChatSliceJob Work;
};

std::deque<TQueuedJob>& Jobs()
{
    static std::deque<TQueuedJob> jobs;
    return jobs;
}

void RunTurn();

// A timer rather than posted calls: posted calls queued in one turn can all run before the
// loop looks at its timers and input again, and so add up to one long stall.
QTimer& TurnTimer()
{
    static QTimer* timer = [] {
        auto* result = new QTimer(QCoreApplication::instance());
        result->setSingleShot(true);
        QObject::connect(result, &QTimer::timeout, &RunTurn);
        return result;
    }();
    return *timer;
}

void ScheduleTurn(int AMilliseconds)
{
    if (!TurnTimer().isActive())
        TurnTimer().start(AMilliseconds);
}

QElapsedTimer& SinceLastTurn()
{
    static QElapsedTimer timer;
    return timer;
}

void RunTurn()
{
    // The first turn after a rest is short: what its work costs the loop afterwards (the
    // first drawing of a new view, say) is not known yet.
    const qint64 budget = SinceLastTurn().isValid()
        ? std::clamp(TurnTargetMs - SinceLastTurn().elapsed(), MinTurnBudgetMs, MaxTurnBudgetMs)
        : MinTurnBudgetMs;
    const QDeadlineTimer deadline(budget, Qt::PreciseTimer);
    bool progress = false;
    // Each job queued before this turn runs at most once in it, in turn, so that none
    // starves the others; jobs queued while it runs wait for the next turn.
    for (size_t count = Jobs().size(); count > 0 && !Jobs().empty() && !deadline.hasExpired(); --count) {
        TQueuedJob job = std::move(Jobs().front());
        Jobs().pop_front();
        if (!job.Owner)
            continue;
        const TChatSliceResult result = job.Work(deadline);
        if (result != srWaiting)
            progress = true;
        if (result != srDone)
            Jobs().push_back(std::move(job));
    }
    if (Jobs().empty()) {
        SinceLastTurn().invalidate();
        return;
    }
    SinceLastTurn().start();
    ScheduleTurn(progress ? 0 : WaitingRetryMs);
}

} // namespace

void QueueChatSlices(QObject* AOwner, TChatSliceJob AJob)
{
    Jobs().push_back({ AOwner, std::move(AJob) });
    ScheduleTurn(0);
}
