/*
 * Lets the user tick actions that are not yet on a bar, and hands the ticked ones back. The
 * getters at the end keep one dialog per bar kind and refill it on each call, so the rows follow
 * the action list passed then. Each row holds its action as data; after Open has run the modal
 * loop, CheckedActions pairs those rows with their tick state. FToolbar, fixed at construction,
 * decides whether submenu actions are offered.
 */
#include "app/dialogs/OptionsBarItemsDialog.h"

#include "app/dialogs/DialogCommon.h"

#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/types/ScrivelleTypes.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TOptionsBarItemsDialog::TOptionsBarItemsDialog(QWidget* AOwner, const QString& AName, bool AToolbar)
    : TBaseDialog(AOwner)
    , FTree(new QTreeWidget(this))
    , FToolbar(AToolbar)
{
    setObjectName(AName);
    setWindowTitle(DialogText("SelectItems", "Select Items"));
    resize(400, 500);
    SetUpCheckTree(FTree, { DialogText("MenuItem", "Menu Item") }, {});
    FTree->setObjectName(QStringLiteral("VirtualDrawTreeAddItems"));
    auto* buttons = AddOkCancelButtons(this, DialogText("OK", "OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTree, 1);
    layout->addWidget(buttons);
    ApplyAlphaBlend(this);
}

bool TOptionsBarItemsDialog::OpensSubmenu(const QAction* AAction)
{
    return AAction->property("Tag").toInt() == SubmenuTag;
}

bool TOptionsBarItemsDialog::HasImage(const QAction* AAction)
{
    const QVariant index = AAction->property("ImageIndex");
    // An ImageIndex property, when set, decides alone: -1 means no image even if the action has an
    // icon, and 0 or more counts as an image. Only without the property does the icon decide.
    return index.isValid() ? index.toInt() >= 0 : !AAction->icon().isNull();
}

void TOptionsBarItemsDialog::Fill(const QList<TActionUsed*>& AActionList)
{
    FTree->clear();
    for (const TActionUsed* used : AActionList) {
        QAction* action = used->Action();
        if (used->Used || !HasImage(action) || (FToolbar && OpensSubmenu(action)))
            continue;
        // The hint names an action best; the caption stands in when there is none.
        QString text = action->toolTip().trimmed();
        if (text.isEmpty() || text == action->text())
            text = action->text();
        if (!FToolbar && OpensSubmenu(action))
            text += QStringLiteral(" \u25BE");
        // The action is stored as a QObject* because RowActions reads that type back and casts it.
        // The row does not own it, so the action must outlive the row.
        QTreeWidgetItem* item = AddCheckRow(FTree, { text }, QVariant::fromValue<QObject*>(action), false);
        item->setIcon(0, action->icon());
    }
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
}

bool TOptionsBarItemsDialog::Open()
{
    CenterOnMainForm(this);
    return exec() == mrOk;
}

QList<QAction*> TOptionsBarItemsDialog::RowActions() const
{
    QList<QAction*> actions;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        actions.append(qobject_cast<QAction*>(FTree->topLevelItem(i)->data(0, Qt::UserRole).value<QObject*>()));
    return actions;
}

QList<QAction*> TOptionsBarItemsDialog::CheckedActions() const
{
    QList<QAction*> actions;
    const QList<QAction*> rows = RowActions();
    // RowActions adds one entry per row, null or not, so i names the same row in both the list and
    // the tree.
    for (int i = 0; i < rows.size(); ++i)
        if (RowChecked(FTree, i))
            actions.append(rows[i]);
    return actions;
}

TOptionsMenuBarItemsDialog::TOptionsMenuBarItemsDialog(QWidget* AOwner)
    : TOptionsBarItemsDialog(AOwner, QStringLiteral("OptionsMenuBarItemsDialog"), false)
{
}

TOptionsToolbarItemsDialog::TOptionsToolbarItemsDialog(QWidget* AOwner)
    : TOptionsBarItemsDialog(AOwner, QStringLiteral("OptionsToolbarItemsDialog"), true)
{
}

namespace {

template <class TDialog> TDialog* Picker(QPointer<TDialog>& ADialog, const QList<TActionUsed*>& AActionList)
{
    // The QPointer turns null when the dialog is deleted, so the next call makes a new one instead
    // of using a dead pointer.
    if (!ADialog)
        ADialog = new TDialog();
    ADialog->Fill(AActionList);
    return ADialog;
}

} // namespace

TOptionsMenuBarItemsDialog* OptionsMenuBarItemsDialog(const QList<TActionUsed*>& AActionList)
{
    static QPointer<TOptionsMenuBarItemsDialog> dialog;
    return Picker(dialog, AActionList);
}

TOptionsToolbarItemsDialog* OptionsToolbarItemsDialog(const QList<TActionUsed*>& AActionList)
{
    static QPointer<TOptionsToolbarItemsDialog> dialog;
    return Picker(dialog, AActionList);
}
