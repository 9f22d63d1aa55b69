#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// The look of the bars and the frame of the main window, applied after OK.

// "Menu bar" > "Tabs".
class TOptionsMenuBarTabsFrame : public TOptionsRowPage {
public:
    explicit TOptionsMenuBarTabsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsMenuBarTabsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Roll out menu" > "Options".
class TOptionsRollOutMenuOptionsFrame : public TOptionsRowPage {
public:
    explicit TOptionsRollOutMenuOptionsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsRollOutMenuOptionsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Sidebar menu".
class TOptionsSidebarMenuFrame : public TOptionsRowPage {
public:
    explicit TOptionsSidebarMenuFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSidebarMenuFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Status bar": every control follows "Visible".
class TOptionsStatusBarFrame : public TOptionsRowPage {
public:
    explicit TOptionsStatusBarFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsStatusBarFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Title bar".
class TOptionsTitleBarFrame : public TOptionsRowPage {
public:
    explicit TOptionsTitleBarFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTitleBarFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
