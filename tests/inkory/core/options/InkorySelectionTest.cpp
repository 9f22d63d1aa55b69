/*
 * Checks the selection settings, above all the link between the two modes: writing Mode also moves
 * ActiveMode, while writing ActiveMode leaves Mode alone. The log is cleared between steps so that
 * the notifications of a single write can be counted. The source's final state is then assigned to
 * a fresh target.
 */
#include "inkory/core/options/InkorySelection.h"

#include "OptionTestSupport.h"

TEST(TInkorySelectionTest, DefaultsAndWriters)
{
    TInkorySelection selection;
    ExpectSettings({
        { "ActiveMode", selection.ActiveMode(), smNormal },
        { "Mode", selection.Mode(), smNormal },
        { "Options", qint64(selection.Options().ToBits()),
            (1 << soHighlightSimilarTerms) | (1 << soTermsCaseSensitive) },
        { "PrefixCharacters", selection.PrefixCharacters() == QStringLiteral("$%:@"), 1 },
        { "PrefixCharacters stored", selection.IsPrefixCharactersStored(), 0 },
        { "Visible", selection.Visible(), 1 },
    });
    SenderLog log;
    selection.OnChange = log.Handler();
    selection.SetMode(smColumn); // ActiveMode follows: two notifications
    EXPECT_EQ(selection.ActiveMode(), smColumn);
    EXPECT_EQ(log.Senders.size(), 2u);
    // Leaves Mode at smColumn, so the next SetMode(smNormal) has just one of the two values to
    // change.
    selection.SetActiveMode(smNormal);
    log.Senders.clear();
    selection.SetMode(smNormal); // ActiveMode already normal: one notification
    EXPECT_EQ(log.Senders.size(), 1u);
    log.Senders.clear();
    selection.SetPrefixCharacters(QStringLiteral("#"));
    selection.SetOption(soToEndOfLine, true);
    EXPECT_TRUE(log.Senders.empty());
    // "#" differs from the default prefix characters, so the value now counts as one to be stored.
    EXPECT_TRUE(selection.IsPrefixCharactersStored());

    TInkorySelection target;
    SenderLog targetLog;
    target.OnChange = targetLog.Handler();
    selection.SetActiveMode(smColumn);
    // The source has smColumn as ActiveMode and smNormal as Mode; the target must end with the
    // same unequal pair, reported by one notification.
    target.Assign(&selection);
    ExpectSettings({ { "ActiveMode", target.ActiveMode(), smColumn }, { "Mode", target.Mode(), smNormal },
        { "Options has soToEndOfLine", target.Options().Contains(soToEndOfLine), 1 },
        { "PrefixCharacters (kept)", target.PrefixCharacters() == QStringLiteral("$%:@"), 1 } });
    EXPECT_EQ(targetLog.Senders, std::vector<QObject*> { &target });
}
