/*
 * Declares a table-driven page that leaves loading and storing to its base class.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Left margin".
class TOptionsEditorLeftMarginFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorLeftMarginFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
