// At start, the raw files of an earlier crash become a report, and the user is told that
// it was written and where; with nothing pending nothing is shown.
#include "app/mainwindow/CrashReportNotice.h"
#include "tests/app/foundation/forms/MessageBoxDriver.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CrashReportNotice, TheNextStartSaysWhereTheReportIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // What the signal handler leaves: the header and map, and the raw stack.
    WriteTestFile(dir, QStringLiteral("crash-1700000000-4242.crash"),
        "signal 11\ncode 1\naddress 0x0\npc 0x0\nprocess 4242\nthread 4242\ntime 1700000000\n"
        "program /usr/bin/scrivelle\nversion 0.1\nmaps\n");
    WriteTestFile(dir, QStringLiteral("crash-1700000000-4242.stack"), QByteArray(8, '\0'));

    TMessageBoxSeen seen;
    AnswerNextMessageBox(seen, QStringLiteral("OK"));
    const QStringList reports = AnnounceCrashReports(dir.path());
    ASSERT_EQ(reports, QStringList(dir.filePath(QStringLiteral("crash-1700000000-4242.txt"))));
    EXPECT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Text.contains(reports[0])) << seen.Text.toStdString();
    EXPECT_TRUE(ReadTestFile(reports[0]).contains("SIGSEGV"));

    // Reported once: the raw files are gone (a box here would hold the test up).
    EXPECT_TRUE(AnnounceCrashReports(dir.path()).isEmpty());
}
