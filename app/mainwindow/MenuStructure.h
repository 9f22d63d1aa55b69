#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a menu: an action name, "-" for a divider, or "@ToggleCase" for the Edit
// menu's toggle-case entry, which has no action of its own. Submenu gives the entries of
// a submenu; a submenu filled at run time (reopen lists, external tools) has none.
struct TMenuNode {
    QString Action;
    bool Submenu = false;
    QList<TMenuNode> Children;
};

// The classic main menu: its top-level entries (File ... Help) with their items.
const QList<TMenuNode>& MainMenuTree();
// Menus written as "A B [ C - D ] E": names separated by blanks, "[ ... ]" the submenu of
// the name before it.
QList<TMenuNode> ParseMenuText(const QString& AText);
// The entries of the submenu of AAction anywhere in ATree; empty when none.
QList<TMenuNode> FindSubmenu(const QList<TMenuNode>& ATree, const QString& AAction);

// The drop-down menus of the bars' items, by their registered name ("EditInsert", ...).
QStringList PopupMenuNames();
QList<TMenuNode> PopupMenuItems(const QString& AName);
// The submenus filled at run time, by the action of their entry.
QStringList RunTimeSubmenus();
