/*
 * Declares a page that is defined by its row table and overrides nothing.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "File": reading files.
class TOptionsEditorFileFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorFileFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
