#pragma once

#include "app/foundation/forms/BaseDialog.h"

class QRadioButton;

// Which package of a new version to download. The result stands for the package:
// 12 EXE installer, 4 MSI installer, 3 Zip archive, 5 7-Zip archive, 2 cancelled.
// The last choice and the place are kept in section "ConfirmDownloadDialog".
class TConfirmDownloadDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TConfirmDownloadDialog(QWidget* AOwner = nullptr);
    ~TConfirmDownloadDialog() override;

    static int ClassShowModal(QWidget* AOwner);

    QRadioButton* RadioButtonEXEInstaller() const { return FRadioButtonEXEInstaller; }
    QRadioButton* RadioButtonMSIInstaller() const { return FRadioButtonMSIInstaller; }
    QRadioButton* RadioButtonZipPackage() const { return FRadioButtonZipPackage; }
    QRadioButton* RadioButton7ZipPackage() const { return FRadioButton7ZipPackage; }
    int ChosenResult() const; // 12, 4, 3 or 5 by the selected button

protected:
    void FormShow() override;

private:
    void ButtonOKClick();

    QRadioButton* FRadioButton7ZipPackage;
    QRadioButton* FRadioButtonZipPackage;
    QRadioButton* FRadioButtonMSIInstaller;
    QRadioButton* FRadioButtonEXEInstaller;
};
