#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Application": start, exit, language, reopen lists and the order of file lists.
class TOptionsApplicationFrame : public TOptionsRowPage {
public:
    explicit TOptionsApplicationFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsApplicationFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
