// The control on a 100 MB text of about two million lines: opening it (load to the
// first painted frame), scrolling to the end, word wrap on and off, and a jump to a
// line in the middle, each against the bare buffer load of the same file, and the resident
// size after the opened file's control is closed against the size before it was opened.
// The bare load and the open are each measured alike: in a fresh child process, best of three, so that
// neither reuses memory pages the other freed. Word wrap on is measured as a user meets it,
// on a control that has just opened the file, in a fresh child process, best of five, until
// every row is known; at 40 columns also the longest the event loop was held meanwhile.
// Then 33 MB of C++ opened with the C++ highlighter against the same file opened as plain
// text (each in fresh children, best of seven, plain and highlighted taking turns), a jump far into the highlighted
// file with its frame, right after the open returned and painted its first frame and again once the idle slices that
// follow the open are done, and how long those take.
#include "bench/support/BenchCppText.h"
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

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

// Switches word wrap on and waits until every row is known (the rows past those on screen
// are laid out in idle slices of the event loop); answers the milliseconds that took and
// sets ALongestHold to the longest the event loop was held at a time meanwhile.
double WrapOnUntilRowsKnown(TInkory& AEditor, double& ALongestHold)
{
    QElapsedTimer total;
    total.start();
    ALongestHold = Milliseconds([&] { AEditor.WordWrap()->SetActive(true); });
    while (!AEditor.ViewModel().RowsComplete())
        ALongestHold = std::max(ALongestHold, Milliseconds([] { QCoreApplication::processEvents(); }));
    return double(total.nsecsElapsed()) / 1e6;
}

// Resident size after a shown control opened the file, painted it and was closed, over the
// size before, in this process. Before is taken once a first control was shown, painted and
// closed, so that what any first control sets up for good (fonts, style, caches) is in both.
double ResidentAfterCloseVsBefore(const QString& AInput)
{
    {
        TInkory editor;
        editor.resize(1000, 700);
        editor.show();
        editor.Lines()->SetText(QStringLiteral("warm\nup\n"));
        Frame(editor);
    }
    QCoreApplication::processEvents();
    const double before = double(BenchResidentBytes());
    double open = 0;
    {
        TInkory editor;
        editor.resize(1000, 700);
        editor.show();
        editor.LoadFromFile(AInput);
        Frame(editor);
        open = double(BenchResidentBytes());
    }
    QCoreApplication::processEvents();
    const double after = double(BenchResidentBytes());
    std::fprintf(stderr, "  (resident %.0f MB before, %.0f MB open, %.0f MB after closing)\n", before / 1e6, open / 1e6,
        after / 1e6);
    return after / before;
}

