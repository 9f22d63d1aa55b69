/*
 * Delivers an Esc press directly to a dialog's focused control, or to the dialog itself without
 * one.
 */
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QKeyEvent>

void PressEscape(QWidget* ADialog)
{
    QWidget* target = ADialog->focusWidget() ? ADialog->focusWidget() : ADialog;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
