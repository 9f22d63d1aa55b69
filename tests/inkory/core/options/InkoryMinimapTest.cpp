/*
 * Checks the minimap option and its two sub-objects, the indicator and the shadow. A handler set
 * on the minimap also hears changes of the sub-objects, which name themselves as sender. Assign
 * and ChangeScale each leave some of the sub-object values alone, and the tests pin down which.
 */
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryScroll.h"

#include "OptionTestSupport.h"
#include "platform/runtime/Exception.h"

TEST(TInkoryMinimapTest, Defaults)
{
    TInkoryMinimap minimap;
    ExpectSettings({
        { "Align", minimap.Align(), maRight },
        { "Cursor", minimap.Cursor(), Qt::ArrowCursor },
        { "Options", qint64(minimap.Options().ToBits()), 1 << moMinimapDragsScrollBar },
        { "Visible", minimap.Visible(), 0 },
        { "Width", minimap.Width(), 140 },
        { "TopLine", minimap.TopLine, 1 },
        { "Clicked", minimap.Clicked, 0 },
        { "Indicator.AlphaBlending", minimap.Indicator()->AlphaBlending(), 96 },
        { "Indicator.Options", qint64(minimap.Indicator()->Options().ToBits()), 0 },
        { "Shadow.AlphaBlending", minimap.Shadow()->AlphaBlending(), 96 },
        { "Shadow.Color", minimap.Shadow()->Color(), 0 },
        { "Shadow.Visible", minimap.Shadow()->Visible(), 0 },
        { "Shadow.Width", minimap.Shadow()->Width(), 8 },
    });
}

// Plain stores and SetOption must leave the log empty, so they come first. The three writes after
// them notify once each, including SetWidth(-1), which changes the width from 140 to the clamped
// 0.
TEST(TInkoryMinimapTest, WritersClampsAndHandlers)
{
    TInkoryMinimap minimap;
    SenderLog log;
    minimap.SetOnChange(log.Handler());
    minimap.SetOptions({}); // plain store
    minimap.SetOption(moShowBookmarks, true);
    minimap.SetCursor(Qt::IBeamCursor);
    minimap.Indicator()->SetOptions({ ioUseBlending }); // plain store
    EXPECT_TRUE(log.Senders.empty());
    minimap.SetWidth(-1);
    minimap.Indicator()->SetAlphaBlending(10);
    minimap.Shadow()->SetWidth(3);
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { &minimap, minimap.Indicator(), minimap.Shadow() }));
    EXPECT_EQ(minimap.Width(), 0);
    minimap.SetWidth(50);
    // GetWidth gives the space actually taken, while Width keeps the stored 50 even when the
    // minimap is hidden.
    EXPECT_EQ(minimap.GetWidth(), 0); // hidden
    minimap.SetVisible(true);
    EXPECT_EQ(minimap.GetWidth(), 50);
}

// Indicator and shadow width are set to 1 in the source so that the kept defaults 96 and 8 can be
// told from copied values.
TEST(TInkoryMinimapTest, AssignLeavesIndicatorAndShadowWidth)
{
    TInkoryMinimap source;
    source.SetAlign(maLeft);
    source.SetWidth(70);
    source.SetCursor(Qt::IBeamCursor);
    source.SetOptions({});
    source.Indicator()->SetAlphaBlending(1);
    source.Shadow()->SetWidth(1);
    source.Shadow()->SetColor(clRed);
    source.Shadow()->SetVisible(true);

    TInkoryMinimap target;
    SenderLog log;
    target.SetOnChange(log.Handler());
    target.Assign(&source);
    ExpectSettings({
        { "Align", target.Align(), maLeft },
        { "Width", target.Width(), 70 },
        { "Cursor", target.Cursor(), Qt::IBeamCursor },
        { "Options", qint64(target.Options().ToBits()), 0 },
        { "Indicator.AlphaBlending (kept)", target.Indicator()->AlphaBlending(), 96 },
        { "Shadow.Width (kept)", target.Shadow()->Width(), 8 },
        { "Shadow.Color", target.Shadow()->Color(), clRed },
        { "Shadow.Visible", target.Shadow()->Visible(), 1 },
    });
    // The shadow reports its copied colour and visibility first, then the minimap reports once for
    // itself. The indicator is missing because it isn't assigned.
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { target.Shadow(), &target }));

    // A scroll shadow is another kind: it does not copy into a minimap shadow.
    TInkoryScrollShadow scrollShadow;
    EXPECT_THROW(target.Shadow()->Assign(&scrollShadow), EConvertError);
}

// The width goes from 140 to 210 at 144/96 and to 280 at 192/96, with one notification each time.
// The shadow keeps its 8 at both scales.
TEST(TInkoryMinimapTest, ChangeScaleRescalesOnlyTheWidth)
{
    for (const auto& [multiplier, width] : { std::pair { 144, 210 }, std::pair { 192, 280 } }) {
        TInkoryMinimap minimap;
        SenderLog log;
        minimap.SetOnChange(log.Handler());
        minimap.ChangeScale(multiplier, 96);
        EXPECT_EQ(minimap.Width(), width);
        EXPECT_EQ(minimap.Shadow()->Width(), 8);
        EXPECT_EQ(log.Senders, std::vector<QObject*> { &minimap });
    }
}
