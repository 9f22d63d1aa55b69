#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Special chars": marks for blanks, tabs and line breaks.
class TOptionsEditorSpecialCharsFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSpecialCharsFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
