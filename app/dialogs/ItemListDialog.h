#pragma once

#include "app/dialogs/ListEditDialog.h"

#include <functional>

// Edits a list of strings: the caller fills ListBox()'s items, sets the caption and the
// modes, runs it, and on mrOk takes the items back. Insert asks for a text, or with
// InsertFile picks files; the size is kept in "ItemListDialogSize".
class TItemListDialog : public TListEditDialog {
    Q_OBJECT
public:
    explicit TItemListDialog(QWidget* AOwner = nullptr);
    ~TItemListDialog() override;

    bool InsertFile() const { return FInsertFile; }
    void SetInsertFile(bool AValue) { FInsertFile = AValue; }
    bool ShowAdmin() const { return FShowAdmin; }
    void SetShowAdmin(bool AValue) { FShowAdmin = AValue; }
    QAction* ActionClearAll() const { return FActionClearAll; }

    void SetItems(const QStringList& AItems);
    QStringList Items() const;

    // The open dialog of file mode (caption, folder, filter): the chosen files, in the
    // dialog's order. Tests answer here; the default is the system's file dialog.
    using TOpenFilesRunner = std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)>;
    static TOpenFilesRunner& OpenFilesRunner();

protected:
    void Insert() override;
    void Edit() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    QString StartFolder() const;

    bool FInsertFile = false;
    bool FShowAdmin = false;
    bool FSized = false;
    QAction* FActionClearAll;
};
