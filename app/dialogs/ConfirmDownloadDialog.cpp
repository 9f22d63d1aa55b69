/*
 * Asks which of four package kinds to download and returns the choice as the modal result.
 * FormShow restores the saved place and button, OK closes the form with the number from
 * ChosenResult, and the destructor saves place and button again. The saved button index and the
 * modal result are two separate numberings, and both have to stay in step with the buttons.
 */
#include "app/dialogs/ConfirmDownloadDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString Section = QStringLiteral("ConfirmDownloadDialog");

// " EXE Installer": one space before the word unless a translation starts it with "-".
QString InstallerCaption(const char* AKind)
{
    // With the word "Installer" the caption for "EXE" is " EXE Installer"; a translation such as
    // "-Setup" gives " EXE-Setup".
    const QString word = DialogText("Installer", "Installer");
    return QStringLiteral(" ") + QLatin1String(AKind) + (word.startsWith(u'-') ? QString() : QStringLiteral(" "))
        + word;
}

} // namespace

TConfirmDownloadDialog::TConfirmDownloadDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FRadioButton7ZipPackage(new QRadioButton(QStringLiteral(" 7-") + DialogText("ZipPackage", "Zip package"), this))
    , FRadioButtonZipPackage(new QRadioButton(QStringLiteral(" ") + DialogText("ZipPackage", "Zip package"), this))
    , FRadioButtonMSIInstaller(new QRadioButton(InstallerCaption("MSI"), this))
    , FRadioButtonEXEInstaller(new QRadioButton(InstallerCaption("EXE"), this))
{
    setObjectName(QStringLiteral("ConfirmDownloadDialog"));
    setWindowTitle(DialogText("Confirmation", "Confirmation"));
    FRadioButton7ZipPackage->setObjectName(QStringLiteral("RadioButton7ZipPackage"));
    FRadioButtonZipPackage->setObjectName(QStringLiteral("RadioButtonZipPackage"));
    FRadioButtonMSIInstaller->setObjectName(QStringLiteral("RadioButtonMSIInstaller"));
    FRadioButtonEXEInstaller->setObjectName(QStringLiteral("RadioButtonEXEInstaller"));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* label = new QLabel(DialogText("Download", "Download"), this);
    label->setObjectName(QStringLiteral("LabelConfirmation"));
    label->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(DialogText("OK", "OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(DialogText("Cancel", "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    // OK closes with the number of the chosen package rather than a plain mrOk, so the form builds
    // its own buttons instead of using AddOkCancelButtons.
    connect(ok, &QPushButton::clicked, this, &TConfirmDownloadDialog::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* choices = new QVBoxLayout;
    choices->addWidget(label);
    for (QRadioButton* button :
        { FRadioButton7ZipPackage, FRadioButtonZipPackage, FRadioButtonMSIInstaller, FRadioButtonEXEInstaller })
        choices->addWidget(button);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(choices, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    ApplyAlphaBlend(this);
    // The radio buttons share one parent, so checking one unchecks the others. This choice holds
    // until FormShow applies the saved one.
    FRadioButtonEXEInstaller->setChecked(true);
    Translate();
}

TConfirmDownloadDialog::~TConfirmDownloadDialog()
{
    // Runs after Cancel as well, so the place and the selected button are kept whatever the answer
    // was. The radio buttons are child objects and still exist here, as Qt deletes them only in
    // the base class destructors. Without a settings file nothing is saved.
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        ini->WriteInteger(Section, QStringLiteral("Left"), pos().x());
        ini->WriteInteger(Section, QStringLiteral("Top"), pos().y());
        // The saved index is 0 EXE, 1 MSI, 2 Zip, 3 7-Zip. It must match the order of the array in
        // FormShow, or the next start would select another package.
        const int checked = FRadioButtonEXEInstaller->isChecked() ? 0
            : FRadioButtonMSIInstaller->isChecked()               ? 1
            : FRadioButtonZipPackage->isChecked()                 ? 2
                                                                  : 3;
        ini->WriteInteger(Section, QStringLiteral("Checked"), checked);
        ini->UpdateFile();
    }
}

void TConfirmDownloadDialog::FormShow()
{
    // These defaults apply when there is no settings file: the point 0,0 and the EXE installer.
    QPoint place;
    int checked = 0;
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        place = QPoint(
            ini->ReadInteger(Section, QStringLiteral("Left"), 0), ini->ReadInteger(Section, QStringLiteral("Top"), 0));
        checked = ini->ReadInteger(Section, QStringLiteral("Checked"), 0);
    }
    SetFormPosition(this, place);
    QRadioButton* buttons[]
        = { FRadioButtonEXEInstaller, FRadioButtonMSIInstaller, FRadioButtonZipPackage, FRadioButton7ZipPackage };
    // The index comes from a file that may hold any number, so it is checked before it is used on
    // the array: 2 selects Zip, while 7 or -1 falls back to the EXE installer.
    buttons[checked >= 0 && checked <= 3 ? checked : 0]->setChecked(true);
}

// Callers compare these numbers, so they are part of the dialog's contract and differ from the
// saved index: the MSI installer is saved as 1 but returned as 4. mrOk is left for the case that
// no button is checked.
int TConfirmDownloadDialog::ChosenResult() const
{
    if (FRadioButtonEXEInstaller->isChecked())
        return 12;
    if (FRadioButtonMSIInstaller->isChecked())
        return 4;
    if (FRadioButtonZipPackage->isChecked())
        return 3;
    if (FRadioButton7ZipPackage->isChecked())
        return 5;
    return mrOk;
}

void TConfirmDownloadDialog::ButtonOKClick()
{
    done(ChosenResult());
}

int TConfirmDownloadDialog::ClassShowModal(QWidget* AOwner)
{
    TConfirmDownloadDialog dialog(AOwner);
    return dialog.exec();
}
