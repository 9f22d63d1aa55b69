/*
 * Lists the documents whose files changed on disk, one ticked row each, and asks whether to reload
 * them. Execute keeps a pointer to the caller's list and fills the tree from it; while the
 * question is open, a timer runs PollFiles, which updates the entries and has Fill rebuild the
 * rows. Rows refer to entries by list index, so the list must keep its order and length while the
 * rows are in use.
 */
#include "app/dialogs/ChangedFilesDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

TChangedFilesDialog::TChangedFilesDialog(QWidget* AOwner)
    : TFileListDialog(
        AOwner, QStringLiteral("ChangedFilesDialog"), DialogText("ReloadChangedFiles", "Reload changed files"))
    , FTimer(new QTimer(this))
{
    AddButton(QStringLiteral("ButtonOK"), DialogText("OK", "OK"), mrOk)->setDefault(true);
    AddButton(QStringLiteral("ButtonCancel"), DialogText("Cancel", "Cancel"), mrCancel);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TChangedFilesDialog::PollFiles);
}

bool TChangedFilesDialog::NeedsDialog(const QList<TChangedFile>& AFiles)
{
    bool question = false;
    for (const TChangedFile& file : AFiles) {
        if (!file.Info.Changed)
            continue;
        // Unsaved edits are never thrown away without asking, whatever the reload options say.
        if (file.Info.Modified)
            return true;
        if (!file.Info.ReloadAutomatically)
            question = true;
    }
    const TOptionsContainer* options = OptionsContainer();
    return question && options->AskToReloadModifiedFiles() && !options->ReloadAutomaticallyModifiedFiles();
}

bool TChangedFilesDialog::Execute(QList<TChangedFile>& AFiles)
{
    FFiles = &AFiles;
    Fill();
    // The rows are filled before this test because the caller walks them even when no window was
    // shown.
    if (!NeedsDialog(AFiles))
        return true;
    FTimer->start();
    return Run() == mrOk;
}

void TChangedFilesDialog::Fill()
{
    // Ticks the user took away stay away; new rows come ticked.
    QHash<int, bool> ticks;
    // Ticks are remembered by list index, not by row: if entry 0 changes after entry 2, entry 2
    // moves from row 0 to row 1 and still keeps its tick.
    for (int row = 0; row < RowCount(); ++row)
        ticks.insert(FTree->topLevelItem(row)->data(0, Qt::UserRole).toInt(), RowChecked(row));
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    for (int i = 0; i < FFiles->size(); ++i) {
        const TChangedFile& file = FFiles->at(i);
        if (!file.Info.Changed)
            continue;
        AddFileRow(file.Filename, i, ticks.value(i, true));
        FTree->topLevelItem(RowCount() - 1)->setHidden(file.Info.ReloadAutomatically && !file.Info.Modified);
    }
    if (RowCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    FTree->setUpdatesEnabled(true);
}

void TChangedFilesDialog::PollFiles()
{
    // FFiles is null until Execute has run, and FPolling turns away a nested pass.
    if (FPolling || !FFiles)
        return;
    FPolling = true;
    bool changed = false;
    for (TChangedFile& file : *FFiles) {
        const QDateTime stamp = GetFileTimeStamp(file.Filename);
        if (stamp.isValid() && stamp != file.Info.FileDateTime && QFileInfo::exists(file.Filename)) {
            file.Info.Changed = true;
            // Storing the new stamp makes one change count once; otherwise each later pass would
            // find it again and refill the tree.
            file.Info.FileDateTime = stamp;
            changed = true;
        }
    }
    if (changed)
        Fill();
    FPolling = false;
}

int TChangedFilesDialog::RowPageIndex(int ARow) const
{
    const QTreeWidgetItem* item = FTree->topLevelItem(ARow);
    return item ? FFiles->at(item->data(0, Qt::UserRole).toInt()).Info.PageIndex : -1;
}

bool TChangedFilesDialog::RowHidden(int ARow) const
{
    const QTreeWidgetItem* item = FTree->topLevelItem(ARow);
    return item && item->isHidden();
}

void TChangedFilesDialog::done(int AResult)
{
    // Accepting and rejecting a QDialog both end in done, so the polling stops with either answer.
    FTimer->stop();
    TFileListDialog::done(AResult);
}
