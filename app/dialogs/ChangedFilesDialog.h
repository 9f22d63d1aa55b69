#pragma once

#include "app/dialogs/FileListDialog.h"

#include <QDateTime>
#include <QList>

class QTimer;

// One polled document as the document manager hands it over.
struct TChangedFileInfo {
    int PageIndex = -1;
    bool Changed = false; // the time stamp on disk differs from FileDateTime and the file exists
    QDateTime FileDateTime; // the stamp last seen; the dialog moves it on while it is open
    bool ReloadAutomatically = false;
    bool Modified = false; // the document has unsaved edits
};
struct TChangedFile {
    QString Filename;
    TChangedFileInfo Info;
};

// Asks which documents whose files changed on disk to reload. One ticked row per
// changed entry; rows of documents that reload by themselves and have no unsaved edits
// are hidden (and reloaded with the others). While open, it polls the listed files
// each second and adds rows for files that change meanwhile, keeping the user's ticks.
class TChangedFilesDialog : public TFileListDialog {
    Q_OBJECT
public:
    explicit TChangedFilesDialog(QWidget* AOwner = nullptr);

    // True when no question was needed (every row stays ticked) or the user pressed OK;
    // false on Cancel or Esc. AFiles must outlive the dialog: it updates Changed and
    // FileDateTime of the entries. Afterwards the caller walks every row (hidden ones
    // too) and reloads RowPageIndex of each ticked row when the answer is true.
    bool Execute(QList<TChangedFile>& AFiles);
    // Whether the user has to be asked about these entries at all.
    static bool NeedsDialog(const QList<TChangedFile>& AFiles);

    int RowPageIndex(int ARow) const;
    bool RowHidden(int ARow) const;
    // One pass of the poll the timer runs each second; refills the tree when an entry
    // changed. Public so that a caller can poll at once.
    void PollFiles();

protected:
    void done(int AResult) override;

private:
    void Fill();

    QList<TChangedFile>* FFiles = nullptr;
    QTimer* FTimer;
    bool FPolling = false;
};
