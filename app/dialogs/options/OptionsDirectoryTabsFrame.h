#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Directory" > "Tabs": the tabs of the directory side panel, its new-directory button
// and its font.
class TOptionsDirectoryTabsFrame : public TOptionsRowPage {
public:
    explicit TOptionsDirectoryTabsFrame(QDialog* AOwner);
    static const TOptionRows& Rows();
};
