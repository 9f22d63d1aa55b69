#pragma once

class QSaveFile;
class QString;

// Puts a written save file in place, or raises Exception with the reason and leaves the
// old file as it was (see the platform's CommitSaveFile).
void CommitSaveFile(QSaveFile& AFile, const QString& AFilename);
