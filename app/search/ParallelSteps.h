#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Runs one short job on several threads, again and again. The workers live as long as
// the object and wait on an atomic between jobs (spinning briefly first), so even a job
// of some tens of microseconds gains from every core instead of paying for thread starts.
class TParallelSteps {
public:
    // AThreads counts the calling thread; 1 or less runs every job on the caller alone.
    explicit TParallelSteps(int AThreads);
    ~TParallelSteps();
    Q_DISABLE_COPY(TParallelSteps)

    int Threads() const { return int(FWorkers.size()) + 1; }

    // False once workers have kept the caller waiting too often, as on a machine whose
    // cores are busy with other work: a worker that is not running holds up every job, so
    // the caller then does better alone.
    bool KeepsUp() const { return FStalls < MaxStalls; }

    // Calls AJob(k) for every k in [0, Threads()), part 0 on the calling thread, and
    // returns when all parts are done. Not re-entrant.
    template <typename TJob>
    void Run(TJob& AJob)
    {
        Dispatch([](void* AContext, int APart) { (*static_cast<TJob*>(AContext))(APart); }, &AJob);
    }

private:
    using TCall = void (*)(void*, int);
    void Dispatch(TCall ACall, void* AContext);
    void Work(int APart);

    static constexpr int MaxStalls = 32;

    std::vector<std::thread> FWorkers;
    int FStalls = 0;
    TCall FCall = nullptr;
    void* FContext = nullptr;
    bool FStop = false;
    std::atomic<uint32_t> FGeneration { 0 };
    std::atomic<int> FPending { 0 };
};
