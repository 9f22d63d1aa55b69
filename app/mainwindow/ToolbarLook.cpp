/*
 * Applies the tool bar's size, margin and background from the options.
 */
#include "app/mainwindow/ToolbarLook.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QToolBar>

void ApplyToolbarLook(QToolBar* AToolbar, const TOptionsContainer& AOptions, double AScale)
{
    const bool small = AOptions.ToolbarIconSizeSmall();
    const int icon = small ? 16 : 24;
    AToolbar->setIconSize(QSize(icon, icon));
    // Only the height follows the scale: at 1.25 a small bar is 28 * 1.25 = 35 pixels high, with
    // icons still set to 16.
    AToolbar->setFixedHeight(qRound((small ? 28 : 36) * AScale));
    AToolbar->setContentsMargins(0, qMax(0, AOptions.ToolbarMarginTop()), 0, 0);
    QString background;
    switch (AOptions.ToolbarBackground()) {
    case 0:
        background = QStringLiteral("palette(window)");
        break;
    case 1:
        background = QStringLiteral("palette(mid)");
        break;
    // Any other stored value lands here, so an unknown number still gives valid style text.
    default:
        background = QStringLiteral("transparent");
        break;
    }
    AToolbar->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: none; }").arg(background));
}
