#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMenu;
class QPoint;
class QTabWidget;
class QToolBar;
class QWidget;
class TClickrow;
class TMainActions;
class TRollOutPanel;

// The lists the bars are built from when the settings hold none: menu-bar and roll-out
// items are "group:action" ("TabSheetFile:ActionFileNew", "-" as action for a divider),
// tool-bar items an action name or "-".
QStringList BuiltInMenuBarItems();
QStringList BuiltInRollOutMenuItems();
QStringList BuiltInToolbarItems();

// The three configurable command surfaces of the main window: the menu bar (pages of
// button bars), the roll-out menu (collapsible groups of buttons) and the tool bar. Each
// is rebuilt from its list in the main settings file when forced or when the options
// pages raised its Changed or Reset flag. User-interface thread only.
class TMainBars : public QObject {
public:
    TMainBars(QWidget* AOwner, TMainActions& AActions);

    // Where the lists and flags live; empty (no settings file in use) builds the built-in
    // items when forced.
    QString IniFileName;

    // Each answers whether it rebuilt its surface. Reading a flag erases its section.
    bool CreateMenuBar(bool AForce);
    bool CreateRollOutMenu(bool AForce);
    bool CreateToolbar(bool AForce);

    QTabWidget* PageControlMenuBar() const { return FPageControlMenuBar; }
    QWidget* PanelRollOutMenu() const { return FPanelRollOutMenu; }
    QToolBar* PanelToolbar() const { return FPanelToolbar; }
    TClickrow* MenuBarPage(const QString& AName) const; // "TabSheetFile" ...
    TRollOutPanel* RollOutPanel(const QString& AName) const; // "RollOutPanelFile" ...
    const QList<TRollOutPanel*>& RollOutPanels() const { return FRollOutPanels; }
    // The registered drop-down menus of the bar items, by name ("EditCopy", ...).
    QHash<QString, QMenu*> PopupMenus;
    // The button that carries the search action, kept down while the search bar shows.
    QAbstractButton* SpeedButtonSearchSearch() const { return FSpeedButtonSearchSearch; }

    // Opens a menu-bar page or expands one roll-out group and collapses the others.
    void ActivatePage(QObject* APageOrPanel);

    // The menu bar's first tab, "≡" (shown per MenuBarTabsShowMenu), has no page of its
    // own: choosing it keeps the page shown and calls this with the screen point under it.
    std::function<void(const QPoint& AAt)> OnMenuTab;

private:
    bool ReadFlagsAndItems(const QString& ASection, bool AForce, QStringList& AItems);
    void FillBar(TClickrow* ABar, const QStringList& AActions, bool ASkipHidden);

    TMainActions& FActions;
    QTabWidget* FPageControlMenuBar;
    QWidget* FPanelRollOutMenu;
    QToolBar* FPanelToolbar;
    QList<TClickrow*> FMenuBarPages;
    QList<TRollOutPanel*> FRollOutPanels;
    QPointer<QAbstractButton> FSpeedButtonSearchSearch;
    int FLastPage = 1; // the page shown before the menu tab was chosen
};
