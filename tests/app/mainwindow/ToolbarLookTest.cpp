/*
 * Runs one toolbar through a table of icon size, background and margin settings and checks what
 * reaches its height, icon size, top margin and style sheet. The bar and the options are shared by
 * the rows, so a pass has to replace the look left by the one before.
 */
#include "app/mainwindow/ToolbarLook.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QToolBar>

#include <gtest/gtest.h>

TEST(ToolbarLook, IconSizeMarginAndBackgroundReachTheBar)
{
    struct TCase {
        bool Small;
        int Background;
        int Margin;
        int Height;
        const char* Fill;
    };
    const TCase cases[] = {
        { true, 2, 3, 28, "transparent" }, { false, 0, 5, 36, "palette(window)" }, { false, 1, 1, 36, "palette(mid)" },
        { true, 7, 3, 28, "transparent" }, // any other stored value is transparent
    };
    TOptionsContainer options;
    options.NoIni();
    QToolBar bar;
    for (const TCase& c : cases) {
        options.SetToolbarIconSizeSmall(c.Small);
        options.SetToolbarBackground(c.Background);
        options.SetToolbarMarginTop(c.Margin);
        ApplyToolbarLook(&bar, options, 1.5);
        // Heights grow with the scale factor of 1.5, so 28 becomes 42 and 36 becomes 54; icon size
        // and margin are compared unscaled.
        EXPECT_EQ(bar.height(), qRound(c.Height * 1.5)) << c.Background;
        EXPECT_EQ(bar.iconSize().height(), c.Small ? 16 : 24);
        EXPECT_EQ(bar.contentsMargins().top(), c.Margin);
        EXPECT_TRUE(bar.styleSheet().contains(QLatin1String(c.Fill))) << bar.styleSheet().toStdString();
    }
}
