/*
 * Covers the ruler settings: defaults, which writers notify, copying with Assign, and scaling. The
 * write checks share one log, so their order matters: the silent writes come first and the log
 * must be empty before the two real changes are counted. Scaling uses a new ruler per factor,
 * because it starts from the default height.
 */
#include "inkory/core/options/InkoryRuler.h"

#include "OptionTestSupport.h"

TEST(TInkoryRulerTest, DefaultsWritersAssignAndScale)
{
    TInkoryRuler ruler;
    ExpectSettings({
        { "Cursor", ruler.Cursor(), crDefault },
        { "Height", ruler.Height(), 18 },
        { "Options", qint64(ruler.Options().ToBits()), (1 << roShowGuideLine) | (1 << roShowSelection) },
        { "Visible", ruler.Visible(), 0 },
        { "Moving", ruler.Moving, 0 },
    });
    SenderLog log;
    ruler.OnChange = log.Handler();
    ruler.SetOptions({}); // plain store
    ruler.SetCursor(Qt::IBeamCursor);
    ruler.SetHeight(18); // unchanged
    EXPECT_TRUE(log.Senders.empty());
    ruler.SetHeight(20);
    ruler.SetVisible(true);
    EXPECT_EQ(log.Senders.size(), 2u);

    TInkoryRuler target;
    target.Assign(&ruler);
    ExpectSettings({ { "Cursor", target.Cursor(), Qt::IBeamCursor }, { "Height", target.Height(), 20 },
        { "Options", qint64(target.Options().ToBits()), 0 }, { "Visible", target.Visible(), 1 } });

    for (const auto& [multiplier, height] : { std::pair { 144, 27 }, std::pair { 192, 36 } }) {
        TInkoryRuler scaled;
        SenderLog scaleLog;
        scaled.OnChange = scaleLog.Handler();
        // The height becomes 18 * 144 / 96 = 27 or 18 * 192 / 96 = 36, reported by a single
        // notification.
        scaled.ChangeScale(multiplier, 96);
        EXPECT_EQ(scaled.Height(), height);
        EXPECT_EQ(scaleLog.Senders.size(), 1u);
    }
}
