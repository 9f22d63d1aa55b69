#pragma once

#include <QString>
#include <QtGlobal>

// What tells that a file is still the one read before: the same device and inode, size,
// and modification and change times to the nanosecond. A rewrite in place changes the
// change time even when it keeps the size and sets the modification time back.
struct TInkoryFileIdentity {
    bool Exists = false; // a regular file
    quint64 Device = 0, Inode = 0;
    qint64 Size = 0, ModifiedNs = 0, ChangedNs = 0;

    bool operator==(const TInkoryFileIdentity&) const = default;
    // One stat() call; any thread.
    static TInkoryFileIdentity Of(const QString& AFilename);
};
