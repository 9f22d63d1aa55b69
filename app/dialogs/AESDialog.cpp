/*
 * Asks for key, key size, cipher mode and vector, then encrypts or decrypts an editor's text in
 * place. Execute runs the sequence: Prepare sets captions and loads settings, exec() shows the
 * dialog, done() validates and saves on OK, and Apply does the work with the values still in the
 * fields. Key size and cipher mode are held as combo box indexes, both in the settings file and in
 * the code that converts them. Changing the key size empties the key field, which fixes the order
 * in which settings are loaded.
 */
#include "app/dialogs/AESDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString Section = QStringLiteral("AESOptions");

// A stored value without the protected form's marker is an older value typed in the clear.
QString ReadSecret(TIniFile& AIni, const QString& AKey)
{
    // A missing entry comes back as an empty string and takes the unmarked path.
    const QString stored = AIni.ReadString(Section, AKey, QString());
    return IsProtectedCredential(stored) ? UnprotectCredential(stored, ckServiceKey) : stored;
}

// When protection fails, the entry is deleted, so an earlier stored value does not survive either.
// The error text is dropped; the user sees the effect only as an empty field next time.
void WriteSecret(TIniFile& AIni, const QString& AKey, const QString& APlain)
{
    QString stored, error;
    if (ProtectCredential(APlain, stored, error))
        AIni.WriteString(Section, AKey, stored);
    else
        AIni.DeleteKey(Section, AKey); // never the clear text
}

// The buddy link lets a mnemonic in the caption move the focus to the field. The owner deletes the
// label.
QLabel* BoundLabel(QWidget* AOwner, const char* AName, const QString& ACaption, QWidget* ABuddy)
{
    auto* label = new QLabel(ACaption, AOwner);
    label->setObjectName(QLatin1String(AName));
    label->setBuddy(ABuddy);
    return label;
}

} // namespace

