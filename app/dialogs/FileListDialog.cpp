/*
 * Provides the tree of tickable file rows and the button row that derived dialogs fill. Their
 * constructors call AddButton, rows come in through AddFileRow, and Run shows the dialog and
 * returns the result of the button that closed it.
 */
#include "app/dialogs/FileListDialog.h"

#include "app/foundation/text/ControlUtils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFileListDialog::TFileListDialog(QWidget* AOwner, const QString& AName, const QString& ACaption)
    : TBaseDialog(AOwner)
    , FTree(new QTreeWidget(this))
    , FButtons(new QHBoxLayout)
{
    setObjectName(AName);
    setWindowTitle(ACaption);
    SetUpCheckTree(FTree, { DialogText("File", "File"), DialogText("Path", "Path") }, { 294, 325 });
    resize(650, 340);
    // Added before any button, so the stretch takes the free space and pushes the buttons to the
    // end of the row.
    FButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTree, 1);
    layout->addLayout(FButtons);
    ApplyAlphaBlend(this);
}

QPushButton* TFileListDialog::AddButton(const QString& AName, const QString& ACaption, int AResult)
{
    auto* button = new QPushButton(ACaption, this);
    button->setObjectName(AName);
    // Push buttons in a dialog are auto-default otherwise, and Enter could trigger whichever has
    // the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, AResult] { done(AResult); });
    FButtons->addWidget(button);
    return button;
}

void TFileListDialog::AddFileRow(const QString& AFullName, const QVariant& AData, bool AChecked)
{
    QTreeWidgetItem* item = AddCheckRow(FTree, { FileNamePart(AFullName), FolderPart(AFullName) }, AData, AChecked);
    item->setIcon(0, FileIcon(GetIconIndex(AFullName)));
}

int TFileListDialog::RowCount() const
{
    return FTree->topLevelItemCount();
}

bool TFileListDialog::RowChecked(int ARow) const
{
    // The :: is needed: without it the lookup stops at this member, which takes no tree.
    return ::RowChecked(FTree, ARow);
}

void TFileListDialog::SetRowChecked(int ARow, bool AChecked)
{
    // A row number out of range gives null and is ignored.
    if (QTreeWidgetItem* item = FTree->topLevelItem(ARow))
        item->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
}

int TFileListDialog::Run()
{
    const int result = exec();
    return result == QDialog::Rejected ? int(mrCancel) : result;
}

void TFileListDialog::showEvent(QShowEvent* AEvent)
{
    TBaseDialog::showEvent(AEvent);
    CenterOnMainForm(this);
    FTree->setFocus();
}
