// Editing cost against document size: one typed character in the middle of a text,
// with the change handling it triggers (no painting), and the undo and redo of
// 100,000 replacements made in one undo block.
#include "bench/editing/ReplaceAllBench.h"
#include "bench/support/BenchReport.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QStringList MakeLines(int ACount)
{
    QStringList lines;
    lines.reserve(ACount);
    for (int i = 0; i < ACount; ++i)
        lines.append(QStringLiteral("    int value%1 = counter + %1; // item").arg(i));
    return lines;
}

double Milliseconds(const std::function<void()>& AWork)
{
    QElapsedTimer timer;
    timer.start();
    AWork();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Microseconds per typed character in the middle line of a text of ALines lines.
double KeystrokeMicroseconds(QWidget& AParent, int ALines)
{
    auto* editor = new TInkory(&AParent);
    editor->resize(800, 600);
    editor->Lines()->LoadFromStrings(MakeLines(ALines));
    editor->SetTextPosition({ 5, ALines / 2 });
    constexpr int keys = 2000;
    const double ms = Milliseconds([&] {
        for (int i = 0; i < keys; ++i)
            editor->CommandProcessor(TKeyCommands::Char, QChar(u'a' + i % 26), nullptr);
    });
    delete editor;
    return ms * 1000.0 / keys;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget parent;
    parent.resize(800, 600);
    if (argc > 1 && QByteArray(argv[1]) == "replace") { // replace all alone, for profiling it
        QWidget window;
        window.resize(800, 600);
        window.show();
        return RunReplaceAllBench(window) ? 0 : 1;
    }

    const double small = KeystrokeMicroseconds(parent, 1000);
    const double large = KeystrokeMicroseconds(parent, 2000000);
    BenchReport("editing_keystroke_1k_lines", small, "us");
    BenchReport("editing_keystroke_2m_lines", large, "us");
    BenchReport("editing_keystroke_ratio_2m_to_1k", large / small, "x");

    // 100,000 replacements through the text-changing methods, one undo block.
    auto* editor = new TInkory(&parent);
    editor->resize(800, 600);
    editor->Lines()->LoadFromStrings(MakeLines(2000000));
    constexpr int hits = 100000;
    const double replace = Milliseconds([&] {
        editor->BeginUpdate();
        editor->BeginUndoBlock();
        for (int i = 0; i < hits; ++i) {
            const int line = i * 20;
            editor->SetTextBetween({ 9, line }, { 14, line }, QStringLiteral("number"));
        }
        editor->EndUndoBlock();
        editor->EndUpdate();
    });
    const double undo = Milliseconds([&] { editor->DoUndo(); });
    const bool undone = editor->Lines()->Strings(20).mid(8, 5) == QStringLiteral("value");
    const double redo = Milliseconds([&] { editor->DoRedo(); });
    const bool redone = editor->Lines()->Strings(20).mid(8, 6) == QStringLiteral("number");
    if (!undone || !redone)
        std::fprintf(stderr, "undo or redo did not restore the text\n");
    BenchReport("editing_replace_100k_hits", replace, "ms");
    BenchReport("editing_undo_100k_hits", undo, "ms");
    BenchReport("editing_redo_100k_hits", redo, "ms");
    delete editor;

    QWidget window; // replace all in a shown control, as a user runs it
    window.resize(800, 600);
    window.show();
    const bool replaced = RunReplaceAllBench(window);
    return undone && redone && replaced ? 0 : 1;
}
