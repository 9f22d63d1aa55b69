#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTreeView;
class QAction;
class TSearchForFilesFilter;
class TSearchForFilesModel;
class TTaskbarProgress;
struct TTreeDataRec;

// A tool window that lists every file below a folder and narrows the list to the names
// that contain the typed text. The folder is walked on a worker thread; the window stays
// usable, shows progress and stops the walk when it is closed or opened on another folder.
class TSearchForFilesForm : public QWidget {
    Q_OBJECT
public:
    explicit TSearchForFilesForm(QWidget* AOwner = nullptr);
    ~TSearchForFilesForm() override;

    // Shows the window and lists the folder in a fresh list; nothing for an empty name.
    // Returns at once; the listing goes on in the background.
    void Open(const QString& ARootDirectory);

    // Called on a double click with the file's full name.
    std::function<void(const QString& AFilename)> OnOpenFile;

    bool IsListing() const { return FListing; }
    QString StatusText() const;
    QLineEdit* EditSearchFor() const { return FEditSearchFor; }
    QTreeView* VirtualDrawTreeSearch() const { return FTree; }
    QAction* ClearAction() const { return FActionClear; }

    // Translates the window with the language chosen in the options (the form's
    // texts, then its actions' hints), each time the window is asked for.
    void Translate();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // Size and position live in the main settings file ("SearchForFilesSize",
    // "SearchForFilesPosition"); a stored place that no screen shows falls back to
    // centring on the main window.
    void RestorePlace();
    void StorePlace();
    void ActionSearchExecute();
    void ActionClearExecute();
    void OpenSelected(const QModelIndex& AIndex);
    void StopListing();
    void Counted(int AGeneration, int ACount);
    void Found(int AGeneration, const QList<TTreeDataRec>& ARecords);
    void Finished(int AGeneration);

    QLineEdit* FEditSearchFor;
    QAction* FActionClear;
    QTreeView* FTree;
    QStatusBar* FStatusBar;
    QLabel* FStatusLabel;
    QProgressBar* FProgressBar;
    TSearchForFilesModel* FModel;
    TSearchForFilesFilter* FFilter;
    std::unique_ptr<TTaskbarProgress> FTaskbar;

    QString FBaseCaption;
    QFuture<void> FWorker;
    std::atomic_bool FCancel { false };
    int FGeneration = 0; // reports of an earlier listing are dropped
    int FFileCount = 0;
    int FFilesShown = 0;
    bool FListing = false;
    bool FFormClosing = false;
    QElapsedTimer FStopWatch;
};

// The one window, created with AOwner on first use; forgotten when it is destroyed.
TSearchForFilesForm* SearchForFilesForm(QWidget* AOwner);
