// The crash reporter: a child process (this test program started again) crashes on
// purpose after installing the handler; the raw files it leaves become a readable report
// that names the crashing function. The freeze watchdog writes the window thread's stack
// while the program goes on.
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/FreezeWatchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

const char* const ChildModeVariable = "SCRIVELLE_CRASH_CHILD";
const char* const ChildFolderVariable = "SCRIVELLE_CRASH_FOLDER";

[[gnu::noinline]] void WriteThroughNullOnPurpose()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

[[gnu::noinline]] void AbortOnPurposeInAThread()
{
    std::abort();
}

// Started as the crashing child, this program crashes before any test runs (and before
// the application object exists, as the handler must also serve the earliest start).
const bool CrashChildRan = [] {
    const QByteArray mode = qgetenv(ChildModeVariable);
    if (mode.isEmpty())
        return false;
    InstallCrashHandler(QString::fromLocal8Bit(qgetenv(ChildFolderVariable)), QStringLiteral("9.8.7"));
    if (mode == "segv")
        WriteThroughNullOnPurpose();
    else
        std::thread(AbortOnPurposeInAThread).join();
    std::_Exit(3); // not reached
}();

QString ReadText(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

[[gnu::noinline]] void HoldTheWindowThread(int AMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

void RunEventsFor(int AMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < AMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(CrashReporter, FatalSignalWritesAReportThatTheNextStartReads)
{
    struct Case {
        const char* Mode;
        int Signal;
        const char* Function;
        bool WindowThread;
    } cases[] = {
        { "segv", SIGSEGV, "WriteThroughNullOnPurpose", true },
        { "abort", SIGABRT, "AbortOnPurposeInAThread", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("reports")); // made by the handler
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildModeVariable), QString::fromLatin1(c.Mode));
        environment.insert(QString::fromLatin1(ChildFolderVariable), folder);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted());
        const qint64 pid = child.processId();
        ASSERT_TRUE(child.waitForFinished(30000));
        // The program ends as the signal would have ended it.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.exitCode(), c.Signal);

        EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("crash-*.crash") }, QDir::Files).size(), 1);
        const QStringList reports = ComposePendingCrashReports(folder);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(QFileInfo(reports[0]).fileName().endsWith(QStringLiteral("-%1.txt").arg(pid)));
        const QString report = ReadText(reports[0]);
        EXPECT_TRUE(report.contains(c.Signal == SIGSEGV ? QStringLiteral("SIGSEGV") : QStringLiteral("SIGABRT")));
        EXPECT_TRUE(report.contains(QStringLiteral("version 9.8.7")));
        EXPECT_EQ(report.contains(QStringLiteral("(the window thread)")), c.WindowThread);
        const QString stack = report.section(QStringLiteral("Stack:\n"), 1);
        EXPECT_TRUE(stack.contains(QString::fromLatin1(c.Function))) << report.toStdString();
        if (c.Signal == SIGSEGV) { // the stack starts at the faulting code, not in the handler
            EXPECT_TRUE(stack.section(u'\n', 0, 0).contains(QString::fromLatin1(c.Function))) << report.toStdString();
        }

        // The raw files are gone: the next start reports nothing more.
        EXPECT_TRUE(ComposePendingCrashReports(folder).isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList(QFileInfo(reports[0]).fileName()));
    }
}

TEST(CrashReporter, FreezeWritesTheWindowThreadsStackOncePerFreeze)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("reports"));
    const auto freezeReports
        = [&folder] { return QDir(folder).entryList({ QStringLiteral("freeze-*.txt") }, QDir::Files).size(); };
    TFreezeWatchdog watchdog(folder, std::chrono::milliseconds(200));
    RunEventsFor(400); // answering: nothing is written
    EXPECT_EQ(freezeReports(), 0);

    HoldTheWindowThread(1500); // one freeze, many times the time-out: one report
    const QString report = watchdog.LastReport();
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(freezeReports(), 1);
    const QString text = ReadText(report);
    EXPECT_TRUE(text.contains(QStringLiteral("did not answer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("HoldTheWindowThread"))) << text.toStdString();

    RunEventsFor(400); // answered again: the next freeze is reported anew
    HoldTheWindowThread(800);
    EXPECT_EQ(freezeReports(), 2);
    EXPECT_NE(watchdog.LastReport(), report);
}
