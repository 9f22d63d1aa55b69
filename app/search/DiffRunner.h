#pragma once

#include "app/search/Diff.h"

#include <QFuture>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Runs comparisons on a worker thread for a window: a newer Start cancels the running
// one, whose result is never delivered; destroying the runner cancels and waits. Results
// and progress arrive on the thread that owns the runner (the user-interface thread).
class TDiffRunner : public QObject {
    Q_OBJECT
public:
    explicit TDiffRunner(QObject* AParent = nullptr);
    ~TDiffRunner() override;

    // The two sequences of line classes (see ClassifyLines).
    void Start(std::vector<int> AInts1, std::vector<int> AInts2);
    void Cancel(); // the running comparison ends without a result
    bool Running() const { return FRunning; }

    // The rows of the latest comparison, in order.
    std::function<void(const TCompareRows& ARows)> OnFinished;
    std::function<void(int APercent)> OnProgress;

private:
    struct TJob;
    void Deliver(int AGeneration, const std::shared_ptr<TJob>& AJob);

    std::shared_ptr<TJob> FJob;
    QFuture<void> FWorker;
    int FGeneration = 0;
    bool FRunning = false;
};
