#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Tabulator": the tab key and tab width.
class TOptionsEditorTabulatorFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorTabulatorFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
