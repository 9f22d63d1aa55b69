/*
 * Declares a page whose content comes entirely from the table in Rows().
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Left margin" > "Bookmarks".
class TOptionsEditorLeftMarginBookmarksFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorLeftMarginBookmarksFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
