/*
 * Covers the code folding options: their defaults, which writers report a change and with which
 * code, what Assign leaves out, and how scaling rounds. The main object reports through OnChange
 * with a change code instead of a sender, and ChangeLog collects these codes in order. Changes
 * made directly to the guide lines, hint, indicator or text folding stay silent. Assign and
 * ChangeScale touch many values but end in a single fcRefresh.
 */
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryGlyph.h"

#include "OptionTestSupport.h"

namespace {

// Collects the change codes in the order they arrive. The handler keeps the address of this
// object, so the log must stay where it is for as long as the handler can be called.
struct ChangeLog {
    std::vector<TInkoryCodeFoldingChanges> Changes;
    auto Handler()
    {
        return [this](TInkoryCodeFoldingChanges AChange) { Changes.push_back(AChange); };
    }
};

} // namespace

TEST(TInkoryCodeFoldingTest, Defaults)
{
    TInkoryCodeFolding folding;
    const auto* indicator = folding.Hint()->Indicator();
    // The expected option values are built from the enumerators, so a default that is added or
    // dropped shows up as a different bit pattern.
    ExpectSettings({
        { "CollapsedRowCharacterCount", folding.CollapsedRowCharacterCount(), 20 },
        { "DelayInterval", folding.DelayInterval(), 300 },
        { "MarkStyle", folding.MarkStyle(), msSquare },
        { "Options", qint64(folding.Options().ToBits()),
            qint64(TInkoryCodeFoldingOptions {
                cfoAutoPadding, cfoAutoWidth, cfoHighlightMatchingPair, cfoShowTreeLine, cfoExpandByHintClick }
                       .ToBits()) },
        { "Outlining", folding.Outlining(), 0 },
        { "Padding", folding.Padding(), 2 },
        { "Visible", folding.Visible(), 0 },
        { "Width", folding.Width(), 14 },
        { "MouseOverHint", folding.MouseOverHint, 0 },
        { "GuideLines.HighlightStyle", folding.GuideLines()->HighlightStyle(), lsDash },
        { "GuideLines.Options", qint64(folding.GuideLines()->Options().ToBits()), 1 << cfgHideOverText },
        { "GuideLines.Padding", folding.GuideLines()->Padding(), 3 },
        { "GuideLines.Style", folding.GuideLines()->Style(), lsDash },
        { "GuideLines.Visible", folding.GuideLines()->Visible(), 1 },
        { "Hint.Cursor", folding.Hint()->Cursor(), Qt::PointingHandCursor },
        { "Hint.RowCount", folding.Hint()->RowCount(), 40 },
        { "Hint.Visible", folding.Hint()->Visible(), 1 },
        { "Indicator.MarkStyle", indicator->MarkStyle(), imsThreeDots },
        { "Indicator.Options", qint64(indicator->Options().ToBits()), (1 << hioShowBorder) | (1 << hioShowMark) },
        { "Indicator.Visible", indicator->Visible(), 1 },
        { "Indicator.Width", indicator->Width(), 26 },
        { "Indicator.Glyph.Visible", indicator->Glyph()->Visible(), 0 },
        { "Indicator.Glyph.Width", indicator->Glyph()->Width(), 0 },
        { "Padding.Left", indicator->Padding()->Left(), 0 },
        { "Padding.Top", indicator->Padding()->Top(), 1 },
        { "Padding.Right", indicator->Padding()->Right(), 0 },
        { "Padding.Bottom", indicator->Padding()->Bottom(), 1 },
        { "TextFolding.Active", folding.TextFolding()->Active(), 0 },
        { "TextFolding.OutlinedBySpacesAndTabs", folding.TextFolding()->OutlinedBySpacesAndTabs(), 1 },
        { "TextFolding.OutlineCharacter", folding.TextFolding()->OutlineCharacter().unicode(), '.' },
    });
}

// SetVisible compares with the old value and has its own code, fcVisible. The other writers in the
// first part report fcRefresh, and SetOptions does so even when the set stays the same.
TEST(TInkoryCodeFoldingTest, WritersReportTheirChangeCode)
{
    TInkoryCodeFolding folding;
    ChangeLog log;
    folding.OnChange = log.Handler();
    folding.SetOptions(folding.Options()); // unchanged, still reported
    folding.SetVisible(true);
    folding.SetVisible(true); // unchanged: silent
    // A negative width is raised to 0 and still reported, as the third entry of the expected list
    // shows.
    folding.SetWidth(-5);
    folding.SetPadding(4);
    folding.SetMarkStyle(msCircle);
    EXPECT_EQ(log.Changes,
        (std::vector<TInkoryCodeFoldingChanges> { fcRefresh, fcVisible, fcRefresh, fcRefresh, fcRefresh }));
    EXPECT_EQ(folding.Width(), 0);
    EXPECT_EQ(folding.GetWidth(), 0);

    // Plain stores and sub-objects report nothing.
    log.Changes.clear();
    // SetWidth reports a refresh, so the log is cleared once more before the silent writers run.
    // The width of 20 is needed for the GetWidth checks at the end.
    folding.SetWidth(20);
    log.Changes.clear();
    folding.SetCollapsedRowCharacterCount(5);
    folding.SetDelayInterval(10);
    folding.SetOutlining(true);
    folding.SetOption(cfoShowCollapsedLine, true);
    folding.SetOption(TInkoryCodeFoldingOption(15), true); // the 16-bit set holds ordinals up to 15
    folding.SetOption(TInkoryCodeFoldingOption(16), true); // beyond it: nothing changes
    EXPECT_TRUE(folding.Options().Contains(TInkoryCodeFoldingOption(15)));
    // Five options are on by default; cfoShowCollapsedLine and ordinal 15 make seven. Ordinal 16
    // adds nothing.
    EXPECT_EQ(folding.Options().Count(), 7);
    folding.GuideLines()->SetStyle(lsSolid);
    folding.Hint()->SetRowCount(3);
    folding.Hint()->Indicator()->SetWidth(40);
    folding.TextFolding()->SetActive(true);
    EXPECT_TRUE(log.Changes.empty());
    // GetWidth gives the stored width only while folding is visible. Folding was made visible
    // above, so 20 comes back here, and hiding it turns the result into 0.
    EXPECT_EQ(folding.GetWidth(), 20);
    folding.SetVisible(false);
    EXPECT_EQ(folding.GetWidth(), 0);
}

