#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

// Walking a folder for the search-for-files window. Folders reached through symbolic
// links are neither entered nor listed, so a link loop cannot trap the walk; links to
// files are listed like files. Any thread.

// Number of files below the folder, subfolders included; 0 when it cannot be read.
int CountFilesBelow(const QString& ARoot, const std::atomic_bool* ACancel = nullptr);

// Depth first, entries in the file system's order: AOnFile gets the folder (without a
// trailing "/", except the root "/") and the file name. False when ACancel stopped it.
bool ListFilesBelow(const QString& ARoot, const std::function<void(const QString& AFolder, const QString& AName)>& AOnFile,
    const std::atomic_bool* ACancel = nullptr);

// The folder and the name joined by one "/".
QString FullFileName(const QString& AFolder, const QString& AName);

// The filter rule: an empty filter shows every name; otherwise the filter must occur in the
// name, with the letters a to z compared without regard to case and every other
// character compared exactly.
bool FileNameMatchesFilter(const QString& AFilter, const QString& AFilename);

// "m min s.zzz s" from one minute on, else "s.zzz s"; m counts all minutes. The unit words
// come from the language module ("Minute", "Second").
QString FormatElapsedTime(qint64 AMilliseconds);
