/*
 * Stands in for a menu: Popup shows a separate form, not the menu's own items, at the point that
 * PopupPoint works out.
 */
#include "app/foundation/dialogs/FormPopupMenu.h"

#include "app/foundation/dialogs/DialogSettings.h"

TFormPopupMenu::TFormPopupMenu(QWidget* AOwner)
    : QMenu(AOwner)
{
}

QPoint TFormPopupMenu::PopupPoint(int X, int Y) const
{
    const QWidget* reference = parentWidget() ? parentWidget() : FForm.data();
    // 96 pixels per inch is scale 1; at 144 the scale is 1.5 and the offsets below become 48 and 3
    // pixels.
    const qreal scale = reference ? reference->logicalDpiY() / 96.0 : 1.0;
    if (FStatusBar) {
        const QWidget* main = MainFormWidget();
        if (!main && parentWidget())
            main = parentWidget()->window();
        const int top = main ? main->frameGeometry().top() : 0;
        return QPoint(X, top + qRound(32 * scale));
    }
    return QPoint(X, Y + qRound(2 * scale));
}

void TFormPopupMenu::Popup(int X, int Y)
{
    if (!FForm)
        return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Updates must be switched on again after the form is shown, or the owner's window would stop
    // repainting.
    if (owner)
        owner->setUpdatesEnabled(false);
    FForm->move(PopupPoint(X, Y));
    FForm->show();
    if (owner)
        owner->setUpdatesEnabled(true);
}

TFormPopupMenu* CreateFormPopupMenu(QWidget* AOwner, QWidget* AForm, bool AStatusBar)
{
    auto* menu = new TFormPopupMenu(AOwner);
    menu->SetForm(AForm);
    menu->SetStatusBar(AStatusBar);
    return menu;
}
