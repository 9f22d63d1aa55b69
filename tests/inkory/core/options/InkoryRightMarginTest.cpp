/*
 * Takes the right margin settings through their defaults, their writers and a copy into a fresh
 * object. One log covers all the writes: it must still be empty after the option and cursor
 * writes, so the two notifications counted later come from the position and visibility writes.
 */
#include "inkory/core/options/InkoryRightMargin.h"

#include "OptionTestSupport.h"

TEST(TInkoryRightMarginTest, DefaultsWritersAndAssign)
{
    TInkoryRightMargin margin;
    ExpectSettings({
        { "Cursor", margin.Cursor(), Qt::SplitHCursor },
        { "Options", qint64(margin.Options().ToBits()), (1 << rmoMouseMove) | (1 << rmoShowMovingHint) },
        { "Position", margin.Position(), 80 },
        { "Visible", margin.Visible(), 1 },
    });
    SenderLog log;
    margin.OnChange = log.Handler();
    margin.SetOptions({ rmoAutoLineBreak }); // plain store
    margin.SetOption(rmoMouseMove, true);
    margin.SetCursor(Qt::ArrowCursor);
    EXPECT_TRUE(log.Senders.empty());
    margin.SetPosition(100);
    margin.SetVisible(false);
    EXPECT_EQ(log.Senders.size(), 2u);

    TInkoryRightMargin target;
    target.Assign(&margin);
    // SetOptions replaced the default set before rmoMouseMove was added, so rmoShowMovingHint is
    // gone from the copied bits.
    ExpectSettings({ { "Position", target.Position(), 100 }, { "Visible", target.Visible(), 0 },
        { "Options", qint64(target.Options().ToBits()), (1 << rmoAutoLineBreak) | (1 << rmoMouseMove) },
        { "Cursor", target.Cursor(), Qt::ArrowCursor } });
}
