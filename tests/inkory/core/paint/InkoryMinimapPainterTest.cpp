// The minimap, its indicator and the shadow bands, read back by pixel and by the rows
// the minimap pass draws.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "tests/inkory/core/paint/WindowPixels.h"
#include "tests/support/PixelInkory.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

class TInkoryMinimapPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowForPixels(FEditor, QSize(400, 200));
        FEditor.LeftMargin()->SetVisible(false);
        FEditor.CodeFolding()->SetVisible(false);
        FEditor.Colors()->SetEditorBackground(clWhite);
        FEditor.Colors()->SetMinimapVisibleRows(clRed);
        FEditor.SizeOrFontChanged(true);
        FEditor.Events().OnAfterLinePaint = [this](QObject*, QPainter*, const QRect&, int, bool AMinimap) {
            if (AMinimap)
                ++FMinimapRows;
        };
    }
    void SetLines(int ACount, const QString& AText)
    {
        QStringList lines;
        for (int i = 0; i < ACount; ++i)
            lines << AText;
        FEditor.Lines()->SetText(lines.join(u'\n'));
    }
    // Rows the minimap pass drew for one frame.
    int MinimapRowsOfFrame()
    {
        FMinimapRows = 0;
        FLastFrame = RenderFrame(FEditor);
        return FMinimapRows;
    }
    int MinimapX() { return FEditor.viewport()->width() - FEditor.Minimap()->Width() / 2; }
    int BandTop() { return (FEditor.TopLine() - FEditor.Minimap()->TopLine) * FEditor.Minimap()->CharHeight; }
    int BandHeight() { return FEditor.VisibleLineCount() * FEditor.Minimap()->CharHeight; }

    TRenderableInkory FEditor;
    QImage FLastFrame;
    int FMinimapRows = 0;
};

} // namespace

TEST_F(TInkoryMinimapPainterTest, ShowingItNarrowsTheTextAreaAtOnce)
{
    const int before = FEditor.PageWidth();
    FEditor.Minimap()->SetVisible(true);
    EXPECT_EQ(FEditor.PageWidth(), before - 140);
    FEditor.Minimap()->SetWidth(100);
    EXPECT_EQ(FEditor.PageWidth(), before - 100);
    EXPECT_GT(FEditor.Minimap()->VisibleLineCount, FEditor.VisibleLineCount()) << "the minimap font is tiny";
}

TEST_F(TInkoryMinimapPainterTest, OnlyTheRowsInViewAreRedrawnWhileNothingElseChanged)
{
    SetLines(300, QStringLiteral("some text"));
    FEditor.Minimap()->SetVisible(true);
    FEditor.SetTopLine(20);
    const int whole = MinimapRowsOfFrame();
    const int view = FEditor.VisibleLineCount() + 1;
    ASSERT_GT(whole, view);
    EXPECT_EQ(MinimapRowsOfFrame(), view) << "same top row and row count: only the rows in view";

    FEditor.SetTopLine(21);
    EXPECT_EQ(MinimapRowsOfFrame(), whole) << "scrolling by one row draws the whole minimap";

    FEditor.SetTextPosition({ 1, 22 });
    FEditor.InsertText(QStringLiteral("typed "));
    EXPECT_EQ(MinimapRowsOfFrame(), view) << "typing within the rows in view";

    FEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    EXPECT_EQ(MinimapRowsOfFrame(), whole) << "new rules, new colours";
    EXPECT_EQ(MinimapRowsOfFrame(), view);
    FEditor.SetTextPosition({ 1, 22 });
    FEditor.InsertText(QStringLiteral("/*"));
    EXPECT_EQ(MinimapRowsOfFrame(), whole) << "a comment opened in view runs on below it";

    FEditor.SetTextBetween({ 1, 250 }, { 5, 250 }, QStringLiteral("far"));
    EXPECT_EQ(MinimapRowsOfFrame(), whole) << "a change outside the view shows in the minimap";

    // A selection reaching beyond the view, then collapsed by the keyboard: the minimap
    // must drop it, so both frames are drawn whole.
    FEditor.Minimap()->SetOption(moShowSelection, true);
    FEditor.SetTextPositionAndSelection({ 1, 22 }, { 1, 5 }, { 1, 22 });
    EXPECT_EQ(MinimapRowsOfFrame(), whole);
    FEditor.SetTextPositionAndSelection({ 1, 22 }, { 1, 22 }, { 1, 22 });
    EXPECT_EQ(MinimapRowsOfFrame(), whole);
    EXPECT_EQ(MinimapRowsOfFrame(), view);
}

