/*
 * Loads files from a list on worker threads and hands the texts to one taking thread in list
 * order. Each thread in Work claims an entry through NextToLoad, fills it in Load and sleeps on
 * FRoom while the limits are reached; Take waits on FLoadEnded for a load under way. FLock guards
 * the entries' states and the counters, but is let go while a file is read. An entry claimed goes
 * from psWaiting to psLoading and on to psReady or psDropped, never back, so no entry is loaded
 * twice.
 */
#include "inkory/core/buffer/InkoryLinesPrefetch.h"

#include <system_error>

TInkoryLinesPrefetch::TInkoryLinesPrefetch(const QStringList& AFiles, const TInkoryPrefetchLimits& ALimits)
    : FLimits(ALimits)
{
    // Sized before the threads start and never resized, so references to entries stay valid while
    // the lock is released.
    FEntries.resize(std::size_t(AFiles.size()));
    for (qsizetype i = 0; i < AFiles.size(); ++i)
        FEntries[std::size_t(i)].File = AFiles[i];
    const int threads = qMin<qsizetype>(qMax(FLimits.Threads, 0), AFiles.size());
    try {
        for (int t = 0; t < threads; ++t)
            FThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: what no thread loads, the taker loads itself.
    }
}

TInkoryLinesPrefetch::~TInkoryLinesPrefetch()
{
    Cancel();
}

int TInkoryLinesPrefetch::LoadedCount() const
{
    const std::lock_guard lock(FLock);
    return FLoaded;
}

std::optional<TInkoryLoadedText> TInkoryLinesPrefetch::Take(const QString& AFilename, TIdentity* AIdentity)
{
    std::vector<TInkoryLoadedText> freed; // released after the lock
    std::optional<TInkoryLoadedText> text;
    TIdentity loaded;
    {
        std::unique_lock lock(FLock);
        // The search starts at FTaken, so of a name listed twice the next one not taken is found;
        // a file already passed over gives nullopt and drops nothing.
        int index = FTaken;
        while (index < int(FEntries.size()) && FEntries[std::size_t(index)].File != AFilename)
            ++index;
        if (index >= int(FEntries.size()))
            return std::nullopt;
        DropBefore(index, freed);
        FTaken = index + 1;
        TEntry& entry = FEntries[std::size_t(index)];
        // Not started: the taker loads it, and no thread will.
        if (entry.State == psLoading) {
            FTakerWaiting = true;
            // Waiting releases FLock, without which the load could not store its result.
            FLoadEnded.wait(lock, [&entry] { return entry.State != psLoading; });
            FTakerWaiting = false;
        }
        if (entry.State == psReady) {
            text = std::move(entry.Text);
            loaded = entry.Identity;
        }
        entry.Text.reset();
        entry.State = psDropped;
        WakeForRoom();
    }
    // Changed since it was read: the text would be stale.
    if (text && Identify(AFilename) != loaded)
        text.reset();
    if (text && AIdentity)
        *AIdentity = loaded;
    return text;
}

void TInkoryLinesPrefetch::DropBefore(int AIndex, std::vector<TInkoryLoadedText>& AFreed)
{
    for (int i = FTaken; i < AIndex; ++i) {
        TEntry& entry = FEntries[std::size_t(i)];
        // Load clears this pointer under the same lock before its buffer goes, so it never dangles
        // here.
        if (entry.Loading)
            entry.Loading->SetLoadingCancelled(true);
        if (entry.Text)
            AFreed.push_back(std::move(*entry.Text));
        entry.Text.reset();
        entry.State = psDropped;
    }
}

void TInkoryLinesPrefetch::Cancel()
{
    std::vector<TInkoryLoadedText> freed;
    {
        const std::lock_guard lock(FLock);
        FCancelled = true;
        DropBefore(int(FEntries.size()), freed);
        FTaken = int(FEntries.size());
        FRoom.notify_all();
        FLoadEnded.notify_all();
    }
    // Joined without the lock, because a load must take FLock once more to finish.
    for (std::thread& thread : FThreads)
        thread.join();
    FThreads.clear();
}

