// The whole find-in-files search (walk, load, search, hits into a result tab) over a
// tree of about 300 MB of source-like files, beside grep -rn on the same tree: a literal
// and a regular expression both read alike, with one worker and with one per core. The
// hit-line counts of both are checked against each other. Then 1,000,000 hits are
// streamed into an offscreen result tab and the longest stall of the event loop printed.
// grep writes its lines to a file: with its output on /dev/null it stops reading each
// file at the first hit and prints nothing, far less than listing every hit. The rounds
// alternate the three runs, so that a change of load meets all of them alike.
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/FindInFilesRun.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTreeModel.h"
#include "bench/support/BenchReport.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

namespace {

constexpr int TopFolders = 24;
constexpr int SubFolders = 10;
constexpr int FilesPerFolder = 25; // 6,000 files
constexpr qint64 BytesPerFile = 50 * 1024; // about 300 MB in all
const char* const Literal = "UpdateToken(";
const char* const Expression = "Update(Token|Range)\\(";

void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size())
        qFatal("cannot write %s", qPrintable(APath));
}

QByteArray SourceFile(std::mt19937_64& ARandom)
{
    static const char* const words[] = { "value", "count", "buffer", "index", "result", "offset", "length", "name",
        "item", "node", "text", "width", "height", "cursor", "range", "token", "state", "entry" };
    static const char* const calls[] = { "Token", "Range", "Value", "Cursor", "State", "Entry", "Node", "Width" };
    QByteArray text;
    while (text.size() < BytesPerFile) {
        const int kind = int(ARandom() % 100);
        const QByteArray word = words[ARandom() % std::size(words)];
        const QByteArray number = QByteArray::number(qulonglong(ARandom() % 100000));
        if (kind < 20)
            text += "    }\n";
        else if (kind < 45)
            text += "    int " + word + "_" + number + " = " + word + ".size();\n";
        else if (kind < 60)
            text += "    node->Update" + QByteArray(calls[ARandom() % std::size(calls)]) + "(" + number + ");\n";
        else if (kind < 70)
            text += "    // gr\xc3\xb6\xc3\x9f"
                    "e "
                + word + " caf\xc3\xa9 " + number + "\n";
        else if (kind < 85)
            text += "    if (" + word + " < " + number + ") {\n";
        else
            text += "    for (int i = 0; i < " + number + "; ++i) {\n";
    }
    return text;
}

// The tree is made once and kept in the scratch folder; a stamp marks it complete.
QString SourceTree()
{
    const QString root = BenchScratchDir() + QStringLiteral("/findinfiles-tree");
    const QString stamp = root + QStringLiteral("/.complete");
    if (QFile::exists(stamp))
        return root;
    QDir(root).removeRecursively();
    std::mt19937_64 random(35);
    for (int top = 0; top < TopFolders; ++top)
        for (int sub = 0; sub < SubFolders; ++sub)
            for (int f = 0; f < FilesPerFolder; ++f)
                WriteFile(QStringLiteral("%1/module%2/part%3/file%4.cpp").arg(root).arg(top).arg(sub).arg(f),
                    SourceFile(random));
    WriteFile(stamp, QByteArray());
    return root;
}

// 1,000,000 hit lines in 100 files.
QString HitTree()
{
    const QString root = BenchScratchDir() + QStringLiteral("/findinfiles-hits");
    const QString stamp = root + QStringLiteral("/.complete");
    if (QFile::exists(stamp))
        return root;
    QDir(root).removeRecursively();
    const QByteArray text = QByteArray("a hit here\n").repeated(10000);
    for (int f = 0; f < 100; ++f)
        WriteFile(QStringLiteral("%1/hits%2.txt").arg(root).arg(f), text);
    WriteFile(stamp, QByteArray());
    return root;
}

struct TOurRun {
    double Seconds = 0;
    qint64 HitLines = 0;
    qint64 WorstStallMs = 0;
};

TOurRun RunOurs(const QString& ARoot, const QString& AFindWhat, TInkorySearchEngine AEngine, int AThreads)
{
    QTabWidget pages;
    pages.resize(800, 400);
    pages.show();
    TOutput output(&pages);
    TFindInFilesRun run(&output);
    run.ThreadCount = AThreads;
    TFindInFilesOptions options;
    options.FindWhat = AFindWhat;
    options.Engine = AEngine;
    options.CaseSensitive = true;
    options.Directories = ARoot;
    options.FileType = QStringLiteral("*.*");
    QElapsedTimer timer;
    QElapsedTimer gap;
    TOurRun result;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(
        &probe, &QTimer::timeout, [&] { result.WorstStallMs = std::max(result.WorstStallMs, gap.restart()); });
    timer.start();
    gap.start();
    probe.start();
    // Waits in an event loop as the program does, leaving the cores to the search.
    QEventLoop loop;
    run.OnFinished = [&loop] { loop.quit(); };
    run.Start(options);
    if (run.Running())
        loop.exec();
    result.Seconds = double(timer.nsecsElapsed()) / 1e9;
    probe.stop();
    // Distinct lines with a hit, as grep -n prints them.
    const TOutputTreeModel* model = output.Tab(0)->Model;
    for (int r = 0; r < model->RootCount(); ++r) {
        std::set<int> lines;
        for (int c = 0; c < model->ChildCount(r); ++c)
            lines.insert(model->ChildRec(r, c).Line);
        result.HitLines += qint64(lines.size());
    }
    return result;
}

