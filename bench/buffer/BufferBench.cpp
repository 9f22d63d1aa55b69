// Loading and saving a 100 MB UTF-8 text of about two million lines through the text
// buffer. The load is measured against "wc -m" in a UTF-8 locale, a separate process
// that reads the same file and decodes and counts every character of it (warm cache,
// best of a few runs), and also against "wc -l" (reads and counts line breaks only),
// against reading and converting the file whole in this process, and against the
// loader with one decoder (how every file was read before pieces were decoded side by
// side).
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/InkoryLinesLoader.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"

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

    const double loadFloor = Best(runs, [&] {
        QFile file(input);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        if (text.isEmpty())
            std::fprintf(stderr, "empty\n");
    });
    // The load alone: the buffer is made before the clock starts and freed after it
    // stops ("wc -m" has nothing to free); freeing the lines is reported on its own.
    double unload = 1e30;
    auto bestLoad = [&] {
        double best = 1e30;
        for (int i = 0; i < runs; ++i) {
            auto buffer = std::make_unique<TInkoryLines>(nullptr);
            best = std::min(best, Seconds([&] { buffer->LoadFromFile(input); }));
            unload = std::min(unload, Seconds([&] { buffer.reset(); }));
        }
        return best;
    };
    const double load = bestLoad();
    TInkoryLinesLoader::Tuning().Parallel = false;
    const double loadOneDecoder = bestLoad();
    TInkoryLinesLoader::Tuning() = TInkoryLoadTuning();
    bool toolsRan = true;
    const double countCharacters
        = Best(runs, [&] { toolsRan &= RunTool(QStringLiteral("wc"), { QStringLiteral("-m"), input }); });
    const double countLines
        = Best(runs, [&] { toolsRan &= RunTool(QStringLiteral("wc"), { QStringLiteral("-l"), input }); });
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
