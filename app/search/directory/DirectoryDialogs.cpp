/*
 * Implements the directory panel's input dialogs: a password prompt, the settings of a local tab,
 * the settings of an SFTP tab, a new folder's path and an upload target. Each constructor creates
 * named fields, lays them out as form rows, adds the buttons and calls Translate last. In the tab
 * dialogs, callers fill the fields through setters, run the dialog and read the getters after OK.
 * The getters also normalize what was typed, by trimming, adding a slash or supplying a default,
 * so the values they return can differ from the visible text.
 */
#include "app/search/directory/DirectoryDialogs.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/DirectorySettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Called from the constructors' initializer lists, where the base dialog is already complete and
// can be the parent that owns the edit. The object name makes the field reachable through
// findChild.
QLineEdit* NewEdit(QWidget* AParent, const char* AName)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    return edit;
}

QWidget* WithButton(QWidget* AParent, QLineEdit* AEdit, QToolButton* AButton)
{
    auto* row = new QWidget(AParent);
    auto* layout = new QHBoxLayout(row);
    // Without the zero margins this row would be indented against the plain edits in the same
    // form. Adding the edit and the button to the layout also makes the row their parent.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AEdit);
    layout->addWidget(AButton);
    return row;
}

} // namespace

TConnectDialog::TConnectDialog(QWidget* AOwner)
    : TDirectoryDialogBase(AOwner, LanguageConstant("Connect", "Connect"))
    , FEditPassword(NewEdit(this, "EditPassword"))
{
    setObjectName(QStringLiteral("ConnectDialog"));
    FEditPassword->setEchoMode(QLineEdit::Password);
    Form()->addRow(tr("Password"), FEditPassword);
    AddButtons();
    Translate();
}

TDirectoryTabDialog::TDirectoryTabDialog(QWidget* AOwner)
    : TDirectoryDialogBase(AOwner, LanguageConstant("OpenDirectory", "Open Directory"))
    , FEditTabName(NewEdit(this, "EditTabName"))
    , FEditRootDirectory(NewEdit(this, "EditRootDirectory"))
    , FSpeedButtonRootDirectory(new QToolButton(this))
    , FComboBoxDrives(new QComboBox(this))
    , FComboBoxFileMask(new QComboBox(this))
    , FCheckBoxExcludeOtherDirectoryBranches(new QCheckBox(tr("Exclude other directory branches"), this))
{
    setObjectName(QStringLiteral("DirectoryTabDialog"));
    FSpeedButtonRootDirectory->setObjectName(QStringLiteral("SpeedButtonRootDrectory"));
    FSpeedButtonRootDirectory->setText(QStringLiteral("..."));
    FComboBoxDrives->setObjectName(QStringLiteral("ComboBoxDrives"));
    FComboBoxFileMask->setObjectName(QStringLiteral("ComboBoxFileMask"));
    FCheckBoxExcludeOtherDirectoryBranches->setObjectName(QStringLiteral("CheckBoxExcludeOtherDirectoryBranches"));
    FillPositions(FComboBoxDrives);
    FillPositions(FComboBoxFileMask);
    // FillPositions leaves a new combo with nothing selected, because it restores the index -1 it
    // found. The starting choices are therefore set after it: drives below the tree, file mask
    // hidden.
    FComboBoxDrives->setCurrentIndex(1);
    FComboBoxFileMask->setCurrentIndex(0);
    Form()->addRow(tr("Tab name"), FEditTabName);
    Form()->addRow(tr("Root directory"), WithButton(this, FEditRootDirectory, FSpeedButtonRootDirectory));
    Form()->addRow(tr("Drives"), FComboBoxDrives);
    Form()->addRow(tr("File mask"), FComboBoxFileMask);
    Form()->addRow(FCheckBoxExcludeOtherDirectoryBranches);
    AddButtons();
    // The dialog starts browsing at the folder now in the field. A cancelled choice returns an
    // empty string and leaves the field alone; a chosen folder goes through SetRootDirectory to
    // get its closing slash.
    connect(FSpeedButtonRootDirectory, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, LanguageConstant("SelectRootDirectory", "Select Root Directory"), FEditRootDirectory->text());
        if (!folder.isEmpty())
            SetRootDirectory(folder);
    });
    // The connection also covers changes made in code, so SetExcludeOtherBranches(true) on an
    // unchecked box disables the drive combo just as a click does.
    connect(FCheckBoxExcludeOtherDirectoryBranches, &QCheckBox::toggled, this, &TDirectoryTabDialog::ExcludeToggled);
    Translate();
}

