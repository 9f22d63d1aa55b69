// Document pages in one run: the XML structure tree of a generated 50 MB XML file against
// "xmllint --noout" on it; the Markdown preview of a generated 1 MB document (reading the
// file, conversion with the preview's style block, and the whole layout) against the
// "cmark" command on it; and fitting a 24-megapixel image into
// an image view with the default resampler (Lanczos kernel). Each time is the best of
// three runs; the anchors' output is read through a pipe.
#include "app/documents/ImageScale.h"
#include "app/documents/ImageView.h"
#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/MarkdownPreviewStyle.h"
#include "app/documents/XMLTree.h"
#include "bench/support/BenchReport.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

template <typename F> double Best(F AMeasure)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        const double seconds = AMeasure();
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

double AnchorSeconds(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram, AArguments);
    if (!process.waitForStarted(-1))
        return -1;
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        process.readAllStandardOutput();
    }
    process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

QString ReadText(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString XMLFile()
{
    const QString path = BenchScratchDir() + QStringLiteral("/pages-50mb.xml");
    if (QFileInfo(path).size() > 50'000'000)
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n");
    for (int i = 0; file.size() <= 50'000'000; ++i) {
        file.write(QStringLiteral(
            "  <book id=\"b%1\" lang='en'>\n    <!-- entry %1 -->\n    <title>Title %1 &amp; more</title>\n"
            "    <price currency=\"EUR\">%2</price>\n    <notes><![CDATA[raw <text> %1]]></notes>\n  </book>\n")
                       .arg(i)
                       .arg(i % 97)
                       .toUtf8());
    }
    file.write("</catalog>\n");
    return path;
}

QString MarkdownFile()
{
    const QString path = BenchScratchDir() + QStringLiteral("/pages-1mb.md");
    if (QFileInfo(path).size() > 1'000'000)
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int i = 0; file.size() <= 1'000'000; ++i) {
        file.write(QStringLiteral("## Section %1\n\nSome *emphasis* and **strong** text with `code %1` and a "
                                  "[link](https://example.org/%1).\n\n- item one\n- item two\n  - nested %1\n\n"
                                  "> quoted line %1\n\n```\nblock %1\n```\n\n| a | b |\n|---|---|\n| %1 | x |\n\n")
                       .arg(i)
                       .toUtf8());
    }
    return path;
}

// One list of 15,000 items, about 1 MB, bulleted or numbered: a list is one block of the
// preview, so its items are the text that has to be built and laid out together.
QString MarkdownListFile(bool ANumbered)
{
    const QString path = BenchScratchDir()
        + (ANumbered ? QStringLiteral("/pages-1mb-numbered-list.md") : QStringLiteral("/pages-1mb-list.md"));
    if (QFileInfo(path).size() > 1'000'000)
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int i = 0; i < 15000; ++i)
        file.write(((ANumbered ? QStringLiteral("%1. ").arg(i + 1) : QStringLiteral("- "))
            + QStringLiteral("item %1 with *some* words and `code` in it, long enough for the list\n")
                  .arg(i, 5, 10, QLatin1Char('0')))
                       .toUtf8());
    return path;
}

void XMLTreeFigures()
{
    const QString file = XMLFile();
    if (file.isEmpty())
        return;
    TXMLTree tree;
    const double ours = Best([&] {
        QElapsedTimer timer;
        timer.start();
        tree.LoadFromXML(ReadText(file));
        return timer.nsecsElapsed() / 1e9;
    });
    const double anchor = Best([&] { return AnchorSeconds(QStringLiteral("xmllint"), { "--noout", file }); });
    BenchReport("xml_tree_50mb", ours * 1000, "ms");
    if (anchor > 0) {
        BenchReport("xmllint_noout_50mb", anchor * 1000, "ms");
        BenchReport("xml_tree_vs_xmllint", ours / anchor, "x");
    } else
        std::puts("xmllint not found: no ratio (scripts/install-deps.sh --bench installs it)");
}

