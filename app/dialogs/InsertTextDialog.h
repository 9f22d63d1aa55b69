#pragma once

#include "app/foundation/forms/BaseDialog.h"

class QCheckBox;
class QSpinBox;
class QStatusBar;
class TInkory;

// "Insert text": composes a block of text in an editor of its own, with the target
// document's highlighter and theme, and inserts it at the target's caret in one editing
// step on OK. Max length (0: none) and Auto line break help to write wrapped text. Size,
// place and the three editor settings are kept in the main settings file when the
// program keeps one. A new dialog is made for every use, so each starts empty.
class TTextInsertForm : public TBaseDialog {
    Q_OBJECT
public:
    explicit TTextInsertForm(QWidget* AParent = nullptr);

    // Shows the dialog modally for ATarget and inserts the text on OK. Returns whether
    // it was accepted.
    static bool Open(TInkory* ATarget, QWidget* AParent = nullptr);

    TInkory* Inkory() const { return FInkory; }
    QSpinBox* SpinEditMaxLength() const { return FSpinEditMaxLength; }
    QCheckBox* CheckBoxAutoLineBreak() const { return FCheckBoxAutoLineBreak; }
    QString InsertedText() const { return FText; } // taken when OK closes the dialog

    void PrepareFor(TInkory* ATarget);
    void ReadIniFile();
    void WriteIniFile();

    void done(int AResult) override;

private:
    void SpinEditMaxLengthChange();
    void CheckBoxAutoLineBreakClick();

    QSpinBox* FSpinEditMaxLength;
    QCheckBox* FCheckBoxAutoLineBreak;
    TInkory* FInkory;
    QStatusBar* FStatusBar;
    QString FText;
    bool FWritten = false;
};