// The source gets values that differ from the defaults, so a value that was copied can be told
// from one that was kept. Mark style, outlining and the indicator options must still hold the
// target's own defaults afterwards.
TEST(TInkoryCodeFoldingTest, AssignSkipsMarkStyleOutliningAndIndicatorOptions)
{
    TInkoryCodeFolding source;
    source.SetCollapsedRowCharacterCount(7);
    source.SetDelayInterval(50);
    source.SetMarkStyle(msTriangle);
    source.SetOutlining(true);
    source.SetWidth(9);
    source.SetVisible(true);
    source.GuideLines()->SetPadding(8);
    source.Hint()->SetCursor(Qt::CrossCursor);
    // An empty set differs from the default of border and mark, whose bits make 3. If Assign
    // copied the options, the target would show 0 instead.
    source.Hint()->Indicator()->SetOptions({});
    source.Hint()->Indicator()->SetWidth(30);
    source.Hint()->Indicator()->Padding()->SetLeft(5);
    source.TextFolding()->SetOutlineCharacter(u'#');

    TInkoryCodeFolding target;
    ChangeLog log;
    target.OnChange = log.Handler();
    target.Assign(&source);
    // One refresh stands for the whole copy, although Visible changes too and would report
    // fcVisible through its own setter.
    EXPECT_EQ(log.Changes, std::vector<TInkoryCodeFoldingChanges> { fcRefresh });
    ExpectSettings({
        { "CollapsedRowCharacterCount", target.CollapsedRowCharacterCount(), 7 },
        { "DelayInterval", target.DelayInterval(), 50 },
        { "MarkStyle (kept)", target.MarkStyle(), msSquare },
        { "Outlining (kept)", target.Outlining(), 0 },
        { "Width", target.Width(), 9 },
        { "Visible", target.Visible(), 1 },
        { "GuideLines.Padding", target.GuideLines()->Padding(), 8 },
        { "Hint.Cursor", target.Hint()->Cursor(), Qt::CrossCursor },
        { "Indicator.Options (kept)", qint64(target.Hint()->Indicator()->Options().ToBits()), 3 },
        { "Indicator.Width", target.Hint()->Indicator()->Width(), 30 },
        { "Indicator.Padding.Left", target.Hint()->Indicator()->Padding()->Left(), 5 },
        { "TextFolding.OutlineCharacter", target.TextFolding()->OutlineCharacter().unicode(), '#' },
    });
}

// Distances scale by the exact ratio and are rounded, while the glyph bitmap grows by whole
// factors only. At 144/96 the paddings 2 and 3 become 3 and 4.5, rounded to 5, the width 14
// becomes 21, and the bitmap stays at 4 pixels. At 192/96 everything checked here doubles except
// the indicator width.
TEST(TInkoryCodeFoldingTest, ChangeScale)
{
    struct Case {
        int Multiplier, ExpectedPadding, ExpectedWidth, ExpectedGuidePadding, ExpectedGlyph;
    };
    for (const Case& c : { Case { 144, 3, 21, 5, 4 }, Case { 192, 4, 28, 6, 8 } }) {
        TInkoryCodeFolding folding;
        QImage bitmap(4, 4, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        // The indicator glyph has no bitmap by default and so a width of 0, which would hide any
        // scaling. Four pixels make the whole-number factor visible.
        folding.Hint()->Indicator()->Glyph()->SetBitmap(bitmap);
        ChangeLog log;
        folding.OnChange = log.Handler();
        folding.ChangeScale(c.Multiplier, 96);
        EXPECT_EQ(folding.Padding(), c.ExpectedPadding) << c.Multiplier;
        EXPECT_EQ(folding.Width(), c.ExpectedWidth) << c.Multiplier;
        EXPECT_EQ(folding.GuideLines()->Padding(), c.ExpectedGuidePadding) << c.Multiplier;
        EXPECT_EQ(folding.Hint()->Indicator()->Glyph()->Width(), c.ExpectedGlyph) << c.Multiplier;
        EXPECT_EQ(folding.Hint()->Indicator()->Width(), 26); // not rescaled
        EXPECT_EQ(log.Changes, std::vector<TInkoryCodeFoldingChanges> { fcRefresh });
    }
}
