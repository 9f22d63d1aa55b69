// The magnifier's actions: show and hide (Esc hides it while it is shown), its border
// style, scaling and style, kept with the main settings.
#include "app/mainwindow/Magnifier.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Ties an action to the setter and getter it drives and to the value it stands for; the member
// pointers let one loop wire three different properties.
struct TMagnifierChoice {
    const char* Action;
    void (TMagnifier::*Set)(int);
    int (TMagnifier::*Get)() const;
    int Value;
};

// Rows with the same setter must stay together: RegisterMagnifierCommands opens a new exclusive
// group whenever the setter changes, so a scaling row moved to the end would land in a group of
// its own and no longer uncheck the other scalings.
const TMagnifierChoice MagnifierChoices[] = {
    { "ActionToolsMagnifierBorderStyleDefault", &TMagnifier::SetBorderStyle, &TMagnifier::BorderStyle, 0 },
    { "ActionToolsMagnifierBorderStyleFlat", &TMagnifier::SetBorderStyle, &TMagnifier::BorderStyle, 1 },
    { "ActionToolsMagnifierBorderStyleNone", &TMagnifier::SetBorderStyle, &TMagnifier::BorderStyle, 2 },
    { "ActionToolsMagnifierScaling2x", &TMagnifier::SetScaling, &TMagnifier::Scaling, 2 },
    { "ActionToolsMagnifierScaling4x", &TMagnifier::SetScaling, &TMagnifier::Scaling, 4 },
    { "ActionToolsMagnifierScaling8x", &TMagnifier::SetScaling, &TMagnifier::Scaling, 8 },
    { "ActionToolsMagnifierScaling16x", &TMagnifier::SetScaling, &TMagnifier::Scaling, 16 },
    { "ActionToolsMagnifierStyleRectangle", &TMagnifier::SetStyle, &TMagnifier::Style, 0 },
    { "ActionToolsMagnifierStyleLens", &TMagnifier::SetStyle, &TMagnifier::Style, 1 },
};

} // namespace

void TMainForm::RegisterMagnifierCommands()
{
    FMagnifier = new TMagnifier(this, this);
    // The settings are read before the loop below, because the loop takes each action's check mark
    // from the magnifier's getters.
    if (AppParams.UseIni) {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        TIniFile ini(filename);
        FMagnifier->ReadIniFile(ini);
    }
    FMagnifier->OnHidden = [this] {
        if (QAction* toggle = FActions->Action(QStringLiteral("ActionToolsMagnifier")))
            toggle->setShortcut(QKeySequence());
        PostUpdateActions();
    };
    QActionGroup* group = nullptr;
    void (TMagnifier::*groupSetter)(int) = nullptr;
    for (const TMagnifierChoice& choice : MagnifierChoices) {
        QAction* action = FActions->Action(QLatin1String(choice.Action));
        // A missing action is passed over without closing the group, so the rows after it still
        // join their siblings.
        if (!action)
            continue;
        if (choice.Set != groupSetter) {
            group = new QActionGroup(this);
            groupSetter = choice.Set;
        }
        action->setCheckable(true);
        group->addAction(action);
        // With a scaling of 4 only the 4x row compares equal; a value that has no row leaves its
        // group without a check mark.
        action->setChecked((FMagnifier->*choice.Get)() == choice.Value);
        FActions->SetHandler(action->objectName(), [this, choice](QAction* AAction) {
            AAction->setChecked(true);
            (FMagnifier->*choice.Set)(choice.Value);
        });
    }
    FActions->SetHandler(QStringLiteral("ActionToolsMagnifier"), [this](QAction*) { ToggleMagnifier(); });
    FActions->SetHandler(QStringLiteral("ActionToolsMagnifierClose"), [this](QAction*) { HideMagnifier(); });
}

void TMainForm::ToggleMagnifier()
{
    QAction* toggle = FActions->Action(QStringLiteral("ActionToolsMagnifier"));
    if (FMagnifier->isVisible()) {
        HideMagnifier();
    } else {
        // Its context menu is the bars' magnifier drop-down, made with the main menu.
        FMagnifier->SetPopupMenu(FBars->PopupMenus.value(QStringLiteral("ToolsMagnifier")));
        FMagnifier->show();
        FMagnifier->raise();
        if (toggle)
            toggle->setShortcut(QKeySequence(Qt::Key_Escape)); // Esc closes it while shown
    }
    UpdateActionStates();
    // Both branches end by activating the main window, so that keys, among them the Esc shortcut
    // just set, reach its actions.
    activateWindow();
}

void TMainForm::HideMagnifier()
{
    FMagnifier->hide(); // OnHidden gives Esc back
}
