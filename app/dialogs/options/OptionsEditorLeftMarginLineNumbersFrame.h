/*
 * Declares a page that adds only its constructor and row table to the base class.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Left margin" > "Line numbers".
class TOptionsEditorLeftMarginLineNumbersFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorLeftMarginLineNumbersFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
