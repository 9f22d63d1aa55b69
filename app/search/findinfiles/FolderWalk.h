#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Lists the files under a folder as the directory reads them, depth first, a sub-folder's
// files at the sub-folder's place. Entry types come from the directory itself, so a
// file costs no status call; only links and entries of unknown type are looked up. A
// link to a folder is followed, each real folder once (no loops). Everything that is not
// a folder counts as a file. Stops early when ACancel is set.
// AOnFile gets the file's path (the folder's path, "/", the name) and its name.
void WalkFolderFiles(const QString& AFolder, bool ARecursive,
    const std::function<void(const QString& APath, const QString& AName)>& AOnFile, const std::atomic<bool>& ACancel);
