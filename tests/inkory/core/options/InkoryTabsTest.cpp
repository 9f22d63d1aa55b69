/*
 * Checks the tab settings: defaults, the limits on the width, which writers notify, and copying
 * with Assign.
 */
#include "inkory/core/options/InkoryTabs.h"

#include "OptionTestSupport.h"

TEST(TInkoryTabsTest, DefaultsClampsAndAssign)
{
    TInkoryTabs tabs;
    ExpectSettings({
        { "Options", qint64(tabs.Options().ToBits()), (1 << toColumns) | (1 << toSelectedBlockIndent) },
        { "WantTabs", tabs.WantTabs(), 1 },
        { "Width", tabs.Width(), 2 },
    });
    SenderLog log;
    tabs.OnChange = log.Handler();
    // Widths are forced into 1 to 256. Starting from 2, the stored value goes to 1, 256 and 8, so
    // all three writes are changes and make up the three notifications counted below.
    for (const auto& [written, stored] : { std::pair { 0, 1 }, std::pair { 300, 256 }, std::pair { 8, 8 } }) {
        tabs.SetWidth(written);
        EXPECT_EQ(tabs.Width(), stored) << written;
    }
    tabs.SetWidth(8); // unchanged
    tabs.SetOption(toTabsToSpaces, true);
    EXPECT_EQ(log.Senders.size(), 3u);
    tabs.SetWantTabs(false);
    EXPECT_EQ(log.Senders.size(), 4u);

    TInkoryTabs target;
    target.Assign(&tabs);
    ExpectSettings({ { "Width", target.Width(), 8 }, { "WantTabs", target.WantTabs(), 0 },
        { "Options", target.Options().Contains(toTabsToSpaces), 1 } });
}
