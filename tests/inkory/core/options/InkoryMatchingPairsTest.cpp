/*
 * Checks three small option classes: matching pairs, undo and unknown characters. They differ in
 * what Assign does: matching pairs copy their switches but keep their own Options, undo copies its
 * Options, and unknown characters copy both fields without notifying.
 */
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryUnknownChars.h"

#include "OptionTestSupport.h"

TEST(TInkoryMatchingPairsTest, DefaultsAndAssignWithoutOptions)
{
    TInkoryMatchingPairs pairs;
    ExpectSettings({ { "Active", pairs.Active(), 1 }, { "AutoComplete", pairs.AutoComplete(), 0 },
        { "Options", qint64(pairs.Options().ToBits()), 1 << mpoUseMatchedColor } });
    TInkoryMatchingPairs source;
    source.SetActive(false);
    source.SetAutoComplete(true);
    source.SetOption(mpoUnderline, true);
    pairs.Assign(&source);
    ExpectSettings({ { "Active", pairs.Active(), 0 }, { "AutoComplete", pairs.AutoComplete(), 1 },
        { "Options (kept)", qint64(pairs.Options().ToBits()), 1 << mpoUseMatchedColor } });
}

TEST(TInkoryUndoTest, DefaultsAndAssign)
{
    TInkoryUndo undo;
    EXPECT_EQ(undo.Options(), TInkoryUndoOptions { uoGroupUndo });
    TInkoryUndo source;
    source.SetOption(uoUndoAfterSave, true);
    undo.Assign(&source);
    EXPECT_EQ(undo.Options(), (TInkoryUndoOptions { uoGroupUndo, uoUndoAfterSave }));
}

// OnChange is a public member here, assigned directly instead of through a setter. Both writes on
// chars store new values, yet the log holds a single entry, so one of the setters is silent. The
// target gets its own log before Assign, otherwise a notification would go unseen.
TEST(TInkoryUnknownCharsTest, DefaultsWritersAndSilentAssign)
{
    TInkoryUnknownChars chars;
    ExpectSettings({ { "ReplaceChar", chars.ReplaceChar(), '?' }, { "Visible", chars.Visible(), 1 } });
    SenderLog log;
    chars.OnChange = log.Handler();
    chars.SetReplaceChar('*');
    chars.SetVisible(false);
    EXPECT_EQ(log.Senders, std::vector<QObject*> { &chars });

    TInkoryUnknownChars target;
    SenderLog targetLog;
    target.OnChange = targetLog.Handler();
    target.Assign(&chars);
    ExpectSettings({ { "ReplaceChar", target.ReplaceChar(), '*' }, { "Visible", target.Visible(), 0 } });
    EXPECT_TRUE(targetLog.Senders.empty());
}
