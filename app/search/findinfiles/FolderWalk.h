#pragma once

#include <QString>
#include <QStringView>

#include <atomic>
#include <functional>
#include <vector>

struct TFolderWalkOptions {
    bool Recursive = true;
    // Threads that read folders at the same time (the calling one among them).
    int Threads = 1;
    // Which names count (all when unset); asked on the reading threads.
    std::function<bool(const QString& AName)> Accept;
};

// Accepts the names that match one of the masks of a list like "*.cpp;*.h"; unset (all
// names count) when the list holds none.
std::function<bool(const QString& AName)> AcceptMasks(const QString& AMasks);

// Lists the files under a folder in the order of a walk that reads each folder as the
// directory gives it, depth first, a sub-folder's files at the sub-folder's place,
// whatever the number of threads. Entry types come from the directory itself, so a file
// costs no status call; only links and entries of unknown type are looked up. A link to
// a folder is followed, each real folder once (no loops): where one folder is reached
// twice, the earlier place in that order keeps it. Everything that is not a folder
// counts as a file. Stops early when ACancel is set.
// AOnFiles gets the accepted files' paths (the folder's path, "/", the name) in that
// order, a run at a time, one call after another; it may take the strings.
void WalkFolderFiles(const QString& AFolder, const TFolderWalkOptions& AOptions,
    const std::function<void(std::vector<QString>& APaths)>& AOnFiles, const std::atomic<bool>& ACancel);
