/*
 * Declares a page whose option rows can be read without making it.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Word wrap".
class TOptionsEditorWordWrapFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorWordWrapFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
