// One full 1920 x 1080 frame of the editor control, painted offscreen with the default
// text font and the C++ highlighter, at the top, the middle and the end of a 100 MB
// text of about two million lines and of a file that is one 1 MB line. A frame must
// cost the same wherever it is: only the visible rows may be touched. A steady frame in
// the middle, painted as a paint event paints it, is set against the floor of drawing the
// same rows' text bare: QPainter::drawText in the same font, one call per run of tokens
// that look alike, no caches; each side the processor time of 20 frames, in alternating
// rounds, best round of each.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryTabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace {

class TBenchInkory : public TInkory {
public:
    void Render(QPainter* ACanvas) { Paint(ACanvas); }
};

// Milliseconds per frame, the mean of several frames after one warm-up frame.
double MeanFrameMilliseconds(const std::function<void()>& AFrame)
{
    AFrame();
    constexpr int Frames = 20;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Frames; ++i)
        AFrame();
    return timer.nsecsElapsed() / 1e6 / Frames;
}

double FrameMilliseconds(TBenchInkory& AEditor, QImage& AImage)
{
    return MeanFrameMilliseconds([&] {
        QPainter painter(&AImage);
        AEditor.Render(&painter);
    });
}

// A run of text in one colour and style at its baseline.
struct TBareRun {
    QPointF Baseline;
    QString Text;
    QColor Color;
    int Style = 0; // bit 0 bold, bit 1 italic
};

// The token runs of the rows in view, as the highlighter colours them: tokens that look
// alike are joined (blanks join whatever run they follow), tabs advance by columns.
std::vector<TBareRun> BareRuns(TBenchInkory& AEditor, const QFont& AFont)
{
    std::vector<TBareRun> runs;
    TInkoryHighlighter* highlighter = AEditor.Highlighter();
    const QFontMetricsF metrics(AFont);
    const qreal cell = metrics.horizontalAdvance(QLatin1Char(' '));
    const int tabWidth = AEditor.Tabs()->Width();
    const QColor foreground = TColorToQColor(AEditor.Colors()->EditorForeground());
    const int right = AEditor.viewport()->width();
    for (int row = 0; row < AEditor.VisibleLineCount(); ++row) {
        const int line = AEditor.TopLine() - 1 + row;
        if (line >= AEditor.Lines()->Count())
            break;
        const QString& text = AEditor.Lines()->TextLines(line);
        if (line > 0)
            highlighter->SetRange(static_cast<TInkoryRange*>(AEditor.Lines()->Ranges(line - 1)));
        else
            highlighter->ResetRange();
        highlighter->SetLine(text);
        const qreal baseline = row * AEditor.LineHeight() + metrics.ascent();
        int column = 0;
        bool joinable = false;
        for (; !highlighter->EndOfLine(); highlighter->Next()) {
            const QStringView token = highlighter->TokenView();
            const TInkoryHighlighterAttribute* attribute = highlighter->TokenAttribute();
            const QColor color
                = attribute && attribute->Foreground != clNone ? TColorToQColor(attribute->Foreground) : foreground;
            const int style = attribute ? int(attribute->FontStyles.ToBits() & 3) : 0;
            const qreal x = AEditor.LeftMarginWidth() + column * cell;
            for (QChar c : token)
                column = c == QLatin1Char('\t') ? (column / tabWidth + 1) * tabWidth : column + 1;
            if (x > right)
                break;
            const bool blank = token.trimmed().isEmpty();
            if (joinable && (blank || (runs.back().Color == color && runs.back().Style == style))) {
                runs.back().Text += token.toString();
                continue;
            }
            if (blank)
                continue;
            runs.push_back({ QPointF(x, baseline), token.toString(), color, style });
            joinable = true;
        }
    }
    return runs;
}

// The bare floor of a frame: the background filled, then one drawText a run.
std::function<void()> BareTextFrame(TBenchInkory& AEditor, QImage& AImage)
{
    const QFont base = AEditor.Fonts()->Text()->Font();
    std::vector<QFont> fonts(4, base);
    for (int style = 0; style < 4; ++style) {
        fonts[size_t(style)].setBold(style & 1);
        fonts[size_t(style)].setItalic(style & 2);
    }
    const std::vector<TBareRun> runs = BareRuns(AEditor, base);
    const QColor background = TColorToQColor(AEditor.Colors()->EditorBackground());
    return [&AImage, fonts, runs, background] {
        QPainter painter(&AImage);
        painter.fillRect(AImage.rect(), background);
        int style = -1;
        for (const TBareRun& run : runs) {
            if (run.Style != style) {
                style = run.Style;
                painter.setFont(fonts[size_t(style)]);
            }
            painter.setPen(run.Color);
            painter.drawText(run.Baseline, run.Text);
        }
    };
}

