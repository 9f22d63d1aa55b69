#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Tabs": the tabs of the document columns.
class TOptionsEditorTabsFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorTabsFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