// The longest of a few key presses that type a character at the end of the file's first
// line, each with the frame that shows it, after End took the caret there.
double KeystrokeAtLineEnd(const QString& AInput)
{
    TInkory editor;
    editor.resize(1000, 700);
    editor.show();
    editor.LoadFromFile(AInput);
    Frame(editor);
    const auto press = [&](Qt::Key AKey, const QString& AText) {
        QKeyEvent event(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        QApplication::sendEvent(&editor, &event);
        Frame(editor);
    };
    const int length = editor.Lines()->StringLength(0);
    press(Qt::Key_End, QString());
    press(Qt::Key_X, QStringLiteral("x")); // the first edit of the text, not measured
    double longest = 0;
    for (int i = 0; i < 5; ++i)
        longest = std::max(longest, Milliseconds([&] { press(Qt::Key_X, QStringLiteral("x")); }));
    if (editor.Lines()->StringLength(0) != length + 6)
        std::fprintf(stderr, "the keys did not type at the end of the line\n");
    return longest;
}

// One measurement in this process, printed for the parent: "bare" loads the buffer
// alone, "open" loads the control and paints its first frame, "wrap" switches word wrap
// on in a control that has just opened and painted the file and waits until every row is
// known ("wrap-40" at a right margin of 40 columns, and it prints the longest hold of
// the event loop after the total: both come from the same switch).
int RunChild(const QString& AMode, const QString& AInput)
{
    double ms = 0;
    const bool highlighted = AMode.endsWith(QLatin1String("-highlighted"));
    if (AMode == QLatin1String("close")) {
        std::printf("%.3f\n", ResidentAfterCloseVsBefore(AInput));
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (AMode == QLatin1String("keystroke")) {
        std::printf("%.3f\n", KeystrokeAtLineEnd(AInput));
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (AMode == QLatin1String("bare")) {
        auto lines = std::make_unique<TInkoryLines>(nullptr);
        ms = Milliseconds([&] { lines->LoadFromFile(AInput); });
    } else {
        TInkory editor;
        editor.resize(1000, 700);
        editor.show();
        if (highlighted)
            editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
        const auto open = [&] {
            editor.LoadFromFile(AInput);
            Frame(editor);
        };
        if (AMode.startsWith(QLatin1String("wrap"))) {
            open();
            if (AMode.startsWith(QLatin1String("wrap-40"))) {
                // Most lines break when rows end at a right margin of 40 columns.
                editor.RightMargin()->SetPosition(40);
                editor.WordWrap()->SetWidth(wwwRightMargin);
            }
            double longestHold = 0;
            ms = WrapOnUntilRowsKnown(editor, longestHold);
            if (AMode == QLatin1String("wrap-40")) {
                std::printf("%.3f %.3f\n", ms, longestHold);
                std::fflush(stdout);
                std::_Exit(0);
            }
        } else if (AMode == QLatin1String("settle-highlighted")) {
            open();
            // The idle slices that work out the remaining states and the fold ranges.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 60000
                && (editor.Lines()->RangesKnown() != INT_MAX || editor.AllCodeFoldingRanges()->AllCount() == 0))
                QCoreApplication::processEvents();
            ms = double(settle.nsecsElapsed()) / 1e6;
        } else if (AMode.startsWith(QLatin1String("jump-"))) {
            open();
            if (AMode == QLatin1String("jump-settled-highlighted"))
                while (editor.Lines()->RangesKnown() != INT_MAX)
                    QCoreApplication::processEvents();
            const int target = editor.Lines()->Count() * 9 / 10;
            ms = Milliseconds([&] {
                editor.GoToLineAndSetPosition(target, 1, rpMiddle);
                Frame(editor);
            });
            if (editor.TextPosition().Line != target)
                std::fprintf(stderr, "jump missed its line\n");
        } else
            ms = Milliseconds(open);
    }
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    std::_Exit(0); // the time to free the text is not part of either figure
}

// The figures one child run of a mode printed; empty when the child failed.
std::vector<double> ChildFigures(const QString& AMode, const QString& AInput)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), AMode, AInput });
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    std::vector<double> figures;
    for (const QString& word : QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ')) {
        bool ok = false;
        figures.push_back(word.toDouble(&ok));
        if (!ok)
            return {};
    }
    return figures;
}

// One child run of a mode; negative when the child failed.
double ChildRun(const QString& AMode, const QString& AInput)
{
    const std::vector<double> figures = ChildFigures(AMode, AInput);
    return figures.empty() ? -1 : figures.front();
}

// The best of ARuns child runs of a mode that prints AFigures figures, each figure's best
// taken on its own; negative when a child failed.
std::vector<double> BestChildFigures(const QString& AMode, const QString& AInput, std::size_t AFigures, int ARuns = 3)
{
    std::vector<double> best(AFigures, 1e30);
    for (int run = 0; run < ARuns; ++run) {
        const std::vector<double> figures = ChildFigures(AMode, AInput);
        if (figures.size() != AFigures)
            return std::vector<double>(AFigures, -1);
        for (std::size_t i = 0; i < AFigures; ++i)
            best[i] = std::min(best[i], figures[i]);
    }
    return best;
}

