#pragma once

// The niceness background work runs at, on top of the process's own.
inline constexpr int BackgroundNiceness = 5;

// Lets the calling thread yield to the user-interface thread: a thread of a pool that only
// ever runs background work (listing, sorting, freeing) calls this at the start of each
// job; the first call lowers the thread's scheduling weight, later ones cost a flag test.
// On a busy machine the system shares a program's processor time out among its threads,
// so several busy workers at full weight leave the window waiting its turn for tens of
// milliseconds; at a lower weight they still take every processor nobody else wants.
// Never call it from a thread that runs other work (the global pool paints for the window).
// The process's main thread (the window's) is never lowered: a thread that waits for work
// shared out over a pool may run a share of it itself.
void EnterBackgroundPriority();
