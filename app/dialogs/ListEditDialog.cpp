/*
 * Provides the frame of a list-editing dialog: a tool bar, the list and the OK and Cancel buttons.
 * Deleting, moving and sorting are done here, while Insert() and Edit() are left to the derived
 * class. Each action ends by refreshing which actions are enabled, as does every change of the
 * current row. Run() shows the dialog and returns its result.
 */
#include "app/dialogs/ListEditDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/clickrow/ClickrowLooks.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

TListEditDialog::TListEditDialog(QWidget* AOwner, const QString& AName)
    : TBaseDialog(AOwner)
    , FListBox(new QListWidget(this))
    , FClickrow(new QToolBar(this))
    , FLayout(new QVBoxLayout(this))
{
    setObjectName(AName);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    FClickrow->setObjectName(QStringLiteral("Clickrow"));
    FClickrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FActionInsert = AddAction(QStringLiteral("ActionInsert"), DialogText("Insert", "Insert"));
    FActionEdit = AddAction(QStringLiteral("ActionEdit"), DialogText("Edit", "Edit"));
    FActionDelete = AddAction(QStringLiteral("ActionDelete"), DialogText("Delete", "Delete"));
    FActionMoveUp = AddAction(QStringLiteral("ActionMoveUp"), DialogText("MoveUp", "Move up"),
        DialogText("MoveSelectedItemUp", "Move selected item up"));
    FActionMoveDown = AddAction(QStringLiteral("ActionMoveDown"), DialogText("MoveDown", "Move down"),
        DialogText("MoveSelectedItemDown", "Move selected item down"));
    FActionSort = AddAction(QStringLiteral("ActionSort"), DialogText("Sort", "Sort"));
    connect(FActionInsert, &QAction::triggered, this, [this] {
        Insert();
        UpdateActions();
    });
    connect(FActionEdit, &QAction::triggered, this, [this] {
        // Double clicks and other triggers end up here too, so Edit() can count on a current item.
        if (FListBox->currentItem())
            Edit();
        UpdateActions();
    });
    connect(FActionDelete, &QAction::triggered, this, [this] {
        // takeItem() hands the item over to the caller, who must delete it. Without a current row
        // it returns null, and deleting null does nothing.
        delete FListBox->takeItem(FListBox->currentRow());
        UpdateActions();
    });
    connect(FActionMoveUp, &QAction::triggered, this, [this] { MoveSelected(-1); });
    connect(FActionMoveDown, &QAction::triggered, this, [this] { MoveSelected(1); });
    connect(FActionSort, &QAction::triggered, this, [this] {
        // Once, case-insensitive; the list is not kept sorted afterwards.
        QList<QListWidgetItem*> items;
        // The items themselves are taken out and put back, so whatever they carry besides the text
        // moves along.
        while (FListBox->count() > 0)
            items.append(FListBox->takeItem(0));
        // Stable, so texts that differ only in case, such as "b" and "B", keep their order.
        std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* A, const QListWidgetItem* B) {
            return A->text().compare(B->text(), Qt::CaseInsensitive) < 0;
        });
        for (QListWidgetItem* item : items)
            FListBox->addItem(item);
        UpdateActions();
    });
    connect(FListBox, &QListWidget::currentRowChanged, this, &TListEditDialog::UpdateActions);

    auto* buttons = AddOkCancelButtons(this, DialogText("OK", "&OK"));
    FLayout->addWidget(FClickrow);
    FLayout->addWidget(FListBox, 1);
    FLayout->addWidget(buttons);
    ApplyAlphaBlend(this);
}

QAction* TListEditDialog::AddAction(const QString& AName, const QString& ACaption, const QString& AHint)
{
    QAction* action = FClickrow->addAction(ACaption);
    action->setObjectName(AName);
    if (!AHint.isEmpty())
        action->setToolTip(AHint);
    return action;
}

// Deleting and editing need a selected item; moving also needs a second one to change places with,
// and sorting needs two items but no selection.
void TListEditDialog::UpdateActions()
{
    const int count = FListBox->count();
    const bool selected = FListBox->currentRow() >= 0;
    FActionDelete->setEnabled(count > 0 && selected);
    FActionEdit->setEnabled(count > 0 && selected);
    FActionMoveUp->setEnabled(count > 1 && selected);
    FActionMoveDown->setEnabled(count > 1 && selected);
    FActionSort->setEnabled(count > 1);
}

void TListEditDialog::MoveSelected(int ADelta)
{
    const int from = FListBox->currentRow();
    // The target is held within the list: moving row 0 up gives 0 again, which equals the start
    // and ends the call.
    const int to = std::clamp(from + ADelta, 0, FListBox->count() - 1);
    if (from < 0 || to == from)
        return;
    QListWidgetItem* item = FListBox->takeItem(from);
    // The index is right in both directions once the item is out: moving row 1 of three down
    // inserts at 2, the end of the remaining two.
    FListBox->insertItem(to, item);
    FListBox->setCurrentRow(to);
    UpdateActions();
}

int TListEditDialog::Run()
{
    const int result = exec();
    // Rejected is reported as mrCancel, so callers can compare with the mr constants; other
    // results pass unchanged.
    return result == QDialog::Rejected ? int(mrCancel) : result;
}

void TListEditDialog::showEvent(QShowEvent* AEvent)
{
    TBaseDialog::showEvent(AEvent);
    SetMenuBarOptions({ FClickrow });
    CenterOnMainForm(this);
    // A row chosen before showing is kept; otherwise the first item is selected so that the
    // actions have something to work on.
    if (FListBox->count() > 0 && FListBox->currentRow() < 0)
        FListBox->setCurrentRow(0);
    FListBox->setFocus();
    // Needed even when no row changed, for example with an empty list, because then no signal has
    // set the actions.
    UpdateActions();
}
