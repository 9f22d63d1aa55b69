#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// Asks for one text (optionally with an "Admin" box that stands for a trailing
// " (admin)") or one whole number. Modal results: 1 OK, 2 Cancel.
class TInputQueryDialog : public TBaseDialog {
    Q_OBJECT
public:
    enum : int { mrOk = 1, mrCancel = 2 };

    explicit TInputQueryDialog(QWidget* AOwner = nullptr);

    // AWidth in pixels at 96 pixels per inch.
    static int ClassShowModal(QWidget* AOwner, const QString& ACaption, QString& AValue, int AWidth, bool AShowAdmin);
    // A limit of 0 is no limit; both limits non-zero are shown in the caption.
    static int ClassShowModal(QWidget* AOwner, const QString& ACaption, int& AValue, int AMinValue, int AMaxValue);

    QLineEdit* EditValue() const { return FEditValue; }
    QCheckBox* CheckBoxAdmin() const { return FCheckBoxAdmin; }
    QSpinBox* SpinEdit() const { return FSpinEdit; }

    // Called with the dialog shown; the default runs it modally. Tests answer here.
    static std::function<int(TInputQueryDialog*)>& Runner();

private:
    int Run();

    QLineEdit* FEditValue;
    QCheckBox* FCheckBoxAdmin;
    QSpinBox* FSpinEdit;
};
