#pragma once

#include <QString>

// The crash reporter's signal side. A fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) leaves two raw files in AReportFolder, "crash-<seconds>-<pid>.stack" (the
// stack as boost's safe_dump_to writes it) and "crash-<seconds>-<pid>.crash" (the
// signal, the thread and the process's memory map, written last), and then ends the
// program as the signal would have. The handler makes only async-signal-safe calls; the
// next start turns the raw files into a readable report (ComposePendingCrashReports).
// Call from the main thread, early; a later call changes the folder. The folder is made
// here, since nothing may create it once the program is crashing.
void InstallCrashHandler(const QString& AReportFolder, const QString& AProgramVersion);
