#pragma once

#include "app/foundation/forms/BaseDialog.h"

class QPushButton;
class TInkory;

// The program's licence in a read-only editor; Ctrl+click opens its web and mail
// links (http, https and mailto only). Enter and Esc close it.
class TLicenseForm : public TBaseDialog {
    Q_OBJECT
public:
    explicit TLicenseForm(QWidget* AOwner = nullptr);

    static void ClassShowModal(QWidget* AOwner);

    TInkory* Inkory() const { return FInkory; }
    QPushButton* ButtonOK() const { return FButtonOK; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FillEditor();

    TInkory* FInkory;
    QPushButton* FButtonOK;
};

// The licence as stored (Base64 lines), and decoded with the year filled in.
const char* LicenseStoredText();
QString LicenseTextForYear(const QByteArray& AStoredText, int AYear);
