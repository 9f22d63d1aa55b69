#pragma once

class QSaveFile;
class QString;

// Puts a written save file in place, or raises Exception with the reason and leaves the
// old file as it was. The save file's own commit misses a failed last buffered write
// (a full disk) and would replace the old file by a cut-short one; this flushes first.
void CommitSaveFile(QSaveFile& AFile, const QString& AFilename);
