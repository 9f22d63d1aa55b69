#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Backup": backup copies made when a document is saved.
class TOptionsEditorBackupFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorBackupFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
