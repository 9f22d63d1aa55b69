// The main window's two hot paths: one pass of the action states, which runs about twice
// per keystroke, on three columns of 200 documents; and building the menu bar, roll-out
// menu and tool bar from their lists. The pass is compared with the bare cost of setting
// every action's enabled state once, the least any pass over the actions can cost.
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "bench/support/BenchReport.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int DocumentsPerColumn = 200;
constexpr int Passes = 2000;
constexpr int Rounds = 5;

// Best of a few rounds, in microseconds per call.
template <typename TFunc> double BestMicroseconds(int ACalls, TFunc AFunc)
{
    double best = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < ACalls; ++i)
            AFunc();
        best = std::min(best, double(timer.nsecsElapsed()) / 1000.0 / ACalls);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppParams.UseIni = false; // nothing read or written in the user's folders
    TMainForm form({ QStringLiteral("-noini") });
    form.ProcessCommand(ecToggleLayout, qint64(2));
    for (TEditor* editor : { form.FEditor1.get(), form.FEditor2.get(), form.FEditor3.get() })
        while (editor->DocumentCount() < DocumentsPerColumn) {
            // A document with text, so the next New does not take an untouched one's place.
            editor->GetActiveEditor()->SetText(QStringLiteral("text of a document\n"));
            editor->GetActiveEditor()->SetModified(true);
            editor->New();
        }
    form.show();
    QApplication::processEvents();

    const double pass = BestMicroseconds(Passes, [&form] { form.UpdateActionStates(); });
    const QList<QAction*>& actions = form.Actions()->List();
    bool flip = false;
    const double bare = BestMicroseconds(Passes, [&actions, &flip] {
        flip = !flip;
        for (QAction* action : actions)
            action->setEnabled(flip);
    });
    BenchReport("update_action_states", pass, "us");
    BenchReport("update_action_states_vs_setting_every_action", pass / bare, "x");

    QTemporaryDir dir;
    TMainBars* bars = form.Bars();
    bars->IniFileName = dir.filePath(QStringLiteral("bars.ini")); // no lists: the built-in ones
    double buildBest = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        bars->CreateMenuBar(true);
        bars->CreateRollOutMenu(true);
        bars->CreateToolbar(true);
        buildBest = std::min(buildBest, timer.nsecsElapsed() / 1e6);
    }
    BenchReport("build_bars", buildBest, "ms");
    return 0;
}
