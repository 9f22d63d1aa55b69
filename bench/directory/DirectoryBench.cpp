// The directory panel on big folders: a local tab on 100,000 empty files (first rows
// painted, and the complete sorted level) against "ls -f" listing the same folder, and an
// SFTP tab on 10,000 files of a private sshd (connect and list) against the OpenSSH sftp
// client running "ls -1" there. Best of three warm runs each; the longest time the
// user-interface thread did not answer while our listings (and a refresh of the local
// tab, and closing each tab) ran is reported too.
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileTreeView.h"
#include "app/search/directory/SFTPTreeView.h"
#include "bench/support/BenchReport.h"
#include "tests/support/PrivateSshd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Measures the longest time the event loop did not answer while it runs: a precise
// timer asks every millisecond, and the longest gap between two answers counts. Between
// answers the loop sleeps as it does in the program; a timer of no interval would keep
// the thread busy all the time, which slows the listing threads and lets the scheduler
// hold the thread back as a busy one would be under load.
class TStallMeter {
public:
    TStallMeter()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Answer(); });
    }
    void Start()
    {
        FClock.start();
        FLast = 0;
        FTimer.start();
    }
    // What ran since the last answer counts as well: a stall just before the end would
    // otherwise go unseen.
    void Stop()
    {
        Answer();
        FTimer.stop();
    }
    double WorstMs() const { return double(FWorst) / 1e6; }

private:
    void Answer()
    {
        const qint64 now = FClock.nsecsElapsed();
        FWorst = std::max(FWorst, now - FLast);
        FLast = now;
    }

    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0; // nanoseconds
    qint64 FWorst = 0;
};