void TInkoryLinesPrefetch::Work()
{
    std::unique_lock lock(FLock);
    while (!FCancelled) {
        if (const int index = NextToLoad(); index >= 0) {
            lock.unlock();
            Load(index);
            lock.lock();
        } else if (FNext >= int(FEntries.size()))
            return;
        else {
            ++FWaitingForRoom;
            // A wake without room does no harm: the loop asks NextToLoad again.
            FRoom.wait(lock);
            --FWaitingForRoom;
        }
    }
}

void TInkoryLinesPrefetch::WakeForRoom()
{
    if (FWaitingForRoom == 0)
        return;
    qint64 bytes = 0;
    for (int i = FTaken; i < FNext; ++i)
        if (FEntries[std::size_t(i)].State == psLoading || FEntries[std::size_t(i)].State == psReady)
            bytes += FEntries[std::size_t(i)].Bytes;
    // With FilesAhead 8 and FNext at 8, the threads are woken once FTaken reaches 4, if the bytes
    // held are also down to half. When the taker has overtaken FNext the difference is negative
    // and the test holds.
    if (FNext - FTaken <= FLimits.FilesAhead / 2 && bytes <= FLimits.BytesAhead / 2)
        FRoom.notify_all();
}

int TInkoryLinesPrefetch::NextToLoad()
{
    FNext = qMax(FNext, FTaken);
    while (FNext < int(FEntries.size()) && FEntries[std::size_t(FNext)].State != psWaiting)
        ++FNext;
    if (FNext >= int(FEntries.size()) || FNext - FTaken >= FLimits.FilesAhead)
        return -1;
    // Files claimed but not yet measured count as 0 bytes, and the next file's size is unknown
    // here, so the total can pass BytesAhead.
    qint64 bytes = 0;
    for (int i = FTaken; i < FNext; ++i)
        if (FEntries[std::size_t(i)].State == psLoading || FEntries[std::size_t(i)].State == psReady)
            bytes += FEntries[std::size_t(i)].Bytes;
    if (bytes >= FLimits.BytesAhead)
        return -1;
    FEntries[std::size_t(FNext)].State = psLoading;
    return FNext++;
}

void TInkoryLinesPrefetch::Load(int AIndex)
{
    const QString& file = FEntries[std::size_t(AIndex)].File; // set once, read without the lock
    const TIdentity before = Identify(file);
    std::optional<TInkoryLoadedText> text;
    TInkoryLines lines(nullptr);
    bool start = before.Exists && before.Size <= FLimits.MaxFileBytes;
    {
        const std::lock_guard lock(FLock);
        TEntry& entry = FEntries[std::size_t(AIndex)];
        entry.Bytes = before.Size;
        // The entry may have been dropped since NextToLoad claimed it, while no lock was held.
        start = start && entry.State == psLoading && !FCancelled;
        if (start)
            entry.Loading = &lines;
    }
    if (start) {
        lines.SetBufferSize(FLimits.BufferSize);
        bool complete = false;
        try {
            lines.LoadFromFile(file);
            complete = !lines.LoadIncomplete();
        } catch (...) {
            // The taker loads the file itself and reports what goes wrong.
        }
        {
            const std::lock_guard lock(FLock);
            FEntries[std::size_t(AIndex)].Loading = nullptr;
        }
        // Changed while it was read: what was read may mix two versions.
        if (complete && Identify(file) == before)
            text = lines.TakeLoadedText();
    }
    const std::lock_guard lock(FLock);
    TEntry& entry = FEntries[std::size_t(AIndex)];
    if (text)
        ++FLoaded;
    // A text whose entry was dropped meanwhile is freed on return, after the lock, declared later,
    // has been released.
    if (entry.State == psLoading && text && !FCancelled) {
        entry.Text = std::move(text);
        entry.Identity = before;
        entry.State = psReady;
    } else if (entry.State == psLoading) {
        entry.State = psDropped;
        WakeForRoom(); // its bytes no longer count
    }
    if (FTakerWaiting)
        FLoadEnded.notify_all();
}
