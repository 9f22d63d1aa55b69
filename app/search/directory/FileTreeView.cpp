/*
 * Shows a local folder tree and carries out opening, renaming and deleting, both on disk and in
 * the tree. OpenPath works out the folder the tree starts from, lets BuildTree fill the top level
 * when the root, the mode or a refresh asks for it, then walks down the path. An edited name comes
 * back through OnRename into RenameNode, which changes the disk first and the tree after that
 * succeeded. FDrive, FRootDirectory and FExcludeOtherBranches decide what the top level holds, so
 * they are set before BuildTree runs. List options live in the model and are read, changed in one
 * field and written back, so the other fields survive.
 */
#include "app/search/directory/FileTreeView.h"

#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileControlCombos.h"
#include "app/search/directory/FileNameRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The in-place editor of a name: at most the longest name a tree accepts.
class TNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        // The cast leaves other kinds of editor alone. RenameNode cuts the name to the same
        // length, for callers that do not come through this editor.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setMaxLength(MaxNewNameLength);
        return editor;
    }
};

bool EntryExists(const QString& APath)
{
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is gone still counts as existing;
    // stat would report it missing.
    return lstat(QFile::encodeName(APath).constData(), &st) == 0;
}

// Renames without ever replacing an entry that appeared meanwhile.
bool RenameNoReplace(const QString& AFrom, const QString& ATo, QString& AError)
{
    const QByteArray from = QFile::encodeName(AFrom), to = QFile::encodeName(ATo);
    // Check and rename are one step in the kernel: an existing target makes the call fail with
    // EEXIST and stays as it was.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors, EEXIST among them, skip this fallback and go straight to the message.
    if (errno == EINVAL || errno == ENOSYS) { // file systems without the flag
        if (!EntryExists(ATo) && rename(from.constData(), to.constData()) == 0)
            return true;
    }
    AError = QString::fromLocal8Bit(strerror(errno));
    return false;
}

} // namespace

TMyFileTreeView::TMyFileTreeView(QWidget* AParent)
    : TLookTreeView(AParent)
    , FModel(new TFileTreeModel(this))
{
    setModel(FModel);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TNameDelegate(this));
    setExpandsOnDoubleClick(true);
    FModel->OnRename = [this](const QModelIndex& AIndex, const QString& AName) { return RenameNode(AIndex, AName); };
    connect(this, &QTreeView::doubleClicked, this, [this] { emit Activated(); });
    connect(this, &QTreeView::clicked, this, [this] { emit Clicked(); });
    ApplyListOptions();
}

TMyFileTreeView::~TMyFileTreeView() = default;

QString TMyFileTreeView::WithSlash(const QString& APath)
{
    return APath.endsWith(u'/') ? APath : APath + u'/';
}

QString TMyFileTreeView::DriveOf(const QString& APath)
{
    const QStorageInfo storage(APath);
    // Without a valid volume the answer is "/". A path on a volume mounted at /mnt/data gives
    // "/mnt/data/".
    return WithSlash(storage.isValid() ? storage.rootPath() : QStringLiteral("/"));
}

void TMyFileTreeView::ApplyListOptions()
{
    TListOptions options = FModel->Options();
    options.Masks = FFileType;
    FModel->SetOptions(options);
}

void TMyFileTreeView::keyPressEvent(QKeyEvent* AEvent)
{
    // While a name is edited, Enter belongs to the editor and must not activate the entry.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && state() != EditingState) {
        emit Activated();
        return;
    }
    TLookTreeView::keyPressEvent(AEvent);
}

void TMyFileTreeView::BuildTree(const QString& ARoot, bool AExclude, bool AWait)
{
    const QString folder = AExclude ? WithSlash(ARoot) : (FDrive.isEmpty() ? DriveOf(ARoot) : FDrive);
    TListOptions options = FModel->Options();
    // Decided anew for each build, since another folder may lie on another file system, and set
    // before the top level is read.
    options.TestAccess = !IsNetworkFileSystem(folder);
    FModel->SetOptions(options);
    FModel->BuildTopLevel(folder, AWait);
}

