#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Application" > "Clipboard history": whether copies are remembered, and how many.
class TOptionsApplicationClipboardHistoryFrame : public TOptionsRowPage {
public:
    explicit TOptionsApplicationClipboardHistoryFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsApplicationClipboardHistoryFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
