#pragma once

#include "app/foundation/forms/BaseDialog.h"
#include "app/foundation/types/ScrivelleTypes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TMyColorComboBox;

// Edits one highlight-line rule: the highlighter it is for (none = all), the pattern of
// the lines, their colours and whether case is ignored.
class THighlightLineEditDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit THighlightLineEditDialog(QWidget* AOwner = nullptr);

    void LoadRecord(const THighlightLineRecord& ARecord);
    void StoreRecord(THighlightLineRecord& ARecord) const;

    QComboBox* ComboBoxHighlighter() const { return FComboBoxHighlighter; }
    QLineEdit* EditPattern() const { return FEditPattern; }
    TMyColorComboBox* ColorComboBoxBackground() const { return FColorComboBoxBackground; }
    TMyColorComboBox* ColorComboBoxForeground() const { return FColorComboBoxForeground; }
    QCheckBox* CheckBoxIgnoreCase() const { return FCheckBoxIgnoreCase; }

public slots:
    void done(int AResult) override;

protected:
    void FormShow() override;

private:
    QComboBox* FComboBoxHighlighter;
    QLineEdit* FEditPattern;
    TMyColorComboBox* FColorComboBoxBackground;
    TMyColorComboBox* FColorComboBoxForeground;
    QCheckBox* FCheckBoxIgnoreCase;
};

// True when the user pressed OK (the record then holds the dialog's values).
bool EditHighlightLine(QWidget* AOwner, THighlightLineRecord& ARecord);
