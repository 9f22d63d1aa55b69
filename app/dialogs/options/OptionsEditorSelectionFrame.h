/*
 * Declares a row-table settings page that also hooks into storing its values.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Selection".
class TOptionsEditorSelectionFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSelectionFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    // Extends the base's step, which it still calls.
    void PutData() override;
};
