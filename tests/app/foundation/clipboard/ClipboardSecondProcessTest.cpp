// A change made by another program reaches the monitor. Runs on a display of its own
// (Xvfb), with this test program started twice more: once as the monitor, once as the
// program that copies. Skipped where Xvfb is not installed.
#include "app/foundation/clipboard/MyClipboardMonitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {

// Tells a started copy of this program which part to play; it is unset in an ordinary run.
const char* const RoleVariable = "SCRIVELLE_CLIPBOARD_ROLE";
const QString CopiedText = QStringLiteral("copied by another process");

QString Role()
{
    return qEnvironmentVariable(RoleVariable);
}

// Changes by another program arrive through the event loop, so waiting has to process events. It
// returns on success and on timeout alike, and the caller must check which it was.
void SpinEvents(const std::function<bool()>& ADone, int AMilliseconds)
{
    QDeadlineTimer deadline(AMilliseconds);
    while (!ADone() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Starts this same executable with just the role tests, of which the variable lets one run. The
// xcb platform is forced so that the copy really connects to the given display, whatever platform
// the parent uses.
QProcess* StartRole(const QString& ARole, const QString& ADisplay, QObject* AOwner)
{
    auto* process = new QProcess(AOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(RoleVariable, ARole);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ADisplay);
    process->setProcessEnvironment(env);
    process->start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ClipboardRole.*" });
    return process;
}

} // namespace

// The two roles; without the role variable they do nothing.
TEST(ClipboardRole, Monitor)
{
    if (Role() != "monitor")
        GTEST_SKIP();
    int seen = 0;
    TMyClipboardMonitor monitor;
    monitor.OnChange = [&](QObject*) { seen += QApplication::clipboard()->text() == CopiedText; };
    // Printed only once the monitor is listening, because the parent starts the copier on seeing
    // it. The flush is needed since output to a pipe is buffered.
    std::printf("ready\n");
    std::fflush(stdout);
    SpinEvents([&] { return seen > 0; }, 10000);
    SpinEvents([] { return false; }, 300); // a second report would show here
    std::printf("seen %d\n", seen);
    std::fflush(stdout);
}

TEST(ClipboardRole, Copier)
{
    if (Role() != "copier")
        GTEST_SKIP();
    QApplication::clipboard()->setText(CopiedText);
    SpinEvents([] { return false; }, 10000); // owns the selection until stopped
}

TEST(ClipboardMonitorSecondProcess, SeesACopyMadeByAnotherProgram)
{
    if (!Role().isEmpty())
        GTEST_SKIP();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    // Starting from the process id keeps parallel runs apart: id 12345 gives 90 + 345 = 435.
    // Numbers with a lock or socket file are then passed over.
    int number = 90 + int(QCoreApplication::applicationPid() % 500);
    while (QFile::exists(QString("/tmp/.X%1-lock").arg(number))
        || QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    const QString display = QString(":%1").arg(number);
    // Owns the processes, so a failed assertion that returns early still ends them: destroying a
    // QProcess kills it.
    QObject owner;
    auto* server = new QProcess(&owner);
    server->start(xvfb, { display, "-nolisten", "tcp", "-screen", "0", "640x480x24" });
    ASSERT_TRUE(server->waitForStarted());
    // A started server does not accept connections yet; its socket file shows when it does.
    QDeadlineTimer up(10000);
    while (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)) && !up.hasExpired())
        QThread::msleep(20);

    QProcess* monitor = StartRole("monitor", display, &owner);
    QString output;
    QDeadlineTimer ready(15000);
    // Also ends if the monitor exits early, so a crash does not cost the full 15 seconds.
    while (!output.contains("ready") && !ready.hasExpired() && monitor->state() != QProcess::NotRunning)
        if (monitor->waitForReadyRead(100))
            output += QString::fromUtf8(monitor->readAllStandardOutput());
    ASSERT_TRUE(output.contains("ready")) << output.toStdString();
    QProcess* copier = StartRole("copier", display, &owner);
    // The monitor needs at most about 10.3 seconds after it is ready, so 20 are enough for it to
    // finish by itself.
    monitor->waitForFinished(20000);
    output += QString::fromUtf8(monitor->readAllStandardOutput());
    // The server goes last, after the programs that are connected to it.
    for (QProcess* process : { copier, monitor, server }) {
        process->kill();
        process->waitForFinished(5000);
    }
    // A count of 0 would mean the copy went unnoticed, and 2 that it was reported twice.
    EXPECT_TRUE(output.contains("seen 1")) << output.toStdString();
}
