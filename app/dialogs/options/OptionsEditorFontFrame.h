#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Theme" > "Font": the fonts every theme uses when they are to be the same
// for all themes (otherwise each theme brings its own).
class TOptionsEditorFontFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorFontFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
