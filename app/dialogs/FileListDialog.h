#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/forms/BaseDialog.h"

class QHBoxLayout;
class QPushButton;
class QTreeWidget;

// The base of the modal tick lists of files: a tree with the columns "File" and "Path"
// (one row per file, a check box in the first column) above a row of buttons. Each
// button ends the dialog with its modal result; Esc and the title bar give mrCancel.
class TFileListDialog : public TBaseDialog {
    Q_OBJECT
public:
    QTreeWidget* Tree() const { return FTree; }
    int RowCount() const;
    bool RowChecked(int ARow) const;
    void SetRowChecked(int ARow, bool AChecked);

protected:
    TFileListDialog(QWidget* AOwner, const QString& AName, const QString& ACaption);
    QPushButton* AddButton(const QString& AName, const QString& ACaption, int AResult);
    // One row: the file name and its folder, with the file type's icon.
    void AddFileRow(const QString& AFullName, const QVariant& AData, bool AChecked);
    int Run(); // shows the dialog modally; rejecting is mrCancel
    void showEvent(QShowEvent* AEvent) override;

    QTreeWidget* FTree;
    QHBoxLayout* FButtons;
};