// Milliseconds of this thread's processor time per frame, the mean of several frames:
// on a machine busy with other work, time spent waiting for a processor is not counted.
double MeanFrameCpuMilliseconds(const std::function<void()>& AFrame)
{
    const auto now = [] {
        timespec time {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
    };
    AFrame();
    constexpr int Frames = 20;
    const double start = now();
    for (int i = 0; i < Frames; ++i)
        AFrame();
    return (now() - start) / Frames;
}

// Two kinds of frame measured alike: rounds that alternate between them, the best round
// of each.
std::pair<double, double> BestOfRounds(const std::function<void()>& AFirst, const std::function<void()>& ASecond)
{
    double first = 1e30;
    double second = 1e30;
    for (int round = 0; round < 7; ++round) {
        first = std::min(first, MeanFrameCpuMilliseconds(AFirst));
        second = std::min(second, MeanFrameCpuMilliseconds(ASecond));
    }
    return { first, second };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchInkory editor;
    editor.resize(1920, 1080);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);

    editor.LoadFromFile(BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt"));
    editor.SizeOrFontChanged(false);
    // Frames of a settled view: the states and fold ranges that follow the open are in.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 60000
        && (editor.Lines()->RangesKnown() != INT_MAX || editor.AllCodeFoldingRanges()->AllCount() == 0))
        QCoreApplication::processEvents();
    const int lines = editor.Lines()->Count();
    editor.SetTopLine(1);
    if (editor.TopLine() != 1 || editor.VisibleLineCount() < 50)
        qFatal("the frame shows %d rows from row %d", editor.VisibleLineCount(), editor.TopLine());
    BenchReport("paint_frame_2m_lines_top", FrameMilliseconds(editor, image), "ms");
    editor.SetTopLine(lines / 2);
    BenchReport("paint_frame_2m_lines_middle", FrameMilliseconds(editor, image), "ms");
    // A steady frame as a paint event of the shown control draws it.
    const auto [steady, bare] = BestOfRounds([&] { editor.viewport()->render(&image); }, BareTextFrame(editor, image));
    BenchReport("paint_steady_frame_middle", steady, "ms");
    BenchReport("paint_bare_text_middle", bare, "ms");
    BenchReport("paint_frame_vs_bare_text", steady / bare, "x");
    editor.SetTopLine(qMax(1, lines - editor.VisibleLineCount() + 1));
    BenchReport("paint_frame_2m_lines_end", FrameMilliseconds(editor, image), "ms");

    QString longLine;
    longLine.reserve(1 << 20);
    static const char* const words[] = { "int ", "value ", "= 0; ", "\"text\" ", "// note ", "0x1F ", "\t" };
    for (int i = 0; longLine.size() < (1 << 20); ++i)
        longLine += QLatin1String(words[i % std::size(words)]);
    // The floor of a frame that ends the line: tokenizing it from its start, which the
    // colours of its last token depend on.
    TInkoryHighlighter* highlighter = editor.Highlighter();
    QElapsedTimer tokenize;
    tokenize.start();
    highlighter->ResetRange();
    highlighter->SetLine(longLine);
    highlighter->NextToEndOfLine();
    BenchReport("paint_1mb_line_tokenize_floor", tokenize.nsecsElapsed() / 1e6, "ms");

    editor.SetText(longLine);
    editor.SizeOrFontChanged(false);
    const int lineWidth = int(editor.GetTokenWidth(QStringLiteral("x"), 1, 0, false, false) * longLine.size());
    editor.SetHorizontalScrollPosition(0);
    BenchReport("paint_frame_1mb_line_start", FrameMilliseconds(editor, image), "ms");
    editor.SetHorizontalScrollPosition(lineWidth / 2);
    BenchReport("paint_frame_1mb_line_middle", FrameMilliseconds(editor, image), "ms");
    editor.SetHorizontalScrollPosition(qMax(0, lineWidth - editor.viewport()->width()));
    BenchReport("paint_frame_1mb_line_end", FrameMilliseconds(editor, image), "ms");
    return 0;
}
