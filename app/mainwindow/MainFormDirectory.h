#pragma once

#include <QObject>
#include <QString>

class QSplitter;
class QWidget;
class TCustomIniFile;
class TDirectory;
class TMainForm;
class TMyPageControl;
struct TActionStateInputs;

// The directory side panel in the main window: its page control beside the document
// columns in a splitter of its own, the commands and actions that reach it, opening a
// local or remote file from its trees, saving a remote document back through it, and
// the panel's visibility and width kept in the main settings file. The panel object
// itself is the form's FDirectory. User-interface thread only.
class TMainFormDirectory : public QObject {
    Q_OBJECT
public:
    // AColumns: the document columns' widget; it is moved into the panel's splitter.
    TMainFormDirectory(TMainForm& AForm, QWidget* AColumns);
    ~TMainFormDirectory() override;

    void RegisterCommands();
    void ReadIniFile(TCustomIniFile& AIniFile); // the panel's visibility and width
    void WriteIniFile(); // tabs, visibility and width; at exit
    void WriteIniFile(TCustomIniFile& AIniFile);
    void SetOptions(); // alignment, the panel's own options

    TMyPageControl* PageControl() const { return FPageControl; }
    QSplitter* Splitter() const { return FSplitter; }
    bool PanelVisible() const;
    void SetPanelVisible(bool AVisible);
    void TogglePanel();
    int PanelWidth() const; // the page control and its splitter handle; 0 when hidden

    void OpenDirectoryTab();
    void ConnectSFTP();
    void OpenSelectedFile(); // a double click on a local file
    void OpenSelectedSFTPFile(); // a double click on a remote file
    // A document opened from a server goes back there: false when it was not uploaded
    // (no server tab active, dialog cancelled, failure); the document then stays modified.
    bool UploadActiveFile();
    bool ActivePageIsRemote() const;
    void SelectActiveFileInDirectory(bool AForce);
    void OpenAllFiles();
    void ShowContextMenu();
    void PreparePopupMenu();

    void ReadActionStateInputs(TActionStateInputs& AInputs) const;
    // With DirAutoHide, a panel without folder tabs goes away (after an action-state pass).
    void AutoHide();

private:
    void PlaceFirst(bool AOnLeft);
    void MiddleButtonClose(int AIndex);

    TMainForm& FForm;
    TMyPageControl* FPageControl = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FColumns = nullptr;
    int FWidth = 323; // in pixels, kept while the panel is hidden
};
