/*
 * Makes the flat tool buttons of the viewer bars, 21 skin-scaled pixels wide and without focus by
 * click or Tab; the icon comes from AParent's style, so AParent must not be null.
 */
#include "app/documents/ViewerBarButtons.h"

#include "app/foundation/forms/Skin.h"

#include <QToolButton>

int ViewerBarScaled(int APixels)
{
    return SkinManager()->ScaleInt(APixels);
}

QToolButton* ViewerBarButton(QWidget* AParent, QStyle::StandardPixmap AIcon, const QString& AToolTip)
{
    auto* button = new QToolButton(AParent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(AParent->style()->standardIcon(AIcon));
    button->setToolTip(AToolTip);
    button->setFixedWidth(ViewerBarScaled(21));
    return button;
}
