#pragma once

#include "app/search/findinfiles/FindInFilesTypes.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TCommentHighlighterSource;

// One find-in-files run. Walker threads list the files (the given list, or the folder
// walk, as many threads as workers) and a pool of workers searches them side by side; the results reach the
// user-interface thread in batches by queued calls, in walk order, so that a result tab
// reads the same whatever the number of threads. Lives on the user-interface thread;
// every event except OnCancelSearch is called there. An event handler must not delete
// the object directly (deleteLater does).
class TFindInFilesThread : public QObject {
    Q_OBJECT
public:
    explicit TFindInFilesThread(TFindInFilesOptions AOptions, QObject* AParent = nullptr);
    // Stops the workers and waits for them; no event is called from here on.
    ~TFindInFilesThread() override;

    // Before Start: the number of workers (one per core by default), the "File %s access
    // error." template, and the highlighter definitions for ignoring comments (taken
    // from the options at Start when none are given).
    void SetThreadCount(int AValue) { FThreadCount = qMax(1, AValue); }
    void SetFileAccessError(const QString& AValue) { FFileAccessError = AValue; }
    void SetHighlighterSource(std::shared_ptr<const TCommentHighlighterSource> AValue);

    void Start();
    // Asks the run to stop: no further file is loaded and no further line reported.
    void Terminate();
    bool Terminated() const { return FCancel.load(); }
    bool Finished() const { return FFinished; }
    // Matches found so far over all searched files (every match of a searched file,
    // also when the run was stopped while its lines were reported).
    int Count() const { return FCount.load(); }
    const TFindInFilesOptions& Options() const { return FOptions; }

    // Files taken up since the last call (progress steps).
    std::function<void(QObject* ASender, int ASteps)> OnProgressBarStep;
    // Result and message lines of files taken up, in walk order, one entry per file; the
    // handler owns them.
    std::function<void(QObject* ASender, TFindInFilesHitList ALines)> OnAddTreeViewLines;
    // Asked on the worker threads, one at a time, between files and between lines; true
    // stops the run for good.
    std::function<bool()> OnCancelSearch;
    // Once, after every worker has stopped and every line was delivered.
    std::function<void(QObject* ASender)> OnTerminate;

private:
    void Walk();
    void Work();
    bool IsSearchCancelled();
    void AddName(const QString& AName);
    void AddNames(std::vector<QString>& ANames);
    void PublishNames();
    void WorkerEnded();
    void ResultStored(size_t ALines);
    void PostFlush();
    void Flush();
    void Finish();

    TFindInFilesOptions FOptions;
    int FThreadCount;
    QString FFileAccessError;
    std::shared_ptr<const TCommentHighlighterSource> FHighlighters;

    // A file taken up by a worker, until its lines are delivered. Made under the lock;
    // its worker fills it without the lock (a deque's elements stay in place while
    // others are added or taken away) and Done tells the user-interface thread.
    struct TSlot {
        TFindInFilesFileResult Result;
        std::atomic<bool> Done { false };
    };

    // Names walked and not yet handed to the workers (one walking thread at a time):
    // handed over in small batches, as a lock taken per file by ten threads made them queue.
    std::vector<QString> FWalked;
    size_t FPublishSize = 1;
    qint64 FLastPublish = 0;

    std::mutex FMutex; // guards the names, the slots and the walk state
    std::condition_variable FNamesAdded;
    std::deque<QString> FNames; // walked, not yet taken up
    bool FWalkDone = false;
    std::deque<TSlot> FSlots; // one per file taken up and not yet delivered, in walk order
    bool FWorkersDone = false;
    bool FInFlush = false;

    std::mutex FCancelMutex; // one question of OnCancelSearch at a time
    std::atomic<bool> FCancel { false };
    std::atomic<int> FCount { 0 };
    std::atomic<bool> FFlushPosted { false };
    QElapsedTimer FSinceStart;
    std::atomic<qint64> FLastPost { 0 };
    std::atomic<size_t> FUndeliveredLines { 0 };
    std::atomic<int> FRunning { 0 };
    std::vector<std::thread> FThreads;
    bool FStarted = false;
    bool FFinished = false;
};
