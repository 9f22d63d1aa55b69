#include "platform/runtime/BackgroundPriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {

thread_local bool Lowered = false;

} // namespace

void EnterBackgroundPriority()
{
    if (Lowered)
        return;
    Lowered = true;
    const pid_t thread = gettid();
    if (thread == getpid())
        return;
    // On Linux a thread id names one thread here, not the whole process; raising the
    // niceness needs no privilege. It is relative to the present one, so a program
    // started at a low priority stays below it.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(thread), now + BackgroundNiceness);
}
