#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <functional>

class QFormLayout;
class QLineEdit;

// The shared frame of the directory panel's dialogs: a form of fields, OK and Cancel,
// the options' transparency, and OK that keeps the dialog open until Validate agrees.
class TDirectoryDialogBase : public TBaseDialog {
    Q_OBJECT
public:
    explicit TDirectoryDialogBase(QWidget* AOwner, const QString& ACaption);

    // Shows the dialog modally (or hands it to Runner when set); true on OK.
    bool Execute();
    // Tests answer the dialogs here instead of the modal loop; the result is mrOk or mrCancel.
    static std::function<int(TDirectoryDialogBase*)>& Runner();

    virtual bool Validate() { return true; }
    void accept() override;

protected:
    QFormLayout* Form() const { return FForm; }
    void AddButtons();
    // An error message of the language module, with the focus on AField.
    bool Refuse(const char* AErrorName, QWidget* AField);

private:
    QFormLayout* FForm;
};

// Focuses the edit and answers true when its trimmed text is empty.
bool IsEmptyEdit(QLineEdit* AEdit);
