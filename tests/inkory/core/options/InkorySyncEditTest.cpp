/*
 * Covers the synchronized editing settings and the position logic that goes with them. Visible
 * acts as the running state: writing it notifies even without a change, while Abort clears it
 * silently. The position test sets up an edit range inside a larger block and asks for both at the
 * same points, then moves the ends of the edit range.
 */
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryGlyph.h"

#include "OptionTestSupport.h"

TEST(TInkorySyncEditTest, Defaults)
{
    TInkorySyncEdit syncEdit;
    ExpectSettings({
        { "Active", syncEdit.Active(), 1 },
        { "Options", qint64(syncEdit.Options().ToBits()), 1 << seCaseSensitive },
        { "ShortCut", syncEdit.ShortCut(), 24650 },
        { "Visible", syncEdit.Visible(), 0 },
        { "Activator.Width", syncEdit.Activator()->Width(), 16 },
        { "Activator.Visible", syncEdit.Activator()->Visible(), 1 },
        { "SyncItems", qint64(syncEdit.SyncItems().size()), 0 },
    });
}

TEST(TInkorySyncEditTest, VisibleAlwaysNotifiesAbortNeverAndAssignSkipsOptions)
{
    TInkorySyncEdit syncEdit;
    SenderLog log;
    syncEdit.OnChange = log.Handler();
    syncEdit.SetVisible(false); // unchanged, still notifies
    syncEdit.SetVisible(true);
    syncEdit.Abort();
    syncEdit.SetActive(false);
    syncEdit.SetShortCut(0);
    syncEdit.SetOption(seCaseSensitive, false);
    syncEdit.Activator()->SetVisible(false); // the glyph has no handler of its own
    // The two entries belong to the two SetVisible calls; Abort, the other writers and the
    // activator add none.
    EXPECT_EQ(log.Senders.size(), 2u);
    EXPECT_FALSE(syncEdit.Visible());

    TInkorySyncEdit target;
    SenderLog targetLog;
    target.OnChange = targetLog.Handler();
    target.Assign(&syncEdit);
    // The source has seCaseSensitive switched off, yet the target still has its default bit, which
    // shows that the options are not copied. The shortcut 0 is copied like other values.
    ExpectSettings({ { "Active", target.Active(), 0 }, { "ShortCut", target.ShortCut(), 0 },
        { "Options (kept)", qint64(target.Options().ToBits()), 1 },
        { "Activator.Visible", target.Activator()->Visible(), 0 } });
    EXPECT_EQ(targetLog.Senders, std::vector<QObject*> { &target });
}

TEST(TInkorySyncEditTest, PositionTestsIncludeTheBeginAndExcludeTheEnd)
{
    TInkorySyncEdit syncEdit;
    syncEdit.SetEditBeginPosition({ 5, 2 });
    syncEdit.SetEditEndPosition({ 9, 2 });
    syncEdit.SetBlockBeginPosition({ 3, 1 });
    syncEdit.SetBlockEndPosition({ 1, 4 });
    struct Case {
        TInkoryTextPosition Position;
        bool InEdit, InBlock;
    };
    const Case cases[] = {
        { { 5, 2 }, true, true },
        { { 8, 2 }, true, true },
        { { 9, 2 }, false, true },
        { { 4, 2 }, false, true },
        { { 2, 1 }, false, false },
        { { 3, 1 }, false, true },
        { { 80, 3 }, false, true },
        { { 1, 4 }, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syncEdit.IsTextPositionInEdit(c.Position), c.InEdit) << c.Position.Char << "," << c.Position.Line;
        EXPECT_EQ(syncEdit.IsTextPositionInBlock(c.Position), c.InBlock) << c.Position.Char << "," << c.Position.Line;
    }
    syncEdit.MoveBeginPositionChar(-1);
    syncEdit.MoveEndPositionChar(2);
    EXPECT_EQ(syncEdit.EditBeginPosition(), (TInkoryTextPosition { 4, 2 }));
    EXPECT_EQ(syncEdit.EditEndPosition(), (TInkoryTextPosition { 11, 2 }));
    syncEdit.SyncItems().push_back({ 1, 1 });
    syncEdit.ClearSyncItems();
    EXPECT_TRUE(syncEdit.SyncItems().empty());
}
