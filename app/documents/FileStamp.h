#pragma once

#include <QDateTime>
#include <QString>

class TCustomInkory;

// What tells that a file changed on disk: its modification time to the millisecond and
// its size (a write within one clock tick still changes the size most of the time).
struct TFileStamp {
    bool Exists = false;
    qint64 TimeMs = 0; // modification time, ms since the epoch
    qint64 Size = -1;

    // One stat() call: the poll asks this of every open file each second.
    static TFileStamp Of(const QString& AFilename);
    // The stamp of an existing file from a stat() read already.
    static TFileStamp OfStat(qint64 ASize, qint64 AModifiedNs);
    QDateTime Time() const; // local time; invalid when the file is missing
};

// Remembers the stamp of AFilename in the editor, as loaded or saved just now.
void RecordFileStamp(TCustomInkory* AEditor, const QString& AFilename);
void RecordFileStamp(TCustomInkory* AEditor, const TFileStamp& AStamp);
// True when AStamp (of an existing file) is not the one the editor remembers.
bool FileStampDiffers(const TCustomInkory* AEditor, const TFileStamp& AStamp);
