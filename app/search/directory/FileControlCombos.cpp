/*
 * Two combo boxes that steer a linked file tree, one by drive and one by file mask. A user's
 * choice of drive goes to the tree at once, while typed masks wait for a timer that restarts with
 * each change. Values set by code take a separate path, so that they need not come back to the
 * tree as user input. Linking is done from the combo, which also tells the old and new tree about
 * it.
 */
#include "app/search/directory/FileControlCombos.h"

#include "app/search/directory/FileTreeView.h"

#include <QFileIconProvider>
#include <QLineEdit>
#include <QStorageInfo>

TMyDriveComboBox::TMyDriveComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    // activated is sent only for choices by the user, so setCurrentIndex() in SetDrive() does not
    // run UserChanged().
    connect(this, &QComboBox::activated, this, &TMyDriveComboBox::UserChanged);
}

void TMyDriveComboBox::BuildDriveList()
{
    clear();
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Drive);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = TMyFileTreeView::WithSlash(volume.rootPath());
        // The same root may be mounted more than once; it gets one item.
        if (ItemOf(root) >= 0)
            continue;
        const QString name = volume.displayName();
        // A volume without a label of its own shows just its root, others look like "Data
        // (/mnt/data/)". The item data holds the root with its slash, which ItemOf() compares.
        addItem(icon, name == volume.rootPath() ? root : QStringLiteral("%1 (%2)").arg(name, root), root);
    }
}

int TMyDriveComboBox::ItemOf(const QString& ADrive) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString() == ADrive)
            return i;
    return -1;
}

void TMyDriveComboBox::SetDrive(const QString& AValue, bool AQuiet)
{
    // The list is built on first use, so creating the combo does not query the volumes.
    if (count() == 0)
        BuildDriveList();
    QString drive = AValue.isEmpty() ? QString() : TMyFileTreeView::DriveOf(AValue);
    // Already shown: the tree is not told again.
    if (currentIndex() >= 0 && itemData(currentIndex()).toString() == drive)
        return;
    FDrive = drive;
    int item = drive.isEmpty() ? -1 : ItemOf(drive);
    if (item < 0 && !drive.isEmpty()) {
        addItem(QFileIconProvider().icon(QFileIconProvider::Drive), drive, drive);
        item = count() - 1;
    }
    setCurrentIndex(item);
    if (!AQuiet && FFileTreeView)
        FFileTreeView->DriveChanged(FDrive);
}

void TMyDriveComboBox::SetFileTreeView(TMyFileTreeView* ATree)
{
    if (FFileTreeView)
        FFileTreeView->LinkDriveComboBox(nullptr);
    FFileTreeView = ATree;
    if (ATree)
        ATree->LinkDriveComboBox(this);
}

void TMyDriveComboBox::UserChanged(int AIndex)
{
    if (AIndex < 0)
        return;
    FDrive = itemData(AIndex).toString();
    // OnChange runs before the tree switches, with Drive() already holding the new value.
    if (OnChange)
        OnChange();
    if (FFileTreeView)
        FFileTreeView->DriveChanged(FDrive);
}

TMyFileTypeComboBox::TMyFileTypeComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setEditable(true);
    // Typed masks are not added to the list by pressing Enter.
    setInsertPolicy(QComboBox::NoInsert);
    FTimer.setSingleShot(true);
    FTimer.setInterval(500);
    connect(&FTimer, &QTimer::timeout, this, &TMyFileTypeComboBox::ApplyNow);
    connect(this, &QComboBox::editTextChanged, this, [this] { FTimer.start(); });
}

void TMyFileTypeComboBox::SetExtensions(const QString& AValue)
{
    // clear() also empties the edit field, so the typed text is saved and put back.
    const QString text = currentText();
    clear();
    qsizetype start = 0;
    // "*.*|*.c;*.h|" gives the items "*.*" and "*.c;*.h"; text after the last "|" is ignored.
    for (qsizetype bar = AValue.indexOf(u'|'); bar >= 0; bar = AValue.indexOf(u'|', start)) {
        addItem(AValue.mid(start, bar - start));
        start = bar + 1;
    }
    setEditText(text);
    // The changes above started the timer; stopping it keeps them from being applied as typing.
    FTimer.stop();
}

void TMyFileTypeComboBox::SetFileType(const QString& AValue)
{
    // Fixed-string matching keeps the "*" in a mask from acting as a wildcard.
    const int item = findText(AValue, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (item >= 0)
        setCurrentIndex(item);
    setEditText(AValue);
    FTimer.stop();
}

void TMyFileTypeComboBox::SetFileTreeView(TMyFileTreeView* ATree)
{
    if (FFileTreeView)
        FFileTreeView->LinkFileTypeComboBox(nullptr);
    FFileTreeView = ATree;
    if (ATree)
        ATree->LinkFileTypeComboBox(this);
}

void TMyFileTypeComboBox::ApplyNow()
{
    // A pending timeout would otherwise apply the same text a second time.
    FTimer.stop();
    if (FFileTreeView)
        FFileTreeView->SetFileType(currentText());
}
