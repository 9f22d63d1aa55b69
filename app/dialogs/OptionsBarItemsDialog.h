#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/forms/BaseDialog.h"

#include <QList>

class QAction;
class QTreeWidget;
class TActionUsed;

// Picks main-window actions to add to the menu bar or the tool bar: one unticked row
// per action that is not placed yet and has an image. The caller reads CheckedActions
// after Open returned true and frees the dialog.
class TOptionsBarItemsDialog : public TBaseDialog {
    Q_OBJECT
public:
    void Fill(const QList<TActionUsed*>& AActionList);
    bool Open(); // modal; true for OK
    QTreeWidget* Tree() const { return FTree; }
    QList<QAction*> RowActions() const;
    QList<QAction*> CheckedActions() const;

    // Actions that open a submenu carry this in their "Tag" property.
    static constexpr int SubmenuTag = 999;
    static bool OpensSubmenu(const QAction* AAction);
    static bool HasImage(const QAction* AAction);

protected:
    TOptionsBarItemsDialog(QWidget* AOwner, const QString& AName, bool AToolbar);

private:
    QTreeWidget* FTree;
    bool FToolbar;
};

class TOptionsMenuBarItemsDialog : public TOptionsBarItemsDialog {
    Q_OBJECT
public:
    explicit TOptionsMenuBarItemsDialog(QWidget* AOwner = nullptr);
};

// The tool bar takes no submenu actions.
class TOptionsToolbarItemsDialog : public TOptionsBarItemsDialog {
    Q_OBJECT
public:
    explicit TOptionsToolbarItemsDialog(QWidget* AOwner = nullptr);
};

// The process-wide pickers, made on first use and filled; deleting one clears its getter.
TOptionsMenuBarItemsDialog* OptionsMenuBarItemsDialog(const QList<TActionUsed*>& AActionList);
TOptionsToolbarItemsDialog* OptionsToolbarItemsDialog(const QList<TActionUsed*>& AActionList);
