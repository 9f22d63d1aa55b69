/*
 * Shows the external tools as list rows, where the row's text is the title and Qt::UserRole holds
 * a copy of the tool's data. Execute fills the rows from the options, runs the dialog and writes
 * the rows back only on OK, so a cancelled session leaves the options as they were. Insert and
 * Edit ask through a TExecuteEditDialog and change the rows only.
 */
#include "app/dialogs/ExecuteDialog.h"

#include "app/dialogs/ExecuteEditDialog.h"

#include <QListWidget>

// Lets a QVariant carry a TExecuteItem, which is how a row keeps its data.
Q_DECLARE_METATYPE(TExecuteItem)

TExecuteDialog::TExecuteDialog(QWidget* AOwner)
    : TListEditDialog(AOwner, QStringLiteral("ExecuteDialog"))
{
    setWindowTitle(DialogText("ExecuteItems", "Execute items"));
    resize(420, 360);
    connect(FListBox, &QListWidget::itemDoubleClicked, ActionEdit(), &QAction::trigger);
}

void TExecuteDialog::LoadWorkingList(const QList<TExecuteFileEntry>& AList)
{
    FListBox->clear();
    for (const TExecuteFileEntry& entry : AList) {
        auto* item = new QListWidgetItem(entry.Text, FListBox);
        item->setData(Qt::UserRole, QVariant::fromValue(entry.Item)); // a copy of its own
    }
    if (FListBox->count() > 0)
        FListBox->setCurrentRow(0);
    UpdateActions();
}

QList<TExecuteFileEntry> TExecuteDialog::WorkingList() const
{
    QList<TExecuteFileEntry> list;
    // Row order becomes the stored order, so moving a row is enough to reorder the tools.
    for (int i = 0; i < FListBox->count(); ++i)
        list.append({ FListBox->item(i)->text(), FListBox->item(i)->data(Qt::UserRole).value<TExecuteItem>() });
    return list;
}

bool TExecuteDialog::Execute()
{
    LoadWorkingList(OptionsContainer()->ExecuteFileStrings);
    if (Run() != mrOk)
        return false;
    OptionsContainer()->ExecuteFileStrings = WorkingList();
    return true;
}

void TExecuteDialog::Insert()
{
    TExecuteEditDialog dialog(this);
    if (dialog.Run() != mrOk)
        return;
    TExecuteItem item = dialog.Values();
    item.Filename = item.Filename.trimmed();
    item.WorkingDirectory = item.WorkingDirectory.trimmed();
    item.Parameters = item.Parameters.trimmed();
    item.Shortcut = item.Shortcut.trimmed();
    // Passing the list box as parent appends the row at the end and gives the list its ownership.
    auto* row = new QListWidgetItem(dialog.Title().trimmed(), FListBox);
    row->setData(Qt::UserRole, QVariant::fromValue(item));
    FListBox->setCurrentItem(row);
}

// A row must be current, as its text and data fill the dialog.
void TExecuteDialog::Edit()
{
    QListWidgetItem* row = FListBox->currentItem();
    TExecuteEditDialog dialog(this);
    dialog.SetValues(row->text(), row->data(Qt::UserRole).value<TExecuteItem>());
    if (dialog.Run() != mrOk)
        return;
    // As typed: Edit keeps what the user wrote, surrounding blanks included.
    row->setText(dialog.Title());
    row->setData(Qt::UserRole, QVariant::fromValue(dialog.Values()));
}
