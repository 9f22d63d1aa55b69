/*
 * Builds the detached action copies that the bar item pickers work on, and holds the two
 * program-wide lookup tables. Each table is created empty on first use and returned by reference,
 * so all callers fill and read the same one.
 */
#include "app/foundation/types/ScrivelleTypes.h"

#include <QAction>

TActionUsed::TActionUsed()
    : FAction(std::make_unique<QAction>())
{
}

TActionUsed::~TActionUsed() = default;

std::vector<std::unique_ptr<TActionUsed>> CreateActionUsedList(const QList<QAction*>& AActions)
{
    std::vector<std::unique_ptr<TActionUsed>> list;
    list.reserve(size_t(AActions.size()));
    for (const QAction* source : AActions) {
        // An action without an object name is left out like a separator, since the name is what
        // identifies the copy.
        if (source->isSeparator() || source->objectName().isEmpty())
            continue;
        auto used = std::make_unique<TActionUsed>();
        QAction* copy = used->Action();
        copy->setObjectName(source->objectName());
        QString caption = source->text();
        caption.remove(u'&');
        copy->setText(caption);
        QString hint = source->toolTip();
        const QString shortcut = source->shortcut().toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty()) {
            // For the shortcut Ctrl+S the hint "Save (Ctrl+S)" is cut at 5 and trimmed to "Save";
            // a hint without that exact text stays as it is.
            const QString inBrackets = u'(' + shortcut + u')';
            const qsizetype at = hint.indexOf(inBrackets);
            if (at >= 0)
                hint = (hint.left(at) + hint.mid(at + inBrackets.size())).trimmed();
        }
        copy->setToolTip(hint);
        copy->setIcon(source->icon());
        const QVariant image = source->property("ImageIndex");
        // Image index 0 stands in when the source has none.
        copy->setProperty("ImageIndex", image.isValid() ? image : QVariant(0));
        const QVariant tag = source->property("Tag");
        copy->setProperty("Tag", tag.isValid() ? tag.toInt() : source->data().toInt());
        list.push_back(std::move(used));
    }
    return list;
}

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
