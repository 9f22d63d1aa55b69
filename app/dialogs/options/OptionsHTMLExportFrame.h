#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "HTML export": what the HTML export adds.
class TOptionsHTMLExportFrame : public TOptionsRowPage {
public:
    explicit TOptionsHTMLExportFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsHTMLExportFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
