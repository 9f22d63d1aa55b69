/*
 * Keeps worker threads waiting on a counter and runs one job on them at a time. Dispatch fills
 * FCall, FContext and FPending, then raises FGeneration; its release order, paired with the
 * workers' acquire load, makes those plain fields visible to them. Each worker runs its part and
 * takes one off FPending, and Dispatch returns when that reaches zero.
 */
#include "app/search/ParallelSteps.h"

#include <chrono>

namespace {

// Spins a little before sleeping: the next job usually follows within microseconds.
constexpr int SpinsBeforeSleep = 2000;
// A wait this long for the other parts means a worker was not running.
constexpr std::chrono::microseconds StallTime { 500 };

inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

TParallelSteps::TParallelSteps(int AThreads)
{
    for (int part = 1; part < AThreads; ++part)
        FWorkers.emplace_back([this, part] { Work(part); });
}

TParallelSteps::~TParallelSteps()
{
    FStop = true;
    // FStop is a plain bool, so it is set before this release increment; a worker reads it only
    // after seeing the new number.
    FGeneration.fetch_add(1, std::memory_order_release);
    FGeneration.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
}

void TParallelSteps::Dispatch(TCall ACall, void* AContext)
{
    if (FWorkers.empty()) {
        ACall(AContext, 0);
        return;
    }
    FCall = ACall;
    FContext = AContext;
    FPending.store(int(FWorkers.size()), std::memory_order_relaxed);
    FGeneration.fetch_add(1, std::memory_order_release);
    FGeneration.notify_all();
    ACall(AContext, 0);
    int spins = 0;
    std::chrono::steady_clock::time_point waitStart;
    for (int pending; (pending = FPending.load(std::memory_order_acquire)) != 0;) {
        if (++spins < SpinsBeforeSleep) {
            Relax();
            continue;
        }
        if (spins == SpinsBeforeSleep)
            waitStart = std::chrono::steady_clock::now();
        // Sleeps only while FPending still holds the value just read, so a countdown that slips in
        // before the sleep is not missed.
        FPending.wait(pending, std::memory_order_acquire);
    }
    if (spins >= SpinsBeforeSleep && std::chrono::steady_clock::now() - waitStart >= StallTime)
        ++FStalls;
}

void TParallelSteps::Work(int APart)
{
    uint32_t seen = 0;
    for (;;) {
        int spins = 0;
        uint32_t generation;
        while ((generation = FGeneration.load(std::memory_order_acquire)) == seen) {
            if (++spins < SpinsBeforeSleep)
                Relax();
            else
                FGeneration.wait(seen, std::memory_order_acquire);
        }
        seen = generation;
        if (FStop)
            return;
        FCall(FContext, APart);
        if (FPending.fetch_sub(1, std::memory_order_acq_rel) == 1)
            FPending.notify_one();
    }
}
