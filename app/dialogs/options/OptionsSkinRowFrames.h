#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Skin" > "Buttons".
class TOptionsSkinButtonsFrame : public TOptionsRowPage {
public:
    explicit TOptionsSkinButtonsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSkinButtonsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Skin" > "Scroll bars": the sizes reach the widgets through the skin's style after OK.
class TOptionsSkinScrollBarsFrame : public TOptionsRowPage {
public:
    explicit TOptionsSkinScrollBarsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSkinScrollBarsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
