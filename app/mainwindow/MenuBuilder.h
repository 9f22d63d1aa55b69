#pragma once

#include "app/mainwindow/MenuStructure.h"

#include <QHash>

class QMenu;
class TMainActions;

// Fills AMenu with items linked to the actions of ANodes, so captions, shortcuts and the
// enabled, checked and visible states follow the actions. A submenu's entry follows its
// parent action the same way. Submenus filled at run time are recorded in ARunTime by
// their action name.
void FillMenu(QMenu* AMenu, const QList<TMenuNode>& ANodes, const TMainActions& AActions,
    QHash<QString, QMenu*>* ARunTime = nullptr);
