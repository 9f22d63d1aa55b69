// The gutter and the folding column painted offscreen and read back by pixel: each case
// counts the pixels of one colour inside one row's cell of one area.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "tests/support/PixelInkory.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

const TColor NumberColor = RGBToColor(0, 0, 200);
const TColor CaretNumberColor = RGBToColor(200, 0, 0);
const TColor TickColor = RGBToColor(0, 150, 0);
const TColor FoldLineColor = RGBToColor(150, 0, 150);
const TColor PanelColor = RGBToColor(255, 255, 255);

class TInkoryMarginPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowForPixels(FEditor, QSize(400, 300));
        FEditor.clearFocus();
        FEditor.Fonts()->LineNumbers()->SetFont(FEditor.Fonts()->Text()->Font());
        TInkoryColors* colors = FEditor.Colors();
        colors->SetLeftMarginLineNumbers(NumberColor);
        colors->SetLeftMarginActiveLineNumber(CaretNumberColor);
        colors->SetLeftMarginLineNumberLine(TickColor);
        colors->SetLeftMarginBookmarkPanelBackground(PanelColor);
        colors->SetLeftMarginActiveLineBackgroundUnfocused(RGBToColor(240, 240, 240));
        colors->SetCodeFoldingFoldingLine(FoldLineColor);
        colors->SetCodeFoldingFoldingLineHighlight(FoldLineColor);
        FEditor.SizeOrFontChanged(true);
    }

    void SetText(const QString& AText)
    {
        FEditor.Lines()->SetText(AText);
        FEditor.SizeOrFontChanged(false);
    }

    QImage Frame() { return RenderFrame(FEditor); }

    int LineHeight() { return FEditor.PaintHelper()->CharHeight() + FEditor.LineSpacing(); }
    int MarginWidth() { return FEditor.LeftMargin()->GetWidth(); }
    int PanelWidth() { return FEditor.LeftMargin()->MarksPanel()->Width(); }

    // Pixels of AColor (or, with AInvert, of any other colour) in columns ALeft..ARight-1 of row ARow (from 1).
    int Count(const QImage& AImage, int ALeft, int ARight, int ARow, TColor AColor, bool AInvert = false)
    {
        const QColor color = TColorToQColor(AColor);
        int found = 0;
        for (int y = (ARow - 1) * LineHeight(); y < ARow * LineHeight(); ++y)
            for (int x = ALeft; x < ARight; ++x)
                if ((AImage.pixelColor(x, y) == color) != AInvert)
                    ++found;
        return found;
    }

    TRenderableInkory FEditor;
};

} // namespace

// Only every tenth line and the caret's line carry a number; the others show a tick,
// longer at multiples of five. The caret line's number has its own colour.
TEST_F(TInkoryMarginPainterTest, LineNumbersShowTensTheCaretLineAndTicksBetween)
{
    SetText(QString("x\n").repeated(12));
    FEditor.SetTextPosition({ 1, 2 }); // line number 3
    const QImage image = Frame();
    const int left = PanelWidth();
    const int right = MarginWidth();
    EXPECT_GT(Count(image, left, right, 3, CaretNumberColor), 5) << "caret line";
    EXPECT_EQ(Count(image, left, right, 3, NumberColor), 0);
    EXPECT_GT(Count(image, left, right, 10, NumberColor), 5) << "10";
    EXPECT_EQ(Count(image, left, right, 10, TickColor), 0);
    EXPECT_EQ(Count(image, left, right, 4, NumberColor), 0);
    EXPECT_EQ(Count(image, left, right, 4, TickColor), 1) << "a one-pixel tick";
    EXPECT_GT(Count(image, left, right, 5, TickColor), 1) << "a longer tick at five";

    FEditor.LeftMargin()->LineNumbers()->SetOptions({});
    const QImage plain = Frame();
    EXPECT_GT(Count(plain, left, right, 4, NumberColor), 5) << "every line numbered without ticks";
}

TEST_F(TInkoryMarginPainterTest, BookmarkImageSitsInThePanelOnItsLine)
{
    SetText(QString("x\n").repeated(5));
    FEditor.SetTextPosition({ 1, 4 });
    EXPECT_EQ(Count(Frame(), 0, PanelWidth(), 2, PanelColor, true), 0) << "an empty panel";

    FEditor.SetBookmark(0, { 1, 1 }); // line number 2
    const QImage image = Frame();
    EXPECT_GT(Count(image, 0, PanelWidth(), 2, PanelColor, true), 20);
    EXPECT_EQ(Count(image, 0, PanelWidth(), 3, PanelColor, true), 0);

    FEditor.Lines()->Insert(0, QStringLiteral("top")); // the bookmark moves with its line
    FEditor.SizeOrFontChanged(false);
    const QImage moved = Frame();
    EXPECT_EQ(Count(moved, 0, PanelWidth(), 2, PanelColor, true), 0);
    EXPECT_GT(Count(moved, 0, PanelWidth(), 3, PanelColor, true), 20);
}

