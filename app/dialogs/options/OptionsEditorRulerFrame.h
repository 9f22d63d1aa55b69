/*
 * Declares a settings page that is defined by its row table.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Ruler".
class TOptionsEditorRulerFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorRulerFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