// Changes nothing when the root or the folder of the path is no directory. ADirectoryPath may be a
// folder with or without its slash, or a file. With the root "/home/a/", the drive "/" and the
// path "/home/a/b/c.txt" the walk covers home, a, b and c.txt, but only b and c.txt when other
// branches are excluded.
void TMyFileTreeView::OpenPath(const QString& ARootDirectory, const QString& ADirectoryPath, bool AExcludeOtherBranches,
    bool ARefresh, bool ALastNodeExpanded)
{
    if (!QFileInfo(ARootDirectory).isDir())
        return;
    const QString folderPart = ADirectoryPath.endsWith(u'/') ? ADirectoryPath : QFileInfo(ADirectoryPath).path();
    if (!ADirectoryPath.isEmpty() && !QFileInfo(folderPart).isDir())
        return;
    const QString root = WithSlash(ARootDirectory);
    // Set before the combo is told, so that a DriveChanged with this same drive returns at once
    // instead of building the tree too.
    FDrive = DriveOf(root);
    if (FDriveComboBox)
        FDriveComboBox->SetDrive(root, true);
    FDefaultDirectoryPath = folderPart;
    const QString base = AExcludeOtherBranches ? root : FDrive;
    const QString path = ADirectoryPath.endsWith(u'/') || ADirectoryPath.isEmpty()
        ? ADirectoryPath
        : (QFileInfo(ADirectoryPath).isDir() ? WithSlash(ADirectoryPath) : ADirectoryPath);
    // Only a path strictly below the base is walked, as the base itself has no row. The flag is
    // also passed as AWait, because the walk searches the top level right after the build.
    const bool walk = path.startsWith(base) && path.size() > base.size();
    if (ARefresh || root != FRootDirectory || AExcludeOtherBranches != FExcludeOtherBranches) {
        FRootDirectory = root;
        FExcludeOtherBranches = AExcludeOtherBranches;
        BuildTree(root, AExcludeOtherBranches, walk);
    }
    if (!walk)
        return;
    // Walk the path one component at a time, listing each level on the way. The folder
    // the walk ends in lists in the background once it is expanded: nothing here needs its
    // entries, and a large one would hold up the window.
    QModelIndex parentIndex;
    QModelIndex found;
    bool wasExpanded = false;
    const QStringList parts = path.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (parentIndex.isValid())
            FModel->ListNow(parentIndex);
        // The exact name goes first: where "Src" and "src" stand side by side, "src" must not open
        // "Src". The search without case is the second choice.
        QModelIndex child = FModel->FindChild(parentIndex, part, Qt::CaseSensitive);
        if (!child.isValid())
            child = FModel->FindChild(parentIndex, part, Qt::CaseInsensitive);
        if (!child.isValid())
            break;
        found = child;
        // Must be read before the expand below changes it; the end of the walk needs the earlier
        // state.
        wasExpanded = isExpanded(child);
        setCurrentIndex(child);
        const TMyFileTreeNodeRecord* r = FModel->Record(child);
        if (r && r->FileType == TMyFileType::ftDirectory) {
            if (i + 1 < parts.size())
                FModel->ListNow(child);
            expand(child);
        }
        scrollTo(child);
        parentIndex = child;
    }
    // A folder that was already open before the walk stays open, even when ALastNodeExpanded is
    // false.
    if (found.isValid() && !ALastNodeExpanded && !wasExpanded)
        collapse(found);
}

const TMyFileTreeNodeRecord* TMyFileTreeView::SelectedRecord() const
{
    const QModelIndex current = currentIndex();
    // A row can be current without being selected, for example after clearSelection; it does not
    // count then.
    return current.isValid() && selectionModel()->isSelected(current) ? FModel->Record(current) : nullptr;
}

QString TMyFileTreeView::SelectedPath() const
{
    if (const TMyFileTreeNodeRecord* r = SelectedRecord())
        return WithSlash(r->FullPath);
    // With nothing selected the answer is the folder whose content forms the top level.
    return FExcludeOtherBranches ? FRootDirectory : FDrive;
}

QString TMyFileTreeView::SelectedFile() const
{
    const TMyFileTreeNodeRecord* r = SelectedRecord();
    if (!r || r->FileType == TMyFileType::ftDirectory)
        return {};
    const QString name = r->FullPath + r->Filename;
    // Asked of the disk, so an entry that vanished since the listing gives an empty name.
    return QFileInfo(name).isFile() ? name : QString();
}

bool TMyFileTreeView::IsSelectedDirectory() const
{
    const TMyFileTreeNodeRecord* r = SelectedRecord();
    return r && r->FileType == TMyFileType::ftDirectory;
}

bool TMyFileTreeView::DeleteSelectedNode(QString& AError)
{
    const TMyFileTreeNodeRecord* r = SelectedRecord();
    if (!r)
        return true;
    const bool folder = IsFolderType(r->FileType);
    QString target = folder ? r->FullPath : r->FullPath + r->Filename;
    // With its slash, a link's path would lead to the target folder and not to the link. "/a/b/"
    // becomes "/a/b"; the size test keeps "/" whole.
    if (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    if (target.isEmpty())
        return true;
    const QFileInfo info(target);
    bool ok;
    // A link to a folder takes this branch too. An entry that is already gone counts as deleted,
    // so its row still goes.
    if (info.isSymLink() || !folder)
        ok = QFile::remove(target) || !EntryExists(target); // unlink: the link, never its target
    else
        ok = DeleteDirectory(target);
    if (!ok) {
        AError = QStringLiteral("%1 delete failed").arg(target);
        return false;
    }
    const QModelIndex current = currentIndex();
    const QModelIndex parentIndex = current.parent();
    // The parent becomes current before the row is removed; otherwise the view would move on to a
    // neighbouring row.
    if (parentIndex.isValid())
        setCurrentIndex(parentIndex);
    else
        selectionModel()->clearSelection();
    FModel->RemoveNode(current);
    return true;
}

void TMyFileTreeView::RenameSelectedNode()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && (FModel->flags(current) & Qt::ItemIsEditable))
        edit(current);
}

