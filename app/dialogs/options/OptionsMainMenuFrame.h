#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Main Menu": the font of the main menu.
class TOptionsMainMenuFrame : public TOptionsRowPage {
public:
    explicit TOptionsMainMenuFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsMainMenuFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
