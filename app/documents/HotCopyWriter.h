#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThreadPool>

class TEncoding;

// One hot-exit copy ready to go to disk: its bytes were made from the document on the
// user-interface thread; writing needs nothing but these plain values.
struct THotCopy {
    QString Filename;
    QByteArray Bytes;
    TEncoding* Encoding = nullptr; // the encoding Bytes are in: the copy is read back in it
    QString Origin; // the document's full file name, empty when it has none (HotCopyOrigins.h)
    QString Error; // set when the copy could not be written; empty once it is on disk
};

// Writes copies, each complete or not at all (a temporary file renamed over the name,
// owner-only), on a few worker threads, so that the waits for the disk overlap one another
// and the making of the next copies.
class THotCopyWriter {
public:
    THotCopyWriter();
    ~THotCopyWriter(); // waits for the copies still being written
    THotCopyWriter(const THotCopyWriter&) = delete;
    THotCopyWriter& operator=(const THotCopyWriter&) = delete;

    // Starts writing ACopy; it must stay where it is, untouched, until Wait returns.
    void Write(THotCopy& ACopy);
    void Wait();

private:
    QThreadPool FPool;
};

// Writes every copy; returns when all are done.
void WriteHotCopies(QList<THotCopy>& ACopies);
