/*
 * Edits the ordered command lists of the menu bar, the roll-out menu and the toolbar; one base
 * page does the work, and a TBarItemsKind record tells the three apart. LoadItems turns stored
 * texts, "group:action" or just the action's name, into a tree, and Items turns the tree back into
 * such texts. Edits touch only the tree and the shared Used flags and are noted in FIsChanged or
 * FReset, until PutData writes the ini file. SetActionList has to come before GetData, because
 * names are resolved through the map it fills.
 */
#include "app/dialogs/options/OptionsBarItemsFrame.h"

#include "app/dialogs/OptionsBarItemsDialog.h"
#include "app/dialogs/options/OptionsListPage.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/images/ImageList.h"
#include "app/foundation/types/DefaultBarItems.h"
#include "app/foundation/types/ScrivelleTypes.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Marks a divider in the tree as well as in the stored list, where one inside a group reads
// "group:-".
const QString Divider = QStringLiteral("-");

// A divider row shows a line across its middle instead of text.
class TBarItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The page sets both to its own role numbers after creating the delegate; left at 0 they would
    // read Qt::DisplayRole, the visible text.
    int NameRole = 0;
    int RootRole = 0;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The base class paints first, so that the line lies on top of the background and the
        // selection.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (AIndex.data(RootRole).toBool() || AIndex.data(NameRole).toString() != Divider)
            return;
        const QRect r = AOption.rect.adjusted(4, 0, -4, 0);
        // The painter is shared with the other rows, so the changed pen must not outlive this one.
        APainter->save();
        APainter->setPen(AOption.palette.color(QPalette::Mid));
        APainter->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        APainter->restore();
    }
};

QString MainIniFilename()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

} // namespace

