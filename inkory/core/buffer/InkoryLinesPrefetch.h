#pragma once

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/util/InkoryFileIdentity.h"

#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// How far a prefetch reads ahead of the files taken, so that a long list does not fill
// memory with texts nobody holds yet.
struct TInkoryPrefetchLimits {
    int Threads = 2;
    int FilesAhead = 8; // loaded or loading, not yet taken
    qint64 BytesAhead = qint64(64) << 20; // file bytes of those
    qint64 MaxFileBytes = qint64(4) << 20; // larger files are left to their own load, with its progress
    int BufferSize = 524288; // as set on the buffers that take the texts
};

// Loads the texts of files that are about to be opened one after another on threads of
// its own, ahead of the thread that takes them, so that the taker's other work for each
// file overlaps the loading. Take answers a file's text only when its load was complete
// and the file is unchanged since (same identity, size, modification and change times);
// otherwise the taker loads the file itself, which reports errors as it always does. A
// file the taker reaches before its load started is not loaded here at all; one still
// loading is waited for. Files are taken in list order: those passed over are dropped.
//
// Create, Take and destroy on one thread; Cancel or destruction stops the loads under
// way and frees every text not taken.
class TInkoryLinesPrefetch {
public:
    TInkoryLinesPrefetch(const QStringList& AFiles, const TInkoryPrefetchLimits& ALimits = {});
    ~TInkoryLinesPrefetch();
    Q_DISABLE_COPY(TInkoryLinesPrefetch)

    // What a file was when it was read: a text is handed over only while the file still is.
    using TIdentity = TInkoryFileIdentity;

    // AIdentity, when given, receives what the file was found to be at the hand-over of the
    // text answered (one stat for the caller's own records too).
    std::optional<TInkoryLoadedText> Take(const QString& AFilename, TIdentity* AIdentity = nullptr);
    void Cancel();

    // Loads that ran to the end, taken or not.
    int LoadedCount() const;

private:
    enum TState : std::uint8_t { psWaiting, psLoading, psReady, psDropped };
    struct TEntry {
        QString File;
        TState State = psWaiting;
        qint64 Bytes = 0;
        TIdentity Identity;
        TInkoryLines* Loading = nullptr; // the buffer filling, while State is psLoading
        std::optional<TInkoryLoadedText> Text;
    };

    static TIdentity Identify(const QString& AFilename) { return TInkoryFileIdentity::Of(AFilename); }
    void Work();
    int NextToLoad(); // under FLock; -1 when nothing may start now
    // Under FLock: wakes the threads waiting for room once the taker has used up half of
    // what was read ahead, so that they read on in bursts rather than one wake per take.
    void WakeForRoom();
    void Load(int AIndex);
    void DropBefore(int AIndex, std::vector<TInkoryLoadedText>& AFreed); // under FLock

    const TInkoryPrefetchLimits FLimits;
    std::vector<TEntry> FEntries;
    int FTaken = 0; // entries before this one were taken or passed over
    int FNext = 0; // the first entry no thread has looked at
    int FLoaded = 0;
    bool FCancelled = false;
    int FWaitingForRoom = 0; // threads asleep on FRoom
    bool FTakerWaiting = false; // the taker is asleep on FLoadEnded
    mutable std::mutex FLock;
    std::condition_variable FRoom; // room to read ahead, or cancelled
    std::condition_variable FLoadEnded; // an entry left psLoading
    std::vector<std::thread> FThreads;
};