// Runs the event loop, sleeping while nothing arrives, until ADone.
void WaitUntil(const std::function<bool()>& ADone)
{
    while (!ADone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString MakeFolder(const QString& APath, int ACount)
{
    QDir().mkpath(APath);
    if (QDir(APath).entryList(QDir::Files).size() != ACount)
        for (int i = 0; i < ACount; ++i)
            QFile(QStringLiteral("%1/file %2.txt").arg(APath).arg(i)).open(QIODevice::WriteOnly);
    return APath;
}

double ToolMs(const QString& AProgram, const QStringList& AArguments, const QByteArray& AInput = {})
{
    double best = 1e12;
    for (int run = 0; run < 4; ++run) { // the first run warms up
        QProcess tool;
        QElapsedTimer clock;
        clock.start();
        tool.start(AProgram, AArguments);
        if (!AInput.isEmpty()) {
            tool.write(AInput);
            tool.closeWriteChannel();
        }
        tool.waitForFinished(120000);
        const QByteArray out = tool.readAllStandardOutput();
        if (run > 0)
            best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
        if (out.count('\n') < 10)
            std::fprintf(
                stderr, "%s gave too little: %s\n", qPrintable(AProgram), tool.readAllStandardError().constData());
    }
    return best;
}

void LocalBench(TStallMeter& AStalls)
{
    const QString folder = MakeFolder(BenchScratchDir() + "/directory/local100k", 100000);
    double first = 1e12, complete = 1e12;
    for (int run = 0; run < 4; ++run) {
        // The tree of the run before is freed in the background: done before this one.
        TFileTreeModel::WaitForBackgroundWork();
        auto owned = std::make_unique<TMyFileTreeView>();
        TMyFileTreeView& tree = *owned;
        tree.resize(400, 800);
        tree.show();
        bool listed = false;
        QObject::connect(tree.Model(), &TFileTreeModel::LevelListed, [&listed] { listed = true; });
        QElapsedTimer clock;
        AStalls.Start();
        clock.start();
        tree.OpenPath(folder, QString(), true, true, true);
        WaitUntil([&tree] { return tree.Model()->rowCount() > 0; });
        tree.viewport()->repaint();
        const double firstMs = double(clock.nsecsElapsed()) / 1e6;
        WaitUntil([&listed] { return listed; });
        const double completeMs = double(clock.nsecsElapsed()) / 1e6;
        // A refresh with the folder selected, as the panel's command does it: the listed
        // tree goes, and the folders on the way to the selection are listed again. Its
        // stalls count too.
        tree.OpenPath(QFileInfo(folder).path(), folder + u'/', true, true, true);
        WaitUntil([&tree] { return tree.Model()->IsListed(tree.currentIndex()); });
        if (tree.Model()->rowCount(tree.currentIndex()) != 100000)
            std::fprintf(stderr, "refreshed %d of 100000\n", tree.Model()->rowCount(tree.currentIndex()));
        // Closing the tab with the listed folder counts as well.
        owned.reset();
        AStalls.Stop();
        if (run > 0) {
            first = std::min(first, firstMs);
            complete = std::min(complete, completeMs);
        }
    }
    const double ls = ToolMs("ls", { "-f", folder });
    BenchReport("dir_local_100k_first_rows", first, "ms");
    BenchReport("dir_local_100k_complete", complete, "ms");
    BenchReport("dir_local_100k_ls", ls, "ms");
    BenchReport("dir_local_100k_vs_ls", complete / ls, "x");
}

void SftpBench(TStallMeter& AStalls)
{
    TPrivateSshd server;
    if (!server.Available()) {
        std::fprintf(stderr, "SFTP benchmark skipped: %s\n", qPrintable(server.Reason()));
        return;
    }
    const QString config = BenchScratchDir() + "/directory/config";
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QFile::remove(KnownHostsFilename());
    DirectoryPrompts().AskQuestion = [](const QString&, const QString&) { return true; };
    const QString folder = MakeFolder(BenchScratchDir() + "/directory/remote10k", 10000);
    double first = 1e12, complete = 1e12;
    for (int run = 0; run < 4; ++run) {
        auto owned = std::make_unique<TMySFTPTreeView>();
        TMySFTPTreeView& tree = *owned;
        tree.resize(400, 800);
        tree.show();
        QElapsedTimer clock;
        AStalls.Start();
        clock.start();
        tree.OpenPath("127.0.0.1", server.Port(), folder, server.User(), QString(), false,
            server.Path("plain_client_key"), false);
        WaitUntil([&tree] { return tree.Model()->rowCount() > 0 || !tree.IsListing(); });
        tree.viewport()->repaint();
        const double firstMs = double(clock.nsecsElapsed()) / 1e6;
        WaitUntil([&tree] { return !tree.IsListing(); });
        const double completeMs = double(clock.nsecsElapsed()) / 1e6;
        if (tree.Model()->rowCount() != 10000)
            std::fprintf(stderr, "listed %d of 10000\n", tree.Model()->rowCount());
        owned.reset(); // closing the tab counts too
        AStalls.Stop();
        if (run > 0) {
            first = std::min(first, firstMs);
            complete = std::min(complete, completeMs);
        }
    }
    const double sftp = ToolMs("sftp",
        { "-b", "-", "-F", "/dev/null", "-o", "BatchMode=yes", "-o", "UserKnownHostsFile=" + KnownHostsFilename(), "-o",
            "StrictHostKeyChecking=yes", "-o", "IdentitiesOnly=yes", "-i", server.Path("plain_client_key"), "-P",
            QString::number(server.Port()), server.User() + "@127.0.0.1" },
        "ls -1 \"" + QFile::encodeName(folder) + "\"\n");
    BenchReport("dir_sftp_10k_first_rows", first, "ms");
    BenchReport("dir_sftp_10k_complete", complete, "ms");
    BenchReport("dir_sftp_10k_sftp", sftp, "ms");
    BenchReport("dir_sftp_10k_vs_sftp", complete / sftp, "x");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TStallMeter stalls;
    // "local" or "sftp" as the argument runs only that half.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (only != "sftp")
        LocalBench(stalls);
    if (only != "local")
        SftpBench(stalls);
    BenchReport("dir_worst_stall", stalls.WorstMs(), "ms");
    return 0;
}
