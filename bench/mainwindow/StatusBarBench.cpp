// The status bar on the shared 100 MB text: the selection's figures (length, lines, words,
// characters) after a select-all, against `wc -lwm` on the same file (our time / wc's,
// best of three each), with the part spent on the user-interface thread shown apart (the
// count itself runs on workers, so typing goes on meanwhile); and one caret move with
// every status-bar field on.
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/SelectionInfoCounter.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

template <typename F> double BestSeconds(int ARuns, F AWork)
{
    double best = 1e9;
    for (int run = 0; run < ARuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        AWork();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString fileName = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");
    AppParams.UseIni = false;
    TOptionsContainer* options = OptionsContainer();
    options->SetShowSelectionInfo(true);
    options->SetStatusBarShowCaretPosition(true);
    options->SetStatusBarShowCharacterCount(true);
    options->SetStatusBarShowLineCount(true);
    options->SetStatusBarShowFileLineBreak(true);
    options->SetStatusBarShowEncoding(true);
    options->SetStatusBarShowHighlighter(true);
    TMainForm form({ QStringLiteral("-noini"), fileName });
    form.show();
    QApplication::processEvents();
    TInkory* editor = form.FEditor1->GetActiveEditor();
    if (!editor || editor->Lines()->Count() < 1000)
        qFatal("the text did not open");

    editor->SelectAll();
    TSelectionInfo info;
    double uiThread = 1e9;
    const double ours = BestSeconds(3, [&] {
        QElapsedTimer ui;
        ui.start();
        bool done = false;
        form.SelectionInfoCounter()->Request(editor, [&](const TSelectionInfo& AInfo) {
            info = AInfo;
            done = true;
        });
        uiThread = std::min(uiThread, ui.nsecsElapsed() / 1e9);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    const double wc = BestSeconds(3, [&] {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("wc"), { QStringLiteral("-lwm"), fileName });
        process.waitForFinished(-1);
    });
    BenchReport("selection_info_vs_wc", ours / wc, "x");
    BenchReport("selection_info_ui_thread", uiThread * 1000, "ms");
    std::printf("  (%lld words, %lld characters in %.0f ms; wc %.0f ms)\n", static_cast<long long>(info.Words),
        static_cast<long long>(info.Characters), ours * 1000, wc * 1000);

    // Caret moves down the middle of the text, each followed by the status-bar update.
    editor->ClearSelection();
    const int middle = editor->Lines()->Count() / 2;
    constexpr int Moves = 2000;
    int line = middle;
    const double moves = BestSeconds(3, [&] {
        for (int i = 0; i < Moves; ++i) {
            editor->SetTextPosition({ 1, ++line });
            form.EditorCaretChanged(editor);
        }
    });
    BenchReport("caret_move_with_status_bar", moves / Moves * 1e6, "us");
    return 0;
}
