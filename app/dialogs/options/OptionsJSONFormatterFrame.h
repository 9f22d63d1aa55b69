#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "JSON formatter": the formatter bar of JSON documents.
class TOptionsJSONFormatterFrame : public TOptionsRowPage {
public:
    explicit TOptionsJSONFormatterFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsJSONFormatterFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
