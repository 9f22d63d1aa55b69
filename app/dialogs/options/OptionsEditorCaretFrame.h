/*
 * Declares a settings page whose controls come from one static table.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Caret".
class TOptionsEditorCaretFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorCaretFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
