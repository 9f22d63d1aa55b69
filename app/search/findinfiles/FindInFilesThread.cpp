#include "app/search/findinfiles/FindInFilesThread.h"

#include "app/foundation/FileUtils.h"
#include "app/search/findinfiles/CommentHighlighters.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "app/search/findinfiles/FolderWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

#include <pthread.h>

namespace {

// Lines handed over per queued call: enough to keep the calls few, small enough that
// the user-interface thread never holds one for long.
constexpr size_t BatchLines = 2000;
// The longest a file's lines and progress wait for the next posted flush, unless the
// next file takes longer.
constexpr qint64 PostIntervalNs = 15'000'000;
// Walked names go to the workers in batches that grow up to this size (the first at
// once, so that the workers start), or after this long, so a slow walk still feeds them.
constexpr size_t MaxPublishSize = 64;
constexpr qint64 PublishIntervalNs = 1'000'000;

} // namespace

TFindInFilesThread::TFindInFilesThread(TFindInFilesOptions AOptions, QObject* AParent)
    : QObject(AParent)
    , FOptions(std::move(AOptions))
    , FThreadCount(qMax(1, QThread::idealThreadCount()))
    , FFileAccessError(QStringLiteral("File %s access error."))
{
}

TFindInFilesThread::~TFindInFilesThread()
{
    FCancel = true;
    FNamesAdded.notify_all();
    for (std::thread& thread : FThreads)
        if (thread.joinable())
            thread.join();
}

void TFindInFilesThread::SetHighlighterSource(std::shared_ptr<const TCommentHighlighterSource> AValue)
{
    FHighlighters = std::move(AValue);
}

void TFindInFilesThread::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    if (FOptions.IgnoreComments && !FHighlighters)
        FHighlighters = TCommentHighlighterSource::FromOptions();
    FSinceStart.start();
    FRunning = 1 + FThreadCount;
    FThreads.emplace_back([this] { Walk(); });
    for (int i = 0; i < FThreadCount; ++i)
        FThreads.emplace_back([this] { Work(); });
}

void TFindInFilesThread::Terminate()
{
    FCancel = true;
    FNamesAdded.notify_all();
}

bool TFindInFilesThread::IsSearchCancelled()
{
    if (FCancel.load())
        return true;
    bool cancel = false;
    {
        std::lock_guard<std::mutex> lock(FCancelMutex);
        if (OnCancelSearch)
            cancel = OnCancelSearch();
    }
    if (cancel)
        Terminate();
    return cancel;
}

void TFindInFilesThread::AddName(const QString& AName)
{
    FWalked.push_back(AName);
    if (FWalked.size() >= FPublishSize || FSinceStart.nsecsElapsed() - FLastPublish >= PublishIntervalNs)
        PublishNames();
}

void TFindInFilesThread::AddNames(std::vector<QString>& ANames)
{
    // A folder's files at once: the folders are read on several threads, and the names
    // of one wait for nothing more.
    FWalked.insert(FWalked.end(), std::make_move_iterator(ANames.begin()), std::make_move_iterator(ANames.end()));
    PublishNames();
}

void TFindInFilesThread::PublishNames()
{
    FLastPublish = FSinceStart.nsecsElapsed();
    if (FWalked.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FNames.insert(FNames.end(), std::make_move_iterator(FWalked.begin()), std::make_move_iterator(FWalked.end()));
    }
    FWalked.clear();
    FPublishSize = std::min(2 * FPublishSize, MaxPublishSize);
    FNamesAdded.notify_all();
}

void TFindInFilesThread::Walk()
{
    pthread_setname_np(pthread_self(), "find-walk");
    if (FOptions.UseFileList) {
        for (const QString& name : FOptions.Files) {
            if (FCancel.load())
                break;
            AddName(name);
        }
    } else {
        TFolderWalkOptions walk;
        walk.Recursive = FOptions.IncludeSubdirectories;
        walk.Threads = FThreadCount;
        walk.Accept = AcceptMasks(FOptions.FileType);
        for (const QString& folder : FOptions.Directories.split(u';')) {
            if (FCancel.load())
                break;
            if (folder.trimmed().isEmpty())
                continue;
            WalkFolderFiles(
                folder.trimmed(), walk, [this](std::vector<QString>& APaths) { AddNames(APaths); }, FCancel);
        }
    }
    PublishNames();
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FWalkDone = true;
    }
    FNamesAdded.notify_all();
    WorkerEnded();
}

