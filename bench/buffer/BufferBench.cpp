// Loading and saving a 100 MB UTF-8 text of about two million lines through the text
// buffer, against the floor of reading and converting the file whole.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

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
    const double load = Best(runs, [&] {
        TInkoryLines buffer(nullptr);
        buffer.LoadFromFile(input);
    });

    BenchReport("buffer_load_floor", loadFloor * 1000, "ms");
    BenchReport("buffer_load", load * 1000, "ms");
    BenchReport("buffer_load_ratio", load / loadFloor, "x");
    BenchReport("buffer_save_floor", saveFloor * 1000, "ms");
    BenchReport("buffer_save", save * 1000, "ms");
    BenchReport("buffer_save_ratio", save / saveFloor, "x");
    QFile::remove(output);
    return 0;
}