// Painted by the window's own paint events, into its backing store, the minimap of the
// last frame is kept as well: the frames after it draw only the rows in view.
TEST_F(TInkoryMinimapPainterTest, TheWindowsFramesAlsoRedrawOnlyTheRowsInView)
{
    FEditor.hide();
    FEditor.setAttribute(Qt::WA_DontShowOnScreen, false);
    FEditor.show();
    SetLines(300, QStringLiteral("some text"));
    FEditor.Minimap()->SetVisible(true);
    FEditor.SetTopLine(20);
    const auto rowsOfWindowFrame = [this] {
        QCoreApplication::processEvents(); // the window is shown, and what is pending painted
        FMinimapRows = 0;
        FEditor.viewport()->repaint();
        return FMinimapRows;
    };
    rowsOfWindowFrame();
    FEditor.ClearMinimapBuffer();
    const int whole = rowsOfWindowFrame();
    const int view = FEditor.VisibleLineCount() + 1;
    ASSERT_GT(whole, view);
    EXPECT_EQ(rowsOfWindowFrame(), view);
    // What the kept minimap gives is what a whole one shows.
    const QImage kept = ShownViewport(FEditor);
    FEditor.ClearMinimapBuffer();
    EXPECT_EQ(rowsOfWindowFrame(), whole);
    EXPECT_EQ(ShownViewport(FEditor), kept);

    // A paint of a corner of the window (the caret's blink) leaves the rest of its minimap
    // as the frame before showed it, shaded by the indicator: that is not kept as rows.
    TInkoryMinimapIndicator* indicator = FEditor.Minimap()->Indicator();
    indicator->SetOption(ioUseBlending, true);
    indicator->SetOption(ioInvertBlending, true);
    indicator->SetAlphaBlending(128);
    FEditor.ClearMinimapBuffer();
    rowsOfWindowFrame();
    const QImage shaded = ShownViewport(FEditor);
    FEditor.viewport()->repaint(QRect(0, 0, 8, 8));
    rowsOfWindowFrame();
    EXPECT_EQ(ShownViewport(FEditor), shaded);
}

TEST_F(TInkoryMinimapPainterTest, IndicatorShadesTheRowsInViewOrEverythingElse)
{
    SetLines(300, QString());
    FEditor.Minimap()->SetVisible(true);
    FEditor.SetTopLine(100);
    const QColor red(Qt::red);
    const QColor white(Qt::white);

    // Without blending the rows in view take the visible-rows colour.
    MinimapRowsOfFrame();
    const int inside = BandTop() + 1;
    const int outside = BandTop() + BandHeight() + 3;
    ASSERT_GT(BandTop(), 2);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), inside), red);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), outside), white);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), 0), white);

    TInkoryMinimapIndicator* indicator = FEditor.Minimap()->Indicator();
    indicator->SetOption(ioUseBlending, true);
    indicator->SetAlphaBlending(255);
    FEditor.ClearMinimapBuffer();
    MinimapRowsOfFrame();
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), inside), red);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), outside), white);

    indicator->SetAlphaBlending(128);
    MinimapRowsOfFrame();
    const QColor half = FLastFrame.pixelColor(MinimapX(), inside);
    EXPECT_EQ(half.red(), 255);
    EXPECT_NEAR(half.green(), 127, 2) << "half of the red laid over white";

    indicator->SetAlphaBlending(255);
    indicator->SetOption(ioInvertBlending, true);
    FEditor.ClearMinimapBuffer();
    MinimapRowsOfFrame();
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), inside), white);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), outside), red);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), 0), red);
    // A frame from the buffer shades the rest once, not once more per frame.
    indicator->SetAlphaBlending(128);
    FEditor.ClearMinimapBuffer();
    MinimapRowsOfFrame();
    const QColor first = FLastFrame.pixelColor(MinimapX(), 0);
    MinimapRowsOfFrame();
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), 0), first);
}

// The minimap shows the text's own rows (wrapped ones too) over the whole client height:
// the ruler does not push it down, so its band of the rows in view starts at the top.
TEST_F(TInkoryMinimapPainterTest, WithRulerAndWordWrapItShowsTheViewRowsFromTheTop)
{
    FEditor.Fonts()->Text()->SetFont(QFont(QStringLiteral("Liberation Serif"), 14));
    FEditor.SetLineSpacing(6);
    FEditor.Colors()->SetRulerBackground(clBlue);
    FEditor.Ruler()->SetVisible(true);
    FEditor.Minimap()->SetWidth(100);
    FEditor.Minimap()->SetVisible(true);
    FEditor.WordWrap()->SetActive(true);
    SetLines(40, QStringLiteral("The quick brown fox jumps over the lazy dog and runs along the river bank"));
    FEditor.SizeOrFontChanged(true);
    ASSERT_GT(FEditor.LineNumbersCount(), 40) << "the lines are wrapped";
    EXPECT_EQ(MinimapRowsOfFrame(), FEditor.LineNumbersCount()) << "one minimap row per view row";

    ASSERT_EQ(BandTop(), 0);
    ASSERT_GT(BandHeight(), 0);
    const int x = FEditor.viewport()->width() - 10; // right of the rows' text
    EXPECT_EQ(FLastFrame.pixelColor(x, 0), QColor(Qt::red)) << "over the ruler's band";
    EXPECT_EQ(FLastFrame.pixelColor(x, BandHeight() - 1), QColor(Qt::red));
    EXPECT_EQ(FLastFrame.pixelColor(x, BandHeight()), QColor(Qt::white));
    EXPECT_EQ(FLastFrame.pixelColor(x, FEditor.viewport()->height() - 1), QColor(Qt::white));
    EXPECT_EQ(FLastFrame.pixelColor(FEditor.viewport()->width() - 100 - 5, 1), QColor(Qt::blue)) << "the ruler";
}