TAESDialog::TAESDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FEditSecretKey(new QLineEdit(this))
    , FCheckBoxSecretKeySave(new QCheckBox(DialogText("Save", "Save"), this))
    , FComboBoxKeySize(new QComboBox(this))
    , FComboBoxCipherMode(new QComboBox(this))
    , FEditIV(new QLineEdit(this))
    , FCheckBoxIVSave(new QCheckBox(DialogText("Save", "Save"), this))
{
    setObjectName(QStringLiteral("AESDialog"));
    setWindowTitle(QStringLiteral("AES"));
    FEditSecretKey->setObjectName(QStringLiteral("EditSecretKey"));
    FEditSecretKey->setToolTip(DialogText("EnterSecretKey", "Enter secret key"));
    // The field starts masked; the checkable action below switches between masked and plain
    // display without touching the text.
    FEditSecretKey->setEchoMode(QLineEdit::Password);
    auto* showKey = FEditSecretKey->addAction(
        QIcon::fromTheme(QStringLiteral("view-reveal-symbolic")), QLineEdit::TrailingPosition);
    showKey->setObjectName(QStringLiteral("ActionShowSecretKey"));
    showKey->setCheckable(true);
    showKey->setToolTip(DialogText("ShowSecretKey", "Show secret key"));
    if (showKey->icon().isNull())
        showKey->setText(QStringLiteral("…"));
    connect(showKey, &QAction::toggled, this,
        [this](bool AOn) { FEditSecretKey->setEchoMode(AOn ? QLineEdit::Normal : QLineEdit::Password); });
    FCheckBoxSecretKeySave->setObjectName(QStringLiteral("CheckBoxSecretKeySave"));
    FComboBoxKeySize->setObjectName(QStringLiteral("ComboBoxKeySize"));
    // The order is fixed: KeyLength() maps index 0, 1 and 2 to 16, 24 and 32, and the index itself
    // is what the settings file keeps.
    FComboBoxKeySize->addItems({ QStringLiteral("128"), QStringLiteral("192"), QStringLiteral("256") });
    FComboBoxCipherMode->setObjectName(QStringLiteral("ComboBoxCipherMode"));
    // LegacyParams() reads index 0 as ECB, and the stored CipherMode is this index, so new entries
    // can only go at the end.
    FComboBoxCipherMode->addItems({ DialogText("ECBElectronicCodebook", "ECB (Electronic Codebook)"),
        DialogText("CBCCipherBlockerChaining", "CBC (Cipher Blocker Chaining)") });
    FEditIV->setObjectName(QStringLiteral("EditIV"));
    FEditIV->setMaxLength(16);
    FEditIV->setToolTip(DialogText("EnterInitializationVector", "Enter initialization vector"));
    FCheckBoxIVSave->setObjectName(QStringLiteral("CheckBoxIVSave"));

    FLabelSecretKey = BoundLabel(this, "LabelSecretKey", DialogText("SecretKey", "Secret Key"), FEditSecretKey);
    FLabelIV = BoundLabel(this, "LabelIV", DialogText("IVOptional", "IV (optional)"), FEditIV);
    auto* grid = new QGridLayout;
    grid->addWidget(FLabelSecretKey, 0, 0, 1, 2);
    grid->addWidget(FEditSecretKey, 1, 0);
    grid->addWidget(FCheckBoxSecretKeySave, 1, 1);
    grid->addWidget(BoundLabel(this, "LabelKeySize", DialogText("KeySizeInBits", "Key size in bits"), FComboBoxKeySize),
        2, 0, 1, 2);
    grid->addWidget(FComboBoxKeySize, 3, 0, 1, 2);
    grid->addWidget(
        BoundLabel(this, "LabelCipherMode", DialogText("CipherMode", "Cipher mode"), FComboBoxCipherMode), 4, 0, 1, 2);
    grid->addWidget(FComboBoxCipherMode, 5, 0, 1, 2);
    grid->addWidget(FLabelIV, 6, 0, 1, 2);
    grid->addWidget(FEditIV, 7, 0);
    grid->addWidget(FCheckBoxIVSave, 7, 1);
    auto* buttons = AddOkCancelButtons(this, DialogText("Encrypt", "Encrypt"));
    // Found by object name, so the name must match the one AddOkCancelButtons gives. Prepare()
    // later changes the caption through this pointer.
    FButtonOK = buttons->findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(360, sizeHint().height());
    ApplyAlphaBlend(this);

    // The defaults, 256 bits and CBC, are set before the signals are connected, so KeySizeChanged
    // does not run yet.
    FComboBoxKeySize->setCurrentIndex(2);
    FComboBoxCipherMode->setCurrentIndex(1);
    Translate();
    // Kept after Translate() and before a counter is added. UpdateLabels() builds from these
    // copies; building from the label itself would pile up one counter after another.
    FSecretKey = FLabelSecretKey->text();
    FIV = FLabelIV->text();
    connect(FEditSecretKey, &QLineEdit::textChanged, this, &TAESDialog::UpdateLabels);
    connect(FEditIV, &QLineEdit::textChanged, this, &TAESDialog::UpdateLabels);
    connect(FComboBoxKeySize, &QComboBox::currentIndexChanged, this, &TAESDialog::KeySizeChanged);
}

// One character of the key stands for 8 bits: 16 for 128, 24 for 192, 32 for 256. The default
// branch also catches an index of -1.
int TAESDialog::KeyLength() const
{
    switch (FComboBoxKeySize->currentIndex()) {
    case 0:
        return 16;
    case 1:
        return 24;
    default:
        return 32;
    }
}

// Used for decrypting only; AESEncryptText takes none of these choices. KeyBits comes from the
// length, for example 24 * 8 = 192.
TAESLegacyParams TAESDialog::LegacyParams() const
{
    return { FComboBoxCipherMode->currentIndex() == 0 ? cmECB : cmCBC, KeyLength() * 8, FEditIV->text() };
}