constexpr int Rounds = 5;

// Outside the searched tree, so that grep never reads its own output.
QString GrepOutputFile()
{
    return BenchScratchDir() + QStringLiteral("/findinfiles-grep.out");
}

// Seconds of one grep run, its lines written to the file.
double GrepOnce(const QStringList& AArguments)
{
    QProcess grep;
    grep.setStandardOutputFile(GrepOutputFile(), QIODevice::Truncate);
    QElapsedTimer timer;
    timer.start();
    grep.start(QStringLiteral("grep"), AArguments);
    grep.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

qint64 GrepLines(const QStringList& AArguments)
{
    GrepOnce(AArguments);
    QFile file(GrepOutputFile());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count('\n');
}

void PrintLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s", file.readAll().constData());
}

bool Compare(const char* AName, const QString& ARoot, const QString& AFindWhat, TInkorySearchEngine AEngine,
    const QString& AGrepSwitch)
{
    const QStringList grepArguments { QStringLiteral("-rn"), AGrepSwitch, AFindWhat, ARoot };
    const int cores = QThread::idealThreadCount();
    TOurRun one;
    TOurRun all;
    double grep = 0;
    for (int i = 0; i < Rounds; ++i) {
        const TOurRun oneRun = RunOurs(ARoot, AFindWhat, AEngine, 1);
        const TOurRun allRun = RunOurs(ARoot, AFindWhat, AEngine, cores);
        const double grepRun = GrepOnce(grepArguments);
        if (i == 0 || oneRun.Seconds < one.Seconds)
            one = oneRun;
        if (i == 0 || allRun.Seconds < all.Seconds)
            all = allRun;
        if (i == 0 || grepRun < grep)
            grep = grepRun;
    }
    PrintLoad();
    const qint64 grepLines = GrepLines(grepArguments);
    std::printf("%s: %lld hit lines, grep %lld: %s\n", AName, one.HitLines, grepLines,
        one.HitLines == grepLines && all.HitLines == grepLines ? "counts agree" : "COUNTS DIFFER");
    const QByteArray prefix = QByteArray("find_in_files_") + AName;
    BenchReport((prefix + "_one_thread_time").constData(), one.Seconds, "s");
    BenchReport((prefix + "_all_cores_time").constData(), all.Seconds, "s");
    BenchReport((prefix + "_grep_time").constData(), grep, "s");
    BenchReport((prefix + "_one_thread_vs_grep").constData(), one.Seconds / grep, "x");
    BenchReport((prefix + "_all_cores_speedup_vs_grep").constData(), grep / all.Seconds, "x");
    if (std::strcmp(AName, "literal") == 0) {
        BenchReport("find_in_files_one_thread_vs_grep", one.Seconds / grep, "x");
        BenchReport("find_in_files_all_cores_speedup_vs_grep", grep / all.Seconds, "x");
    }
    return one.HitLines == grepLines && all.HitLines == grepLines;
}

} // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    AppParams.UseIni = false;
    OptionsContainer()->NoIni();
    OptionsContainer()->SetOutputGroupResultsByFile(true);
    const QString tree = SourceTree();
    if (argc >= 2 && std::strcmp(argv[1], "--stall") == 0) {
        // The stall alone, with the given number of workers (one per core by default).
        const int threads = argc == 3 ? std::atoi(argv[2]) : QThread::idealThreadCount();
        const TOurRun hits = RunOurs(HitTree(), QStringLiteral("hit"), seNormal, threads);
        std::printf(
            "streamed %lld hit lines in %.2f s, worst stall %lld ms\n", hits.HitLines, hits.Seconds, hits.WorstStallMs);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--ours") == 0) {
        // Runs of ours alone with the given number of workers, for profiling.
        // "regex" after the count searches the regular expression; the run is repeated
        // as the comparison repeats it, so a profile shows the steady state.
        const bool regex = argc == 4 && std::strcmp(argv[3], "regex") == 0;
        for (int i = 0; i < 5; ++i) {
            const TOurRun run = RunOurs(tree, QString::fromLatin1(regex ? Expression : Literal),
                regex ? seRegularExpression : seNormal, std::atoi(argv[2]));
            std::printf("%.3f s, %lld hit lines\n", run.Seconds, run.HitLines);
        }
        return 0;
    }
    BenchReport("find_in_files_cores", QThread::idealThreadCount(), "cores");
    PrintLoad();
    // Warm-up: the tree in the page cache for both tools.
    GrepLines({ QStringLiteral("-rn"), QStringLiteral("-F"), QString::fromLatin1(Literal), tree });
    RunOurs(tree, QString::fromLatin1(Literal), seNormal, QThread::idealThreadCount());

    bool agree = Compare("literal", tree, QString::fromLatin1(Literal), seNormal, QStringLiteral("-F"));
    agree = Compare("regex", tree, QString::fromLatin1(Expression), seRegularExpression, QStringLiteral("-E")) && agree;
    QFile::remove(GrepOutputFile());

    const TOurRun hits = RunOurs(HitTree(), QStringLiteral("hit"), seNormal, QThread::idealThreadCount());
    std::printf("streamed %lld hit lines in %.2f s\n", hits.HitLines, hits.Seconds);
    BenchReport("find_in_files_worst_stall", double(hits.WorstStallMs), "ms");
    return agree ? 0 : 1;
}
