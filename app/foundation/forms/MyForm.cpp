/*
 * Keeps the application's main form in one function-local QPointer, which reads as null once that
 * window is destroyed.
 */
#include "app/foundation/forms/MyForm.h"

#include <QPointer>

namespace {
QPointer<QWidget>& MainForm()
{
    static QPointer<QWidget> form;
    return form;
}
} // namespace

TMyForm::TMyForm(QWidget* AParent, Qt::WindowFlags AFlags)
    : QWidget(AParent, AFlags)
{
}

QWidget* ApplicationMainForm()
{
    return MainForm().data();
}

void SetApplicationMainForm(QWidget* AForm)
{
    MainForm() = AForm;
}
