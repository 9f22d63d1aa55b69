/*
 * Declares a settings page with a static table of spell check rows.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Spell check".
class TOptionsEditorSpellCheckFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorSpellCheckFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
