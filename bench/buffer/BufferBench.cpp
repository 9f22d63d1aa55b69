// Loading and saving a 100 MB UTF-8 text of about two million lines through the text
// buffer, against the floor of reading and converting the file whole.
#include "bench/support/BenchReport.h"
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

constexpr qint64 TargetSize = 100 * 1000 * 1000;

// Mixed line lengths (0 to 100 characters, about 50 on average), some indented with
// tabs, now and then a non-ASCII word; deterministic.
QString Generate(const QString& AFileName)
{
    QFileInfo info(AFileName);
    if (info.exists() && info.size() >= TargetSize && info.size() < TargetSize + 200)
        return AFileName;
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(AFileName));
    std::mt19937 random(20261216);
    static const char* const words[] = { "int", "return", "value", "buffer", "line", "for", "if", "else", "count",
        "while", "x", "= 0;", "{", "}", "text", "// note", "QString", "index" };
    static const char* const foreign[]
        = { "gr\xC3\xBC\xC3\x9F", "\xE2\x82\xAC", "na\xC3\xAFve", "\xE6\x97\xA5\xE6\x9C\xAC" };
    QByteArray chunk;
    qint64 written = 0;
    while (written < TargetSize) {
        QByteArray line;
        const int indent = int(random() % 4);
        line.append(QByteArray(indent, '\t'));
        const int length = int(random() % 101);
        while (line.size() < length) {
            line.append(random() % 150 == 0 ? foreign[random() % 4] : words[random() % std::size(words)]);
            line.append(' ');
        }
        line.append('\n');
        if (written + line.size() > TargetSize)
            line = QByteArray(TargetSize - written - 1, 'z') + '\n';
        chunk.append(line);
        written += line.size();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return AFileName;
}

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
    const QString input = Generate(BenchScratchDir() + "/buffer-100mb.txt");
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
