/*
 * Computes the texts of list menus and of the nine bookmark actions from plain values, without
 * touching a menu or an action.
 */
#include "app/mainwindow/MenuCaptions.h"

#include "app/mainwindow/TitleBar.h"

QList<TListMenuEntry> ListMenuEntries(
    const QStringList& AList, int AMaximum, const std::function<bool(const QString&)>& AExists)
{
    const int count = AMaximum < 0 ? int(AList.size()) : qMin(int(AList.size()), AMaximum);
    // The array ends with a null character, which is not a key: 36 elements give 35 keys.
    constexpr int keys = int(std::size(ListMenuAccelerators)) - 1;
    QList<TListMenuEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString& text = AList[i];
        if (AExists && !AExists(text))
            continue;
        // Counts the entries kept, not those looked at: if the second of three is rejected, the
        // first gets key 0 and the third key 1.
        const int n = int(entries.size());
        const QString caption = n < keys
            ? u'&' + QString(QChar(ListMenuAccelerators[n])) + u' ' + EscapeAmpersands(text)
            : EscapeAmpersands(text);
        entries.append({ caption, text });
    }
    return entries;
}

QList<TBookmarkActionText> BookmarkActionTexts(const QList<int>& ALines, const TBookmarkTexts& ATexts)
{
    QList<TBookmarkActionText> result;
    for (int n = 1; n <= 9; ++n) {
        TBookmarkActionText t;
        // value() gives 0 past the end of the list, so a short list means unset bookmarks.
        const int line = ALines.value(n - 1);
        t.Enabled = line > 0;
        t.Caption = QStringLiteral("%1 &%2").arg(ATexts.Bookmark).arg(n);
        if (t.Enabled)
            t.Caption += QStringLiteral(": %1 %2").arg(ATexts.Line).arg(line);
        t.GoToHint = QStringLiteral("%1 %2").arg(ATexts.GoToBookmark).arg(n);
        t.ToggleHint = QStringLiteral("%1 %2").arg(ATexts.ToggleBookmark).arg(n);
        result.append(t);
    }
    return result;
}
