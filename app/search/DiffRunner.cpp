/*
 * Runs one line comparison at a time on a pool thread and passes progress and rows back as queued
 * calls to the runner's thread. The worker shares ownership of its job, and a generation number
 * tells the current comparison's messages from stale ones.
 */
#include "app/search/DiffRunner.h"

#include <QtConcurrent>

struct TDiffRunner::TJob {
    std::vector<int> Ints1, Ints2;
    std::atomic_bool Cancel { false };
    TDiff Diff;
    bool Done = false;
};

TDiffRunner::TDiffRunner(QObject* AParent)
    : QObject(AParent)
{
}

TDiffRunner::~TDiffRunner()
{
    Cancel();
}

void TDiffRunner::Cancel()
{
    if (FJob)
        FJob->Cancel = true;
    // The worker and its progress callback use this, so they must have ended before the runner
    // goes away or starts again.
    FWorker.waitForFinished();
    FJob.reset();
    // Messages already queued carry the old number and are dropped on arrival.
    ++FGeneration;
    FRunning = false;
}

void TDiffRunner::Start(std::vector<int> AInts1, std::vector<int> AInts2)
{
    Cancel();
    auto job = std::make_shared<TJob>();
    job->Ints1 = std::move(AInts1);
    job->Ints2 = std::move(AInts2);
    FJob = job;
    FRunning = true;
    const int generation = FGeneration;
    job->Diff.OnProgress = [this, generation](int APercent) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, APercent] {
                if (generation == FGeneration && OnProgress)
                    OnProgress(APercent);
            },
            Qt::QueuedConnection);
    };
    FWorker = QtConcurrent::run([this, job, generation] {
        job->Done = job->Diff.Execute(job->Ints1.data(), job->Ints2.data(), int(job->Ints1.size()),
            int(job->Ints2.size()), &job->Cancel);
        QMetaObject::invokeMethod(this, [this, generation, job] { Deliver(generation, job); }, Qt::QueuedConnection);
    });
}

void TDiffRunner::Deliver(int AGeneration, const std::shared_ptr<TJob>& AJob)
{
    if (AGeneration != FGeneration || !AJob->Done)
        return;
    // State is cleared before the callback, so OnFinished may call Start; AJob keeps the rows
    // alive.
    FRunning = false;
    FJob.reset();
    if (OnFinished)
        OnFinished(AJob->Diff.Rows());
}
