/*
 * Declares a settings page with a static table of scrolling rows.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Scroll".
class TOptionsEditorScrollFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorScrollFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
