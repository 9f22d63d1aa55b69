#pragma once

#include "app/search/directory/FileControlCombos.h"
#include "app/search/directory/FileTreeModel.h"

#include "app/foundation/controls/LookTreeView.h"

#include <QPointer>

// The folder tree of a local directory tab. It shows either the whole file system that
// holds its root (its "drive", a mount point) with the path to a chosen folder opened,
// or only the content of its root (excluding other branches). Paths end with "/".
class TMyFileTreeView : public TLookTreeView {
    Q_OBJECT
public:
    explicit TMyFileTreeView(QWidget* AParent = nullptr);
    ~TMyFileTreeView() override;

    TFileTreeModel* Model() const { return FModel; }

    void OpenPath(const QString& ARootDirectory, const QString& ADirectoryPath, bool AExcludeOtherBranches,
        bool ARefresh, bool ALastNodeExpanded);
    QString SelectedPath() const;
    QString SelectedFile() const;
    bool IsSelectedDirectory() const;
    const TMyFileTreeNodeRecord* SelectedRecord() const;
    // Deletes the selected entry from disk and from the tree; a link is removed, never
    // what it points to. False with AError when anything could not be removed.
    bool DeleteSelectedNode(QString& AError);
    void RenameSelectedNode();
    void CancelEdit();
    // Renames the entry of AIndex after the checks and the question; true when renamed.
    bool RenameNode(const QModelIndex& AIndex, const QString& ANewName);
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

    QString RootDirectory() const { return FRootDirectory; }
    QString Drive() const { return FDrive; }
    void SetDrive(const QString& AValue);
    void DriveChanged(const QString& ADrive); // called by the drive combo
    bool ExcludeOtherBranches() const { return FExcludeOtherBranches; }
    bool BuildTreeWhenDriveChanged() const { return FBuildTreeWhenDriveChanged; }
    void SetBuildTreeWhenDriveChanged(bool AValue) { FBuildTreeWhenDriveChanged = AValue; }
    QString FileType() const { return FFileType; }
    void SetFileType(const QString& AValue);
    bool ShowHiddenFiles() const { return FModel->Options().ShowHidden; }
    void SetShowHiddenFiles(bool AValue);
    // Kept for the settings; files here carry no system or archive attribute.
    bool ShowSystemFiles() const { return FShowSystem; }
    void SetShowSystemFiles(bool AValue) { FShowSystem = AValue; }
    bool ShowArchiveFiles() const { return FShowArchive; }
    void SetShowArchiveFiles(bool AValue) { FShowArchive = AValue; }
    bool ShowOverlayIcons() const { return FShowOverlayIcons; }
    void SetShowOverlayIcons(bool AValue) { FShowOverlayIcons = AValue; }
    bool UseIcons() const { return FUseIcons; }
    void SetUseIcons(bool AValue);

    TMyDriveComboBox* DriveComboBox() const { return FDriveComboBox; }
    TMyFileTypeComboBox* FileTypeComboBox() const { return FFileTypeComboBox; }
    void LinkDriveComboBox(TMyDriveComboBox* ACombo) { FDriveComboBox = ACombo; }
    void LinkFileTypeComboBox(TMyFileTypeComboBox* ACombo) { FFileTypeComboBox = ACombo; }

    // A tree without a drive of its own lists the file system of its root.
    static QString DriveOf(const QString& APath);
    static QString WithSlash(const QString& APath);

signals:
    void Activated(); // double click or Enter on an entry
    void Clicked();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void BuildTree(const QString& ARoot, bool AExclude, bool AWait);
    void ApplyListOptions();

    TFileTreeModel* FModel;
    bool FBuildTreeWhenDriveChanged = true;
    QString FDefaultDirectoryPath;
    QString FDrive;
    bool FExcludeOtherBranches = false;
    QString FFileType = QStringLiteral("*.*");
    QString FRootDirectory;
    bool FShowArchive = true;
    bool FShowOverlayIcons = true;
    bool FShowSystem = false;
    bool FUseIcons = true;
    QPointer<TMyDriveComboBox> FDriveComboBox;
    QPointer<TMyFileTypeComboBox> FFileTypeComboBox;
};
