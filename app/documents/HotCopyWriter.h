#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One hot-exit copy ready to go to disk: its bytes were made from the document on the
// user-interface thread; writing needs nothing but these plain values.
struct THotCopy {
    QString Filename;
    QByteArray Bytes;
    QString Error; // set when the copy could not be written; empty once it is on disk
};

// Writes every copy, each complete or not at all (a temporary file renamed over the name,
// owner-only), on a few worker threads so that the waits for the disk overlap instead of
// adding up. Returns when all are done.
void WriteHotCopies(QList<THotCopy>& ACopies);
