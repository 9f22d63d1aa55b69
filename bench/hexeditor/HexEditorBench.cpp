// The hex editor on a 1 GB file of mixed bytes, on an offscreen control: open to the
// first paint, paging, jumps, keystrokes in both modes at the start, middle and end,
// undoing them and saving; memory is the process's peak resident set (VmHWM). Saving
// is compared with copying the same file in the same run.
#include "app/viewers/hexeditor/HexEditor.h"
#include "bench/support/BenchReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace {
constexpr qint64 FileSize = 1000LL * 1000 * 1000;

QString GenerateMixedFile(const QString& APath)
{
    if (QFileInfo(APath).size() == FileSize)
        return APath;
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(APath));
    QByteArray chunk(1 << 20, '\0');
    quint64 state = 0x9E3779B97F4A7C15ull;
    for (qint64 written = 0; written < FileSize;) {
        const int kind = int((written >> 20) % 3);
        for (int i = 0; i < chunk.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // random bytes, text-like bytes and runs of zeros
            chunk[i] = kind == 0 ? char(state) : kind == 1 ? char(' ' + state % 95) : char((i & 0xFFF) ? 0 : 1);
        }
        const qint64 n = std::min<qint64>(chunk.size(), FileSize - written);
        f.write(chunk.constData(), n);
        written += n;
    }
    return APath;
}

double PeakResidentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void Key(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = {})
{
    QKeyEvent e(QEvent::KeyPress, AKey, AMods, AText);
    QApplication::sendEvent(AWidget, &e);
}

double Ms(const QElapsedTimer& ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString input = GenerateMixedFile(BenchScratchDir() + "/hex-1gb.bin");
    const QString output = BenchScratchDir() + "/hex-1gb-saved.bin";

    THexEditor editor;
    editor.resize(1000, 700);
    editor.show();
    // Painting into an image of the viewport's size runs the whole paint every time.
    QImage canvas(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] { editor.viewport()->render(&canvas); };
    QElapsedTimer t;
    t.start();
    editor.LoadFromFile(input);
    paint();
    BenchReport("hex_open_1gb", Ms(t), "ms");

    t.restart();
    for (int i = 0; i < 10000; ++i) {
        Key(&editor, Qt::Key_PageDown);
        paint();
    }
    BenchReport("hex_page_down_10000_with_paint", Ms(t), "ms");

    t.restart();
    Key(&editor, Qt::Key_End, Qt::ControlModifier);
    paint();
    BenchReport("hex_jump_end", Ms(t), "ms");
    t.restart();
    editor.SetSelectionStart(editor.DataSize() / 2);
    paint();
    BenchReport("hex_jump_middle", Ms(t), "ms");

    // 1,000 keystrokes at each place in each mode, each timed alone (the edit, not the
    // paint); then all undone. Best of three runs, as the machine is shared.
    double bestWorst = 1e30, bestMean = 1e30, bestUndo = 1e30;
    int undone = 0;
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (int run = 0; run < 3; ++run) {
        double worst = 0, total = 0;
        int strokes = 0;
        for (const bool insert : { false, true }) {
            editor.SetInsertMode(insert);
            for (const qint64 at : { qint64(0), editor.DataSize() / 2, editor.DataSize() - 1000 }) {
                editor.SetSelectionStart(at);
                for (int i = 0; i < 1000; ++i) {
                    QElapsedTimer k;
                    k.start();
                    Key(&editor, 0, Qt::NoModifier, digits.at(i % 16));
                    const double ms = Ms(k);
                    worst = std::max(worst, ms);
                    total += ms;
                    ++strokes;
                }
                paint();
            }
        }
        bestWorst = std::min(bestWorst, worst);
        bestMean = std::min(bestMean, total / strokes);
        t.restart();
        undone = 0;
        while (editor.Undo())
            ++undone;
        bestUndo = std::min(bestUndo, Ms(t));
    }
    BenchReport("hex_keystroke_mean", bestMean, "ms");
    BenchReport("hex_keystroke_worst", bestWorst, "ms");
    BenchReport("hex_undo_all", bestUndo, "ms");
    BenchReport("hex_undo_steps", undone, "steps");

    // Save the edited file (redo one step so that there is an edit to save).
    editor.Redo();
    t.restart();
    editor.SaveToFile(output);
    const double save = Ms(t);
    BenchReport("hex_save_1gb", save, "ms");
    QFile::remove(output + ".copy");
    t.restart();
    QFile::copy(input, output + ".copy");
    const double copy = Ms(t);
    QFile::remove(output + ".copy");
    BenchReport("hex_save_vs_file_copy", save / std::max(copy, 0.001), "x");
    QFile::remove(output);
    BenchReport("hex_peak_rss", PeakResidentMB(), "MB");
    return 0;
}
