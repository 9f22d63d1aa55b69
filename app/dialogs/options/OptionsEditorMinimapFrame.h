/*
 * Declares a settings page whose static row table is handed to the row-page base.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Minimap".
class TOptionsEditorMinimapFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorMinimapFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
