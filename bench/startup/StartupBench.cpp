// Start-up of the editor program, measured from outside as a user sees it: a process is
// started offscreen and timed until it reached its first idle round (it then ends), with
// no settings and with 50 documents; then a second start hands one file to a running
// instance. The anchor is this benchmark started the same way as a bare Qt window.
#include "app/mainwindow/InstanceChannel.h"
#include "bench/support/BenchReport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QProcessEnvironment Environment(const QString& AScratch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), AScratch + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), AScratch + QStringLiteral("/config"));
    environment.insert(QStringLiteral("HOME"), AScratch);
    return environment;
}

// Milliseconds from start to end of one run; -1 when it failed.
double TimedRun(const QString& AProgram, const QStringList& AArguments, QProcessEnvironment AEnvironment)
{
    QProcess process;
    process.setProcessEnvironment(AEnvironment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram, AArguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

double BestOf(int ARuns, const std::function<double()>& ARun)
{
    double best = 1e12;
    for (int i = 0; i < ARuns; ++i) {
        const double value = ARun();
        if (value < 0)
            return -1;
        best = std::min(best, value);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--anchor") {
        QApplication application(argc, argv);
        QMainWindow window;
        window.show();
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        return QApplication::exec();
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = Environment(scratch.path());
    QProcessEnvironment quitting = environment;
    quitting.insert(QStringLiteral("SCRIVELLE_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    const QString program = QStringLiteral(SCRIVELLE_PROGRAM);

    const double anchor = BestOf(
        5, [&] { return TimedRun(QCoreApplication::applicationFilePath(), { QStringLiteral("--anchor") }, quitting); });
    const double noIni = BestOf(5, [&] { return TimedRun(program, { QStringLiteral("-noini") }, quitting); });

    QStringList documents { QStringLiteral("-noini") };
    for (int i = 0; i < 50; ++i) {
        const QString name = scratch.filePath(QStringLiteral("doc%1.cpp").arg(i));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        for (int line = 0; line < 200; ++line)
            file.write("int value = 0; // a line of a small source file\n");
        documents.append(name);
    }
    const double fifty = BestOf(3, [&] { return TimedRun(program, documents, quitting); });

    // A first instance that stays; each second start hands one file over and ends once
    // the running window has opened it.
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, { QStringLiteral("-noini") });
    double handover = -1;
    const QString socket = scratch.filePath(QStringLiteral("runtime/scrivelle-instance"));
    for (int i = 0; i < 100 && !InstanceRunning(socket); ++i)
        QThread::msleep(50);
    if (InstanceRunning(socket))
        handover = BestOf(5, [&] {
            return TimedRun(program, { QStringLiteral("-noini"), documents.at(1) }, environment);
        });
    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();

    BenchReport("startup_anchor_bare_window", anchor, "ms");
    BenchReport("startup_noini", noIni, "ms");
    BenchReport("startup_noini_ratio", noIni / anchor, "x");
    BenchReport("startup_50_documents", fifty, "ms");
    BenchReport("startup_50_documents_ratio", fifty / anchor, "x");
    BenchReport("second_start_handover", handover, "ms");
    BenchReport("second_start_handover_ratio", handover / anchor, "x");
    return noIni < 0 || fifty < 0 || handover < 0 ? 1 : 0;
}
