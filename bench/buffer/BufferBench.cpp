// Loading and saving a 100 MB UTF-8 text of about two million lines through the text
// buffer. The load is measured against "wc -m" in a UTF-8 locale, a separate process
// that reads the same file and decodes and counts every character of it (warm cache,
// best of a few runs), and also against "wc -l" (reads and counts line breaks only),
// against reading and converting the file whole in this process, and against the
// loader with one decoder (how every file was read before pieces were decoded side by
// side). Memory is the resident growth of a load over the file's size, for the text and
// for the same text with a character that needs UTF-16 in every hundredth line.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/InkoryLinesLoader.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/runtime/HeapTuning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <functional>
#include <random>

namespace {

double Seconds(const std::function<void()>& AWork)
{
    QElapsedTimer timer;
    timer.start();
    AWork();
    return double(timer.nsecsElapsed()) / 1e9;
}

double Best(int ARuns, const std::function<void()>& AWork)
{
    double best = 1e30;
    for (int i = 0; i < ARuns; ++i)
        best = std::min(best, Seconds(AWork));
    return best;
}

// The benchmark text with a character that needs UTF-16 (U+20AC) at the start of every
// hundredth line, kept in the scratch folder like the text itself.
QString MixedText(const QString& AInput)
{
    const QString output = BenchScratchDir() + "/buffer-100mb-mixed.txt";
    QFile source(AInput);
    if (QFileInfo::exists(output) && QFileInfo(output).size() > QFileInfo(AInput).size())
        return output;
    QFile target(output);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(output));
    qint64 line = 0;
    while (!source.atEnd()) {
        QByteArray text = source.readLine();
        if (line++ % 100 == 0)
            text.prepend("\xE2\x82\xAC");
        target.write(text);
    }
    return output;
}

// Resident growth of loading AFile into a fresh buffer over its size, measured here as
// the first thing of a fresh process (see main).
double MemoryRatio(const QString& AFile)
{
    const double before = double(BenchResidentBytes());
    TInkoryLines lines(nullptr);
    lines.LoadFromFile(AFile);
    return (double(BenchResidentBytes()) - before) / double(QFileInfo(AFile).size());
}

// The same in a child process, so that the heap is as fresh as for the first figure.
double MemoryRatioInChild(const QString& AFile)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--memory-ratio"), AFile });
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().toDouble();
}

// Runs the program on the file in a child process; false when it did not run.
bool RunTool(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(AProgram, AArguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--memory-ratio") {
        std::printf("%.6f\n", MemoryRatio(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    const QString input = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");
    const QString output = BenchScratchDir() + "/buffer-saved.txt";
    const double size = double(QFileInfo(input).size());
    constexpr int runs = 3;

    // Memory first, while the heap is fresh.
    const double residentBefore = double(BenchResidentBytes());
    auto lines = std::make_unique<TInkoryLines>(nullptr);
    lines->LoadFromFile(input);
    const double residentAfter = double(BenchResidentBytes());
    if (lines->Encoding() != UTF8WithoutBOM())
        std::fprintf(stderr, "unexpected encoding detected\n");
    BenchReport("buffer_lines", lines->Count(), "lines");
    BenchReport("buffer_file_size", size / 1e6, "MB");
    BenchReport("buffer_rss_after_load", residentAfter / 1e6, "MB");
    BenchReport("buffer_memory_ratio", (residentAfter - residentBefore) / size, "x");
    BenchReport("buffer_memory_ratio_whole_process", residentAfter / size, "x");
    BenchReport("buffer_bytes_per_line", (residentAfter - residentBefore) / lines->Count(), "bytes");

    // Save: the floor converts the joined text and writes it.
    const QString whole = lines->Text();
    const double saveFloor = Best(runs, [&] {
        QFile file(output);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(whole.toUtf8());
    });
    const double save = Best(runs, [&] {
        QFile file(output);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        lines->SaveToStream(&file);
    });
    if (QFileInfo(output).size() != qint64(size))
        std::fprintf(stderr, "saved file differs in size\n");
    lines.reset();
    BenchReport("buffer_memory_ratio_utf8_mixed", MemoryRatioInChild(MixedText(input)), "x");

    const double loadFloor = Best(runs, [&] {
        QFile file(input);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        if (text.isEmpty())
            std::fprintf(stderr, "empty\n");
    });
    // The load alone: the buffer is made before the clock starts and freed after it
    // stops ("wc -m" has nothing to free); freeing the lines is reported on its own.
    // Between loads the freed memory goes back to the system, as the program gives it
    // back when a text is closed: every load starts from the same heap, as "wc" starts
    // in a fresh process, and none re-uses the pages the one before it left.
    double unload = 1e30;
    auto bestLoad = [&] {
        double best = 1e30;
        for (int i = 0; i < runs; ++i) {
            auto buffer = std::make_unique<TInkoryLines>(nullptr);
            best = std::min(best, Seconds([&] { buffer->LoadFromFile(input); }));
            unload = std::min(unload, Seconds([&] { buffer.reset(); }));
            FreeGivingMemoryBack([] {});
        }
        return best;
    };
    const double load = bestLoad();
    TInkoryLinesLoader::Tuning().Parallel = false;
    const double loadOneDecoder = bestLoad();
    TInkoryLinesLoader::Tuning() = TInkoryLoadTuning();
    bool toolsRan = true;
    const double countCharacters = Best(runs, [&] {
        toolsRan &= RunTool(QStringLiteral("wc"), { QStringLiteral("-m"), input });
    });
    const double countLines = Best(runs, [&] {
        toolsRan &= RunTool(QStringLiteral("wc"), { QStringLiteral("-l"), input });
    });
    if (!toolsRan)
        std::fprintf(stderr, "wc did not run\n");

    BenchReport("buffer_load", load * 1000, "ms");
    BenchReport("buffer_load_wc_chars", countCharacters * 1000, "ms");
    BenchReport("buffer_load_ratio", load / countCharacters, "x");
    BenchReport("buffer_load_wc_lines", countLines * 1000, "ms");
    BenchReport("buffer_load_ratio_wc_lines", load / countLines, "x");
    BenchReport("buffer_load_floor", loadFloor * 1000, "ms");
    BenchReport("buffer_load_floor_ratio", load / loadFloor, "x");
    BenchReport("buffer_unload", unload * 1000, "ms");
    BenchReport("buffer_load_one_decoder", loadOneDecoder * 1000, "ms");
    BenchReport("buffer_load_speedup", loadOneDecoder / load, "x");
    BenchReport("buffer_save_floor", saveFloor * 1000, "ms");
    BenchReport("buffer_save", save * 1000, "ms");
    BenchReport("buffer_save_ratio", save / saveFloor, "x");
    QFile::remove(output);
    return 0;
}
