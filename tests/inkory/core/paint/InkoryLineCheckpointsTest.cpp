// A long line painted from a tokenizer checkpoint looks exactly as when it is tokenized
// from its start.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "tests/support/PixelInkory.h"

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Strings, tabs, numbers and block comments that run across many checkpoints.
QString LongLine()
{
    QString line;
    for (int i = 0; line.size() < 60000; ++i) {
        line += QStringLiteral("int v%1 = 0x%2;\t\"s %1\" ").arg(i).arg(i * 7, 0, 16);
        if (i % 500 == 100)
            line += QStringLiteral("/* a comment that runs on ");
        if (i % 500 == 400)
            line += QStringLiteral(" and ends here */ ");
    }
    return line;
}

void Open(TRenderableInkory& AEditor)
{
    ShowForPixels(AEditor, QSize(500, 120));
    AEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    AEditor.Scroll()->Shadow()->SetVisible(false);
    AEditor.Lines()->SetText(LongLine());
    AEditor.SizeOrFontChanged(false);
}

} // namespace

TEST(InkoryLineCheckpoints, FramesFromCheckpointsMatchFramesFromTheLineStart)
{
    TRenderableInkory resumed;
    Open(resumed);
    TRenderableInkory fresh;
    Open(fresh);
    const int width = int(resumed.PaintHelper()->CharWidth() * LongLine().size());
    // Far right first (every point on the way is noted), then back and forth.
    for (const int scroll : { width - 400, width / 3, width - 400, 12345, width / 2 + 77 }) {
        resumed.SetHorizontalScrollPosition(scroll);
        fresh.SetHorizontalScrollPosition(scroll);
        ASSERT_EQ(resumed.HorizontalScrollPosition(), scroll);
        const QImage image = RenderFrame(resumed);
        fresh.ClearMinimapBuffer(); // forgets its checkpoints: it tokenizes from the start
        EXPECT_EQ(image, RenderFrame(fresh)) << "scrolled to " << scroll;
    }
    // An edit of the line makes its points useless: they are dropped, not reused.
    resumed.SetTextBetween({ 10, 0 }, { 11, 0 }, QStringLiteral("/*"));
    fresh.SetTextBetween({ 10, 0 }, { 11, 0 }, QStringLiteral("/*"));
    resumed.SetHorizontalScrollPosition(width / 3);
    fresh.SetHorizontalScrollPosition(width / 3);
    const QImage image = RenderFrame(resumed);
    fresh.ClearMinimapBuffer();
    EXPECT_EQ(image, RenderFrame(fresh)) << "after opening a comment at the line's start";
}
