#pragma once

#include "app/dialogs/FileListDialog.h"

class QAction;

// Lets the user tick rows of a list, all unticked at first; a popup menu and Ctrl+A /
// Ctrl+D tick and untick every row. The caller walks the rows from the last to the
// first and acts on RowIndex of each ticked row, so that indexes still to come stay valid.
class TFilesSelectDialog : public TFileListDialog {
    Q_OBJECT
public:
    explicit TFilesSelectDialog(QWidget* AOwner = nullptr);

    // AFilenames: the full file name (or the caption of a never-saved document) with
    // the page index as its object. True for OK.
    bool Execute(const TListEntries& AFilenames);
    int RowIndex(int ARow) const;
    QAction* ActionSelectAll() const { return FActionSelectAll; }
    QAction* ActionUnselectAll() const { return FActionUnselectAll; }

protected:
    TFilesSelectDialog(QWidget* AOwner, const QString& AName, const QString& ACaption);
    virtual void AddRow(const TListEntry& AEntry);

private:
    QAction* FActionSelectAll;
    QAction* FActionUnselectAll;
};

// The same for result tabs: one column "Tab" with each tab's search text.
class TTabsSelectDialog : public TFilesSelectDialog {
    Q_OBJECT
public:
    explicit TTabsSelectDialog(QWidget* AOwner = nullptr);

protected:
    void AddRow(const TListEntry& AEntry) override;
};
