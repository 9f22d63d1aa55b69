/*
 * Tests the special character settings and the line break and selection objects they own. Handlers
 * are set with SetOnChange on the outer object, which makes changes in the inner ones reach the
 * same log with the inner object as sender. The option cases show how a written set may differ
 * from the stored one.
 */
#include "inkory/core/options/InkorySpecialChars.h"

#include "OptionTestSupport.h"

TEST(TInkorySpecialCharsTest, Defaults)
{
    TInkorySpecialChars chars;
    ExpectSettings({
        { "Color", chars.Color(), clBlack },
        { "Options", qint64(chars.Options().ToBits()), 1 << scoMiddleColor },
        { "Style", chars.Style(), scsDot },
        { "Visible", chars.Visible(), 0 },
        { "LineBreak.Color", chars.LineBreak()->Color(), clBlack },
        { "LineBreak.Style", chars.LineBreak()->Style(), eolArrow },
        { "LineBreak.Visible", chars.LineBreak()->Visible(), 0 },
        { "Selection.Color", chars.Selection()->Color(), clBlack },
        { "Selection.Visible", chars.Selection()->Visible(), 0 },
    });
}

TEST(TInkorySpecialCharsTest, ColourOptionsExcludeEachOther)
{
    using Options = TInkorySpecialCharsOptions;
    // A fresh object is used per case, so the starting value is the default { scoMiddleColor }.
    // Notifies tells whether the stored set ends up different from that.
    struct Case {
        Options Written;
        Options Stored;
        bool Notifies;
    };
    const Case cases[] = {
        { { scoMiddleColor }, { scoMiddleColor }, false }, // the stored value: nothing happens
        { { scoTextColor, scoMiddleColor }, { scoTextColor }, true },
        { { scoTextColor, scoShowOnlyInSelection }, { scoTextColor, scoShowOnlyInSelection }, true },
        { {}, {}, true },
    };
    // When both colour options are written, scoTextColor wins: { scoTextColor, scoMiddleColor } is
    // stored as { scoTextColor }. The empty set is kept as it is, with no colour option put back.
    for (const auto& c : cases) {
        TInkorySpecialChars chars;
        SenderLog log;
        chars.SetOnChange(log.Handler());
        chars.SetOptions(c.Written);
        EXPECT_EQ(chars.Options(), c.Stored) << c.Written.ToBits();
        EXPECT_EQ(!log.Senders.empty(), c.Notifies) << c.Written.ToBits();
    }
}

TEST(TInkorySpecialCharsTest, SubObjectsReportThroughTheHandlerAndAssignSkipsStyle)
{
    TInkorySpecialChars chars;
    SenderLog log;
    chars.SetOnChange(log.Handler());
    chars.LineBreak()->SetStyle(eolPilcrow);
    chars.Selection()->SetVisible(true);
    chars.SetStyle(scsSolid);
    chars.SetColor(clRed);
    // Four writes give four entries in call order, and the sender tells which object changed.
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { chars.LineBreak(), chars.Selection(), &chars, &chars }));

    TInkorySpecialChars target;
    SenderLog targetLog;
    target.SetOnChange(targetLog.Handler());
    target.Assign(&chars);
    ExpectSettings({ { "Color", target.Color(), clRed }, { "Style (kept)", target.Style(), scsDot },
        { "LineBreak.Style", target.LineBreak()->Style(), eolPilcrow },
        { "Selection.Visible", target.Selection()->Visible(), 1 } });
    // Assign lets the inner objects report first and the target last, once. The source's scsSolid
    // does not arrive, so the target keeps its default style.
    EXPECT_EQ(targetLog.Senders, (std::vector<QObject*> { target.LineBreak(), target.Selection(), &target }));
}
