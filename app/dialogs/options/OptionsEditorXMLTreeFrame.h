#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "XML tree": the structure tree beside XML documents.
class TOptionsEditorXMLTreeFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorXMLTreeFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
