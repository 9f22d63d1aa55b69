/*
 * Checks ownership and lookup rules of the shared types. The dictionary tests cover duplicate keys
 * and stored pointers, and the action test covers the lifetime of the QAction a TActionUsed
 * creates. Where something may or may not be freed, a QPointer watches it, since that turns null
 * by itself when its object is deleted.
 */
#include "app/foundation/types/ScrivelleTypes.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

TEST(Dictionary, KeysAreCaseSensitiveAndADuplicateIsAnError)
{
    TDictionary<QString, QString> captions;
    captions.Add(QStringLiteral("TabSheetFile"), QStringLiteral("File"));
    captions.Add(QStringLiteral("tabsheetfile"), QStringLiteral("other"));
    EXPECT_THROW(captions.Add(QStringLiteral("TabSheetFile"), QStringLiteral("Again")), EListError);

    QString value;
    ASSERT_TRUE(captions.TryGetValue(QStringLiteral("TabSheetFile"), value));
    EXPECT_EQ(value, u"File"); // the failed add replaced nothing
    EXPECT_FALSE(captions.TryGetValue(QStringLiteral("TABSHEETFILE"), value));
    EXPECT_EQ(captions.Count(), 2);
    captions.Clear();
    EXPECT_FALSE(captions.ContainsKey(QStringLiteral("TabSheetFile")));
}

TEST(Dictionary, PopupMenusPointToMenusItDoesNotOwn)
{
    auto menu = std::make_unique<QMenu>();
    PopupMenus().Add(QStringLiteral("EditConvert"), menu.get());
    QMenu* found = nullptr;
    EXPECT_TRUE(PopupMenus().TryGetValue(QStringLiteral("EditConvert"), found));
    EXPECT_EQ(found, menu.get());
    QPointer<QMenu> guard(menu.get());
    // Clears the menu list shared by the process, so no pointer to the local menu stays behind.
    // The menu itself must survive this.
    PopupMenus().Clear();
    EXPECT_FALSE(guard.isNull());
}

TEST(ActionUsed, FreesItsOwnActionAndNeverTheOriginal)
{
    QAction original;
    QPointer<QAction> own;
    {
        TActionUsed used;
        own = used.Action();
        ASSERT_FALSE(own.isNull());
        // With no parent, no other QObject will delete the action, so TActionUsed has to do it
        // when the scope ends.
        EXPECT_EQ(own->parent(), nullptr);
        used.Action()->setText(original.text());
    }
    EXPECT_TRUE(own.isNull());
    original.setText(QStringLiteral("still alive"));
    EXPECT_EQ(original.text(), u"still alive");
}