void TFindInFilesThread::Work()
{
    pthread_setname_np(pthread_self(), "find-search");
    TFindInFilesSearcher searcher(FOptions, FFileAccessError, FHighlighters);
    for (;;) {
        QString name;
        TSlot* slot = nullptr;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FNamesAdded.wait(lock, [&] { return FCancel.load() || !FNames.empty() || FWalkDone; });
            if (FCancel.load() || FNames.empty())
                break;
            name = std::move(FNames.front());
            FNames.pop_front();
            slot = &FSlots.emplace_back();
        }
        if (IsSearchCancelled())
            break;
        TFindInFilesFileResult result = searcher.SearchFile(name);
        result.Hits.squeeze();
        FCount += result.Count;
        const size_t lines = result.Hits.size();
        slot->Result = std::move(result);
        slot->Done.store(true, std::memory_order_release);
        ResultStored(lines);
    }
    WorkerEnded();
}

void TFindInFilesThread::WorkerEnded()
{
    if (--FRunning == 0)
        QMetaObject::invokeMethod(
            this, [this] { Finish(); }, Qt::QueuedConnection);
}

// Each posted flush wakes the user-interface thread; after every file that would be
// thousands of wake-ups a run. So a flush goes out once a batch is full or some time
// has passed; the end of the run delivers the rest.
void TFindInFilesThread::ResultStored(size_t ALines)
{
    const qint64 now = FSinceStart.nsecsElapsed();
    if (FUndeliveredLines.fetch_add(ALines) + ALines < BatchLines && now - FLastPost.load() < PostIntervalNs)
        return;
    FUndeliveredLines = 0;
    FLastPost = now;
    PostFlush();
}

void TFindInFilesThread::PostFlush()
{
    if (!FFlushPosted.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Flush(); }, Qt::QueuedConnection);
}

// Hands the results to the panel in walk order, at most one batch per call; the
// user-interface thread answers other events between two batches.
void TFindInFilesThread::Flush()
{
    FFlushPosted = false;
    if (FFinished)
        return;
    if (FInFlush) {
        // An event handler let events run (a question box): the batch in hand goes first.
        PostFlush();
        return;
    }
    struct TFlushScope {
        bool& Flag;
        ~TFlushScope() { Flag = false; }
    } scope { FInFlush };
    FInFlush = true;
    int steps = 0;
    TFindInFilesHitList batch;
    size_t lines = 0;
    batch.reserve(16);
    // Whole files, moved and never copied, until the batch is big enough; one lock for all.
    {
        std::lock_guard<std::mutex> lock(FMutex);
        while (lines < BatchLines && !FSlots.empty() && FSlots.front().Done.load(std::memory_order_acquire)) {
            TFindInFilesHits& hits = FSlots.front().Result.Hits;
            if (!hits.empty()) {
                lines += hits.size();
                batch.push_back(std::move(hits));
            }
            FSlots.pop_front();
            ++steps;
        }
    }
    if (steps > 0 && OnProgressBarStep)
        OnProgressBarStep(this, steps);
    if (FCancel.load()) {
        // Nothing more is reported after a cancel.
        batch.clear();
        // The slots still being filled go once their workers have ended.
        std::lock_guard<std::mutex> lock(FMutex);
        if (FWorkersDone)
            FSlots.clear();
        else
            while (!FSlots.empty() && FSlots.front().Done.load(std::memory_order_acquire))
                FSlots.pop_front();
    }
    if (!batch.empty() && OnAddTreeViewLines)
        OnAddTreeViewLines(this, std::move(batch));
    if (FFinished)
        return; // an event handler ended the run
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        more = !FSlots.empty() && FSlots.front().Done.load(std::memory_order_acquire);
    }
    if (more)
        PostFlush();
    else if (FWorkersDone) {
        FFinished = true;
        if (OnTerminate)
            OnTerminate(this);
    }
}

void TFindInFilesThread::Finish()
{
    for (std::thread& thread : FThreads)
        if (thread.joinable())
            thread.join();
    FWorkersDone = true;
    Flush();
}