TBarItemsTree::TBarItemsTree(QWidget* AParent)
    : QTreeWidget(AParent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

// Takes only rows dragged within this tree. OnDropped runs after the base class has moved the row,
// so the callback already sees the new order; it may be left unset.
void TBarItemsTree::dropEvent(QDropEvent* AEvent)
{
    if (AEvent->source() != this) {
        AEvent->ignore();
        return;
    }
    QTreeWidget::dropEvent(AEvent);
    if (OnDropped)
        OnDropped();
}

// Each record gives the page name, the section of the list, the sections of the "Changed" and
// "Reset" marks, whether items stand in groups, the image index for group rows, and the function
// with the default list. An index of -1 means no image.
const TBarItemsKind TOptionsMenuBarFrame::Kind = { "OptionsMenuBarFrame", "MenuBarItems", "MenubarItemsChanged",
    "MenubarItemsReset", true, 211, &DefaultMenuBarItems };
const TBarItemsKind TOptionsRollOutMenuFrame::Kind = { "OptionsRollOutMenuFrame", "RollOutMenuItems",
    "RollOutMenuItemsChanged", "RollOutMenuItemsReset", true, 236, &DefaultRollOutMenuItems };
const TBarItemsKind TOptionsToolbarFrame::Kind = { "OptionsToolbarFrame", "ToolbarItems", "ToolbarItemsChanged",
    "ToolbarItemsReset", false, -1, &DefaultToolbarItems };

TOptionsMenuBarFrame::TOptionsMenuBarFrame(QDialog* AOwner)
    : TOptionsBarItemsFrame(AOwner, Kind)
{
}

TOptionsRollOutMenuFrame::TOptionsRollOutMenuFrame(QDialog* AOwner)
    : TOptionsBarItemsFrame(AOwner, Kind)
{
}

TOptionsToolbarFrame::TOptionsToolbarFrame(QDialog* AOwner)
    : TOptionsBarItemsFrame(AOwner, Kind)
{
}

TOptionsBarItemsFrame::TOptionsBarItemsFrame(QDialog* AOwner, const TBarItemsKind& AKind)
    : TMyOptionsBaseFrame(AOwner)
    , FKind(AKind)
{
    setObjectName(QLatin1String(AKind.PageName));
    FActionAddButton = CreatePageAction(this, "ActionAddButton", tr("Add button"), tr("Add button"));
    FActionAddDivider = CreatePageAction(this, "ActionAddDivider", tr("Add divider"), tr("Add divider"));
    FActionDelete = CreatePageAction(this, "ActionDelete", tr("Delete"), tr("Delete selected item"));
    FActionReset = CreatePageAction(this, "ActionReset", tr("Reset"), tr("Reset menu items"));
    FActionMoveUp = CreatePageAction(this, "ActionMoveUp", tr("Move up"), tr("Move selected item up"));
    FActionMoveDown = CreatePageAction(this, "ActionMoveDown", tr("Move down"), tr("Move selected item down"));

    FClickrow = new TClickrow(this);
    FClickrow->setObjectName(QStringLiteral("Clickrow"));
    FClickrow->SetOptions(TClickrowOptions(FClickrow->Options() | opFormatCaptions | opShowCaptions));
    FClickrow->SetAutoSize(true);
    FClickrow->Items().BeginUpdate();
    // A null entry stands for a divider between the buttons. The cast is needed because a bare
    // nullptr would not fit the list's deduced element type.
    for (QAction* action : { FActionAddButton, FActionAddDivider, FActionDelete, static_cast<QAction*>(nullptr),
             FActionReset, static_cast<QAction*>(nullptr), FActionMoveUp, FActionMoveDown }) {
        TClickrowCollectionItem* item = FClickrow->Items().Add();
        if (action)
            item->SetAction(action);
        else
            item->SetStyle(TClickrowItemStyle::stDivider);
    }
    FClickrow->Items().EndUpdate();
    SetMenuBarOptions({ FClickrow });

    FTree = new TBarItemsTree(this);
    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    FTree->setHeaderLabels({ tr("Button") });
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setRootIsDecorated(AKind.Grouped);
    FTree->setToolTip(tr("Use drag and drop to move menu items. Right click popup menu to insert and delete items."));
    // Items never take children; on the grouped pages they land only inside a group.
    FTree->invisibleRootItem()->setFlags(
        AKind.Grouped ? Qt::ItemIsEnabled : Qt::ItemFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled));
    auto* delegate = new TBarItemDelegate(FTree);
    delegate->NameRole = RoleName;
    delegate->RootRole = RoleRoot;
    FTree->setItemDelegate(delegate);
    SetVirtualTreeColors(FTree);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With this context menu policy the tree shows its own actions as the popup menu. They are the
    // same objects as on the button row, so UpdateActions serves both.
    FTree->addActions({ FActionAddButton, FActionAddDivider, FActionDelete, separator, FActionReset });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FClickrow);
    layout->addWidget(FTree, 1);

    // Kept as a replaceable function, so AddButton doesn't depend on a dialog. An empty result
    // means that the dialog was cancelled or nothing was checked.
    PickActions = [this]() -> QList<QAction*> {
        // The cast gives both branches of the conditional one pointer type.
        TOptionsBarItemsDialog* picker = FKind.Grouped
            ? static_cast<TOptionsBarItemsDialog*>(OptionsMenuBarItemsDialog(FActionList))
            : OptionsToolbarItemsDialog(FActionList);
        QList<QAction*> picked;
        if (picker->Open())
            picked = picker->CheckedActions();
        delete picker;
        return picked;
    };
    connect(FActionAddButton, &QAction::triggered, this, [this] { AddButton(); });
    connect(FActionAddDivider, &QAction::triggered, this, [this] { AddDivider(); });
    connect(FActionDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(FActionReset, &QAction::triggered, this, [this] { Reset(); });
    connect(FActionMoveUp, &QAction::triggered, this, [this] { MoveSelectedUp(); });
    connect(FActionMoveDown, &QAction::triggered, this, [this] { MoveSelectedDown(); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // The tree has already moved the row by now, so only the change mark and the buttons' state
    // are left to update.
    FTree->OnDropped = [this] {
        FIsChanged = true;
        UpdateActions();
    };
    Translate();
    UpdateActions();
}

// Keeps the caller's pointers, so the entries must live as long as the page uses them. When two
// actions share an object name, the first one wins. Items loaded before this call would show as
// unknown commands.
void TOptionsBarItemsFrame::SetActionList(const QList<TActionUsed*>& AActionList, TImageList* AImageList16)
{
    FActionList = AActionList;
    FImageList16 = AImageList16;
    FActionsByName.clear();
    for (TActionUsed* used : AActionList)
        if (const QString name = used->Action()->objectName(); !FActionsByName.contains(name))
            FActionsByName.insert(name, used);
}

QAction* TOptionsBarItemsFrame::FindAction(const QString& AName) const
{
    // value() gives a null pointer for a name that isn't in the map, which is the usual case for
    // dividers.
    const TActionUsed* used = FActionsByName.value(AName);
    return used ? used->Action() : nullptr;
}

// The flag sits in the entries that are also handed to the picker, so every place that adds or
// removes items has to keep it in step with the tree. Dividers and unknown names arrive as null
// and change nothing.
void TOptionsBarItemsFrame::SetActionUsed(const QAction* AAction, bool AUsed)
{
    if (!AAction)
        return;
    if (TActionUsed* used = FActionsByName.value(AAction->objectName()))
        used->Used = AUsed;
}

bool TOptionsBarItemsFrame::IsGroup(const QTreeWidgetItem* AItem)
{
    return AItem && AItem->data(0, RoleRoot).toBool();
}

// A group answers with its own name, a child with its parent's. The group stored in the child
// itself goes stale after a drop, so it counts only for an item at the top level.
QString TOptionsBarItemsFrame::GroupOf(const QTreeWidgetItem* AItem) const
{
    if (!AItem)
        return QString();
    if (IsGroup(AItem))
        return AItem->data(0, RoleGroup).toString();
    // An item belongs to the group it stands in, also after a drop into another one.
    return AItem->parent() ? AItem->parent()->data(0, RoleGroup).toString() : AItem->data(0, RoleGroup).toString();
}

// Sets only what is shown. The stored name stays in RoleName, so Items never depends on captions
// or translations.
void TOptionsBarItemsFrame::DecorateItem(QTreeWidgetItem* AItem)
{
    const QString name = AItem->data(0, RoleName).toString();
    if (name == Divider) {
        AItem->setText(0, QString());
        return;
    }
    const QAction* action = FindAction(name);
    if (!action) {
        // A name of another version or a removed command: shown, and kept as it is.
        AItem->setText(0, name);
        AItem->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        AItem->setToolTip(0, tr("Unknown command; it is kept as stored"));
        return;
    }
    // The tool tip is preferred as the longer description; the action's text stands in when it is
    // blank.
    QString text = action->toolTip().trimmed();
    if (text.isEmpty())
        text = action->text();
    if (TOptionsBarItemsDialog::OpensSubmenu(action))
        text += QStringLiteral(" \u25BE");
    AItem->setText(0, text);
    AItem->setIcon(0, action->icon());
}

// The item isn't in the tree yet: the caller has to insert it, and the tree owns it from then on.
// The action already counts as used here.
QTreeWidgetItem* TOptionsBarItemsFrame::NewItem(const QString& AGroup, const QString& AName)
{
    auto* item = new QTreeWidgetItem;
    item->setData(0, RoleRoot, false);
    item->setData(0, RoleGroup, AGroup);
    item->setData(0, RoleName, AName);
    // Without the drop flag, a dragged row can land between items but not on one.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    SetActionUsed(FindAction(AName), true);
    DecorateItem(item);
    return item;
}

// The flags are cleared first, because the names needed for that are gone once the items are
// deleted.
void TOptionsBarItemsFrame::ClearTree()
{
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (!IsGroup(*it))
            SetActionUsed(FindAction((*it)->data(0, RoleName).toString()), false);
    FTree->clear();
}

// A new group node starts whenever the prefix differs from the one before: "A:x", "A:y", "B:z",
// "A:w" give the nodes A, B and again A. Groups that return aren't merged, so the stored order
// survives loading and saving.
void TOptionsBarItemsFrame::LoadItems(const QStringList& AValues)
{
    FTree->setUpdatesEnabled(false);
    ClearTree();
    QString currentGroup;
    QTreeWidgetItem* groupNode = nullptr;
    for (const QString& value : AValues) {
        QString group;
        QString name = value;
        if (FKind.Grouped) {
            // Only the first colon separates: "A:b:c" is item "b:c" in group "A". Without a colon
            // the whole value is the name and the group stays empty.
            const qsizetype colon = value.indexOf(u':');
            if (colon >= 0) {
                group = value.left(colon);
                name = value.mid(colon + 1);
            }
            if (group != currentGroup) {
                groupNode = new QTreeWidgetItem(FTree);
                // For a group without a caption, a name such as "TabSheetEdit" would show as
                // "Edit".
                QString caption;
                // Until a language fills the captions the group's own name stands in.
                if (!MenuBarCaptions().TryGetValue(group, caption) || caption.isEmpty())
                    caption = QString(group).remove(QRegularExpression(QStringLiteral("^(TabSheet|RollOutPanel)")));
                groupNode->setText(0, caption);
                groupNode->setData(0, RoleRoot, true);
                groupNode->setData(0, RoleGroup, group);
                groupNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
                // The range check leaves the group without an icon when no image list was set or
                // the list is too short.
                if (FImageList16 && FKind.GroupImage >= 0 && FKind.GroupImage < FImageList16->Count())
                    groupNode->setIcon(0, FImageList16->Icon(FKind.GroupImage));
                currentGroup = group;
            }
        }
        QTreeWidgetItem* item = NewItem(group, name);
        // There is no group node on the ungrouped page, nor for leading values without a prefix;
        // such items go to the top level.
        if (groupNode)
            groupNode->addChild(item);
        else
            FTree->addTopLevelItem(item);
    }
    // NodeAbove and NodeBelow follow the visible rows, so the children of a closed group would be
    // skipped.
    FTree->expandAll();
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    FTree->setUpdatesEnabled(true);
    UpdateActions();
}

void TOptionsBarItemsFrame::GetData()
{
    // Without an ini file the tree is left as it is, and PutData writes nothing either.
    if (!AppParams.UseIni)
        return;
    TIniFile ini(MainIniFilename());
    QStringList lines;
    ini.ReadSectionValues(QLatin1String(FKind.ListSection), lines);
    QStringList values;
    // Keeps what follows the first "=": "3=A:x" gives "A:x". In a line without one, indexOf gives
    // -1, so the text is taken from 0, that is, whole.
    for (const QString& line : std::as_const(lines))
        values.append(line.mid(line.indexOf(u'=') + 1));
    // An empty or absent section means the defaults, which is what PutData relies on after a
    // reset.
    LoadItems(values.isEmpty() ? FKind.Defaults() : values);
}

QStringList TOptionsBarItemsFrame::Items() const
{
    QStringList values;
    // The iterator visits a group and then its children from top to bottom, so the result has the
    // order shown. Groups exist only as prefixes of their items, so an empty one leaves no trace
    // in the result.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        if (IsGroup(*it))
            continue;
        const QString name = (*it)->data(0, RoleName).toString();
        // An item read without a group is written back as it was read.
        const QString group = FKind.Grouped ? GroupOf(*it) : QString();
        values.append(group.isEmpty() ? name : group + u':' + name);
    }
    return values;
}

void TOptionsBarItemsFrame::PutData()
{
    if (!(FIsChanged || FReset) || !AppParams.UseIni)
        return;
    TIniFile ini(MainIniFilename());
    const QString list = QLatin1String(FKind.ListSection);
    // A reset alone leaves the section erased, so the next GetData loads the defaults. With edits
    // as well, the block below writes the edited list, and so it has to come second.
    if (FReset) {
        ini.WriteBoolean(QLatin1String(FKind.ResetSection), QStringLiteral("Reset"), true);
        ini.EraseSection(list);
    }
    if (FIsChanged) {
        ini.WriteBoolean(QLatin1String(FKind.ChangedSection), QStringLiteral("Changed"), true);
        // Erased first because the keys are running numbers: going from ten items to eight would
        // otherwise leave the old keys 8 and 9 behind.
        ini.EraseSection(list);
        const QStringList values = Items();
        for (int i = 0; i < values.size(); ++i)
            ini.WriteString(list, QString::number(i), values[i]);
    }
    ini.UpdateFile();
}

QTreeWidgetItem* TOptionsBarItemsFrame::Selected() const
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A group that has children is replaced by its first child, so that new items go inside the group.
// An empty group is returned itself, and callers must add to it instead of placing items beside
// it.
QTreeWidgetItem* TOptionsBarItemsFrame::Anchor() const
{
    QTreeWidgetItem* anchor = Selected();
    if (anchor && anchor->childCount() > 0)
        anchor = anchor->child(0);
    return anchor;
}

QTreeWidgetItem* TOptionsBarItemsFrame::FirstGroupForEmptyTree()
{
    // With every group deleted, new items start the first group of the default list.
    const QStringList defaults = FKind.Defaults();
    const QString first = defaults.isEmpty() ? QString() : defaults.first().section(u':', 0, 0);
    // Loading a single "group:-" lets LoadItems build the group node with its caption and icon;
    // the divider is only a filler and is taken out again. This needs a default list that isn't
    // empty.
    LoadItems({ first + QStringLiteral(":-") });
    QTreeWidgetItem* group = FTree->topLevelItem(0);
    delete group->takeChild(0);
    return group;
}

void TOptionsBarItemsFrame::AddButton()
{
    const QList<QAction*> picked = PickActions();
    if (picked.isEmpty())
        return;
    if (FKind.Grouped) {
        // One anchor for all: the new items stand before it in the picker's order.
        QTreeWidgetItem* anchor = Anchor();
        // With nothing selected, the last top-level node is used. If it is a group, the loop
        // appends to it, so the new items follow its present children.
        if (!anchor)
            anchor = FTree->topLevelItemCount() > 0 ? FTree->topLevelItem(FTree->topLevelItemCount() - 1)
                                                    : FirstGroupForEmptyTree();
        for (const QAction* action : picked) {
            QTreeWidgetItem* item = NewItem(GroupOf(anchor), action->objectName());
            if (IsGroup(anchor))
                anchor->addChild(item); // an empty group takes it
            else
                MoveBefore(item, anchor);
            FTree->setCurrentItem(item);
        }
    } else {
        // Each goes before the selection of the moment, which it then becomes.
        for (const QAction* action : picked) {
            // With S selected, picking A and then B gives B, A, S, because A is the selection by
            // the time B is placed.
            QTreeWidgetItem* item = NewItem(QString(), action->objectName());
            if (QTreeWidgetItem* selected = Selected())
                MoveBefore(item, selected);
            else
                FTree->addTopLevelItem(item);
            FTree->setCurrentItem(item);
        }
    }
    FIsChanged = true;
    UpdateActions();
}

void TOptionsBarItemsFrame::AddDivider()
{
    QTreeWidgetItem* item;
    // A divider goes after the anchor, while buttons go before it. With a filled group selected,
    // the anchor is its first child, so the divider becomes the group's second row.
    QTreeWidgetItem* anchor = FKind.Grouped ? Anchor() : Selected();
    if (FKind.Grouped && !anchor)
        anchor = FTree->topLevelItemCount() > 0 ? FTree->topLevelItem(FTree->topLevelItemCount() - 1)
                                                : FirstGroupForEmptyTree();
    item = NewItem(GroupOf(anchor), Divider);
    if (!anchor)
        FTree->addTopLevelItem(item);
    else if (IsGroup(anchor))
        anchor->addChild(item);
    else
        MoveAfter(item, anchor);
    FTree->setCurrentItem(item);
    FIsChanged = true;
    UpdateActions();
}

void TOptionsBarItemsFrame::DeleteSelected()
{
    QTreeWidgetItem* selected = Selected();
    // A group can be deleted only once it is empty.
    if (!selected || (FKind.Grouped && selected->childCount() > 0))
        return;
    // The next selection is chosen while the item still has neighbours. The row below serves only
    // under the same parent; for the last item of a group the row above is taken, which may be the
    // group itself.
    QTreeWidgetItem* next = NodeBelow(selected);
    if (!next || next->parent() != selected->parent())
        next = NodeAbove(selected);
    if (!IsGroup(selected))
        SetActionUsed(FindAction(selected->data(0, RoleName).toString()), false);
    // Deleting a tree item also takes it out of its parent and the tree.
    delete selected;
    if (next)
        FTree->setCurrentItem(next);
    FIsChanged = true;
    UpdateActions();
}

// Neighbours are counted in visible rows across groups, so the row above a group's first item is
// the group itself. A null item gives null, which lets callers pass Selected() unchecked.
QTreeWidgetItem* TOptionsBarItemsFrame::NodeAbove(QTreeWidgetItem* AItem) const
{
    return AItem ? FTree->itemAbove(AItem) : nullptr;
}

QTreeWidgetItem* TOptionsBarItemsFrame::NodeBelow(QTreeWidgetItem* AItem) const
{
    return AItem ? FTree->itemBelow(AItem) : nullptr;
}

// Accepts a new item or one already in the tree; the target must be in the tree.
void TOptionsBarItemsFrame::MoveBefore(QTreeWidgetItem* AItem, QTreeWidgetItem* ATarget)
{
    if (QTreeWidgetItem* parent = AItem->parent())
        parent->removeChild(AItem);
    else if (AItem->treeWidget())
        FTree->takeTopLevelItem(FTree->indexOfTopLevelItem(AItem));
    // The target's index is read after the item has been taken out, since that can shift it:
    // moving A before C in A, B, C finds C at 1 and gives B, A, C.
    if (QTreeWidgetItem* parent = ATarget->parent())
        parent->insertChild(parent->indexOfChild(ATarget), AItem);
    else
        FTree->insertTopLevelItem(FTree->indexOfTopLevelItem(ATarget), AItem);
}

void TOptionsBarItemsFrame::MoveAfter(QTreeWidgetItem* AItem, QTreeWidgetItem* ATarget)
{
    if (QTreeWidgetItem* parent = AItem->parent())
        parent->removeChild(AItem);
    else if (AItem->treeWidget())
        FTree->takeTopLevelItem(FTree->indexOfTopLevelItem(AItem));
    // Here too the index is read after the removal: moving A after B in A, B, C finds B at 0,
    // inserts at 1 and gives B, A, C.
    if (QTreeWidgetItem* parent = ATarget->parent())
        parent->insertChild(parent->indexOfChild(ATarget) + 1, AItem);
    else
        FTree->insertTopLevelItem(FTree->indexOfTopLevelItem(ATarget) + 1, AItem);
}

void TOptionsBarItemsFrame::MoveSelectedUp()
{
    QTreeWidgetItem* selected = Selected();
    QTreeWidgetItem* above = NodeAbove(selected);
    // On the grouped pages a row with children is a group. Above a group's first item stands that
    // group, so the item stops there; dragging is the way into another group.
    if (!above || (FKind.Grouped && (selected->childCount() > 0 || above->childCount() > 0)))
        return;
    FIsChanged = true;
    MoveBefore(selected, above);
    // Taking the item out of the tree cost it the selection, so it is selected again and can be
    // moved further by repeated clicks.
    FTree->setCurrentItem(selected);
    UpdateActions();
}

void TOptionsBarItemsFrame::MoveSelectedDown()
{
    QTreeWidgetItem* selected = Selected();
    QTreeWidgetItem* below = NodeBelow(selected);
    // The same rule downwards: a filled group in the row below stops the move.
    if (!below || (FKind.Grouped && (selected->childCount() > 0 || below->childCount() > 0)))
        return;
    FIsChanged = true;
    MoveAfter(selected, below);
    FTree->setCurrentItem(selected);
    UpdateActions();
}

void TOptionsBarItemsFrame::Reset()
{
    // Shown at once; the stored list goes only when the window closes with OK.
    ClearTree();
    // Covers entries marked as used without standing in the tree. It must run before LoadItems,
    // which marks the default items again.
    for (TActionUsed* used : std::as_const(FActionList))
        used->Used = false;
    LoadItems(FKind.Defaults());
    FReset = true;
}

// Has to run after every change of selection or order. The conditions repeat the checks in
// DeleteSelected, MoveSelectedUp and MoveSelectedDown, so both sides should be changed together.
void TOptionsBarItemsFrame::UpdateActions()
{
    QTreeWidgetItem* selected = Selected();
    const QTreeWidgetItem* above = NodeAbove(selected);
    const QTreeWidgetItem* below = NodeBelow(selected);
    if (FKind.Grouped) {
        const bool leaf = selected && selected->childCount() == 0;
        FActionDelete->setEnabled(leaf);
        FActionMoveUp->setEnabled(leaf && above && above->childCount() == 0);
        FActionMoveDown->setEnabled(leaf && below && below->childCount() == 0);
    } else {
        // Delete stays enabled even without a selection; DeleteSelected then returns without doing
        // anything.
        FActionDelete->setEnabled(true);
        FActionMoveUp->setEnabled(selected && above);
        FActionMoveDown->setEnabled(selected && below);
    }
}
