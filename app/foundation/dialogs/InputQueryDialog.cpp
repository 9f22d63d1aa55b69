/*
 * Asks for a text or a number with one dialog that holds all the input fields, hidden at first.
 * Each ClassShowModal builds a dialog, shows and fills the fields it needs and calls Run, which
 * hands over to Runner's function or else runs the dialog modally. The caller's value is changed
 * only when the result is mrOk.
 */
#include "app/foundation/dialogs/InputQueryDialog.h"

#include "app/foundation/dialogs/DialogTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {
const QString AdminMark = QStringLiteral("(admin)");
}

TInputQueryDialog::TInputQueryDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FEditValue(new QLineEdit(this))
    , FCheckBoxAdmin(new QCheckBox(this))
    , FSpinEdit(new QSpinBox(this))
{
    setObjectName(QStringLiteral("InputQueryDialog"));
    FEditValue->setObjectName(QStringLiteral("EditValue"));
    FCheckBoxAdmin->setObjectName(QStringLiteral("CheckBoxAdmin"));
    FSpinEdit->setObjectName(QStringLiteral("SpinEdit"));
    FSpinEdit->setRange(0, std::numeric_limits<int>::max()); // no negative numbers
    FEditValue->hide();
    FSpinEdit->hide();
    FCheckBoxAdmin->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(DialogText("OK", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(DialogText("Cancel", "Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(mrOk); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FEditValue);
    layout->addWidget(FCheckBoxAdmin);
    layout->addWidget(FSpinEdit);
    layout->addWidget(buttons);
    Translate();
    adjustSize(); // as large as its contents, not the base dialog's default
}

// Returns a reference to the one shared function, so assigning to it affects every later dialog
// until it is emptied again.
std::function<int(TInputQueryDialog*)>& TInputQueryDialog::Runner()
{
    static std::function<int(TInputQueryDialog*)> runner;
    return runner;
}

int TInputQueryDialog::Run()
{
    if (Runner())
        return Runner()(this);
    const int result = exec();
    // The buttons end the dialog with mrOk or mrCancel, but QDialog's own reject() gives 0, which
    // is mapped here so that callers see a single value for cancelling.
    return result == QDialog::Rejected ? mrCancel : result;
}

int TInputQueryDialog::ClassShowModal(
    QWidget* AOwner, const QString& ACaption, QString& AValue, int AWidth, bool AShowAdmin)
{
    TInputQueryDialog dialog(AOwner);
    dialog.setSizeGripEnabled(true);
    // AWidth is scaled to the screen: 300 becomes 450 at 144 pixels per inch.
    dialog.resize(qRound(AWidth * dialog.logicalDpiX() / 96.0), dialog.sizeHint().height());
    dialog.setWindowTitle(ACaption);
    dialog.FEditValue->show();
    QString value = AValue;
    if (AShowAdmin) {
        dialog.FCheckBoxAdmin->show();
        dialog.FCheckBoxAdmin->setText(u' ' + DialogText("Admin", "Admin"));
        dialog.FCheckBoxAdmin->setChecked(value.contains(AdminMark));
        if (dialog.FCheckBoxAdmin->isChecked()) {
            // The blank that OK puts before the mark goes with it, so that a value
            // does not grow by a blank each time it is edited.
            int at = value.indexOf(AdminMark);
            int length = AdminMark.size();
            // With "build (admin)" the mark is found at 6; the blank before it moves the start to
            // 5 and makes the length 8, which leaves "build". The test for at > 0 avoids reading
            // before the first character.
            if (at > 0 && value[at - 1] == u' ') {
                --at;
                ++length;
            }
            value.remove(at, length);
        }
    }
    dialog.FEditValue->setText(value);
    const int result = dialog.Run();
    if (result == mrOk) {
        AValue = dialog.FEditValue->text();
        // The mark is put back at the end, wherever it stood before: "a (admin) b" is edited as "a
        // b" and comes back as "a b (admin)".
        if (AShowAdmin && dialog.FCheckBoxAdmin->isChecked())
            AValue += u' ' + AdminMark;
    }
    return result;
}

int TInputQueryDialog::ClassShowModal(
    QWidget* AOwner, const QString& ACaption, int& AValue, int AMinValue, int AMaxValue)
{
    TInputQueryDialog dialog(AOwner);
    dialog.setSizeGripEnabled(true);
    QString caption = ACaption;
    // The caption names a range only when both limits count; with 5 and 0 the box accepts 5 and up
    // but the caption stays as given.
    if (AMinValue != 0 && AMaxValue != 0)
        caption += QStringLiteral(" %1-%2").arg(AMinValue).arg(AMaxValue);
    dialog.setWindowTitle(caption);
    dialog.FSpinEdit->show();
    if (AMaxValue != 0)
        dialog.FSpinEdit->setMaximum(AMaxValue);
    if (AMinValue != 0)
        dialog.FSpinEdit->setMinimum(AMinValue);
    // The value is set after the limits because the spin box forces it into its current range: 200
    // with a maximum of 100 is shown as 100, and OK then returns 100.
    dialog.FSpinEdit->setValue(AValue);
    const int result = dialog.Run();
    if (result == mrOk)
        AValue = dialog.FSpinEdit->value();
    return result;
}
