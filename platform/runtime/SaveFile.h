#pragma once

class QSaveFile;
class QString;

// Puts a written save file in place; false when any write failed, leaving the old file as
// it was and AError holding the reason. The save file's own commit misses a failure of its
// last buffered write (a full disk) and would put a cut-short file in place of the old
// one, so this flushes and checks first.
bool CommitSaveFile(QSaveFile& AFile, QString& AError);
