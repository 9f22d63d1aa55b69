#pragma once

#include "app/dialogs/AESCipher.h"
#include "app/foundation/forms/BaseDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TCustomInkory;

enum TAESExecuteType : std::uint8_t { etDecrypt, etEncrypt };

// Encrypts or decrypts an editor's selection (all text when nothing is selected). Its
// choices live in the section AESOptions of the main settings file; a remembered key or
// vector is stored only in the protected credential form.
class TAESDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TAESDialog(QWidget* AOwner = nullptr);

    // Shows the dialog and applies it. True only when the user confirmed and the text was
    // replaced; a failure shows "Invalid input." and leaves the editor as it was.
    static bool Execute(TAESExecuteType AType, TCustomInkory* AInkory);

    void Prepare(TAESExecuteType AType); // captions and settings, as on showing
    bool ValidateInput(); // shows the first error and focuses its field
    void ReadIniFile();
    void WriteIniFile() const;
    int KeyLength() const; // 16, 24 or 32 characters
    TAESLegacyParams LegacyParams() const;
    // Replaces the selection; false (and nothing changed) when the cipher fails.
    bool Apply(TCustomInkory* AInkory);

    QLineEdit* EditSecretKey() const { return FEditSecretKey; }
    QLineEdit* EditIV() const { return FEditIV; }
    QComboBox* ComboBoxKeySize() const { return FComboBoxKeySize; }
    QComboBox* ComboBoxCipherMode() const { return FComboBoxCipherMode; }
    QCheckBox* CheckBoxSecretKeySave() const { return FCheckBoxSecretKeySave; }
    QCheckBox* CheckBoxIVSave() const { return FCheckBoxIVSave; }
    QLabel* LabelSecretKey() const { return FLabelSecretKey; }
    QLabel* LabelIV() const { return FLabelIV; }

protected:
    void done(int AResult) override;

private:
    void UpdateLabels();
    void KeySizeChanged();

    TAESExecuteType FType = etEncrypt;
    QString FSecretKey; // the labels' captions, before the counters
    QString FIV;
    QLineEdit* FEditSecretKey;
    QCheckBox* FCheckBoxSecretKeySave;
    QComboBox* FComboBoxKeySize;
    QComboBox* FComboBoxCipherMode;
    QLineEdit* FEditIV;
    QCheckBox* FCheckBoxIVSave;
    QLabel* FLabelSecretKey;
    QLabel* FLabelIV;
    QPushButton* FButtonOK = nullptr;
};