// Refills the texts without losing the choice. The index is saved first because clear drops it and
// adding items to an empty combo selects the first one. The item order is the stored position
// code, 0 hidden, 1 below and 2 above the tree, so it must not change.
void TDirectoryTabDialog::FillPositions(QComboBox* ACombo)
{
    const int index = ACombo->currentIndex();
    ACombo->clear();
    ACombo->addItems({ LanguageConstant("Hide", "Hide"), LanguageConstant("Bottom", "Bottom"), LanguageConstant("Top", "Top") });
    ACombo->setCurrentIndex(index);
}

void TDirectoryTabDialog::ExcludeToggled(bool AChecked)
{
    // The whole file system is not shown, so there is no drive to choose.
    if (AChecked)
        FComboBoxDrives->setCurrentIndex(0);
    // Clearing the box enables the combo again but leaves it at 0; the earlier position is not
    // remembered. SetShowDrives works on the disabled combo too, so a caller setting both values
    // should set the drives first.
    FComboBoxDrives->setEnabled(!AChecked);
}

// One dialog serves for opening and editing, so the title is chosen on each call. Fetching the
// position texts again picks up the current language and keeps the indexes that the setters chose
// before this call.
bool TDirectoryTabDialog::Open(TDialogType ADialogType)
{
    setWindowTitle(ADialogType == dtOpen ? LanguageConstant("OpenDirectory", "Open Directory")
                                         : LanguageConstant("EditDirectory", "Edit Directory"));
    FillPositions(FComboBoxDrives);
    FillPositions(FComboBoxFileMask);
    return Execute();
}

bool TDirectoryTabDialog::Validate()
{
    if (IsEmptyEdit(FEditTabName))
        return Refuse("EnterTabName", FEditTabName);
    // An empty field is refused here too, since an empty path is not a directory.
    if (!QFileInfo(FEditRootDirectory->text().trimmed()).isDir())
        return Refuse("RootDirectoryNotExist", FEditRootDirectory);
    return true;
}

QString TDirectoryTabDialog::TabName() const
{
    return FEditTabName->text();
}

void TDirectoryTabDialog::SetTabName(const QString& AValue)
{
    FEditTabName->setText(AValue);
}

// Ends a path with exactly the slash it needs: "/home/me" becomes "/home/me/", while "/" stays as
// it is. Empty text stays empty, because adding a slash would turn it into the root of the file
// system.
QString TDirectoryTabDialog::RootDirectory() const
{
    const QString text = FEditRootDirectory->text().trimmed();
    return text.isEmpty() || text.endsWith(u'/') ? text : text + u'/';
}

void TDirectoryTabDialog::SetRootDirectory(const QString& AValue)
{
    FEditRootDirectory->setText(AValue.isEmpty() || AValue.endsWith(u'/') ? AValue : AValue + u'/');
}

std::uint8_t TDirectoryTabDialog::ShowDrives() const
{
    // A combo without a selection has index -1, which would become 255 in the unsigned byte; it
    // counts as 0, hidden.
    return std::uint8_t(qMax(0, FComboBoxDrives->currentIndex()));
}

void TDirectoryTabDialog::SetShowDrives(std::uint8_t AValue)
{
    // Codes above the last item are cut to 2, so a value of 7 selects Top. A larger index would
    // leave the combo with no selection.
    FComboBoxDrives->setCurrentIndex(qMin<int>(AValue, 2));
}

std::uint8_t TDirectoryTabDialog::ShowFileType() const
{
    return std::uint8_t(qMax(0, FComboBoxFileMask->currentIndex()));
}

void TDirectoryTabDialog::SetShowFileType(std::uint8_t AValue)
{
    FComboBoxFileMask->setCurrentIndex(qMin<int>(AValue, 2));
}

