// Zoom of the active document (keys and the status bar's slider), the split view's two
// layouts, and the macro menus' Record entry that becomes Pause while recording.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "inkory/addons/macros/InkoryMacroRecorder.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int ZoomStep = 10; // per cent
constexpr int SplitHorizontal = 1; // one view above the other
constexpr int SplitVertical = 2; // side by side

} // namespace

void TMainForm::RegisterZoomAndSplitCommands()
{
    // The keys move the slider, hidden or not; its range keeps the zoom within it. Reset
    // asks for 0, which the range makes 100.
    const struct {
        const char* Name;
        int Step;
    } zooms[] = { { "ActionViewZoomEditorIn", ZoomStep }, { "ActionViewZoomEditorOut", -ZoomStep },
        { "ActionViewZoomEditorReset", 0 } };
    for (const auto& zoom : zooms)
        FActions->SetHandler(QLatin1String(zoom.Name), [this, step = zoom.Step](QAction*) {
            QSlider* bar = FStatusBarPanels->TrackBarEditorZoom;
            {
                const QSignalBlocker quiet(bar);
                bar->setValue(step == 0 ? 0 : bar->value() + step);
            }
            ZoomBarChange(bar->value());
        });

    // The Split button splits the stored way; Horizontal and Vertical store their way.
    FActions->SetHandler(QStringLiteral("ActionViewSplit"),
        [this](QAction*) { ProcessCommand(ecToggleSplit, qint64(OptionsContainer()->SplitStyle())); });
    const struct {
        const char* Name;
        int Style;
    } splits[] = { { "ActionViewSplitHorizontal", SplitHorizontal }, { "ActionViewSplitVertical", SplitVertical } };
    for (const auto& split : splits) {
        FActions->Action(QLatin1String(split.Name))->setCheckable(true);
        FActions->SetHandler(QLatin1String(split.Name), [this, style = split.Style](QAction*) {
            OptionsContainer()->SetSplitStyle(style);
            ProcessCommand(ecToggleSplit, qint64(style));
        });
    }
}

void TMainForm::ZoomBarChange(int AValue)
{
    ProcessCommand(ecEditorZoom, qint64(AValue));
    FStatusBarPanels->TrackBarEditorZoom->setToolTip(
        LanguageConstant("Zoom", "Zoom") + QStringLiteral(" %1%").arg(AValue));
}

// The slider shows the zoom of the document that has the focus.
void TMainForm::FollowActiveZoom()
{
    QSlider* bar = FStatusBarPanels->TrackBarEditorZoom;
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    const int zoom = editor ? editor->ZoomPercentage() : 100;
    if (bar->value() != qBound(bar->minimum(), zoom, bar->maximum())) {
        const QSignalBlocker quiet(bar);
        bar->setValue(zoom);
    }
    const QString tip = LanguageConstant("Zoom", "Zoom") + QStringLiteral(" %1%").arg(bar->value());
    if (bar->toolTip() != tip)
        bar->setToolTip(tip);
}

// While a macro is recorded the menus' Record entry is Pause; paused or stopped it is
// Record again (which resumes or starts).
void TMainForm::FollowMacroRecording()
{
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    const auto* recorder = editor ? dynamic_cast<const TInkoryMacroRecorder*>(editor->MacroRecorder()) : nullptr;
    const bool recording = recorder && recorder->State() == msRecording;
    if (recording == FMacroPauseShown)
        return;
    FMacroPauseShown = recording;
    QAction* record = FActions->Action(QStringLiteral("ActionToolsMacroRecord"));
    QAction* pause = FActions->Action(QStringLiteral("ActionToolsMacroPause"));
    QAction* from = recording ? record : pause;
    QAction* to = recording ? pause : record;
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->actions().contains(from)) {
            menu->insertAction(from, to);
            menu->removeAction(from);
        }
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->defaultAction() == from)
            button->setDefaultAction(to);
}

void TMainForm::FollowCommandStates()
{
    FollowActiveZoom();
    FollowMacroRecording();
    const int style = OptionsContainer()->SplitStyle();
    FActions->Action(QStringLiteral("ActionViewSplitHorizontal"))->setChecked(style == SplitHorizontal);
    FActions->Action(QStringLiteral("ActionViewSplitVertical"))->setChecked(style == SplitVertical);
}
