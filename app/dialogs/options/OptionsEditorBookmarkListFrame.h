#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Bookmark list": the list of bookmarks beside a document.
class TOptionsEditorBookmarkListFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorBookmarkListFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
