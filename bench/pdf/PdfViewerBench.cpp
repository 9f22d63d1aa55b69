// The PDF viewer on a generated 500-page document, in a child process per run (so that
// the peak resident memory is the viewer's own): open to the first painted page, page down
// through every page, jump to the last page, search a word present on every page (in the
// background, against the same search run page by page on the window's thread). Each
// figure is the best of three runs. For comparison, the page-250 render of pdftoppm at
// 96 dpi against ours (open + render of the same page, same resolution).
#include "app/viewers/pdf/Leafview.h"
#include "bench/support/BenchReport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int PageCount = 500;

void WriteDocument(const QString& AFileName)
{
    QPdfWriter writer(AFileName);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    for (int page = 1; page <= PageCount; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(60, 60), QStringLiteral("Chapter %1: the quarterly ledger").arg(page));
        for (int line = 0; line < 45; ++line)
            painter.drawText(QPointF(60, 90 + line * 14),
                QStringLiteral("Line %1 of page %2 lists figures, names and a few more words to fill it.")
                    .arg(line + 1)
                    .arg(page));
        painter.drawRect(QRectF(50, 40, 500, 720));
    }
}

// Peak resident memory of this process in MB.
double PeakResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Times every paint of the viewer (from the paint event to its Painted signal) and every
// key it handles: the longest is the worst frame.
class TFrameClock : public QObject {
public:
    double Worst = 0;
    QElapsedTimer Paint;

    void Painted() { Worst = std::max(Worst, Paint.nsecsElapsed() / 1e6); }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint) {
            Paint.start();
            return false;
        }
        if (AEvent->type() != QEvent::KeyPress || FInside)
            return false;
        QElapsedTimer timer;
        timer.start();
        FInside = true;
        const bool handled = AObject->event(AEvent);
        FInside = false;
        Worst = std::max(Worst, timer.nsecsElapsed() / 1e6);
        return handled;
    }

private:
    bool FInside = false;
};

bool WaitFor(TLeafview& AView, int APage)
{
    QDeadlineTimer deadline(30000);
    while (!AView.HasRenderedImage(APage)) {
        if (deadline.hasExpired())
            return false;
        // Sleep in the event loop until a page arrives (or a moment passed).
        QEventLoop loop;
        QObject::connect(&AView.Renderer(), &TLeafviewRenderer::Rendered, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
    return true;
}

int RunChild(const QString& AFileName)
{
    TLeafview view;
    view.resize(1000, 800);
    TFrameClock clock;
    view.viewport()->installEventFilter(&clock);
    view.installEventFilter(&clock);
    QObject::connect(&view, &TCustomLeafview::Painted, [&clock] { clock.Painted(); });

    QElapsedTimer timer;
    timer.start();
    view.LoadFromFile(AFileName);
    view.show();
    if (!WaitFor(view, 0))
        return 1;
    view.viewport()->repaint();
    const double firstPage = timer.nsecsElapsed() / 1e6;

    clock.Worst = 0;
    timer.restart();
    for (int page = 1; page < PageCount; ++page) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&view, &key);
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    const double pageDown = timer.nsecsElapsed() / 1e6;
    const double worst = clock.Worst;

    view.GoToPage(0, true);
    WaitFor(view, 0);
    timer.restart();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&view, &end);
    if (!WaitFor(view, PageCount - 1))
        return 1;
    const double jump = timer.nsecsElapsed() / 1e6;

    // The search runs in the background: its time to the last page, and the worst gap
    // between two events the window handles meanwhile: a precise 1 ms timer stands for the
    // user's input, and the longest time between two of its ticks is the stall.
    double stall = 0;
    QElapsedTimer gap;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    QEventLoop searchLoop;
    QObject::connect(&view, &TCustomLeafview::SearchFinished, &searchLoop, &QEventLoop::quit);
    QTimer::singleShot(60000, &searchLoop, &QEventLoop::quit);
    ticker.start();
    QCoreApplication::processEvents();
    timer.restart();
    gap.start();
    view.SearchAll(QStringLiteral("ledger"), true, false, true, true, -1);
    if (view.Searching())
        searchLoop.exec();
    const double search = timer.nsecsElapsed() / 1e6;
    ticker.stop();
    if (view.Searching() || view.SearchCount() != PageCount)
        return 2;

    // What the same search held up the window for when it ran on it: every page in turn.
    timer.restart();
    {
        TPdfEngineDocument document;
        document.LoadFromFile(AFileName);
        int found = 0;
        for (int page = 0; page < PageCount; ++page)
            found += document.Search(page, QStringLiteral("ledger"), false, true).size();
        if (found != PageCount)
            return 2;
    }
    const double inline_ = timer.nsecsElapsed() / 1e6;

    timer.restart();
    TPdfEngineDocument document;
    document.LoadFromFile(AFileName);
    const QImage image = document.Render(PageCount / 2 - 1, 96, 0);
    const double page250 = timer.nsecsElapsed() / 1e6;
    if (image.isNull())
        return 3;

    std::printf("%f %f %f %f %f %f %f %f %f\n", firstPage, worst, PeakResidentMB(), pageDown, jump, search, page250,
        stall, inline_);
    return 0;
}

double PdftoppmOnce(const QString& AFileName)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QString::number(PageCount / 2),
            QStringLiteral("-l"), QString::number(PageCount / 2), AFileName,
            BenchScratchDir() + QStringLiteral("/pdftoppm-page") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return RunChild(QString::fromLocal8Bit(argv[2]));
    const QString fileName = BenchScratchDir() + QStringLiteral("/pdf500.pdf");
    WriteDocument(fileName);

    const double inf = std::numeric_limits<double>::infinity();
    constexpr int Figures = 9;
    double best[Figures] = { inf, inf, inf, inf, inf, inf, inf, inf, inf };
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), fileName });
        if (!child.waitForFinished(10 * 60 * 1000) || child.exitCode() != 0) {
            std::fprintf(stderr, "viewer run failed (%d): %s\n", child.exitCode(), child.readAllStandardError().constData());
            return 1;
        }
        const auto fields = child.readAllStandardOutput().trimmed().split(' ');
        for (int i = 0; i < Figures && i < fields.size(); ++i)
            best[i] = std::min(best[i], fields[i].toDouble());
    }
    double anchor = inf;
    for (int run = 0; run < 3; ++run) {
        const double ms = PdftoppmOnce(fileName);
        if (ms >= 0)
            anchor = std::min(anchor, ms);
    }

    BenchReport("pdf_first_page", best[0], "ms");
    BenchReport("pdf_worst_frame", best[1], "ms");
    BenchReport("pdf_peak_rss", best[2], "MB");
    BenchReport("pdf_page_down_all", best[3], "ms");
    BenchReport("pdf_jump_to_last", best[4], "ms");
    BenchReport("pdf_search_all_pages", best[5], "ms");
    BenchReport("pdf_page250_render", best[6], "ms");
    BenchReport("pdf_search_500_ui_stall_ms", best[7], "ms");
    BenchReport("pdf_search_500_ms", best[5], "ms");
    BenchReport("pdf_search_500_on_ui_thread_ms", best[8], "ms");
    BenchReport("pdf_search_500_stall_vs_on_ui_thread", best[7] / best[8], "x");
    if (anchor < inf) {
        BenchReport("pdftoppm_page250_render", anchor, "ms");
        BenchReport("pdf_page250_vs_pdftoppm", best[6] / anchor, "x");
    }
    return 0;
}