// Best of ARuns child runs of each mode, the modes taking turns round by round, so that
// a change of the machine's load meets every mode alike; negative when a child failed.
std::vector<double> ChildMilliseconds(const QStringList& AModes, const QString& AInput, int ARuns)
{
    std::vector<double> best(std::size_t(AModes.size()), 1e30);
    for (int run = 0; run < ARuns; ++run)
        for (qsizetype mode = 0; mode < AModes.size(); ++mode) {
            const double ms = ChildRun(AModes[mode], AInput);
            if (ms < 0)
                return std::vector<double>(best.size(), -1);
            best[std::size_t(mode)] = std::min(best[std::size_t(mode)], ms);
        }
    return best;
}

double ChildMilliseconds(const QString& AMode, const QString& AInput, int ARuns = 3)
{
    return ChildMilliseconds(QStringList { AMode }, AInput, ARuns).front();
}

// The figures on the 100 MB plain text.
int RunPlainText()
{
    const QString input = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");

    const double bare = ChildMilliseconds(QStringLiteral("bare"), input);
    const double open = ChildMilliseconds(QStringLiteral("open"), input);
    const double wrapOn = ChildMilliseconds(QStringLiteral("wrap"), input, 5);
    const std::vector<double> narrow = BestChildFigures(QStringLiteral("wrap-40"), input, 2);
    const double narrowOn = narrow[0];
    const double narrowStall = narrow[1];
    const double afterClose = ChildRun(QStringLiteral("close"), input);
    if (bare < 0 || open < 0 || wrapOn < 0 || narrowOn < 0 || narrowStall < 0 || afterClose < 0) {
        std::fprintf(stderr, "a child measurement failed\n");
        return 1;
    }

    TInkory editor;
    editor.resize(1000, 700);
    editor.show();
    editor.LoadFromFile(input);
    Frame(editor);
    const int lines = editor.Lines()->Count();
    const double scroll = Milliseconds([&] {
        editor.SetTopLine(editor.LineNumbersCount());
        Frame(editor);
    });
    double hold = 0;
    WrapOnUntilRowsKnown(editor, hold);
    const int wrappedRows = editor.LineNumbersCount();
    const double wrapOff = Milliseconds([&] { editor.WordWrap()->SetActive(false); });
    editor.RightMargin()->SetPosition(40);
    editor.WordWrap()->SetWidth(wwwRightMargin);
    WrapOnUntilRowsKnown(editor, hold);
    const int narrowRows = editor.LineNumbersCount();
    editor.WordWrap()->SetActive(false);
    const double jump = Milliseconds([&] { editor.GoToLineAndSetPosition(lines / 2, 1, rpMiddle); });
    const double jumpFrame = Milliseconds([&] { Frame(editor); });
    if (editor.TextPosition().Line != lines / 2)
        std::fprintf(stderr, "jump missed its line\n");

    BenchReport("control_lines", lines, "lines");
    BenchReport("buffer_rss_after_close_vs_before", afterClose, "x");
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
    BenchReport("control_word_wrap_on_40_columns_stall_ms", narrowStall, "ms");
    BenchReport("control_wrapped_rows_40_columns", narrowRows, "rows");
    BenchReport("control_jump_to_middle", jump, "ms");
    BenchReport("control_jump_to_middle_ratio", jump / bare, "x");
    BenchReport("control_frame_after_jump", jumpFrame, "ms");
    return 0;
}

// The 100 MB text as one line: its bytes with each line break but the last made a space.
QString OneLineText(const QString& ALines)
{
    const QString fileName = BenchScratchDir() + "/one-line-100mb.txt";
    if (QFileInfo(fileName).size() == QFileInfo(ALines).size())
        return fileName;
    QFile in(ALines), out(fileName);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(fileName));
    QByteArray bytes = in.readAll();
    std::replace(bytes.begin(), bytes.end() - 1, '\n', ' ');
    out.write(bytes);
    return fileName;
}

