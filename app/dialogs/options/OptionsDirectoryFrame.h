#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Directory": the look and behaviour of the trees of the directory side panel.
class TOptionsDirectoryFrame : public TOptionsRowPage {
public:
    explicit TOptionsDirectoryFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsDirectoryFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
