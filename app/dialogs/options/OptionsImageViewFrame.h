#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Image view": how image tabs scale, and their control bar.
class TOptionsImageViewFrame : public TOptionsRowPage {
public:
    explicit TOptionsImageViewFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsImageViewFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
