/*
 * Builds a fixed list of shortcuts once and offers it as codes or as texts, where text i belongs
 * to code i.
 */
#include "app/dialogs/ShortcutList.h"

#include "app/foundation/ShortcutText.h"

namespace {

QList<TShortCut> BuildList()
{
    // The entry 0 has neither key nor modifier.
    QList<TShortCut> list { 0 };
    for (int key = 'A'; key <= 'Z'; ++key)
        list.append(TShortCut(scCtrl | key));
    for (int key = 'A'; key <= 'Z'; ++key)
        list.append(TShortCut(scCtrl | scAlt | key));
    // Four modifier sets times twelve function keys give 48 entries; with the 0, the 52 letter
    // combinations and the 11 below, the list has 112.
    for (TShortCut modifiers : { TShortCut(0), scCtrl, scShift, TShortCut(scCtrl | scShift) })
        for (int key = VK_F1; key < VK_F1 + 12; ++key)
            list.append(TShortCut(modifiers | key));
    list << TShortCut(scCtrl | VK_RETURN) << TShortCut(scCtrl | VK_SPACE) << TShortCut(scShift | VK_RETURN)
         << TShortCut(scAlt | VK_BACK) << TShortCut(scShift | scAlt | VK_BACK) << TShortCut(VK_DELETE)
         << TShortCut(scCtrl | VK_DELETE) << TShortCut(scShift | VK_DELETE) << TShortCut(VK_INSERT)
         << TShortCut(scCtrl | VK_INSERT) << TShortCut(scShift | VK_INSERT);
    return list;
}

} // namespace

const QList<TShortCut>& ShortcutList()
{
    // Built on the first call; later calls return the same list.
    static const QList<TShortCut> list = BuildList();
    return list;
}

QStringList ShortcutListTexts()
{
    QStringList texts;
    for (TShortCut shortcut : ShortcutList())
        texts.append(ShortCutToText(shortcut));
    return texts;
}

QKeySequence ShortcutTextToKeySequence(const QString& AText)
{
    return TextToKeySequence(AText);
}
