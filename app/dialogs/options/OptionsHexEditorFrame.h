#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Hex editor": the hex view of binary files.
class TOptionsHexEditorFrame : public TOptionsRowPage {
public:
    explicit TOptionsHexEditorFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsHexEditorFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