void TMyFileTreeView::CancelEdit()
{
    // Closed without a commit, so the typed name never reaches RenameNode.
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    else if (state() == EditingState)
        closePersistentEditor(currentIndex());
}

bool TMyFileTreeView::RenameNode(const QModelIndex& AIndex, const QString& ANewName)
{
    const TMyFileTreeNodeRecord* r = FModel->Record(AIndex);
    if (!r)
        return false;
    TDirectoryPrompts& prompts = DirectoryPrompts();
    const QString name = ANewName.left(MaxNewNameLength);
    if (name.isEmpty()) {
        prompts.Beep();
        return false;
    }
    if (!IsValidNewName(name)) {
        prompts.Beep();
        prompts.ShowError(QStringLiteral("Error - Invalid Name: ") + name);
        return false;
    }
    const bool folder = r->FileType == TMyFileType::ftDirectory;
    // A folder's FullPath ends with its own name and a slash, so both are cut: "/home/a/docs/" has
    // 13 characters, and 13 - 4 - 1 = 8 leaves "/home/a/".
    const QString holder = folder ? r->FullPath.left(r->FullPath.size() - r->Filename.size() - 1) : r->FullPath;
    const QString oldPath = holder + r->Filename, newPath = holder + name;
    if (oldPath == newPath)
        return false;
    // Tested before the question is asked; RenameNoReplace guards again, since an entry may appear
    // while the question is open.
    if (EntryExists(newPath)) {
        prompts.ShowError(QStringLiteral("%1 rename failed: %2 already exists").arg(oldPath, name));
        return false;
    }
    if (!prompts.AskYesOrNo(QStringLiteral("Do you want to rename %1 to %2?").arg(r->Filename, name)))
        return false;
    QString error;
    if (!RenameNoReplace(oldPath, newPath, error)) {
        prompts.ShowError(QStringLiteral("%1 rename failed").arg(oldPath));
        return false;
    }
    FModel->SetFilename(AIndex, name);
    if (folder) {
        // The folder's content is listed again under its new path once the editor is gone.
        const QString reopen = WithSlash(newPath);
        // The refresh is forced because root and mode are unchanged, which would otherwise skip
        // the build. With the tree as context object, the call is dropped if the tree is destroyed
        // first.
        QTimer::singleShot(
            0, this, [this, reopen] { OpenPath(FRootDirectory, reopen, FExcludeOtherBranches, true, true); });
    }
    setFocus();
    return true;
}

void TMyFileTreeView::SetDrive(const QString& AValue)
{
    // Notes the drive without listing anything; DriveChanged is the one that also builds.
    if (AValue.compare(FDrive, Qt::CaseInsensitive) != 0)
        FDrive = AValue;
}

void TMyFileTreeView::DriveChanged(const QString& ADrive)
{
    if (ADrive.compare(FDrive, Qt::CaseInsensitive) == 0)
        return;
    FDrive = ADrive;
    if (!FBuildTreeWhenDriveChanged)
        return;
    // Kept in step with the tree built here, because OpenPath compares both values to decide
    // whether it must build again.
    FRootDirectory = ADrive;
    FExcludeOtherBranches = false;
    BuildTree(ADrive, false, false);
}

void TMyFileTreeView::SetFileType(const QString& AValue)
{
    if (AValue.compare(FFileType, Qt::CaseInsensitive) == 0)
        return;
    FFileType = AValue;
    ApplyListOptions();
    // SelectedPath is read before the rebuild, so the same folder is opened again under the new
    // masks. Without a root there is no tree yet and the masks just wait in the options.
    if (!FRootDirectory.isEmpty())
        OpenPath(FRootDirectory, SelectedPath(), FExcludeOtherBranches, true, true);
}

void TMyFileTreeView::SetShowHiddenFiles(bool AValue)
{
    TListOptions options = FModel->Options();
    options.ShowHidden = AValue;
    FModel->SetOptions(options);
}

void TMyFileTreeView::SetUseIcons(bool AValue)
{
    FUseIcons = AValue;
    FModel->SetUseIcons(AValue);
}
