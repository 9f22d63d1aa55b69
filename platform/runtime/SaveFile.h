#pragma once

class QByteArray;
class QIODevice;
class QSaveFile;
class QString;

// Puts a written save file in place; false when any write failed, leaving the old file as
// it was and AError holding the reason. The save file's own commit misses a failure of its
// last buffered write (a full disk) and would put a cut-short file in place of the old
// one, so this flushes and checks first.
bool CommitSaveFile(QSaveFile& AFile, QString& AError);

// Writes all of ABytes; false with the reason in AError. A write that the disk cut short
// (it filled up, a size limit) is reported without the system's reason, so the rest is
// tried once more: that write fails with it ("No space left on device").
bool WriteAll(QIODevice& ADevice, const QByteArray& ABytes, QString& AError);
