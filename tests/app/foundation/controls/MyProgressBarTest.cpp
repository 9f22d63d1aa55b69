/*
 * Checks that a progress bar counts nested shows and turns steps into a percentage.
 */
#include "app/foundation/controls/MyProgressBar.h"

#include <gtest/gtest.h>

TEST(MyProgressBar, NestedShowsNeedAsManyHides)
{
    TMyProgressBar bar;
    int shows = 0, hides = 0;
    bar.OnShow = [&](QObject*) { ++shows; };
    bar.OnHide = [&](QObject*) { ++hides; };
    bar.Show(10);
    bar.Show(10);
    EXPECT_EQ(shows, 1);
    bar.Hide();
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(hides, 0);
    bar.Hide();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(hides, 1);
}

TEST(MyProgressBar, StepsShowThePercentDoneAndNeverPass100)
{
    TMyProgressBar bar;
    bar.Show(0);
    EXPECT_EQ(bar.Count(), 1);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        bar.StepIt();
        seen << bar.value();
    }
    // A count of 0 is held as 1, so the first step shows 0 and later ones stay at 100.
    EXPECT_EQ(seen, (QList<int> { 0, 100, 100, 100 }));
    bar.Hide();

    int steps = 0;
    bar.OnStepChange = [&](QObject*) { ++steps; };
    bar.Show(3);
    EXPECT_EQ(bar.value(), 0);
    bar.StepIt();
    bar.StepIt();
    // A step shows the work finished before it: the second of three gives 1 * 100 / 3 = 33.
    EXPECT_EQ(bar.value(), 33);
    bar.StepIt();
    EXPECT_EQ(bar.value(), 66);
    EXPECT_EQ(steps, 3);
}
