/*
 * Checks that skin metrics override the sizes and delays of a proxy style, and that hint template
 * names give tooltip style sheets. SetSkinMetrics names no style object, yet a style that already
 * exists answers with the new values, so the first test begins and ends with empty metrics.
 */
#include "app/foundation/forms/SkinMetrics.h"

#include <QScrollBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

TEST(SkinMetrics, SizesAndDelaysReachTheStyleAndZeroKeepsItsOwn)
{
    TSkinProxyStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    SetSkinMetrics({});
    const int ownExtent = style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr);
    const int ownWakeUp = style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr);
    QScrollBar bar(Qt::Vertical);
    // A widget does not own the style it is given, so style is declared first and outlives the
    // bar.
    bar.setStyle(&style);
    // In order: scroll bar extent, tooltip wake-up delay, tooltip fall-asleep delay.
    SetSkinMetrics({ 30, 700, 900 });
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr), 30);
    EXPECT_EQ(bar.sizeHint().width(), 30);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr), 700);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_FallAsleepDelay, nullptr, nullptr, nullptr), 900);
    SetSkinMetrics({});
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr), ownExtent);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr), ownWakeUp);
}

TEST(SkinMetrics, HintTemplatesGiveToolTipStyleSheets)
{
    EXPECT_TRUE(HintTemplateStyleSheet(QStringLiteral("Dark")).startsWith(QStringLiteral("QToolTip {")));
    EXPECT_TRUE(HintTemplateStyleSheet(QStringLiteral("None")).isEmpty());
    EXPECT_TRUE(HintTemplateStyleSheet(QStringLiteral("No such")).isEmpty());
    EXPECT_EQ(HintTemplateNames().size(), 11);
}
