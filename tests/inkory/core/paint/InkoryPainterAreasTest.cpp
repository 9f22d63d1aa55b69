// The ruler, the search map and the search and matching-pair overlays, read back by pixel.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "tests/support/PixelInkory.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// SCRIVELLE_FIXTURES has to expand to a string literal: the compiler joins it with the relative
// path behind it.
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Holds a 400 x 200 editor with the left margin and code folding hidden. GoogleTest builds a new
// fixture for each test, so options set in one test do not reach the next.
class TInkoryPainterAreasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowForPixels(FEditor, QSize(400, 200));
        FEditor.LeftMargin()->SetVisible(false);
        FEditor.CodeFolding()->SetVisible(false);
        FEditor.SizeOrFontChanged(true);
    }
    QImage Frame() { return RenderFrame(FEditor); }
    QColor Color(TColor AColor) { return TColorToQColor(AColor); }
    int LineHeight() { return FEditor.PaintHelper()->CharHeight() + FEditor.LineSpacing(); }

    TRenderableInkory FEditor;
};

} // namespace

TEST_F(TInkoryPainterAreasTest, SearchMapTicksHitsAndTheActiveLine)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << (i == 0 || i == 50 ? QStringLiteral("hit") : QStringLiteral("x"));
    FEditor.Lines()->SetText(lines.join(u'\n'));
    TInkorySearchMap* map = FEditor.Search()->Map();
    map->SetVisible(true);
    FEditor.SizeOrFontChanged(false);
    FEditor.Search()->SetSearchText(QStringLiteral("hit"));
    FEditor.SetTextPosition({ 1, 25 });
    const QImage image = Frame();
    const int x = image.width() - 2; // inside the 5-pixel strip on the right
    const double scale = image.height() / 100.0;
    const QColor hit = Color(FEditor.Colors()->SearchMapForeground());
    EXPECT_EQ(image.pixelColor(x, 0), hit) << "a hit on the first line is drawn at y 0 and 1";
    EXPECT_EQ(image.pixelColor(x, 1), hit);
    const int middle = int(std::nearbyint(scale * 50));
    EXPECT_EQ(image.pixelColor(x, middle), hit);
    EXPECT_EQ(image.pixelColor(x, middle + 1), hit);
    EXPECT_EQ(image.pixelColor(x, int(std::nearbyint(scale * 25))), Color(FEditor.Colors()->SearchMapActiveLine()))
        << "line 25 is view row 26";
    // Outside the rows in view the strip takes the editor background (no map background set).
    EXPECT_EQ(image.pixelColor(x, image.height() - 3), Color(FEditor.Colors()->EditorBackground()));
    // The strip covers width - 5 to width - 1, so width - 6 is the first pixel to its left.
    EXPECT_NE(image.pixelColor(image.width() - 6, 0), hit) << "the strip is 5 pixels wide";
}

TEST_F(TInkoryPainterAreasTest, RulerLabelsSitOnColumnEdgesAndScroll)
{
    FEditor.Ruler()->SetVisible(true);
    // 300 characters make the line wider than the view, which gives the horizontal scroll below
    // room to move.
    FEditor.Lines()->SetText(QString(300, u'x'));
    FEditor.SizeOrFontChanged(false);
    const qreal charWidth = FEditor.PaintHelper()->CharWidth();
    // Row h is the bottom row of the ruler and holds its border. The ticks end one row higher, at
    // h - 1.
    const int h = FEditor.Ruler()->Height() - 1;
    const QColor lines = Color(FEditor.Colors()->RulerLines());
    // Looks at a tick's top and bottom pixel only. A long tick starts at h - 4 and a short one at
    // h - 2, so ATop states which length is expected.
    auto tickAt = [&](const QImage& AImage, int X, int ATop) {
        return AImage.pixelColor(X, ATop) == lines && AImage.pixelColor(X, h - 1) == lines;
    };
    FEditor.SetTextPosition({ 5, 0 });
    QImage image = Frame();
    // Columns count from 1, so the left edge of column 11 is ten character widths from the left.
    const int column11 = int(std::nearbyint(10 * charWidth));
    EXPECT_TRUE(tickAt(image, column11, h - 4)) << "long tick at the left edge of column 11";
    EXPECT_TRUE(tickAt(image, int(std::nearbyint(3 * charWidth)), h - 2)) << "short tick";
    // Same x as the short tick but at the height where a long one would start; without this check
    // a long tick would pass as a short one.
    EXPECT_NE(image.pixelColor(int(std::nearbyint(3 * charWidth)), h - 4), lines);
    EXPECT_EQ(image.pixelColor(0, h), Color(FEditor.Colors()->RulerBorder()));
    EXPECT_EQ(image.pixelColor(int(std::nearbyint(4 * charWidth)), 1), lines) << "the caret's line";

    // Scrolled by ten columns, label 10 moves to the left edge.
    FEditor.SetHorizontalScrollPosition(int(std::nearbyint(10 * charWidth)));
    image = Frame();
    EXPECT_TRUE(tickAt(image, 0, h - 4));
}

TEST_F(TInkoryPainterAreasTest, SearchHitsAndMatchingPairsAreHighlighted)
{
    FEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    // Columns from 1: f is 1, the brackets are 2 and 6, the first abc is 3 to 5, the plus sign is
    // 8 and the second abc starts at 10.
    FEditor.Lines()->SetText(QStringLiteral("f(abc) + abc;"));
    FEditor.SizeOrFontChanged(false);
    FEditor.Search()->SetSearchText(QStringLiteral("abc")); // selects the first hit
    FEditor.SetTextPosition({ 2, 0 }); // on "(": also drops the selection
    FEditor.ScanMatchingPair();
    // Without a found pair the bracket colours below could not appear, so the test stops here
    // instead of failing on pixels.
    ASSERT_EQ(FEditor.MatchingPair().Current, trOpenAndCloseTokenFound);
    const QImage image = Frame();
    const qreal w = FEditor.PaintHelper()->CharWidth();
    const int y = 0; // above the glyphs
    // Reads one pixel right of the cell's left edge, which keeps clear of rounding at the border
    // between cells. With a width of 8, column 10 is read 9 * 8 + 1 = 73 pixels from the text's
    // left edge.
    auto at = [&](int AColumn) { return image.pixelColor(FEditor.LeftMarginWidth() + int((AColumn - 1) * w) + 1, y); };
    EXPECT_EQ(at(10), Color(FEditor.Colors()->SearchHighlighterBackground())) << "second hit";
    EXPECT_EQ(at(3), Color(FEditor.Colors()->SearchHighlighterBackground())) << "first hit";
    EXPECT_EQ(at(2), Color(FEditor.Colors()->MatchingPairMatched())) << "the open bracket";
    EXPECT_EQ(at(6), Color(FEditor.Colors()->MatchingPairMatched())) << "its partner";
    EXPECT_EQ(at(8), Color(FEditor.Colors()->ActiveLineBackgroundUnfocused())) << "the rest of the caret line";
}
