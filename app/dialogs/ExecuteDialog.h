#pragma once

#include "app/dialogs/ListEditDialog.h"
#include "app/foundation/options/OptionsContainer.h"

// Edits the ordered list of external tools. It works on a copy of the stored list;
// only OK (Execute true) puts the copy into ExecuteFileStrings of the options.
class TExecuteDialog : public TListEditDialog {
    Q_OBJECT
public:
    explicit TExecuteDialog(QWidget* AOwner = nullptr);

    bool Execute(); // modal; true when the stored list was replaced
    QList<TExecuteFileEntry> WorkingList() const;
    void LoadWorkingList(const QList<TExecuteFileEntry>& AList);

protected:
    void Insert() override;
    void Edit() override;
};
