/*
 * Opens a caller's form as a popup below the box, or the combo's own list when no form is set.
 * showPopup raises a flag while the form is up, and the filter that SetPopupForm puts on the form
 * lowers it when the form hides, however it was closed. A showPopup call that finds the flag
 * raised only lowers it.
 */
#include "app/foundation/controls/SelectorComboBox.h"

#include <QEvent>

TsSelectorComboBox::TsSelectorComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setEditable(false);
}

void TsSelectorComboBox::SetPopupForm(QWidget* AForm)
{
    // The pointer is null here too when the old form has been deleted meanwhile.
    if (FPopupForm)
        FPopupForm->removeEventFilter(this);
    FPopupForm = AForm;
    if (AForm) {
        AForm->setWindowFlags(Qt::Popup);
        AForm->setAttribute(Qt::WA_NoMouseReplay);
        AForm->installEventFilter(this);
    }
}

void TsSelectorComboBox::showPopup()
{
    if (FSkipMenuShowing) {
        FSkipMenuShowing = false;
        return;
    }
    if (!FPopupForm) {
        QComboBox::showPopup();
        return;
    }
    if (FPopupForm->isVisible()) {
        FPopupForm->close();
        update();
        return;
    }
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::PopupFocusReason);
    FSkipMenuShowing = true;
    update();
    FPopupForm->move(mapToGlobal(QPoint(0, height())));
    FPopupForm->show();
}

void TsSelectorComboBox::hidePopup()
{
    if (FPopupForm && FPopupForm->isVisible())
        FPopupForm->close();
    QComboBox::hidePopup();
}

bool TsSelectorComboBox::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The closing click is not replayed (WA_NoMouseReplay), so the next press opens again.
    if (AWatched == FPopupForm && AEvent->type() == QEvent::Hide) {
        FSkipMenuShowing = false;
        update();
    }
    return QComboBox::eventFilter(AWatched, AEvent);
}
