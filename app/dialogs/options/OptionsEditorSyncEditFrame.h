#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Sync edit": editing every occurrence of a word in a selection at once.
class TOptionsEditorSyncEditFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSyncEditFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
