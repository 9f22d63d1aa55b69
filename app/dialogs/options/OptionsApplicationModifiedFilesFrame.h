#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Application" > "Modified files": how files changed on disk are noticed and reloaded.
class TOptionsApplicationModifiedFilesFrame : public TOptionsRowPage {
public:
    explicit TOptionsApplicationModifiedFilesFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsApplicationModifiedFilesFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
