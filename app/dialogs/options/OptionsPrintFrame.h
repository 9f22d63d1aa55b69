#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;

// Where a header or footer item is printed, as one stored code: 0 footer left, 1 footer
// right, 2 header left, 3 header right, 4 not printed.
struct TPrintPlace {
    bool Visible = false;
    bool Header = false; // with Footer both false: neither chosen
    bool Footer = false;
    bool Left = false;
    bool Right = false;
};
TPrintPlace PrintPlaceFromCode(int ACode);
// Not visible gives 4; else footer (only when chosen) 0 or 1, otherwise header 2 or 3;
// left only when chosen.
int PrintPlaceCode(bool AVisible, bool AFooter, bool ALeft);

// "Print": the printing options, and where the file name, page number, date and time
// and printer's name go.
class TOptionsPrintFrame : public TOptionsRowPage {
public:
    explicit TOptionsPrintFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void GetData() override;
    void PutData() override;
    void UpdateControls() override;

private:
    struct TPlaceControls {
        const char* Key;
        QGroupBox* Box;
        QCheckBox* Visible;
        QRadioButton* Header;
        QRadioButton* Footer;
        QRadioButton* Left;
        QRadioButton* Right;
        QList<QWidget*> Followers; // enabled while Visible is ticked
    };
    std::array<TPlaceControls, 4> FPlaces;
};
