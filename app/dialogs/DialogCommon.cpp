/*
 * Shared building blocks of the dialogs: placing and fading a form, splitting file names,
 * check-box lists and the OK and Cancel buttons. The list helpers belong together: SetUpCheckTree
 * prepares the tree, AddCheckRow adds rows with the caller's data, and RowChecked and
 * SetAllChecked work on the check state in column 0, where AddCheckRow puts it.
 */
#include "app/dialogs/DialogCommon.h"

#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/forms/MyForm.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QWidget>

void ApplyAlphaBlend(QWidget* AForm)
{
    const int value = OptionsContainer()->AlphaBlendValue();
    // 204 gives an opacity of 0.8. Values of 0 and below, which would make the form invisible, and
    // of 255 and above leave the opacity alone.
    if (value > 0 && value < 255)
        AForm->setWindowOpacity(value / 255.0);
}

void CenterOnMainForm(QWidget* AForm)
{
    QWidget* main = ApplicationMainForm() ? ApplicationMainForm() : MainFormWidget();
    QRect area;
    // A hidden main window, or the form itself being the main window, gives no useful centre, so
    // the primary screen is used then.
    if (main && main != AForm && main->isVisible())
        area = main->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // The frame includes the title bar, and move also takes the frame's corner, so the whole
    // window is centred and not just its contents.
    QRect frame = AForm->frameGeometry();
    frame.moveCenter(area.center());
    AForm->move(frame.topLeft());
}

QString FileNamePart(const QString& AFullName)
{
    // For "/tmp/a.txt" the last slash is at 4, which gives "a.txt" here and "/tmp/" in FolderPart.
    // Without a slash lastIndexOf is -1, so the whole text is the name and the folder is empty.
    return AFullName.mid(AFullName.lastIndexOf(u'/') + 1);
}

QString FolderPart(const QString& AFullName)
{
    return AFullName.left(AFullName.lastIndexOf(u'/') + 1);
}

void SetUpCheckTree(QTreeWidget* ATree, const QStringList& AColumns, const QList<int>& AWidths)
{
    ATree->setObjectName(QStringLiteral("VirtualDrawTree"));
    ATree->setRootIsDecorated(false);
    ATree->setIndentation(0);
    ATree->setUniformRowHeights(true);
    ATree->setSelectionBehavior(QAbstractItemView::SelectRows);
    ATree->setSelectionMode(QAbstractItemView::SingleSelection);
    ATree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ATree->setColumnCount(AColumns.size());
    ATree->setHeaderLabels(AColumns);
    // A single column without a title needs no header line.
    ATree->setHeaderHidden(AColumns.size() == 1 && AColumns.first().isEmpty());
    for (int i = 0; i < AWidths.size(); ++i)
        ATree->setColumnWidth(i, AWidths[i]);
}

QTreeWidgetItem* AddCheckRow(QTreeWidget* ATree, const QStringList& ATexts, const QVariant& AData, bool AChecked)
{
    // Creating the item with the tree as parent appends it as the last top-level row and makes the
    // tree its owner.
    auto* item = new QTreeWidgetItem(ATree, ATexts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, AData);
    return item;
}

bool RowChecked(const QTreeWidget* ATree, int ARow)
{
    // A row out of range has no item and counts as not ticked.
    const QTreeWidgetItem* item = ATree->topLevelItem(ARow);
    return item && item->checkState(0) == Qt::Checked;
}

void SetAllChecked(QTreeWidget* ATree, bool AChecked)
{
    // Hidden rows are changed too.
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        ATree->topLevelItem(i)->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
}

QDialogButtonBox* AddOkCancelButtons(QDialog* ADialog, const QString& AOkCaption)
{
    auto* buttons = new QDialogButtonBox(ADialog);
    QPushButton* ok = buttons->addButton(AOkCaption, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(DialogText("Cancel", "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    QObject::connect(ok, &QPushButton::clicked, ADialog, [ADialog] { ADialog->done(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, ADialog, [ADialog] { ADialog->done(mrCancel); });
    return buttons;
}
