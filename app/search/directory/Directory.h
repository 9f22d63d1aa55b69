#pragma once

#include "app/foundation/types/ScrivelleTypes.h"
#include "app/search/directory/DirectorySettings.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QIODevice;

class TCustomIniFile;
class TCustomInkory;
class TMyDriveComboBox;
class TMyFileTreeView;
class TMyFileTypeComboBox;
class TMyPageControl;
class TMySFTPTreeView;

// One directory tab: a local folder tree with its two combos, or an SFTP tree.
class TDirectoryTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TDirectoryTabSheet(QWidget* AParent = nullptr);
    ~TDirectoryTabSheet() override;

    TMyDriveComboBox* DriveComboBox() const { return FDriveComboBox; }
    TMyFileTreeView* FileTreeView() const { return FFileTreeView; }
    TMyFileTypeComboBox* FileTypeComboBox() const { return FFileTypeComboBox; }
    bool IsSFTP() const { return FIsSFTP; }
    QWidget* Panel() const { return FPanel; }
    QWidget* PanelHighlight() const { return FPanelHighlight; }
    TCustomInkory* SFTPOutputInkory() const;
    TMySFTPTreeView* SFTPTreeView() const { return FSFTPTreeView; }

private:
    friend class TDirectory;
    TMyDriveComboBox* FDriveComboBox = nullptr;
    TMyFileTreeView* FFileTreeView = nullptr;
    TMyFileTypeComboBox* FFileTypeComboBox = nullptr;
    bool FIsSFTP = false;
    QWidget* FPanel = nullptr;
    QWidget* FPanelHighlight = nullptr;
    QPointer<QObject> FSFTPOutputInkory; // the output tab's control; gone when that tab closed
    TMySFTPTreeView* FSFTPTreeView = nullptr;
    int FShowDrives = 0; // combo position codes: 0 hidden, 1 below the tree, 2 above
    int FShowFileType = 0;
};

// The directory side panel: tabs of local folder trees and SFTP trees in a page control
// whose last page is a button tab that opens a new local tab. Keeps its tabs in the main
// settings file. User-interface thread only.
class TDirectory : public QObject {
    Q_OBJECT
public:
    explicit TDirectory(TMyPageControl* AOwner);
    ~TDirectory() override;

    void ReadIniFile();
    void WriteIniFile();
    void ReadIniFile(TCustomIniFile& AIniFile);
    void WriteIniFile(TCustomIniFile& AIniFile);
    void SetOptions();

    void OpenDirectory();
    void OpenDirectory(const QString& ATabName, const QString& ARootDirectory, const QString& ALastPath,
        std::uint8_t AShowDrives, bool AExcludeOtherBranches, std::uint8_t AShowFileType, const QString& AFileType);
    void EditDirectory();
    bool SFTPConnect();
    void OpenSFTPDirectory(const QString& ATabName, const QString& AServer, int APort, const QString& ARootDirectory,
        const QString& AUsername, const QString& APassword, bool ASavePassword, const QString& APrivateKeyFile,
        bool AShowOutput, TCustomInkory* AInkory);
    void SFTPEdit();
    bool CloseDirectory(int ATabIndex = -1);

    bool IsActiveSFTP() const;
    bool IsAnyDirectory() const;
    QString SelectedFile() const;
    QString SelectedPath() const;
    bool IsSelectedDirectory() const;
    std::unique_ptr<QIODevice> SelectedFileStream();
    bool Upload(const QString& AFilename, const QString& AFilePath, QIODevice& AStream);
    void DownloadFile();
    void UploadFile();
    void DeleteSelected();
    void NewFolder();
    void Rename();
    void CancelEdit();
    void Refresh();
    void FileProperties();
    bool Focused() const;
    void OpenPath(const QString& ARootDirectory, const QString& ALastPath, bool AExcludeOtherBranches);
    void SelectFile(const QString& AFilename);
    void RemoveInkoryPointer(TCustomInkory* AInkory);
    void HighlightActiveTabSheet();
    bool ExcludeOtherBranches() const;
    QString RootDirectory() const;

    TMyPageControl* PageControl() const { return FPageControl; }
    QWidget* TabSheetOpen() const { return FTabSheetOpen; }
    TDirectoryTabSheet* TabSheet(int AIndex) const; // nullptr for the open tab or out of range
    TDirectoryTabSheet* ActiveTabSheet() const;
    QMenu* PopupMenuFileTreeView() const { return FPopupMenuFileTreeView; }
    void SetPopupMenuFileTreeView(QMenu* AMenu) { FPopupMenuFileTreeView = AMenu; }

    std::function<void()> OnFileTreeViewClick;
    std::function<void()> OnFileTreeViewDblClick;
    std::function<void()> OnSFTPTreeViewDblClick;
    TAddOutputEvent OnAddOutputEvent;

private:
    TDirectoryTabSheet* AddTabSheet(const QString& ACaption);
    void PlaceCombo(TDirectoryTabSheet* ASheet, QWidget* ACombo, int ACode);
    void SetTabSheetOptions(TDirectoryTabSheet* ASheet);
    void DriveComboChange(TDirectoryTabSheet* ASheet);
    TMyFileTreeView* GetFileTreeView(TDirectoryTabSheet* ASheet = nullptr) const;
    TMySFTPTreeView* GetSFTPTreeView(TDirectoryTabSheet* ASheet = nullptr) const;
    void SFTPMessage(TDirectoryTabSheet* ASheet, const QString& AText);
    void OpenTabClicked(int AIndex);
    void CurrentChanged(int AIndex);
    // The SFTP side of the operations above.
    QString SelectedSFTPFile() const;
    QString SelectedSFTPPath() const;
    bool IsSelectedSFTPDirectory() const;
    void DeleteSelectedSFTP();
    void NewSFTPFolder();
    void RenameSFTP();
    void CancelSFTPEdit();
    void RefreshSFTP();
    bool FocusedSFTP() const;
    void SetSFTPTabSheetOptions(TDirectoryTabSheet* ASheet);
    bool ReadSFTPConnections(TCustomIniFile& AIniFile); // true when a password needs storing anew
    QString SFTPTabLine(TDirectoryTabSheet* ASheet) const;

    TMyPageControl* FPageControl;
    QPointer<QMenu> FPopupMenuFileTreeView;
    bool FReadingINIFile = false;
    int FActiveIndex = -1; // the last directory tab shown
    QWidget* FTabSheetOpen = nullptr;
    // Stored lines that could not be restored now (a bad line, a folder on a disk that
    // is not mounted): written back unchanged after the tabs.
    QStringList FKeptLastPaths;
    QStringList FKeptSFTPConnections;
};
