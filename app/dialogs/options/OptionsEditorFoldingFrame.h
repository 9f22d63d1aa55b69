#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Folding": code folding, guide lines and text folding.
class TOptionsEditorFoldingFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorFoldingFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void GetData() override;
    void PutData() override;
};
