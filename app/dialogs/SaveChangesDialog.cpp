/*
 * Offers modified files as ticked rows and returns the button pressed; the list is rebuilt on each
 * Execute and stays filled afterwards, so the ticks and objects can still be read.
 */
#include "app/dialogs/SaveChangesDialog.h"

#include <QPushButton>
#include <QTreeWidget>

TSaveChangesDialog::TSaveChangesDialog(QWidget* AOwner)
    : TFileListDialog(AOwner, QStringLiteral("SaveChangesDialog"), DialogText("SaveChangedFiles", "Save changed files"))
{
    AddButton(QStringLiteral("ButtonYes"), DialogText("Yes", "&Yes"), mrYes)->setDefault(true);
    AddButton(QStringLiteral("ButtonNo"), DialogText("No", "&No"), mrNo);
    AddButton(QStringLiteral("ButtonCancel"), DialogText("Cancel", "Cancel"), mrCancel);
}

int TSaveChangesDialog::Execute(const TListEntries& AFilenames)
{
    FTree->clear();
    for (const TListEntry& entry : AFilenames)
        AddFileRow(entry.Text, entry.Object, true);
    if (RowCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    return Run();
}

QVariant TSaveChangesDialog::RowObject(int ARow) const
{
    // A row out of range gives null here and an invalid QVariant to the caller.
    const QTreeWidgetItem* item = FTree->topLevelItem(ARow);
    return item ? item->data(0, Qt::UserRole) : QVariant();
}
