#pragma once

#include "app/foundation/forms/Messages.h" // the modal results (mrOk ...)

#include <QString>
#include <QVariant>

class QDialog;
class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// One entry handed to a list dialog: its text (a full file name, a tab's search text)
// and the caller's object for it (a page index, a tab sheet), which stays with its row.
struct TListEntry {
    QString Text;
    QVariant Object;
};
using TListEntries = QList<TListEntry>;

// Window opacity from the option AlphaBlendValue (opaque at 255).
void ApplyAlphaBlend(QWidget* AForm);
// Centres the form on the program's main window (or its screen without one).
void CenterOnMainForm(QWidget* AForm);

// The name part and the folder part (with its trailing "/"; empty without one).
QString FileNamePart(const QString& AFullName);
QString FolderPart(const QString& AFullName);

// OK (the default button) and Cancel, closing ADialog with mrOk and mrCancel; the caller
// places the box in its layout.
QDialogButtonBox* AddOkCancelButtons(QDialog* ADialog, const QString& AOkCaption);

// A check-box tree of the list dialogs: no indent, full-row selection, columns as given.
void SetUpCheckTree(QTreeWidget* ATree, const QStringList& AColumns, const QList<int>& AWidths);
QTreeWidgetItem* AddCheckRow(QTreeWidget* ATree, const QStringList& ATexts, const QVariant& AData, bool AChecked);
bool RowChecked(const QTreeWidget* ATree, int ARow);
void SetAllChecked(QTreeWidget* ATree, bool AChecked);
