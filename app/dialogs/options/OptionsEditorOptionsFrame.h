#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor": the general options of every document's editor control.
class TOptionsEditorOptionsFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorOptionsFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