// A range's first line shows a box with a minus, a plus once collapsed; lines inside
// show the tree line and the last one its corner.
TEST_F(TInkoryMarginPainterTest, FoldMarksShowTheRangeAndItsState)
{
    FEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    FEditor.CodeFolding()->SetVisible(true);
    FEditor.CodeFolding()->SetOptions(FEditor.CodeFolding()->Options() + cfoShowTreeLine);
    SetText(QStringLiteral("void f() {\n  if (a) {\n    b();\n  }\n}\ne();"));
    FEditor.InitCodeFolding();
    FEditor.SizeOrFontChanged(false);
    FEditor.SetTextPosition({ 1, 5 });
    const int right = FEditor.LeftMarginWidth();
    const int left = right - FEditor.CodeFolding()->GetWidth();
    const QImage open = Frame();
    const int openMark = Count(open, left, right, 2, FoldLineColor);
    EXPECT_GT(openMark, 10) << "box with a minus";
    EXPECT_GT(Count(open, left, right, 3, FoldLineColor), 0) << "tree line";
    EXPECT_EQ(Count(open, left, right, 6, FoldLineColor), 0) << "outside every range";

    FEditor.CollapseCodeFoldingRange(FEditor.GetCollapsableFoldRangeForLine(2));
    const QImage collapsed = Frame();
    EXPECT_GT(Count(collapsed, left, right, 2, FoldLineColor), openMark) << "the plus adds its vertical";
}

// Compare placeholders get no number and the lines after them count on without them; the
// host's marks-panel events see every row.
TEST_F(TInkoryMarginPainterTest, CompareModePlaceholdersAndPanelEvents)
{
    FEditor.LeftMargin()->LineNumbers()->SetOptions({});
    SetText(QStringLiteral("one\nplaceholder\ntwo"));
    FEditor.SetTextPosition({ 1, 0 });
    const int numbers = MarginWidth() - PanelWidth();
    // The number's pixels in a row's cell, cut to their bounding box (rows may place the
    // glyphs a pixel apart).
    const auto glyph = [&](const QImage& AImage, int ARow) {
        const QColor color = TColorToQColor(NumberColor);
        QRect box;
        for (int y = (ARow - 1) * LineHeight(); y < ARow * LineHeight(); ++y)
            for (int x = PanelWidth(); x < PanelWidth() + numbers; ++x)
                if (AImage.pixelColor(x, y) == color)
                    box |= QRect(x, y, 1, 1);
        QImage mask = AImage.copy(box);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixelColor(x, y, mask.pixelColor(x, y) == color ? Qt::black : Qt::white);
        return mask;
    };
    FEditor.LeftMargin()->LineNumbers()->SetStartFrom(0); // the third row shows "2"
    const QImage two = glyph(Frame(), 3);
    ASSERT_FALSE(two.isNull());
    FEditor.LeftMargin()->LineNumbers()->SetStartFrom(1);
    ASSERT_NE(glyph(Frame(), 3), two);

    FEditor.Lines()->IncludeFlag(1, sfEmptyLine);
    FEditor.LeftMargin()->LineNumbers()->SetOptions({ lnoCompareMode });
    FEditor.SizeOrFontChanged(false);
    int linePaints = 0;
    int afterPaints = 0;
    FEditor.Events().OnMarkPanelLinePaint = [&](QObject*, QPainter*, const QRect&, int) { ++linePaints; };
    FEditor.Events().OnAfterMarkPanelPaint = [&](QObject*, QPainter*, const QRect& ARect, int, int) {
        ++afterPaints;
        EXPECT_EQ(ARect.width(), PanelWidth());
    };
    const QImage compare = Frame();
    EXPECT_EQ(Count(compare, PanelWidth(), PanelWidth() + numbers, 2, NumberColor), 0);
    // The same digit, give or take a pixel of rasterising.
    const auto inked = [](const QImage& AMask) {
        int result = 0;
        for (int y = 0; y < AMask.height(); ++y)
            for (int x = 0; x < AMask.width(); ++x)
                result += AMask.pixelColor(x, y) == Qt::black ? 1 : 0;
        return result;
    };
    EXPECT_EQ(glyph(compare, 3).size(), two.size()) << "line 3 shows 2";
    EXPECT_NEAR(inked(glyph(compare, 3)), inked(two), 2);
    EXPECT_GE(linePaints, 3);
    EXPECT_EQ(afterPaints, 1);
}

// The sync-edit button sits in the panel on the row where the selection ends.
TEST_F(TInkoryMarginPainterTest, SyncEditActivatorOnTheSelectionEndRow)
{
    SetText(QStringLiteral("alpha beta\nalpha\nbeta"));
    FEditor.SetTextPosition({ 1, 2 });
    const int before = Count(Frame(), 0, PanelWidth(), 2, PanelColor, true);
    FEditor.SetTextPositionAndSelection({ 6, 1 }, { 1, 1 }, { 6, 1 });
    const QImage selected = Frame();
    EXPECT_GT(Count(selected, 0, PanelWidth(), 2, PanelColor, true), before);
}