TEST_F(TInkoryMinimapPainterTest, SimpleModeMarksTheRowsInViewAndDrawsNoSelection)
{
    SetLines(300, QString());
    FEditor.Colors()->SetSelectionBackground(clBlue);
    FEditor.Minimap()->SetOption(moShowSelection, true);
    FEditor.SetSimpleMode(true);
    FEditor.Minimap()->SetVisible(true);
    FEditor.SetTopLine(100);
    FEditor.SetTextPositionAndSelection({ 1, 50 }, { 1, 40 }, { 1, 50 });
    MinimapRowsOfFrame();
    const int charHeight = FEditor.Minimap()->CharHeight;
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), BandTop() + charHeight / 2), QColor(Qt::red));
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), BandTop() + BandHeight() + 2 * charHeight), QColor(Qt::white));
    // Line 45 is selected but lies outside the rows in view: no selection colour.
    const int selectedRow = (45 + 1 - FEditor.Minimap()->TopLine) * charHeight;
    ASSERT_GE(selectedRow, 0);
    EXPECT_EQ(FLastFrame.pixelColor(MinimapX(), selectedRow), QColor(Qt::white));
}

TEST_F(TInkoryMinimapPainterTest, MinimapShadowIsDarkestAtTheMinimapEdge)
{
    SetLines(50, QString());
    FEditor.Minimap()->SetVisible(true);
    FEditor.Minimap()->Shadow()->SetVisible(true);
    MinimapRowsOfFrame();
    // Aligned right: the band ends where the minimap's rectangle starts.
    const int edge = FEditor.viewport()->width() - 140 - 2;
    const int y = FEditor.viewport()->height() - 5;
    const int darkest = FLastFrame.pixelColor(edge - 1, y).red();
    EXPECT_LT(darkest, 255 - 40);
    EXPECT_LT(darkest, FLastFrame.pixelColor(edge - 3, y).red());
    EXPECT_EQ(FLastFrame.pixelColor(edge - 8, y), QColor(Qt::white)) << "factor 0 at the far column";
    EXPECT_EQ(FLastFrame.pixelColor(edge - 9, y), QColor(Qt::white)) << "8 pixels wide";

    // Aligned left: darkest right after the minimap, fading to the right.
    FEditor.Minimap()->SetAlign(maLeft);
    MinimapRowsOfFrame();
    // Its first column has the full factor (the right-aligned band's last has 7/8).
    EXPECT_NEAR(FLastFrame.pixelColor(140, y).red(), 255 - 96, 1);
    EXPECT_LT(FLastFrame.pixelColor(140, y).red(), FLastFrame.pixelColor(142, y).red());
    EXPECT_EQ(FLastFrame.pixelColor(148, y), QColor(Qt::white));
}

TEST_F(TInkoryMinimapPainterTest, ScrollShadowOnlyWhileScrolledSideways)
{
    SetLines(3, QString(300, u' '));
    FEditor.SizeOrFontChanged(false);
    const int y = int(FEditor.LineHeight() * 1.5); // not the caret line
    MinimapRowsOfFrame();
    EXPECT_EQ(FLastFrame.pixelColor(0, y), QColor(Qt::white));
    FEditor.SetHorizontalScrollPosition(40);
    ASSERT_EQ(FEditor.HorizontalScrollPosition(), 40);
    MinimapRowsOfFrame();
    // Column 0 is opaque black, blended at 96 of 255.
    EXPECT_NEAR(FLastFrame.pixelColor(0, y).red(), 255 - 96, 1);
    EXPECT_GT(FLastFrame.pixelColor(4, y).red(), FLastFrame.pixelColor(0, y).red());
    EXPECT_EQ(FLastFrame.pixelColor(8, y), QColor(Qt::white));
    FEditor.Scroll()->Shadow()->SetVisible(false);
    MinimapRowsOfFrame();
    EXPECT_EQ(FLastFrame.pixelColor(0, y), QColor(Qt::white));
}

TEST_F(TInkoryMinimapPainterTest, ClicksBesideASearchMapReachTheMinimap)
{
    SetLines(300, QStringLiteral("text"));
    FEditor.Minimap()->SetVisible(true);
    FEditor.Search()->Map()->SetVisible(true);
    FEditor.SizeOrFontChanged(false);
    const int width = FEditor.viewport()->width();
    FEditor.MouseDown(mbLeft, TShiftState(), width - 2, 10); // on the search map
    EXPECT_FALSE(FEditor.Minimap()->Clicked);
    FEditor.MouseUp(mbLeft, TShiftState(), width - 2, 10);
    FEditor.MouseDown(mbLeft, TShiftState(), width - 5 - 70, 10);
    EXPECT_TRUE(FEditor.Minimap()->Clicked);
    FEditor.MouseUp(mbLeft, TShiftState(), width - 5 - 70, 10);
}
