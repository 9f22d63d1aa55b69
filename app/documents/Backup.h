#pragma once

#include <QDateTime>
#include <QString>

// The backup options of a save, taken from the options container or given by a test.
struct TBackupSettings {
    bool Active = false;
    int Path = 0; // 0 the document's folder, 1 PathCustom
    QString PathCustom;
    int Postfix = 0; // 0 none, 1 counter, 2 date and time
    QString FileExtension = QStringLiteral("bak"); // without the dot
    bool IncludeFileExtension = false;
    int ExtensionStyle = 3; // counter placement 0..3
    bool AutomaticallyDeleteOldBackups = false;
    int NumberOfRecentBackupsToKeep = 10;

    static TBackupSettings FromOptions();
};

// The backup copy of AFilename before it is overwritten; nothing when backups are off
// or the file does not exist. The copy is written through a temporary file, so an
// older backup of the same name is replaced only by a complete copy. A target that is
// the document itself is refused. Failures raise Exception with the reason; the caller
// then leaves the document unwritten. ANow: the time stamp of the date postfix.
void Backup(const QString& AFilename, const TBackupSettings& ASettings, const QDateTime& ANow = QDateTime());

// The full name the backup of AFilename takes now (the counter style looks for the
// first free number); throws when the backup folder cannot be made.
QString BackupTargetName(const QString& AFilename, const TBackupSettings& ASettings, const QDateTime& ANow);

// The highest counter among the files of ADirectory whose names start with ABaseName
// and "." and hold ABaseName + ASeparator followed by digits; 0 when none.
int GetLatestBackupNumber(const QString& ADirectory, const QString& ABaseName, const QString& ASeparator);

// Deletes the oldest backups of AFilename in ADirectory so that AKeep are left. Only
// names this document's backups take under ASettings count, never the document itself
// nor AExcept (the copy just made). A file that cannot be deleted is skipped.
void DeleteOldFiles(const QString& ADirectory, const QString& AFilename, const TBackupSettings& ASettings, int AKeep,
    const QString& AExcept = QString());
