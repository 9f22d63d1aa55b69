/*
 * Edits a plain list of strings on top of the general list dialog, which supplies the buttons and
 * calls Insert() and Edit() here. The caller sets the items and modes before running it and reads
 * Items() afterwards. In file mode Insert() adds chosen file names instead of a typed text. The
 * window size is read at the first show and written on destruction.
 */
#include "app/dialogs/ItemListDialog.h"

#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QToolBar>

namespace {
const QString SettingsName = QStringLiteral("ItemListDialog");
}

TItemListDialog::TItemListDialog(QWidget* AOwner)
    : TListEditDialog(AOwner, QStringLiteral("ItemListDialog"))
{
    resize(430, 370);
    FActionClearAll = AddAction(QStringLiteral("ActionClearAll"), DialogText("ClearAll", "Clear all"));
    // The bar reads Insert, Edit, Delete, Clear all, then the moves and Sort.
    FClickrow->insertAction(ActionMoveUp(), FActionClearAll);
    connect(FActionClearAll, &QAction::triggered, this, [this] {
        FListBox->clear();
        UpdateActions();
    });
    connect(FListBox, &QListWidget::itemDoubleClicked, ActionEdit(), &QAction::trigger);
    // The base class doesn't know this action, so its state is kept up here.
    connect(FListBox, &QListWidget::currentRowChanged, this,
        [this] { FActionClearAll->setEnabled(FListBox->count() > 0); });
}

TItemListDialog::~TItemListDialog()
{
    // A dialog that was never shown has no size of the user's to keep.
    if (FSized)
        WriteDialogSize(SettingsName, size());
}

TItemListDialog::TOpenFilesRunner& TItemListDialog::OpenFilesRunner()
{
    // One runner shared by all dialogs; while it is empty, Insert() opens the system's dialog.
    static TOpenFilesRunner runner;
    return runner;
}

void TItemListDialog::SetItems(const QStringList& AItems)
{
    FListBox->clear();
    FListBox->addItems(AItems);
}

QStringList TItemListDialog::Items() const
{
    QStringList items;
    for (int i = 0; i < FListBox->count(); ++i)
        items.append(FListBox->item(i)->text());
    return items;
}

void TItemListDialog::showEvent(QShowEvent* AEvent)
{
    // Only the first show restores the size, so a later one keeps what the user chose. It happens
    // before the base handler, which centres the dialog and needs its final size.
    if (!FSized) {
        FSized = true;
        resize(ReadDialogSize(SettingsName, size()));
    }
    TListEditDialog::showEvent(AEvent);
    FActionClearAll->setEnabled(FListBox->count() > 0);
}

QString TItemListDialog::StartFolder() const
{
    // The latest folder wins over the current one, and the custom folder is the fallback.
    const TOptionsContainer* options = OptionsContainer();
    if (options->DefaultDirectoryLatest())
        return options->DefaultLatestDirectory();
    if (options->DefaultDirectoryCurrentWindows())
        return QDir::currentPath();
    return options->DefaultCustomDirectory();
}

void TItemListDialog::Insert()
{
    // Before the selected item, or at the end without one.
    int at = FListBox->currentRow();
    if (at < 0)
        at = FListBox->count();
    if (FInsertFile) {
        const QString caption = DialogText("AddFile", "Add file");
        const QString filter = DialogFilter(OptionsContainer()->Filters());
        const QStringList files = OpenFilesRunner()
            ? OpenFilesRunner()(this, caption, StartFolder(), filter)
            : QFileDialog::getOpenFileNames(this, caption, StartFolder(), filter);
        if (files.isEmpty())
            return;
        if (OptionsContainer()->DefaultDirectoryLatest())
            OptionsContainer()->SetDefaultLatestDirectory(QFileInfo(files.first()).absolutePath());
        // The files keep their order and push the selected item down: three files at row 2 take
        // rows 2 to 4, and the old item moves to row 5.
        for (int i = 0; i < files.size(); ++i)
            FListBox->insertItem(at + i, files[i]);
        FListBox->setCurrentRow(at);
        return;
    }
    QString value;
    if (TInputQueryDialog::ClassShowModal(this, DialogText("Insert", "Insert"), value, 300, FShowAdmin)
        == TInputQueryDialog::mrOk) {
        FListBox->insertItem(at, value);
        FListBox->setCurrentRow(at);
    }
}

void TItemListDialog::Edit()
{
    // The base class calls this only with a current item, so the pointer needs no test.
    QListWidgetItem* item = FListBox->currentItem();
    QString value = item->text();
    if (TInputQueryDialog::ClassShowModal(this, DialogText("Edit", "Edit"), value, FInsertFile ? 500 : 300, FShowAdmin)
        == TInputQueryDialog::mrOk)
        item->setText(value);
}