void MarkdownFigures()
{
    const QString file = MarkdownFile();
    if (file.isEmpty())
        return;
    TMarkdownPreview preview;
    preview.resize(800, 600);
    preview.show(); // laid out at the width of its view, as on screen
    QCoreApplication::processEvents();
    const QString style = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    // The parts of the best run: reading the file and the Markdown, filling the view
    // (from the syntax tree or through HTML, as the preview chooses), the whole layout.
    // Pieces built from the tree are laid out as they are built, on several threads: their
    // layout counts in the filling, and what is left under layout is the view's own.
    double convert = 0, import = 0, layout = 0;
    double best = std::numeric_limits<double>::max();
    const double ours = Best([&] {
        QElapsedTimer timer;
        timer.start();
        preview.SetPreviewHtml(QString()); // the same text again would not load
        const QString text = ReadText(file);
        const double read = timer.nsecsElapsed() / 1e9; // with dropping the previous document
        QElapsedTimer untimed; // parsing alone, for the parts: the preview parses again
        untimed.start();
        ParseCommonMark(text);
        const double parsed = untimed.nsecsElapsed() / 1e9;
        timer.restart();
        preview.SetPreviewMarkdown(style, text, mdCommonMark);
        const double loaded = timer.nsecsElapsed() / 1e9;
        // Laid out whole already, and the scroll bar set to the whole height.
        const qreal height = preview.ContentHeight();
        const bool scrollable = preview.verticalScrollBar()->maximum() > 0;
        const double total = read + timer.nsecsElapsed() / 1e9;
        if (total < best) {
            best = total;
            convert = read + parsed;
            import = loaded - parsed;
            layout = total - read - loaded;
        }
        return height > 0 && scrollable ? total : -1;
    });
    // The same through HTML, as the preview did before building from the syntax tree.
    const double html = Best([&] {
        QElapsedTimer timer;
        timer.start();
        preview.SetPreviewHtml(QString());
        preview.SetPreviewHtml(style + MarkdownToHTML(ReadText(file), mdCommonMark));
        return preview.ContentHeight() > 0 ? timer.nsecsElapsed() / 1e9 : -1;
    });
    BenchReport("markdown_preview_1mb_through_html", html * 1000, "ms");
    BenchReport("markdown_preview_1mb_convert", convert * 1000, "ms");
    BenchReport("markdown_preview_1mb_import", import * 1000, "ms");
    BenchReport("markdown_preview_1mb_layout", layout * 1000, "ms");
    const double anchor = Best([&] { return AnchorSeconds(QStringLiteral("cmark"), { file }); });
    BenchReport("markdown_preview_1mb", ours * 1000, "ms");
    for (const bool numbered : { false, true }) {
        const QString list = MarkdownListFile(numbered);
        const double listOurs = Best([&] {
            preview.SetPreviewHtml(QString());
            QElapsedTimer timer;
            timer.start();
            preview.SetPreviewMarkdown(style, ReadText(list), mdCommonMark);
            return preview.ContentHeight() > 0 ? timer.nsecsElapsed() / 1e9 : -1;
        });
        const double listAnchor = Best([&] { return AnchorSeconds(QStringLiteral("cmark"), { list }); });
        const QByteArray name = numbered ? "markdown_preview_1mb_numbered_list" : "markdown_preview_1mb_list";
        BenchReport(name.constData(), listOurs * 1000, "ms");
        if (listAnchor > 0)
            BenchReport((name + "_vs_cmark").constData(), listOurs / listAnchor, "x");
    }
    if (anchor > 0) {
        BenchReport("cmark_1mb", anchor * 1000, "ms");
        BenchReport("markdown_preview_vs_cmark", ours / anchor, "x");
    } else
        std::puts("cmark not found: no ratio (scripts/install-deps.sh --bench installs it)");
}

void ImageFitFigures()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 37) % 6000, (i * 53) % 4000, 60, 40, QColor::fromHsv(i % 360, 200, 220));
    painter.end();
    TImageView view;
    view.resize(1280, 800);
    view.SetFilter(ImageFilterFromNames(QStringLiteral("Kernel"), QStringLiteral("Lanczos")));
    const double ours = Best([&] {
        QElapsedTimer timer;
        timer.start();
        view.SetBitmap(image);
        view.SetScale(FitImageScale(image.size(), view.size()));
        return view.ScaledImage().isNull() ? -1 : timer.nsecsElapsed() / 1e9;
    });
    BenchReport("image_fit_24mp", ours * 1000, "ms");
}

} // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    // Names given on the command line ("image", "markdown", "xml") run only those figures.
    const QStringList wanted = app.arguments().mid(1);
    auto run = [&](const char* AName, void (*AFigures)()) {
        if (wanted.isEmpty() || wanted.contains(QLatin1String(AName)))
            AFigures();
    };
    run("image", ImageFitFigures);
    run("markdown", MarkdownFigures);
    run("xml", XMLTreeFigures);
    return 0;
}
