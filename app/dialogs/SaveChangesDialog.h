#pragma once

#include "app/dialogs/FileListDialog.h"

// Asks which modified documents to save before they close: one ticked row per entry
// (file name and folder), the entry's object kept with its row.
class TSaveChangesDialog : public TFileListDialog {
    Q_OBJECT
public:
    explicit TSaveChangesDialog(QWidget* AOwner = nullptr);

    // mrYes, mrNo or mrCancel (also Esc). Afterwards the caller reads RowChecked and
    // RowObject of each row, in the entries' order.
    int Execute(const TListEntries& AFilenames);
    QVariant RowObject(int ARow) const;
};
