/*
 * Checks the texts that list menus and bookmark actions get from plain lists, without building a
 * menu. A path or command becomes a caption, with an access key in front while keys last, paired
 * with the unchanged string. Bookmark texts are made from a list of line numbers, where the
 * position gives the bookmark.
 */
#include "app/mainwindow/MenuCaptions.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(MenuCaptions, MissingFilesTakeNoKeyAndTheCapCountsEntries)
{
    QStringList list;
    for (int i = 0; i < 12; ++i)
        list.append(QStringLiteral("/f%1").arg(i));
    // Ten entries looked at; the third is gone: nine items keyed 0 to 8.
    const QList<TListMenuEntry> entries
        = ListMenuEntries(list, 10, [](const QString& AName) { return AName != QLatin1String("/f2"); });
    // /f10 and /f11 lie past the cap of ten, and a missing entry is not made up for by looking
    // further.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[0], (TListMenuEntry { QStringLiteral("&0 /f0"), QStringLiteral("/f0") }));
    // The key follows the place in the result, not in the source list, so /f3 moves up to key 2.
    EXPECT_EQ(entries[2], (TListMenuEntry { QStringLiteral("&2 /f3"), QStringLiteral("/f3") }));
    EXPECT_EQ(entries[8], (TListMenuEntry { QStringLiteral("&8 /f9"), QStringLiteral("/f9") }));
}

TEST(MenuCaptions, ItemsPastTheKeysStillWorkAndAmpersandsShow)
{
    QStringList list;
    for (int i = 0; i < 40; ++i)
        list.append(QStringLiteral("cmd %1").arg(i));
    list.append(QStringLiteral("/home/A&B.txt"));
    const QList<TListMenuEntry> entries = ListMenuEntries(list, -1);
    ASSERT_EQ(entries.size(), 41);
    EXPECT_EQ(entries[9].Caption, QStringLiteral("&9 cmd 9"));
    EXPECT_EQ(entries[10].Caption, QStringLiteral("&a cmd 10"));
    EXPECT_EQ(entries[31].Caption, QStringLiteral("&v cmd 31"));
    EXPECT_EQ(entries[32].Caption, QStringLiteral("&x cmd 32")); // no "w"
    EXPECT_EQ(entries[34].Caption, QStringLiteral("&z cmd 34"));
    EXPECT_EQ(entries[35].Caption, QStringLiteral("cmd 35")); // past the keys: no key, still an item
    // A single & in a Qt menu text marks the access key, so the caption doubles it while the
    // second field keeps the real path.
    EXPECT_EQ(entries[40], (TListMenuEntry { QStringLiteral("/home/A&&B.txt"), QStringLiteral("/home/A&B.txt") }));
    // Character 0 is the & and character 1 the key, so 35 distinct values mean that no key is
    // given twice.
    QSet<QChar> keys;
    for (int i = 0; i < 35; ++i)
        keys.insert(entries[i].Caption.at(1));
    EXPECT_EQ(keys.size(), 35);
}

TEST(MenuCaptions, BookmarkActionsNameNumberAndLine)
{
    QList<int> lines(9, 0);
    lines[1] = 17;
    lines[4] = 3;
    const QList<TBookmarkActionText> texts = BookmarkActionTexts(lines, {});
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts[1].Caption, QStringLiteral("Bookmark &2: Line 17"));
    EXPECT_TRUE(texts[1].Enabled);
    EXPECT_EQ(texts[4].Caption, QStringLiteral("Bookmark &5: Line 3"));
    for (int i : { 0, 2, 3, 5, 6, 7, 8 }) {
        EXPECT_FALSE(texts[i].Enabled);
        EXPECT_EQ(texts[i].Caption, QStringLiteral("Bookmark &%1").arg(i + 1));
    }
    EXPECT_EQ(texts[0].GoToHint, QStringLiteral("Go to bookmark 1"));
    EXPECT_EQ(texts[8].ToggleHint, QStringLiteral("Toggle bookmark 9"));
}
