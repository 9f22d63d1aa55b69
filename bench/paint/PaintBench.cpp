// One full 1920 x 1080 frame of the editor control, painted offscreen with the default
// text font and the C++ highlighter, at the top, the middle and the end of a 100 MB
// text of about two million lines and of a file that is one 1 MB line. A frame must
// cost the same wherever it is: only the visible rows may be touched.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

class TBenchInkory : public TInkory {
public:
    void Render(QPainter* ACanvas) { Paint(ACanvas); }
};

// Milliseconds per frame, the mean of several frames after one warm-up frame.
double FrameMilliseconds(TBenchInkory& AEditor, QImage& AImage)
{
    const auto frame = [&] {
        QPainter painter(&AImage);
        AEditor.Render(&painter);
    };
    frame();
    constexpr int Frames = 20;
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
    editor.resize(1920, 1080);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);

    editor.LoadFromFile(BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt"));
    editor.SizeOrFontChanged(false);
    const int lines = editor.Lines()->Count();
    editor.SetTopLine(1);
    if (editor.TopLine() != 1 || editor.VisibleLineCount() < 50)
        qFatal("the frame shows %d rows from row %d", editor.VisibleLineCount(), editor.TopLine());
    BenchReport("paint_frame_2m_lines_top", FrameMilliseconds(editor, image), "ms");
    editor.SetTopLine(lines / 2);
    BenchReport("paint_frame_2m_lines_middle", FrameMilliseconds(editor, image), "ms");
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
