#include "app/foundation/types/ScrivelleTypes.h"

#include <QAction>

TActionUsed::TActionUsed()
    : FAction(std::make_unique<QAction>())
{
}

TActionUsed::~TActionUsed() = default;

TDictionary<QString, QMenu*>& PopupMenus()
{
    static TDictionary<QString, QMenu*> menus;
    return menus;
}

TDictionary<QString, QString>& MenuBarCaptions()
{
    static TDictionary<QString, QString> captions;
    return captions;
}
