#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Search": the search bar and how the editor searches.
class TOptionsEditorSearchFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSearchFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
