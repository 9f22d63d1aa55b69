#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Application" > "Updates": the update check at start and at exit.
class TOptionsApplicationUpdatesFrame : public TOptionsRowPage {
public:
    explicit TOptionsApplicationUpdatesFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsApplicationUpdatesFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
