// The side-bar menu: a narrow column of group buttons (File, Edit, Search, View, Tools,
// Help) that open copies of the main menu's groups at the mouse, and Exit at the bottom.
// With the hover option, resting the mouse on a button opens its group as a click does.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"

#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

namespace {

constexpr int SeparatorHeight = 4;
constexpr int CopyDepth = 3; // children, their children and their grandchildren

// Opens a group's popup when the mouse comes to rest on its button, if the option says so.
class TSideBarHoverFilter : public QObject {
public:
    TSideBarHoverFilter(QObject* AParent, QAction* AAction)
        : QObject(AParent)
        , FAction(AAction)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Enter && OptionsContainer()->SidebarMenuShowMenuOnHover() && FAction->isEnabled())
            FAction->trigger();
        return false;
    }

private:
    QAction* FAction;
};

// Fills ATarget with the items of ASource down to ADepth levels: an item linked to an
// action stays linked to it (captions and states follow the action); a submenu becomes
// a new submenu of the copies of its own items.
void CopyMenuItems(QMenu* ATarget, const QMenu* ASource, int ADepth)
{
    for (QAction* item : ASource->actions()) {
        if (item->isSeparator()) {
            ATarget->addSeparator();
            continue;
        }
        QMenu* submenu = item->menu();
        if (!submenu) {
            ATarget->addAction(item);
            continue;
        }
        if (ADepth <= 1)
            continue;
        QMenu* copy = ATarget->addMenu(item->icon(), item->text());
        copy->setObjectName(submenu->objectName());
        copy->menuAction()->setEnabled(item->isEnabled());
        copy->menuAction()->setVisible(item->isVisible());
        CopyMenuItems(copy, submenu, ADepth - 1);
    }
}

} // namespace

void TMainForm::CreateSideBar()
{
    FPopupMenuSidebar = new QMenu(this);
    FPopupMenuSidebar->setObjectName(QStringLiteral("PopupMenuSidebar"));
    FPanelSideBarMenu = new QWidget(this);
    FPanelSideBarMenu->setObjectName(QStringLiteral("PanelSideBarMenu"));
    auto* column = new QVBoxLayout(FPanelSideBarMenu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const struct {
        const char* Group;
        const char* MainMenu;
    } groups[] = { { "File", "ActionFile" }, { "Edit", "ActionEdit" }, { "Search", "ActionSearch" },
        { "View", "ActionView" }, { "Tools", "ActionTools" }, { "Help", "ActionHelp" } };
    QAction* help = FActions->Action(QStringLiteral("ActionSidebarHelp"));
    const auto addButton = [this, column](QAction* AAction, const QString& AName) {
        auto* button = new QToolButton(FPanelSideBarMenu);
        button->setObjectName(AName);
        button->setDefaultAction(AAction);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(button);
        return button;
    };
    bool first = true;
    for (const auto& group : groups) {
        QAction* action = FActions->Action(QLatin1String("ActionSidebar") + QLatin1String(group.Group));
        if (!action)
            continue;
        if (!first && help) {
            // Thin separator buttons open the Help group, as its button does.
            QToolButton* separator = addButton(help, QLatin1String("SpeedButtonSidebarSeparator") + group.Group);
            separator->setText(QString());
            separator->setFixedHeight(SeparatorHeight);
            separator->installEventFilter(new TSideBarHoverFilter(separator, help));
        }
        first = false;
        QToolButton* button = addButton(action, QLatin1String("SpeedButtonSidebar") + QLatin1String(group.Group));
        button->installEventFilter(new TSideBarHoverFilter(button, action));
        const QString mainMenu = QLatin1String(group.MainMenu);
        FActions->SetHandler(action->objectName(),
            [this, mainMenu](QAction*) { ShowSidebarPopupMenu(MainMenu(mainMenu), QCursor::pos()); });
    }
    column->addStretch(1);
    if (QAction* exit = FActions->Action(QStringLiteral("ActionSidebarExit"))) {
        addButton(exit, QStringLiteral("SpeedButtonSidebarExit"));
        FActions->SetHandler(exit->objectName(), [this](QAction*) { close(); });
    }
    FDispatcher.SetHandler(ecToggleSidebarMenu, [this](const TCommandData&) { ToggleSidebarMenu(); });
    ApplySidebarMenu();
}

void TMainForm::ShowSidebarPopupMenu(QMenu* ASource, const QPoint& AGlobalPos)
{
    if (!ASource)
        return;
    FPopupMenuSidebar->clear();
    // Submenus made for the last popup go with it.
    for (QMenu* old : FPopupMenuSidebar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    UpdateActionStates();
    CopyMenuItems(FPopupMenuSidebar, ASource, CopyDepth);
    FPopupMenuSidebar->popup(AGlobalPos);
}

void TMainForm::ToggleSidebarMenu()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetSidebarMenuVisible(!options->SidebarMenuVisible());
    ApplySidebarMenu();
}

void TMainForm::ApplySidebarMenu()
{
    if (!FPanelSideBarMenu)
        return;
    const TOptionsContainer* options = OptionsContainer();
    // The panel sits at the outer edge of the row that holds the roll-out menu and the
    // document columns (in their splitter).
    QBoxLayout* row = nullptr;
    if (QWidget* central = centralWidget(); central && central->layout())
        for (int i = 0; i < central->layout()->count() && !row; ++i)
            if (auto* layout = qobject_cast<QBoxLayout*>(central->layout()->itemAt(i)->layout());
                layout && layout->indexOf(FSplitterRollOutMenu) >= 0)
                row = layout;
    const bool right = options->SidebarMenuAlign() != 0;
    if (row) {
        row->removeWidget(FPanelSideBarMenu);
        row->insertWidget(right ? row->count() : 0, FPanelSideBarMenu);
    }
    FPanelSideBarMenu->setFixedWidth(SkinManager()->ScaleInt(options->SidebarMenuWidth()));
    const int margin = SkinManager()->ScaleInt(options->SidebarMenuMargin());
    const int outer = SkinManager()->Active() ? 0 : margin;
    FPanelSideBarMenu->setContentsMargins(right ? margin : outer, 0, right ? outer : margin, 0);
    FPanelSideBarMenu->setVisible(options->SidebarMenuVisible());
}
