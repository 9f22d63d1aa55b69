/*
 * Builds the common frame of the directory panel's dialogs and runs them. A subclass constructor
 * adds its rows to the form and calls AddButtons; the caller then starts the dialog with Execute.
 * OK goes through accept to the subclass's Validate, which can end in Refuse to show the reason
 * and move the focus.
 */
#include "app/search/directory/DirectoryDialogBase.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/DirectoryPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDirectoryDialogBase::TDirectoryDialogBase(QWidget* AOwner, const QString& ACaption)
    : TBaseDialog(AOwner)
{
    setWindowTitle(ACaption);
    auto* layout = new QVBoxLayout(this);
    FForm = new QFormLayout;
    layout->addLayout(FForm);
    const int alpha = OptionsContainer()->AlphaBlendValue();
    // Both ends of the range leave the window opaque, since an opacity of 0 would make it
    // invisible. A value of 204 gives 204 / 255 = 0.8.
    if (alpha > 0 && alpha < 255)
        setWindowOpacity(alpha / 255.0);
}

void TDirectoryDialogBase::AddButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDirectoryDialogBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDirectoryDialogBase::reject);
    // The unchecked cast relies on the QVBoxLayout set in the constructor, so a subclass must not
    // replace that layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(buttons);
}

std::function<int(TDirectoryDialogBase*)>& TDirectoryDialogBase::Runner()
{
    static std::function<int(TDirectoryDialogBase*)> runner;
    return runner;
}

bool TDirectoryDialogBase::Execute()
{
    // The runner bypasses the OK button: Validate runs here only if the runner calls accept
    // itself.
    if (Runner())
        return Runner()(this) == mrOk;
    return exec() == QDialog::Accepted;
}

void TDirectoryDialogBase::accept()
{
    if (Validate())
        QDialog::accept();
}

bool TDirectoryDialogBase::Refuse(const char* AErrorName, QWidget* AField)
{
    const QString text = LanguageDataModule()->GetErrorMessage(QLatin1String(AErrorName));
    // An error name with no text in the language module is shown as it stands.
    DirectoryPrompts().ShowError(text.isEmpty() ? QLatin1String(AErrorName) : text);
    if (AField)
        AField->setFocus();
    return false;
}

bool IsEmptyEdit(QLineEdit* AEdit)
{
    if (!AEdit->text().trimmed().isEmpty())
        return false;
    AEdit->setFocus();
    return true;
}
