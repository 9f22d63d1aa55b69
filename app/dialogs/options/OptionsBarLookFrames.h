#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

class QRadioButton;

// A row page with a "Large" / "Small" pair over one Boolean option (True = "Small"),
// placed in its group box " Icons".
class TOptionsIconSizePage : public TOptionsRowPage {
public:
    TOptionsIconSizePage(QDialog* AOwner, const char* AName, const TOptionRows& ARows, const char* AKey);

protected:
    void GetData() override;
    void PutData() override;

private:
    const char* FKey;
    QRadioButton* FRadioButtonLarge;
    QRadioButton* FRadioButtonSmall;
};

// "Menu bar" > "Buttons". Reflection and blend have no counterpart in Qt's styles: they
// are kept and say so.
class TOptionsMenuBarButtonsFrame : public TOptionsIconSizePage {
public:
    explicit TOptionsMenuBarButtonsFrame(QDialog* AOwner)
        : TOptionsIconSizePage(AOwner, "OptionsMenuBarButtonsFrame", Rows(), "MenuBarIconSizeSmall")
    {
    }
    static const TOptionRows& Rows();
};

// "Toolbar" > "Options". OK also raises the tool bar's changed flag, so that the main
// window rebuilds the bar with the new look.
class TOptionsToolbarOptionsFrame : public TOptionsIconSizePage {
public:
    explicit TOptionsToolbarOptionsFrame(QDialog* AOwner)
        : TOptionsIconSizePage(AOwner, "OptionsToolbarOptionsFrame", Rows(), "ToolbarIconSizeSmall")
    {
    }
    static const TOptionRows& Rows();

protected:
    void PutData() override;
};
