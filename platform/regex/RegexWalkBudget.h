#pragma once

// The processor time one walk over a subject may take. Each match has its own limits;
// this bounds the walk as a whole, so that many costly matches in a row give up as soon
// as one runaway match would. A long subject gets time in proportion to its length, so
// that an ordinary search of a big text is never cut short.

#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <ctime>

class TRegexWalkBudget {
public:
    // ABaseMs of processor time plus 1 ms per 1,000 code units of the subject; 0 = none.
    TRegexWalkBudget(std::uint32_t ABaseMs, qint64 ASubjectLength)
        : FAllowedNs(ABaseMs == 0 ? -1 : qint64(ABaseMs) * 1'000'000 + ASubjectLength * 1'000)
        , FStartWall(TClock::now())
        , FStartCpuNs(FAllowedNs < 0 ? 0 : ThreadCpuNs())
    {
    }

    // Whether the walk has used its time. The thread's processor clock is a system call,
    // so it is read only once the wall clock says the budget could be spent (processor
    // time never runs ahead of it), and then at most once a millisecond.
    bool Spent()
    {
        if (FAllowedNs < 0)
            return false;
        const qint64 wall = std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - FStartWall).count();
        if (wall < FAllowedNs || wall < FNextCheckNs)
            return false;
        FNextCheckNs = wall + 1'000'000;
        return ThreadCpuNs() - FStartCpuNs > FAllowedNs;
    }

private:
    using TClock = std::chrono::steady_clock;

    static qint64 ThreadCpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    qint64 FAllowedNs; // -1: no budget
    TClock::time_point FStartWall;
    qint64 FStartCpuNs;
    qint64 FNextCheckNs = 0;
};
