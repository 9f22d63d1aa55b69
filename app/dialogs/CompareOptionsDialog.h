#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/forms/BaseDialog.h"

class QCheckBox;
class QComboBox;

// The four options of the text compare window: its colour theme, ignore case, ignore
// blanks and show special characters. Only OK writes them to the options.
class TCompareOptionsDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TCompareOptionsDialog(QWidget* AOwner = nullptr);

    // True when the user pressed OK (the options then hold the new values).
    static bool ClassShowModal(QWidget* AOwner);
    void LoadOptions();
    void StoreOptions() const;

    QComboBox* ComboBoxEditorTheme() const { return FComboBoxEditorTheme; }
    QCheckBox* CheckBoxIgnoreCase() const { return FCheckBoxIgnoreCase; }
    QCheckBox* CheckBoxIgnoreBlanks() const { return FCheckBoxIgnoreBlanks; }
    QCheckBox* CheckBoxShowSpecialChars() const { return FCheckBoxShowSpecialChars; }

private:
    QComboBox* FComboBoxEditorTheme;
    QCheckBox* FCheckBoxIgnoreCase;
    QCheckBox* FCheckBoxIgnoreBlanks;
    QCheckBox* FCheckBoxShowSpecialChars;
};
