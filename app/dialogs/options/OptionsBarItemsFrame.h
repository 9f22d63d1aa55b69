#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class QAction;
class TActionUsed;
class TClickrow;
class TImageList;

// The tree of a bar list page: items move by drag and drop inside it only; the page
// hears of each drop.
class TBarItemsTree : public QTreeWidget {
public:
    explicit TBarItemsTree(QWidget* AParent = nullptr);
    std::function<void()> OnDropped;

protected:
    void dropEvent(QDropEvent* AEvent) override;
};

// What tells the three bar list pages apart.
struct TBarItemsKind {
    const char* PageName; // object name and language section
    const char* ListSection; // settings section of the list
    const char* ChangedSection; // flag sections the main window reads after OK
    const char* ResetSection;
    bool Grouped; // menu bar and roll-out menu: items under their group nodes
    int GroupImage; // image of a group node in the shared image list
    QStringList (*Defaults)();
};

// A page that edits the commands and dividers of one bar of the main window. The list
// is read from the settings file when the page is first shown; edits stay in the tree
// across page switches and are written, with the flag that makes the main window
// rebuild the bar, only when the options window closes with OK. Reset shows the default
// list at once and takes effect on OK; Cancel keeps the stored list.
//
// The action list is shared by the three pages: an action placed on any of them is
// "used" and the pickers leave it out. Stored names that match no action are kept as
// they are and written back unchanged.
class TOptionsBarItemsFrame : public TMyOptionsBaseFrame {
public:
    TOptionsBarItemsFrame(QDialog* AOwner, const TBarItemsKind& AKind);

    // The actions and images the page works with; the options window sets them before
    // the page is first shown. Neither is owned.
    void SetActionList(const QList<TActionUsed*>& AActionList, TImageList* AImageList16);

    QTreeWidget* Tree() const { return FTree; }
    bool IsChanged() const { return FIsChanged; }
    bool IsReset() const { return FReset; }

    // The tree in stored form, in display order ("group:action" or "action").
    QStringList Items() const;

    QAction* FindAction(const QString& AName) const;
    void SetActionUsed(const QAction* AAction, bool AUsed);

    void AddButton();
    void AddDivider();
    void DeleteSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void Reset();

    // The picker's answer for Add button; the real one asks the user.
    std::function<QList<QAction*>()> PickActions;

protected:
    void GetData() override;
    void PutData() override;

private:
    enum TRole { RoleRoot = Qt::UserRole, RoleGroup, RoleName };

    void LoadItems(const QStringList& AValues);
    void ClearTree();
    QTreeWidgetItem* NewItem(const QString& AGroup, const QString& AName);
    void DecorateItem(QTreeWidgetItem* AItem);
    QTreeWidgetItem* Anchor() const;
    QTreeWidgetItem* Selected() const;
    QTreeWidgetItem* FirstGroupForEmptyTree();
    QString GroupOf(const QTreeWidgetItem* AItem) const;
    static bool IsGroup(const QTreeWidgetItem* AItem);
    QTreeWidgetItem* NodeAbove(QTreeWidgetItem* AItem) const;
    QTreeWidgetItem* NodeBelow(QTreeWidgetItem* AItem) const;
    void MoveBefore(QTreeWidgetItem* AItem, QTreeWidgetItem* ATarget);
    void MoveAfter(QTreeWidgetItem* AItem, QTreeWidgetItem* ATarget);
    void UpdateActions();

    const TBarItemsKind& FKind;
    QList<TActionUsed*> FActionList; // not owned
    // The first entry of FActionList by its action's name: bars list hundreds of items,
    // each looked up among hundreds of actions.
    QHash<QString, TActionUsed*> FActionsByName;
    TImageList* FImageList16 = nullptr; // not owned
    bool FIsChanged = false;
    bool FReset = false;
    TBarItemsTree* FTree;
    TClickrow* FClickrow;
    QAction* FActionAddButton;
    QAction* FActionAddDivider;
    QAction* FActionDelete;
    QAction* FActionReset;
    QAction* FActionMoveUp;
    QAction* FActionMoveDown;
};

class TOptionsMenuBarFrame : public TOptionsBarItemsFrame {
public:
    explicit TOptionsMenuBarFrame(QDialog* AOwner);
    static const TBarItemsKind Kind;
};

class TOptionsRollOutMenuFrame : public TOptionsBarItemsFrame {
public:
    explicit TOptionsRollOutMenuFrame(QDialog* AOwner);
    static const TBarItemsKind Kind;
};

class TOptionsToolbarFrame : public TOptionsBarItemsFrame {
public:
    explicit TOptionsToolbarFrame(QDialog* AOwner);
    static const TBarItemsKind Kind;
};