bool TDirectoryTabDialog::ExcludeOtherBranches() const
{
    return FCheckBoxExcludeOtherDirectoryBranches->isChecked();
}

void TDirectoryTabDialog::SetExcludeOtherBranches(bool AValue)
{
    FCheckBoxExcludeOtherDirectoryBranches->setChecked(AValue);
}

TDirectoryTabSFTPDialog::TDirectoryTabSFTPDialog(QWidget* AOwner)
    : TDirectoryDialogBase(AOwner, tr("SFTP Connection"))
    , FEditTabName(NewEdit(this, "EditTabName"))
    , FEditServer(NewEdit(this, "EditServer"))
    , FEditPort(NewEdit(this, "EditPort"))
    , FEditUsername(NewEdit(this, "EditUsername"))
    , FEditPassword(NewEdit(this, "EditPassword"))
    , FCheckBoxSavePassword(new QCheckBox(tr("Save password"), this))
    , FEditPrivateKeyFile(NewEdit(this, "EditPrivateKeyFile"))
    , FSpeedButtonPrivateKeyFile(new QToolButton(this))
    , FEditRootDirectory(NewEdit(this, "EditRootDirectory"))
    , FCheckBoxShowOutput(new QCheckBox(tr("Show output"), this))
{
    setObjectName(QStringLiteral("DirectoryTabSFTPDialog"));
    // The pattern limits typing to five digits and allows an empty field. It still lets 0 or 99999
    // through, so the range is left to Validate.
    FEditPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    FEditPort->setText(QStringLiteral("22"));
    FEditPassword->setEchoMode(QLineEdit::Password);
    FCheckBoxSavePassword->setObjectName(QStringLiteral("CheckBoxSavePassword"));
    FCheckBoxSavePassword->setChecked(false); // a password is kept only when the user asks
    FCheckBoxShowOutput->setObjectName(QStringLiteral("CheckBoxShowOutput"));
    FCheckBoxShowOutput->setChecked(true);
    FSpeedButtonPrivateKeyFile->setObjectName(QStringLiteral("SpeedButtonPrivateKeyFile"));
    FSpeedButtonPrivateKeyFile->setText(QStringLiteral("..."));
    Form()->addRow(tr("Tab name"), FEditTabName);
    Form()->addRow(tr("Server"), FEditServer);
    Form()->addRow(tr("Port"), FEditPort);
    Form()->addRow(tr("Username"), FEditUsername);
    Form()->addRow(tr("Password"), FEditPassword);
    Form()->addRow(QString(), FCheckBoxSavePassword);
    Form()->addRow(tr("Private key file"), WithButton(this, FEditPrivateKeyFile, FSpeedButtonPrivateKeyFile));
    Form()->addRow(tr("Root directory"), FEditRootDirectory);
    Form()->addRow(FCheckBoxShowOutput);
    AddButtons();
    connect(FSpeedButtonPrivateKeyFile, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), FEditPrivateKeyFile->text(), tr("Private key files (id_* *.pem *.key);;All files (*)"));
        // A cancelled file dialog returns an empty string, and the key file already entered is
        // kept.
        if (!file.isEmpty())
            FEditPrivateKeyFile->setText(file);
    });
    Translate();
}

// Checks stop at the first failure, in the order of the form, so the user sees one message at a
// time. Username, password, key file and root directory may stay empty.
bool TDirectoryTabSFTPDialog::Validate()
{
    if (IsEmptyEdit(FEditTabName))
        return Refuse("EnterTabName", FEditTabName);
    if (IsEmptyEdit(FEditServer))
        return Refuse("EnterServer", FEditServer);
    // An empty port is accepted because Port then answers 22. A typed 70000 passes the field's
    // validator and is stopped here.
    if (!FEditPort->text().trimmed().isEmpty() && !IsValidPort(FEditPort->text().toInt())) {
        DirectoryPrompts().ShowError(tr("The port must be a number from 1 to 65535."));
        FEditPort->setFocus();
        return false;
    }
    return true;
}

QString TDirectoryTabSFTPDialog::TabName() const
{
    return FEditTabName->text();
}
void TDirectoryTabSFTPDialog::SetTabName(const QString& AValue)
{
    FEditTabName->setText(AValue);
}
QString TDirectoryTabSFTPDialog::Server() const
{
    return FEditServer->text().trimmed();
}
void TDirectoryTabSFTPDialog::SetServer(const QString& AValue)
{
    FEditServer->setText(AValue);
}

