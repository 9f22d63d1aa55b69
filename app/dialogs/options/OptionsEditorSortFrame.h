/*
 * Declares a small settings page made from a static row table.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Sort": sorting lines.
class TOptionsEditorSortFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSortFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
