#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// The crash reporter's reading side: readable reports from the raw files a crash left.

// The per-user folder of crash and freeze reports.
QString DefaultCrashReportFolder();

// Turns each set of raw files that a crash left in AReportFolder (see InstallCrashHandler)
// into a readable report "crash-<seconds>-<pid>.txt": the time, the signal, the thread and
// the stack, each frame named (function, source file and line) where the same program
// file is loaded in this process, else given as file and offset. The raw files go once
// their report is written. Returns the reports written, oldest first.
QStringList ComposePendingCrashReports(const QString& AReportFolder);

// One line per frame of this process's addresses (innermost first): number, address,
// function, source file and line where known, and the file it lies in.
QString DescribeStack(const std::vector<quintptr>& AFrames);

// The local time with its offset from UTC ("2026-12-18T05:04:17+01:00").
QString LocalTimeText(const QDateTime& ATime);

// The frames from AProgramCounter on (the code a signal interrupted): what comes before
// it is the handler that took the stack. All of them when it is not among them.
std::vector<quintptr> FramesFromInterruptedCode(const std::vector<quintptr>& AFrames, quintptr AProgramCounter);