// The figures on 100 MB of one line against the same bytes in lines.
int RunOneLine()
{
    const QString lines = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");
    const QString oneLine = OneLineText(lines);
    const double linesOpen = ChildMilliseconds(QStringLiteral("open"), lines);
    const double oneLineOpen = ChildMilliseconds(QStringLiteral("open"), oneLine);
    const double keystroke = ChildRun(QStringLiteral("keystroke"), oneLine);
    if (linesOpen < 0 || oneLineOpen < 0 || keystroke < 0) {
        std::fprintf(stderr, "a child measurement failed\n");
        return 1;
    }
    BenchReport("control_open_100mb_lines", linesOpen, "ms");
    BenchReport("control_open_100mb_one_line", oneLineOpen, "ms");
    BenchReport("control_open_100mb_one_line_vs_lines", oneLineOpen / linesOpen, "x");
    BenchReport("editing_keystroke_end_of_100mb_line", keystroke, "ms");
    return 0;
}

// The figures on 33 MB of C++, highlighted and plain.
int RunHighlightedText()
{
    const QString cpp = BenchGenerateCppText(BenchScratchDir() + "/export-cpp-33mb.cpp");
    if (cpp.isEmpty()) {
        std::fprintf(stderr, "no C++ headers under /usr/include/c++ to build the C++ text from\n");
        return 1;
    }
    // Both opens are noisy on a busy machine: more rounds, taking turns.
    const std::vector<double> opens
        = ChildMilliseconds({ QStringLiteral("open-plain"), QStringLiteral("open-highlighted") }, cpp, 7);
    const double plainOpen = opens[0];
    const double highlightedOpen = opens[1];
    const double highlightedJump = ChildMilliseconds(QStringLiteral("jump-highlighted"), cpp);
    const double settledJump = ChildMilliseconds(QStringLiteral("jump-settled-highlighted"), cpp);
    const double settle = ChildMilliseconds(QStringLiteral("settle-highlighted"), cpp);
    if (plainOpen < 0 || highlightedOpen < 0 || highlightedJump < 0 || settledJump < 0 || settle < 0) {
        std::fprintf(stderr, "a child measurement failed\n");
        return 1;
    }
    BenchReport("control_open_plain_cpp_33mb", plainOpen, "ms");
    BenchReport("control_open_highlighted_cpp_33mb", highlightedOpen, "ms");
    BenchReport("control_open_highlighted_vs_plain", highlightedOpen / plainOpen, "x");
    BenchReport("control_jump_highlighted_frame_ms", highlightedJump, "ms");
    BenchReport("control_highlight_idle_work_after_open", settle, "ms");
    BenchReport("control_jump_highlighted_settled_frame_ms", settledJump, "ms");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child" && QByteArray(argv[2]) == "close")
        KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // "--highlighted" runs only the C++ figures, as when working on the highlighted open.
    if (argc == 2 && QByteArray(argv[1]) == "--highlighted")
        return RunHighlightedText();
    // "--wrap" runs only the word-wrap figures at 40 columns.
    if (argc == 2 && QByteArray(argv[1]) == "--wrap") {
        const QString input = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");
        const std::vector<double> narrow = BestChildFigures(QStringLiteral("wrap-40"), input, 2);
        const double total = narrow[0];
        const double stall = narrow[1];
        BenchReport("control_word_wrap_on_40_columns", total, "ms");
        BenchReport("control_word_wrap_on_40_columns_stall_ms", stall, "ms");
        return total < 0 || stall < 0 ? 1 : 0;
    }
    // "--one-line" runs only the figures of the text in one line.
    if (argc == 2 && QByteArray(argv[1]) == "--one-line")
        return RunOneLine();
    // "--close" runs only the memory figure of closing the 100 MB text.
    if (argc == 2 && QByteArray(argv[1]) == "--close") {
        const double ratio
            = ChildRun(QStringLiteral("close"), BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt"));
        BenchReport("buffer_rss_after_close_vs_before", ratio, "x");
        return ratio < 0 ? 1 : 0;
    }
    const int plain = RunPlainText();
    const int oneLine = plain != 0 ? plain : RunOneLine();
    return oneLine != 0 ? oneLine : RunHighlightedText();
}