// Falls back to 22 when the text is empty or not a number. A number out of range is returned
// unchanged, so the result is sure to have passed the port check only after Validate has agreed.
int TDirectoryTabSFTPDialog::Port() const
{
    bool ok = false;
    const int port = FEditPort->text().trimmed().toInt(&ok);
    return ok ? port : 22;
}

void TDirectoryTabSFTPDialog::SetPort(int AValue)
{
    FEditPort->setText(QString::number(AValue));
}
QString TDirectoryTabSFTPDialog::Username() const
{
    return FEditUsername->text();
}
void TDirectoryTabSFTPDialog::SetUsername(const QString& AValue)
{
    FEditUsername->setText(AValue);
}
QString TDirectoryTabSFTPDialog::Password() const
{
    // Returned exactly as typed, unlike the server and the paths, because spaces can be part of a
    // password.
    return FEditPassword->text();
}
void TDirectoryTabSFTPDialog::SetPassword(const QString& AValue)
{
    FEditPassword->setText(AValue);
}
bool TDirectoryTabSFTPDialog::SavePassword() const
{
    return FCheckBoxSavePassword->isChecked();
}
void TDirectoryTabSFTPDialog::SetSavePassword(bool AValue)
{
    FCheckBoxSavePassword->setChecked(AValue);
}
QString TDirectoryTabSFTPDialog::PrivateKeyFile() const
{
    return FEditPrivateKeyFile->text().trimmed();
}
void TDirectoryTabSFTPDialog::SetPrivateKeyFile(const QString& AValue)
{
    FEditPrivateKeyFile->setText(AValue);
}
QString TDirectoryTabSFTPDialog::RootDirectory() const
{
    return FEditRootDirectory->text().trimmed();
}
void TDirectoryTabSFTPDialog::SetRootDirectory(const QString& AValue)
{
    FEditRootDirectory->setText(AValue);
}
bool TDirectoryTabSFTPDialog::ShowOutput() const
{
    return FCheckBoxShowOutput->isChecked();
}
void TDirectoryTabSFTPDialog::SetShowOutput(bool AValue)
{
    FCheckBoxShowOutput->setChecked(AValue);
}

TNewFolderDialog::TNewFolderDialog(QWidget* AOwner)
    : TDirectoryDialogBase(AOwner, tr("New folder"))
    , FEditPath(NewEdit(this, "EditPath"))
{
    setObjectName(QStringLiteral("NewFolderDialog"));
    Form()->addRow(tr("Path"), FEditPath);
    AddButtons();
    Translate();
}

bool TNewFolderDialog::Validate()
{
    // A path of spaces alone counts as empty. Whether the folder can be created is not checked
    // here.
    return IsEmptyEdit(FEditPath) ? Refuse("EnterPath", FEditPath) : true;
}

QString TNewFolderDialog::Path() const
{
    return FEditPath->text().trimmed();
}

TUploadDialog::TUploadDialog(QWidget* AOwner)
    : TDirectoryDialogBase(AOwner, tr("Upload"))
    , FEditFilename(NewEdit(this, "EditFilename"))
    , FEditPath(NewEdit(this, "EditPath"))
{
    setObjectName(QStringLiteral("UploadDialog"));
    Form()->addRow(tr("Filename"), FEditFilename);
    Form()->addRow(tr("Path"), FEditPath);
    AddButtons();
    Translate();
}

bool TUploadDialog::Validate()
{
    if (IsEmptyEdit(FEditFilename))
        return Refuse("EnterFilename", FEditFilename);
    if (IsEmptyEdit(FEditPath))
        return Refuse("EnterPath", FEditPath);
    return true;
}

QString TUploadDialog::Filename() const
{
    // The path comes first and nothing is put between the parts: "/srv/" and "a.txt" give
    // "/srv/a.txt". Each part is trimmed separately, so spaces around either one do not end up
    // inside the result.
    return FEditPath->text().trimmed() + FEditFilename->text().trimmed();
}
