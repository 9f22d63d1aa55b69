// The control on a 100 MB text of about two million lines: opening it (load to the
// first painted frame), scrolling to the end, word wrap on and off, and a jump to a
// line in the middle, each against the bare buffer load of the same file.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

double Milliseconds(const std::function<void()>& AWork)
{
    QElapsedTimer timer;
    timer.start();
    AWork();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Frame(TInkory& AEditor)
{
    QImage image(AEditor.viewport()->size(), QImage::Format_RGB32);
    AEditor.viewport()->render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString input = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");

    // The bare load, best of three (later runs reuse the memory the earlier ones freed,
    // as the control does), without the time to free the lines.
    double bare = 1e30;
    for (int run = 0; run < 3; ++run) {
        auto lines = std::make_unique<TInkoryLines>(nullptr);
        bare = std::min(bare, Milliseconds([&] { lines->LoadFromFile(input); }));
    }

    TInkory editor;
    editor.resize(1000, 700);
    editor.show();
    const double open = Milliseconds([&] {
        editor.LoadFromFile(input);
        Frame(editor);
    });
    const int lines = editor.Lines()->Count();
    const double scroll = Milliseconds([&] {
        editor.SetTopLine(editor.LineNumbersCount());
        Frame(editor);
    });
    const double wrapOn = Milliseconds([&] { editor.WordWrap()->SetActive(true); });
    const int wrappedRows = editor.LineNumbersCount();
    const double wrapOff = Milliseconds([&] { editor.WordWrap()->SetActive(false); });
    // Most lines break when rows end at a right margin of 40 columns.
    editor.RightMargin()->SetPosition(40);
    editor.WordWrap()->SetWidth(wwwRightMargin);
    const double narrowOn = Milliseconds([&] { editor.WordWrap()->SetActive(true); });
    const int narrowRows = editor.LineNumbersCount();
    editor.WordWrap()->SetActive(false);
    const double jump = Milliseconds([&] { editor.GoToLineAndSetPosition(lines / 2, 1, rpMiddle); });
    const double jumpFrame = Milliseconds([&] { Frame(editor); });
    if (editor.TextPosition().Line != lines / 2)
        std::fprintf(stderr, "jump missed its line\n");

    BenchReport("control_lines", lines, "lines");
    BenchReport("control_wrapped_rows", wrappedRows, "rows");
    BenchReport("control_bare_buffer_load", bare, "ms");
    BenchReport("control_open", open, "ms");
    BenchReport("control_open_ratio", open / bare, "x");
    BenchReport("control_scroll_to_end", scroll, "ms");
    BenchReport("control_scroll_to_end_ratio", scroll / bare, "x");
    BenchReport("control_word_wrap_on", wrapOn, "ms");
    BenchReport("control_word_wrap_on_ratio", wrapOn / bare, "x");
    BenchReport("control_word_wrap_off", wrapOff, "ms");
    BenchReport("control_word_wrap_off_ratio", wrapOff / bare, "x");
    BenchReport("control_word_wrap_on_40_columns", narrowOn, "ms");
    BenchReport("control_word_wrap_on_40_columns_ratio", narrowOn / bare, "x");
    BenchReport("control_wrapped_rows_40_columns", narrowRows, "rows");
    BenchReport("control_jump_to_middle", jump, "ms");
    BenchReport("control_jump_to_middle_ratio", jump / bare, "x");
    BenchReport("control_frame_after_jump", jumpFrame, "ms");
    return 0;
}
