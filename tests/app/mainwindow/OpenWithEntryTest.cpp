/*
 * Checks the desktop entry that offers the program for opening files: how the program path is
 * quoted for the Exec line, and when the entry file is written, removed or left alone. The file
 * work happens in a temporary folder.
 */
#include "app/mainwindow/OpenWithEntry.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(OpenWithEntry, ExecArgumentsAreQuoted)
{
    struct Case {
        QString Argument;
        QString Quoted;
    };
    // Two escapings stack up: the Exec quoting puts a backslash before a dollar sign, backtick,
    // quote or backslash, then the desktop file's string rules double each backslash. A dollar
    // sign thus gets two backslashes in front, and a single backslash becomes four.
    const Case cases[] = {
        { QStringLiteral("/usr/bin/scrivelle"), QStringLiteral("\"/usr/bin/scrivelle\"") },
        { QStringLiteral("/opt/my apps/scrivelle"), QStringLiteral("\"/opt/my apps/scrivelle\"") },
        { QStringLiteral("/x/$HOME`id`\"q\""), QStringLiteral("\"/x/\\\\$HOME\\\\`id\\\\`\\\\\"q\\\\\"\"") },
        { QStringLiteral("/x/a\\b"), QStringLiteral("\"/x/a\\\\\\\\b\"") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecQuote(c.Argument), c.Quoted) << c.Argument.toStdString();
}

TEST(OpenWithEntry, WrittenAndRemovedButOnlyOurOwnFile)
{
    QTemporaryDir dir;
    // Only the path is built here; the first update has to create the folder itself.
    const QString folder = dir.filePath(QStringLiteral("applications"));
    const QString file = QDir(folder).filePath(QString::fromLatin1(OpenWithEntryFilename));

    ASSERT_TRUE(
        UpdateOpenWithEntry(true, QStringLiteral("Open with Scrivelle"), QStringLiteral("/opt/s s/scrivelle"), folder));
    const QByteArray text = ReadTestFile(file);
    EXPECT_TRUE(text.contains("Name=Open with Scrivelle\n"));
    // %F is the desktop entry code for a list of files and stays outside the quotes.
    EXPECT_TRUE(text.contains("Exec=\"/opt/s s/scrivelle\" %F\n"));

    ASSERT_TRUE(UpdateOpenWithEntry(false, QString(), QString(), folder));
    EXPECT_FALSE(QFile::exists(file));

    WriteTestFile(dir, QStringLiteral("applications/") + QString::fromLatin1(OpenWithEntryFilename),
        "[Desktop Entry]\nName=Theirs\n");
    // With a foreign file in place, switching off succeeds without removing it, while switching on
    // returns false instead of overwriting it.
    EXPECT_TRUE(UpdateOpenWithEntry(false, QString(), QString(), folder));
    EXPECT_FALSE(UpdateOpenWithEntry(true, QStringLiteral("x"), QStringLiteral("/p"), folder));
    EXPECT_EQ(ReadTestFile(file), QByteArray("[Desktop Entry]\nName=Theirs\n"));
}
