#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Defaults": what a new document starts with, and where dialogs open.
class TOptionsEditorDefaultsFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorDefaultsFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void GetData() override;
};
