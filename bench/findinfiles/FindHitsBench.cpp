// Delivery of 100,000 find-in-files hits from a worker thread into a shown result tab:
// the worker hands batches over by blocking queued calls, as a search's workers do, and
// the user-interface thread adds them to the tree. The time runs from the first batch
// to the last one painted; best of three runs.
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTreeModel.h"
#include "bench/support/BenchReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr int Hits = 100000;
constexpr int HitsPerFile = 1000;
constexpr int BatchLines = 500;

TFindInFilesLines Batch(int AFirst)
{
    TFindInFilesLines lines;
    lines.reserve(BatchLines);
    for (int i = AFirst; i < AFirst + BatchLines; ++i) {
        TFindInFilesLine line;
        line.Filename = QStringLiteral("/src/module%1/part/file%2.cpp").arg(i / 20000).arg(i / HitsPerFile);
        line.Line = i % HitsPerFile * 3;
        line.Character = 9;
        line.Text = QStringLiteral("    node->UpdateToken(%1); // keeps the token of line %2").arg(i).arg(line.Line);
        line.SearchString = QStringLiteral("UpdateToken");
        line.Length = 11;
        lines.push_back(std::move(line));
    }
    return lines;
}

double DeliverOnce()
{
    QTabWidget pages;
    pages.resize(900, 500);
    pages.show();
    TOutput output(&pages);
    TOutputSearch search;
    search.FindWhat = QStringLiteral("UpdateToken");
    QTreeView* tree = output.AddTreeView(search);
    output.SetProcessingTabSheet(true);
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    std::thread worker([&] {
        for (int first = 0; first < Hits; first += BatchLines) {
            TFindInFilesLines lines = Batch(first);
            QMetaObject::invokeMethod(
                &output, [&output, tree, &lines] { output.AddTreeViewLines(tree, lines); },
                Qt::BlockingQueuedConnection);
        }
    });
    const TOutputTreeModel* model = output.Tab(0)->Model;
    while (model->LineCount() < Hits)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    tree->expandAll();
    tree->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    output.SetProcessingTabSheet(false);
    if (model->LineCount() != Hits)
        std::printf("DELIVERED %d OF %d HITS\n", model->LineCount(), Hits);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppParams.UseIni = false;
    OptionsContainer()->NoIni();
    OptionsContainer()->SetOutputGroupResultsByFile(true);
    double best = DeliverOnce();
    for (int i = 0; i < 2; ++i)
        best = std::min(best, DeliverOnce());
    BenchReport("find_hits_delivery_100k", best, "ms");
    return 0;
}
