// Code folding and the left margin: a full fold scan of a 200,000-line C++ text,
// collapsing and expanding everything, an edit inside a large collapsed region, a steady
// 1000 x 700 frame with line numbers and fold marks in the middle of the 100 MB text,
// and a typed character with the repaint it asks for (and, for comparison, with a whole
// frame). The scan is compared with the floor of any
// scan, one pass over the same lines that only looks at every character.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

class TBenchInkory : public TInkory {
public:
    void Render(QPainter* ACanvas) { Paint(ACanvas); }
};

// A C++ text of ALines lines: functions of nested blocks with comments and strings
// holding braces, so that the scan meets every kind of token it skips.
QString CppText(int ALines)
{
    QStringList lines;
    lines.reserve(ALines);
    for (int f = 0; lines.size() < ALines; ++f) {
        lines << QStringLiteral("// function %1 { not a block }").arg(f);
        lines << QStringLiteral("int function%1(int a)").arg(f) << QStringLiteral("{");
        for (int b = 0; b < 4; ++b) {
            lines << QStringLiteral("    if (a > %1) {").arg(b);
            lines << QStringLiteral("        const char* s = \"} {\";") << QStringLiteral("        a += %1;").arg(b);
            lines << QStringLiteral("        while (a < 10) {") << QStringLiteral("            ++a; /* } */");
            lines << QStringLiteral("        }") << QStringLiteral("    }");
        }
        lines << QStringLiteral("    return a;") << QStringLiteral("}") << QString();
    }
    lines.resize(ALines);
    return lines.join(u'\n');
}

// The best of a few runs, in milliseconds.
double BestMilliseconds(const std::function<void()>& AWork, int ARuns = 3)
{
    double best = 1e18;
    for (int i = 0; i < ARuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        AWork();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Delivers the viewport's paint events itself, to count them, sum the area they cover
// and time the control's own handling of them (what the window system does around a
// paint event, which differs from one platform to the next, is left out).
class TPaintCounter : public QObject {
public:
    int Events = 0;
    qint64 Pixels = 0;
    qint64 Nanoseconds = 0;
    void Reset() { Events = 0, Pixels = 0, Nanoseconds = 0; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::Paint)
            return QObject::eventFilter(AWatched, AEvent);
        ++Events;
        const QRect rect = static_cast<QPaintEvent*>(AEvent)->region().boundingRect();
        Pixels += qint64(rect.width()) * rect.height();
        QElapsedTimer timer;
        timer.start();
        AWatched->event(AEvent);
        Nanoseconds += timer.nsecsElapsed();
        return true;
    }
};

double FrameMilliseconds(TBenchInkory& AEditor, QImage& AImage)
{
    const auto frame = [&] {
        QPainter painter(&AImage);
        AEditor.Render(&painter);
    };
    frame();
    constexpr int Frames = 30;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Frames; ++i)
        frame();
    return timer.nsecsElapsed() / 1e6 / Frames;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchInkory editor;
    editor.resize(1000, 700);
    editor.show(); // shown on the offscreen platform: its repaints come as paint events
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
    editor.CodeFolding()->SetVisible(true);

    constexpr int Lines = 200000;
    editor.SetText(CppText(Lines));
    const double scan = BestMilliseconds([&] { editor.InitCodeFolding(); });
    int floorCount = 0;
    const double floor = BestMilliseconds([&] {
        for (int i = 0; i < editor.Lines()->Count(); ++i)
            for (const QChar c : editor.Lines()->Strings(i))
                floorCount += c == u'{' ? 1 : 0;
    });
    if (editor.AllCodeFoldingRanges()->AllCount() < Lines / 10 || floorCount == 0)
        qFatal("the scan found %d ranges", editor.AllCodeFoldingRanges()->AllCount());
    BenchReport("fold_scan_200k_lines", scan, "ms");
    BenchReport("fold_scan_200k_lines_ratio", scan / floor, "x");

    BenchReport("fold_collapse_expand_all", BestMilliseconds([&] {
        editor.CollapseAll();
        editor.ExpandAll();
    }),
        "ms");

    // A large region collapsed: the outer block of a function of 100,000 lines.
    QString big = QStringLiteral("int big()\n{\n");
    for (int i = 0; i < 100000; ++i)
        big += QStringLiteral("    value += %1;\n").arg(i);
    big += QStringLiteral("}\nint after() { return 0; }\n");
    editor.SetText(big);
    const double edit = BestMilliseconds([&] {
        editor.CollapseAll();
        editor.InsertLine(50000, QStringLiteral("    value += 1;")); // a line inside the collapsed block
        editor.DeleteLines(50000, 1);
    });
    if (!editor.GetCollapsableFoldRangeForLine(2) || !editor.GetCollapsableFoldRangeForLine(2)->Collapsed)
        qFatal("the edited region did not stay collapsed");
    BenchReport("fold_edit_in_collapsed_region", edit, "ms");

    editor.LoadFromFile(BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt"));
    editor.SizeOrFontChanged(false);
    editor.SetTopLine(editor.Lines()->Count() / 2);
    editor.SetTextPosition({ 1, editor.TopLine() + 10 });
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);
    BenchReport("paint_frame_with_margin", FrameMilliseconds(editor, image), "ms");

    // A typed character and the repaint it asks for, as the window system delivers it:
    // the pending update requests are sent, so the control paints what it invalidated.
    TPaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    app.processEvents();
    counter.Reset();
    constexpr int Keys = 200;
    QElapsedTimer timer;
    qint64 commands = 0;
    timer.start();
    for (int i = 0; i < Keys; ++i) {
        QElapsedTimer command;
        command.start();
        editor.CommandProcessor(TKeyCommands::Char, u'x', nullptr);
        commands += command.nsecsElapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    const double cycle = timer.nsecsElapsed() / 1e3 / Keys;
    if (counter.Events < Keys)
        qFatal("only %d of %d keystrokes were painted", counter.Events, Keys);
    BenchReport("keystroke_with_repaint", (commands + counter.Nanoseconds) / 1e3 / Keys, "us");
    BenchReport("keystroke_with_platform_repaint_cycle", cycle, "us");
    BenchReport("keystroke_repainted_rows",
        double(counter.Pixels) / counter.Events / editor.LineHeight() / editor.viewport()->width(), "rows");

    // The same keystrokes followed by a whole frame, for comparison.
    timer.restart();
    for (int i = 0; i < Keys; ++i) {
        editor.CommandProcessor(TKeyCommands::Char, u'x', nullptr);
        QPainter painter(&image);
        editor.Render(&painter);
    }
    BenchReport("keystroke_with_whole_frame", timer.nsecsElapsed() / 1e3 / Keys, "us");
    return 0;
}