void TAESDialog::Prepare(TAESExecuteType AType)
{
    FType = AType;
    const bool decrypt = AType == etDecrypt;
    setWindowTitle(QStringLiteral("AES ")
        + (decrypt ? DialogText("Decryption", "Decryption") : DialogText("Encryption", "Encryption")));
    FButtonOK->setText(decrypt ? DialogText("Decrypt", "Decrypt") : DialogText("Encrypt", "Encrypt"));
    // Must precede the length limit, because loading may change the key size that KeyLength()
    // reads. The limit is set again afterwards since ReadIniFile() sets it only for a remembered
    // key or a changed size.
    ReadIniFile();
    FEditSecretKey->setMaxLength(KeyLength());
    UpdateLabels();
}

// Adds a counter while the field has text: 5 characters at 256 bits show as "Secret Key [5/32]".
// An empty field shows the bare caption.
void TAESDialog::UpdateLabels()
{
    const qsizetype keyLength = FEditSecretKey->text().size();
    FLabelSecretKey->setText(
        keyLength ? QStringLiteral("%1 [%2/%3]").arg(FSecretKey).arg(keyLength).arg(KeyLength()) : FSecretKey);
    const qsizetype ivLength = FEditIV->text().size();
    FLabelIV->setText(ivLength ? QStringLiteral("%1 [%2/16]").arg(FIV).arg(ivLength) : FIV);
}

// The key is cleared because its length must match the new size exactly; a 32-character key would
// otherwise be cut to 16 on a change to 128 bits.
void TAESDialog::KeySizeChanged()
{
    FEditSecretKey->setMaxLength(KeyLength());
    FEditSecretKey->clear();
    UpdateLabels();
}

void TAESDialog::ReadIniFile()
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    // Out-of-range numbers are pulled to the nearest valid index: a stored 7 becomes 1 here and 2
    // for the key size.
    FComboBoxCipherMode->setCurrentIndex(qBound(0, ini->ReadInteger(Section, QStringLiteral("CipherMode"), 1), 1));
    // Has to come before the key is loaded: a change of index runs KeySizeChanged(), which would
    // clear a key already filled in.
    FComboBoxKeySize->setCurrentIndex(qBound(0, ini->ReadInteger(Section, QStringLiteral("KeySize"), 2), 2));
    FCheckBoxIVSave->setChecked(ini->ReadBool(Section, QStringLiteral("IVSave"), false));
    FCheckBoxSecretKeySave->setChecked(ini->ReadBool(Section, QStringLiteral("SecretKeySave"), false));
    if (FCheckBoxIVSave->isChecked())
        FEditIV->setText(ReadSecret(*ini, QStringLiteral("IV")));
    if (FCheckBoxSecretKeySave->isChecked()) {
        // Needed when the stored size equals the current one, as no signal fires then. QLineEdit
        // cuts a longer stored value to this limit.
        FEditSecretKey->setMaxLength(KeyLength());
        FEditSecretKey->setText(ReadSecret(*ini, QStringLiteral("SecretKey")));
    }
}

// Called from done() once the input is valid, so a key or vector saved here has a length the
// dialog accepts.
void TAESDialog::WriteIniFile() const
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    ini->WriteInteger(Section, QStringLiteral("CipherMode"), FComboBoxCipherMode->currentIndex());
    ini->WriteInteger(Section, QStringLiteral("KeySize"), FComboBoxKeySize->currentIndex());
    ini->WriteBool(Section, QStringLiteral("IVSave"), FCheckBoxIVSave->isChecked());
    ini->WriteBool(Section, QStringLiteral("SecretKeySave"), FCheckBoxSecretKeySave->isChecked());
    // A box ticked off forgets what was remembered.
    if (FCheckBoxIVSave->isChecked())
        WriteSecret(*ini, QStringLiteral("IV"), FEditIV->text());
    else
        ini->DeleteKey(Section, QStringLiteral("IV"));
    if (FCheckBoxSecretKeySave->isChecked())
        WriteSecret(*ini, QStringLiteral("SecretKey"), FEditSecretKey->text());
    else
        ini->DeleteKey(Section, QStringLiteral("SecretKey"));
    ini->UpdateFile();
}

