#pragma once

#include "app/dialogs/toolwindows/UnitConversion.h"
#include "app/foundation/forms/MyForm.h"

class QAction;
class QComboBox;
class QLineEdit;

// The unit conversion tool window: a kind, two units and a value; the result follows
// every change. Its state lives in section "ConvertPosition" of the main settings file.
class TConvertForm : public TMyForm {
    Q_OBJECT
public:
    explicit TConvertForm(QWidget* AOwner = nullptr);
    ~TConvertForm() override;

    // Fills the kind list, restores the state written on the last close, shows the window.
    void Open();

    QComboBox* ComboBoxType() const { return FComboBoxType; }
    QComboBox* ComboBoxFrom() const { return FComboBoxFrom; }
    QComboBox* ComboBoxTo() const { return FComboBoxTo; }
    QLineEdit* EditValue() const { return FEditValue; }
    QLineEdit* EditResult() const { return FEditResult; }
    QAction* ActionConvert() const { return FActionConvert; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void TypeChanged();
    void ActionConvertExecute();
    void ReadState();
    void WriteState() const;

    QComboBox* FComboBoxType;
    QComboBox* FComboBoxFrom;
    QComboBox* FComboBoxTo;
    QLineEdit* FEditValue;
    QLineEdit* FEditResult;
    QAction* FActionConvert;
};

// The one window, created with AOwner when none exists.
TConvertForm* ConvertForm(QWidget* AOwner);
