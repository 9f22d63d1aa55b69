/*
 * Shows entries as unticked rows and lets the user tick some of them. Execute empties the tree,
 * adds the entries through the virtual AddRow and returns true for OK; the rows stay afterwards,
 * so the caller can read RowChecked and RowIndex. The tabs variant changes only the columns and
 * AddRow.
 */
#include "app/dialogs/FilesSelectDialog.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

TFilesSelectDialog::TFilesSelectDialog(QWidget* AOwner)
    : TFilesSelectDialog(AOwner, QStringLiteral("FilesSelectDialog"), DialogText("SelectFiles", "Select files"))
{
}

TFilesSelectDialog::TFilesSelectDialog(QWidget* AOwner, const QString& AName, const QString& ACaption)
    : TFileListDialog(AOwner, AName, ACaption)
    , FActionSelectAll(new QAction(DialogText("SelectAll", "Select all"), this))
    , FActionUnselectAll(new QAction(DialogText("UnselectAll", "Unselect all"), this))
{
    // AddButton turns auto-default off, so OK is made the default explicitly and Enter confirms.
    AddButton(QStringLiteral("ButtonOK"), DialogText("OK", "OK"), mrOk)->setDefault(true);
    AddButton(QStringLiteral("ButtonCancel"), DialogText("Cancel", "Cancel"), mrCancel);
    FActionSelectAll->setObjectName(QStringLiteral("ActionSelectAll"));
    FActionSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    FActionUnselectAll->setObjectName(QStringLiteral("ActionUnselectAll"));
    FActionUnselectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction* action : { FActionSelectAll, FActionUnselectAll }) {
        // The dialog holds the actions so that their shortcuts work wherever the focus is in the
        // window; the tree holds the same ones to show them in its popup menu.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        FTree->addAction(action);
    }
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(FActionSelectAll, &QAction::triggered, this, [this] { SetAllChecked(FTree, true); });
    connect(FActionUnselectAll, &QAction::triggered, this, [this] { SetAllChecked(FTree, false); });
}

bool TFilesSelectDialog::Execute(const TListEntries& AFilenames)
{
    FTree->clear();
    for (const TListEntry& entry : AFilenames)
        AddRow(entry);
    if (RowCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    return Run() == mrOk;
}

void TFilesSelectDialog::AddRow(const TListEntry& AEntry)
{
    AddFileRow(AEntry.Text, AEntry.Object, false);
}

int TFilesSelectDialog::RowIndex(int ARow) const
{
    const QTreeWidgetItem* item = FTree->topLevelItem(ARow);
    // A missing row gives -1, which cannot be mistaken for page 0.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

TTabsSelectDialog::TTabsSelectDialog(QWidget* AOwner)
    : TFilesSelectDialog(AOwner, QStringLiteral("TabsSelectDialog"), DialogText("SelectTabs", "Select tabs"))
{
    // Runs after the base constructor has set up two columns, and sets up a single one instead.
    SetUpCheckTree(FTree, { DialogText("Tab", "Tab") }, { 619 });
}

// Reached from Execute, never from a constructor, so the override is in effect for each row.
void TTabsSelectDialog::AddRow(const TListEntry& AEntry)
{
    AddCheckRow(FTree, { AEntry.Text }, AEntry.Object, false);
}