// The selection tests run before the key test, because KeyLength() answers 32 even with no key
// size selected.
bool TAESDialog::ValidateInput()
{
    if (FComboBoxCipherMode->currentIndex() < 0) {
        ShowErrorMessage(DialogText("SelectCipherMode", "Select cipher mode."));
        FComboBoxCipherMode->setFocus();
        return false;
    }
    if (FComboBoxKeySize->currentIndex() < 0) {
        ShowErrorMessage(DialogText("SelectKeySize", "Select key size in bits."));
        FComboBoxKeySize->setFocus();
        return false;
    }
    // Empty is allowed. The test applies whatever mode is chosen, though ECB makes no use of the
    // vector.
    const qsizetype ivLength = FEditIV->text().size();
    if (ivLength != 0 && ivLength != 16) {
        ShowErrorMessage(DialogText("LengthOfIV", "Length of initialization vector (IV) must be 16."));
        FEditIV->setFocus();
        return false;
    }
    // Exact match, not a minimum: 20 characters are refused for both 128 and 192 bits. The length
    // limit of the field stops longer input but not shorter.
    if (FEditSecretKey->text().size() != KeyLength()) {
        ShowErrorMessageFmt(DialogText("LengthOfSecretKey", "Length of secret key must be %d for %d bits key size."),
            { QString::number(KeyLength()), QString::number(KeyLength() * 8) },
            QStringLiteral("Length of secret key must be %d for %d bits key size."));
        FEditSecretKey->setFocus();
        return false;
    }
    return true;
}

// On OK with invalid input it returns without calling the base class, so the dialog stays open
// with the faulty field focused. Other results skip both checking and saving.
void TAESDialog::done(int AResult)
{
    if (AResult == mrOk) {
        if (!ValidateInput())
            return;
        // Before the operation, so that a failing one still remembers the choices.
        WriteIniFile();
    }
    TBaseDialog::done(AResult);
}

bool TAESDialog::Apply(TCustomInkory* AInkory)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Decided once, before the editor changes, and used again below to choose what gets replaced.
    const bool all = !AInkory->SelectionAvailable();
    const QString input = all ? AInkory->Text() : AInkory->SelectedText();
    QString output, error;
    // For encryption the text in error is not shown; all failures share one message. The editor
    // has only been read up to this point, so a failure leaves its text alone.
    const bool done = FType == etEncrypt ? AESEncryptText(input, FEditSecretKey->text(), output, error)
                                         : AESDecryptText(input, FEditSecretKey->text(), LegacyParams(), output);
    if (!done) {
        // The wait cursor has to go before the message box opens. Dismissing the guard first
        // prevents a second restore, which would pop a cursor set by someone else.
        restore.dismiss();
        QApplication::restoreOverrideCursor();
        ShowErrorMessage(DialogText("InvalidInput", "Invalid input."));
        return false;
    }
    // Brackets the edits so that they form one undo block. With nothing selected, SelectAll()
    // makes the replacement cover the whole text.
    AInkory->BeginUndoBlock();
    if (all)
        AInkory->SelectAll();
    AInkory->SetSelectedText(output);
    AInkory->TrimTrailingSpaces();
    AInkory->SetTextPosition(TInkoryTextPosition { 1, 0 });
    AInkory->EndUndoBlock();
    return true;
}

// The dialog lives on the stack, so its fields can still be read after exec() returns. Without an
// editor it is still shown, and its settings saved on OK, but the result is false.
bool TAESDialog::Execute(TAESExecuteType AType, TCustomInkory* AInkory)
{
    TAESDialog dialog(AInkory ? AInkory->window() : nullptr);
    dialog.Prepare(AType);
    if (dialog.exec() != mrOk || !AInkory)
        return false;
    return dialog.Apply(AInkory);
}
