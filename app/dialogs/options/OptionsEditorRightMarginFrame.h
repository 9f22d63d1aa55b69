/*
 * Declares a settings page that consists of a row table and its constructor.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Right Margin".
class TOptionsEditorRightMarginFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorRightMarginFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
