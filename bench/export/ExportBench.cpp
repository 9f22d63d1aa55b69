// HTML export of a 33 MB C++ text (the C++ standard library headers concatenated, and
// repeated up to the size) with the C++ definition, against kate-syntax-highlighter
// writing HTML of the same file. Both sides are timed from reading the file to the
// written document, best of a few runs; the anchor runs as a program.
#include "bench/support/BenchCppText.h"
#include "bench/support/BenchReport.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// A negative time stands for a failed run: it ends the series at once and is passed on as -1, so a
// failure never mixes with good times.
template <typename F> double Best(int ARuns, F AMeasure)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < ARuns; ++i) {
        const double seconds = AMeasure();
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

// Each run takes a new editor, and the highlighter definition is loaded before the timer starts.
// KateSeconds times a whole program, its start included.
double OurSeconds(const QString& AInput, const QString& AOutput)
{
    TInkory editor;
    // SCRIVELLE_DATA must be a string literal from the build, as it is joined with the path by
    // standing next to it.
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
    QElapsedTimer timer;
    timer.start();
    editor.LoadFromFile(AInput);
    editor.ExportToHTML(AOutput);
    return timer.nsecsElapsed() / 1e9;
}

double KateSeconds(const QString& AProgram, const QString& AInput, const QString& AOutput)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram,
        { QStringLiteral("-s"), QStringLiteral("C++"), QStringLiteral("-f"), QStringLiteral("html"),
            QStringLiteral("-o"), AOutput, AInput });
    // -1 waits without limit; the default of 30 seconds could cut off a slow run. A program that
    // does not start also ends up here.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before OurSeconds makes its editor, which is a widget.
    QApplication app(argc, argv);
    const QString input = BenchGenerateCppText(BenchScratchDir() + "/export-cpp-33mb.cpp");
    if (input.isEmpty()) {
        std::fprintf(stderr, "no C++ headers under /usr/include/c++ to build the sample from\n");
        return 1;
    }
    // Millions of bytes: 33 MB exported in 3 s reports as 11 MB/s.
    const double megabytes = QFileInfo(input).size() / 1e6;
    const QString output = BenchScratchDir() + "/export-cpp-33mb.html";
    const double ours = Best(3, [&] { return OurSeconds(input, output); });
    BenchReport("html_export_seconds", ours, "s");
    BenchReport("html_export_throughput", megabytes / ours, "MB/s");
    // The runs overwrite one output file, so this is the size of the last one.
    BenchReport("html_export_output_size", QFileInfo(output).size() / 1e6, "MB");

    const QString kate = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    // A missing program is no failure: the figures above are already reported and the exit code is
    // 0. One that is there but fails gives 1.
    if (kate.isEmpty()) {
        std::printf("anchor kate-syntax-highlighter is missing (package libkf5syntaxhighlighting-tools): "
                    "no comparison\n");
        return 0;
    }
    const double theirs = Best(2, [&] { return KateSeconds(kate, input, BenchScratchDir() + "/export-kate.html"); });
    if (theirs < 0) {
        std::fprintf(stderr, "kate-syntax-highlighter failed\n");
        return 1;
    }
    BenchReport("html_export_kate_seconds", theirs, "s");
    BenchReport("html_export_kate_throughput", megabytes / theirs, "MB/s");
    // Kate's time is on top, so larger is better: 6 s against 2 s gives 3.
    BenchReport("html_export_speedup_vs_kate_highlighter", theirs / ours, "x");
    return 0;
}
