#pragma once

#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

// Sets a menu-bar font no button has by default, so a bar that takes the menu-bar look shows it.
inline void SetDistinctMenuBarFont()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetMenuBarButtonsUseSystemFont(false);
    o->SetMenuBarFontName(QStringLiteral("DejaVu Serif"));
    o->SetMenuBarButtonsUseSystemSize(false);
    o->SetMenuBarFontSize(14);
}

// True when the bar's first button shows the font SetDistinctMenuBarFont set.
inline bool TakesDistinctMenuBarFont(QToolBar* ABar)
{
    const QWidget* button
        = ABar && !ABar->actions().isEmpty() ? ABar->widgetForAction(ABar->actions().first()) : nullptr;
    return button && button->font().family() == u"DejaVu Serif" && button->font().pointSize() == 14;
}
