/*
 * Exercises the scroll settings together with the objects they own: hint, indicator and shadow. A
 * handler set on the scroll object also hears the shadow, but not the indicator or the hint,
 * although Assign copies values from all three. The hint's text is tested on a hint object of its
 * own.
 */
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/util/InkoryTexts.h"

#include "OptionTestSupport.h"

TEST(TInkoryScrollTest, Defaults)
{
    TInkoryScroll scroll;
    ExpectSettings({
        { "Bars", scroll.Bars(), ssBoth },
        { "Options", qint64(scroll.Options().ToBits()),
            qint64(TInkoryScrollOptions { soAutoDisableScrollButtons, soShowVerticalScrollHint, soWheelClickMove }
                       .ToBits()) },
        { "Dragging", scroll.Dragging, 0 },
        { "Hint.Format", scroll.Hint()->Format(), shfTopLineOnly },
        { "Indicator.Width", scroll.Indicator()->Width(), 22 },
        { "Indicator.Visible", scroll.Indicator()->Visible(), 1 },
        { "Shadow.AlphaBlending", scroll.Shadow()->AlphaBlending(), 96 },
        { "Shadow.Color", scroll.Shadow()->Color(), 0 },
        { "Shadow.Visible", scroll.Shadow()->Visible(), 1 },
        { "Shadow.Width", scroll.Shadow()->Width(), 8 },
    });
}

TEST(TInkoryScrollTest, OptionsNotifyButTheIndicatorAndHintReachNoHandler)
{
    TInkoryScroll scroll;
    SenderLog log;
    scroll.SetOnChange(log.Handler());
    scroll.Indicator()->SetLeft(9);
    scroll.Hint()->SetFormat(shfTopToBottom);
    // Adding one option is silent, while SetOptions below, which replaces the whole set, notifies.
    // That replacement also drops soHalfPage and the defaults, which is why the target ends with a
    // single bit.
    scroll.SetOption(soHalfPage, true);
    EXPECT_TRUE(log.Senders.empty());
    scroll.SetOptions({ soPastEndOfLine });
    scroll.SetBars(ssVertical);
    scroll.Shadow()->SetAlphaBlending(5);
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { &scroll, &scroll, scroll.Shadow() }));

    TInkoryScroll target;
    SenderLog targetLog;
    target.SetOnChange(targetLog.Handler());
    target.Assign(&scroll);
    ExpectSettings({
        { "Bars", target.Bars(), ssVertical },
        { "Options", qint64(target.Options().ToBits()), 1 << soPastEndOfLine },
        { "Hint.Format", target.Hint()->Format(), shfTopToBottom },
        { "Indicator.Left", target.Indicator()->Left(), 9 },
        { "Shadow.AlphaBlending", target.Shadow()->AlphaBlending(), 5 },
    });
    // The order is part of the check: the shadow reports its own change first, then the target
    // reports once for the assignment as a whole.
    EXPECT_EQ(targetLog.Senders, (std::vector<QObject*> { target.Shadow(), &target }));
}

TEST(TInkoryScrollTest, HintText)
{
    TInkoryScrollHint hint;
    EXPECT_EQ(hint.HintText(12, 30, 100), QStringLiteral("Top line: 12"));
    SetInkoryText(itTopLine, QStringLiteral("Ylin rivi: %d"));
    EXPECT_EQ(hint.HintText(12, 30, 100), QStringLiteral("Ylin rivi: 12"));
    // The replaced text lives outside the hint object, so it has to be reset or it would stay in
    // force for later tests.
    ResetInkoryTexts();
    hint.SetFormat(shfTopToBottom);
    EXPECT_EQ(hint.HintText(12, 30, 100), QStringLiteral("12 - 42"));
    // The second number is the top line plus the smaller of the other two arguments: 12 + 30 = 42
    // above, 12 + 5 = 17 here.
    EXPECT_EQ(hint.HintText(12, 30, 5), QStringLiteral("12 - 17"));
}
