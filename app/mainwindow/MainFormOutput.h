#pragma once

#include "app/search/findinfiles/FindInFilesTypes.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QDockWidget;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTreeView;
class TFindInFilesDialog;
class TFindInFilesRun;
class TMainForm;
class TOutput;
class TTaskbarProgress;
struct TOutputSearch;

// The main window's output panel and its find in files: the docked panel of result,
// text output and bookmarks tabs with its commands, the search started from the dialog
// or from a tab's refresh with its progress bar in the status bar, and the output file
// read at the first show and written at exit. User-interface thread only.
class TMainFormOutput : public QObject {
    Q_OBJECT
public:
    // Docks the panel (hidden) and registers the output commands with the window's
    // dispatcher; made before the window marks the actions without a handler.
    explicit TMainFormOutput(TMainForm* AForm);
    ~TMainFormOutput() override;

    TOutput* Output() const { return FOutput.get(); }
    TFindInFilesRun* Run() const { return FRun.get(); }
    QDockWidget* PanelOutput() const { return FPanelOutput; }
    QTabWidget* PageControlOutput() const { return FPageControlOutput; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QMenu* PopupMenuOutput() const { return FPopupMenuOutput; }

    bool PanelVisible() const;
    void SetPanelVisible(bool AValue);
    void TogglePanel();
    void ShowBookmarks();

    // Shows the dialog (ADirectories preset when given, the active selection as the text)
    // and starts the search it describes.
    void FindInFiles(const QString& ADirectories = QString());
    // The refresh of a result tab: its stored search again, into its own tree.
    void OnOutputRefresh(QTreeView* ATree, const TOutputSearch& ASearch);
    // Opens the selected result line's file at the line in the active column.
    void OpenSelectedLine();
    void OpenAllOutputFiles(const QStringList& AFilenames);

    // The last run's tabs; the panel is shown only when some came back. Reads the panel's
    // size first (ReadIniFile).
    void ReadOutputFile();
    // The panel's height ("OutputPanelHeight"), or its width ("OutputPanelWidth") while it
    // stands on the right, stored at 96 dots per inch in the main settings file; applied
    // when the panel is first shown. Only with settings files.
    void ReadIniFile();
    void WriteIniFile();
    // Throws Exception when the file could not be written (the old file is kept).
    void WriteOutputFile();
    // The question before a running search is cancelled (the panel's own question box).
    bool AskCancelSearch() const;
    // The fraction the task bar entry shows for a search, -1 while none is shown.
    double TaskbarProgress() const { return FTaskbarProgress; }
    // After the window's pass of action states: the panel's own actions.
    void UpdateActionStates();

    // Tests answer here. Default: the modal dialog; true starts the search.
    std::function<bool(TFindInFilesDialog* ADialog)> ExecuteDialog;
    // The directory panel's selected folder for "find in files" from that panel.
    std::function<QString()> SelectedDirectory;
    int ThreadCount = 0; // workers of a run; 0: one per core

private:
    void RegisterCommands();
    void Start(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile, QTreeView* ATree);
    void StartCounting(const TFindInFilesOptions& AOptions);
    void ShowProgress(int AMaximum);
    void StepProgress(int ASteps);
    void SetTaskbarProgress();
    void HideProgress();
    void OnFinished();
    void AfterClose();
    void ApplyPanelSize();
    bool PanelOnTheRight() const;
    void PopupMenu();
    QStringList OpenFilesOfAllColumns() const;
    void SetRefreshEnabled(bool AValue);

    TMainForm* FForm;
    QDockWidget* FPanelOutput; // owned by the window
    QTabWidget* FPageControlOutput; // owned by the panel
    QProgressBar* FProgressBar; // owned by the status bar
    QMenu* FPopupMenuOutput; // owned by the window
    // Declared before the run, which must stop its workers before the panel goes.
    std::unique_ptr<TOutput> FOutput;
    std::unique_ptr<TFindInFilesRun> FRun;
    std::shared_ptr<std::atomic<bool>> FStopCounting; // of the count of the running search
    int FProgressSteps = 0;
    int FPanelSize = 0; // pixels; 0: the dock's own
    bool FPanelSized = false;
    std::unique_ptr<TTaskbarProgress> FTaskbar; // made at the first search
    double FTaskbarProgress = -1;
};
