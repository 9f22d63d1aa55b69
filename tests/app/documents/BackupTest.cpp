/*
 * Tests how backups of a document are named, written and pruned, using real files in temporary
 * folders. Settings builds a configuration, Touch creates files of a chosen age and Names lists
 * what is left. The name tests fix the counter and time stamp rules; the others call Backup and
 * check the copy, the refusals and which older files are deleted.
 */
#include "app/documents/Backup.h"

#include "platform/runtime/Exception.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Postfix 0 adds nothing, 1 a counter and 2 a time stamp; AStyle says where the counter goes.
// Fields not set here keep the defaults of TBackupSettings, and tests change them afterwards.
TBackupSettings Settings(int APostfix, int AStyle = 3, const QString& AExtension = "bak", bool AIncludeExt = false)
{
    TBackupSettings s;
    s.Active = true;
    s.Postfix = APostfix;
    s.ExtensionStyle = AStyle;
    s.FileExtension = AExtension;
    s.IncludeFileExtension = AIncludeExt;
    return s;
}

void Touch(const QString& APath, qint64 ASecondsAgo = 0)
{
    QFile file(APath);
    // A failed assertion leaves only this function, so the calling test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.flush(); // a later flush would stamp the file anew
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ASecondsAgo), QFileDevice::FileModificationTime);
}

QStringList Names(const QTemporaryDir& ADir)
{
    // Folders are left out, so only files count in the comparisons.
    return QDir(ADir.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(Backup, NamesForEachPostfixAndCounterStyle)
{
    // A fixed time makes the stamped name predictable: 2026-03-04 05:06:07 becomes 20260304050607.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    struct Case {
        TBackupSettings Settings;
        QStringList Existing;
        const char* Expected;
    } cases[] = {
        { Settings(0), {}, "report.bak" },
        { Settings(0, 3, "", true), {}, "report.txt" }, // that is the document itself
        { Settings(0, 3, "old", true), {}, "report.txt.old" },
        { Settings(1, 0), { "report.bak4" }, "report.bak5" },
        { Settings(1, 0, "sav"), { "report.sav4" }, "report.sav1" }, // the separator ".bak" is fixed
        { Settings(1, 1), { "report.7" }, "report.8" },
        { Settings(1, 2), { "report.bak.2" }, "report.bak.3" },
        { Settings(1, 3), { "report.1.bak", "report.2.bak" }, "report.3.bak" },
        { Settings(1, 3), { "report.1.bak", "report.3.bak" }, "report.4.bak" },
        { Settings(2), {}, "report.20260304050607.bak" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Each case gets a new folder, because files left by an earlier case would change the next
        // counter. The counter is the highest number found plus one: 1 and 3 give 4, and the gap
        // at 2 is not filled.
        QTemporaryDir dir;
        const QString document = WriteTestFile(dir, "report.txt", "text");
        for (const QString& name : c.Existing)
            Touch(dir.filePath(name));
        EXPECT_EQ(QFileInfo(BackupTargetName(document, c.Settings, at)).fileName(), c.Expected);
    }
}

TEST(Backup, CopiesIntoACustomFolderAndReplacesAnOlderCopyOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString document = WriteTestFile(dir, "report.txt", "new text");
    TBackupSettings s = Settings(0);
    Backup(document, s);
    EXPECT_EQ(ReadTestFile(dir.filePath("report.bak")), "new text");

    // Path 1 makes Backup use PathCustom instead of the document's own folder.
    s.Path = 1;
    s.PathCustom = dir.filePath("backups"); // made when missing
    Backup(document, s);
    EXPECT_EQ(ReadTestFile(dir.filePath("backups/report.bak")), "new text");

    s.PathCustom = dir.filePath("missing/backups"); // its parent must exist
    EXPECT_THROW(Backup(document, s), Exception);

    // A backup that cannot be written keeps the one before.
    s.PathCustom = dir.filePath("backups");
    QFile::remove(dir.filePath("backups/report.bak"));
    // A folder with something in it now has the name of the backup, so the file cannot be put
    // there. Backup has to throw and leave the folder as it was.
    QDir().mkpath(dir.filePath("backups/report.bak/inside"));
    EXPECT_THROW(Backup(document, s), Exception);
    EXPECT_TRUE(QFileInfo(dir.filePath("backups/report.bak")).isDir());
}

TEST(Backup, ABackupOntoTheDocumentItselfIsRefused)
{
    QTemporaryDir dir;
    const QString document = WriteTestFile(dir, "report.txt", "text");
    // An empty extension together with the kept ".txt" gives the document's own name, so writing
    // would hit the source.
    EXPECT_THROW(Backup(document, Settings(0, 3, "", true)), Exception);
    EXPECT_EQ(ReadTestFile(document), "text");
}

TEST(Backup, PruningKeepsTheNewestAndTouchesOnlyThisDocumentsBackups)
{
    QTemporaryDir dir;
    const QString document = WriteTestFile(dir, "report.txt", "text");
    TBackupSettings s = Settings(1, 3);
    s.AutomaticallyDeleteOldBackups = true;
    s.NumberOfRecentBackupsToKeep = 10;
    // Higher numbers are newer: report.1.bak is 999 seconds old and report.12.bak 988. The backup
    // below adds number 13, and keeping ten of the thirteen leaves 4 to 13.
    for (int i = 1; i <= 12; ++i)
        Touch(dir.filePath(QStringLiteral("report.%1.bak").arg(i)), 1000 - i);
    // Look-alikes: other documents, other shapes, the base name with other extensions.
    const QStringList others
        = { "report.md", "report.txt.bak", "report.notes.bak", "report2.1.bak", "report.1.bak.txt", "Report.1.bak" };
    // At 5000 seconds these are older than all the real backups, so they would be the first to go
    // if pruning counted them.
    for (const QString& name : others)
        Touch(dir.filePath(name), 5000);
    Backup(document, s);

    QStringList expected = others;
    expected << "report.txt";
    for (int i = 4; i <= 13; ++i)
        expected << QStringLiteral("report.%1.bak").arg(i);
    // Names sorts by file name, so the expected list needs the same order.
    expected.sort();
    EXPECT_EQ(Names(dir), expected);
    EXPECT_EQ(ReadTestFile(dir.filePath("report.13.bak")), "text");
}

TEST(Backup, PruningNeverDeletesTheDocumentWhoseNameHasABackupsShape)
{
    QTemporaryDir dir;
    // The document's own number counts too, so the next backup is notes.6. With one backup to
    // keep, the older notes.1 goes, while notes.5 stays because it is the document.
    const QString document = WriteTestFile(dir, "notes.5", "text"); // base "notes", counter style 1
    TBackupSettings s = Settings(1, 1, "", false);
    s.AutomaticallyDeleteOldBackups = true;
    s.NumberOfRecentBackupsToKeep = 1;
    Touch(dir.filePath("notes.1"), 100);
    Backup(document, s);
    EXPECT_EQ(Names(dir), QStringList({ "notes.5", "notes.6" }));
}
