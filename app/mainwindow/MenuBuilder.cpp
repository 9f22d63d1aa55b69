/*
 * Turns a tree of menu nodes into Qt menus by recursion. A leaf puts the shared action itself into
 * the menu and is skipped when no action has its name; a submenu without an action is still made,
 * titled with the bare name.
 */
#include "app/mainwindow/MenuBuilder.h"

#include "app/mainwindow/MainActions.h"

#include <QAction>
#include <QMenu>

namespace {

// The submenu's own entry mirrors its parent action.
void FollowAction(QMenu* ASubmenu, QAction* AAction)
{
    const auto sync = [ASubmenu, AAction] {
        QAction* entry = ASubmenu->menuAction();
        entry->setText(AAction->text());
        entry->setEnabled(AAction->isEnabled());
        entry->setVisible(AAction->isVisible());
        entry->setIcon(AAction->icon());
    };
    sync();
    // With the submenu as context the connection ends when the submenu is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(AAction, &QAction::changed, ASubmenu, sync);
}

} // namespace

void FillMenu(
    QMenu* AMenu, const QList<TMenuNode>& ANodes, const TMainActions& AActions, QHash<QString, QMenu*>* ARunTime)
{
    for (const TMenuNode& node : ANodes) {
        if (node.Action == u'-') {
            AMenu->addSeparator();
            continue;
        }
        // The toggle-case submenu has no action: it takes the caption of the toggle-case command.
        const bool toggleCase = node.Action == u"@ToggleCase";
        QAction* action = AActions.Action(toggleCase ? QStringLiteral("ActionEditToggleCase") : node.Action);
        if (!node.Submenu) {
            if (action)
                AMenu->addAction(action);
            continue;
        }
        QMenu* submenu = AMenu->addMenu(action ? action->text() : node.Action);
        submenu->setObjectName(QStringLiteral("Menu") + node.Action);
        // The toggle-case submenu copies the caption once only; following the command would also
        // disable the whole submenu along with it.
        if (action && !toggleCase)
            FollowAction(submenu, action);
        FillMenu(submenu, node.Children, AActions, ARunTime);
        if (ARunTime && node.Children.isEmpty())
            ARunTime->insert(node.Action, submenu);
    }
}
