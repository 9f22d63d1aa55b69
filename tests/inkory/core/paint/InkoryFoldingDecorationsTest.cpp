// A collapsed range's indicator painted after its first line, and the same place taking
// the click that opens the range.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryScroll.h"
#include "tests/inkory/core/paint/WindowPixels.h"
#include "tests/support/PixelInkory.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(InkoryFoldingDecorations, CollapsedRowShowsItsIndicatorWhereTheClickOpensIt)
{
    TRenderableInkory editor;
    ShowForPixels(editor, QSize(400, 200));
    const TColor border = RGBToColor(0, 160, 0);
    const TColor rule = RGBToColor(160, 0, 0);
    editor.Colors()->SetCodeFoldingHintIndicatorBorder(border);
    editor.Colors()->SetCodeFoldingCollapsedLine(rule);
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.CodeFolding()->SetVisible(true);
    editor.CodeFolding()->SetOptions(editor.CodeFolding()->Options() + cfoShowCollapsedLine);
    editor.SetText(QStringLiteral("void f() {\n  a();\n}\nb();"));
    editor.InitCodeFolding();
    TInkoryCodeFoldingRange* range = editor.GetCollapsableFoldRangeForLine(1);
    ASSERT_TRUE(range);
    editor.CollapseCodeFoldingRange(range);

    const QImage frame = RenderFrame(editor);
    const QRect mark = range->CollapseMarkRect.translated(-editor.LeftMarginWidth(), 0);
    ASSERT_FALSE(mark.isEmpty());
    const int textEnd = editor.ViewPositionToPixels({ 11, 1 }).x(); // after "void f() {"
    EXPECT_GT(mark.left(), textEnd);
    int borderPixels = 0;
    for (int x = mark.left(); x <= mark.right(); ++x)
        borderPixels += frame.pixelColor(x, mark.top()) == TColorToQColor(border) ? 1 : 0;
    EXPECT_GT(borderPixels, mark.width() / 2);
    const int rowBottom = editor.LineHeight() - 1;
    EXPECT_EQ(frame.pixelColor(300, rowBottom), TColorToQColor(rule));

    editor.MouseDown(mbLeft, { ssLeft }, mark.center().x(), mark.center().y());
    editor.MouseUp(mbLeft, {}, mark.center().x(), mark.center().y());
    EXPECT_FALSE(range->Collapsed);
}

namespace {

void LoadCpp(TRenderableInkory& AEditor)
{
    AEditor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    AEditor.CodeFolding()->SetVisible(true);
}

QImage RowImage(const QImage& AFrame, int ALeft, int ARight, int ATop, int AHeight)
{
    return AFrame.copy(ALeft, ATop, ARight - ALeft, AHeight);
}

} // namespace

TEST(InkoryFoldingDecorations, CollapsedRowLooksLikeItsShortenedTextTyped)
{
    TRenderableInkory folded;
    ShowForPixels(folded, QSize(400, 200));
    LoadCpp(folded);
    folded.CodeFolding()->Hint()->Indicator()->SetVisible(false);
    folded.SetText(QStringLiteral("void f() { a();\n  b();\n  } // end\nc();"));
    folded.InitCodeFolding();
    folded.CollapseCodeFoldingRange(folded.GetCollapsableFoldRangeForLine(1));
    folded.SetTextPosition({ 1, 3 }); // the caret away from the row compared

    TRenderableInkory typed;
    ShowForPixels(typed, QSize(400, 200));
    LoadCpp(typed);
    typed.SetText(QStringLiteral("void f() {..} // end\n\nc();"));
    typed.InitCodeFolding();
    typed.SetTextPosition({ 1, 3 });

    ASSERT_EQ(folded.LeftMarginWidth(), typed.LeftMarginWidth());
    const int left = folded.LeftMarginWidth();
    const int height = folded.LineHeight();
    EXPECT_EQ(RowImage(RenderFrame(folded), left, 400, 0, height), RowImage(RenderFrame(typed), left, 400, 0, height));
}

namespace {

// A function whose body holds a block; the guides stand right of the indent of each
// range's last line ("}" at column 0 and 4).
struct TGuideFixture {
    TRenderableInkory Editor;
    QColor Color { 0, 0, 200 };
    TGuideFixture(TInkoryCodeFoldingGuideLineStyle AStyle, const QString& AText)
    {
        ShowForPixels(Editor, QSize(400, 300));
        LoadCpp(Editor);
        Editor.Colors()->SetCodeFoldingIndent(RGBToColor(0, 0, 200));
        Editor.CodeFolding()->GuideLines()->SetStyle(AStyle);
        Editor.SetText(AText);
        Editor.InitCodeFolding();
        Editor.SetTextPosition({ 1, Editor.Lines()->Count() - 1 });
    }
    int GuideX(int AColumn) { return Editor.ViewPositionToPixels({ AColumn + 1, 1 }).x() + 3; }
    int RowTop(int ARow) { return (ARow - 1) * Editor.LineHeight(); }
    // How many pixels of column AX inside row ARow (its top two and its bottom pixel
    // left out: a line reaches one pixel into the next row) have the guide colour.
    int GuidePixels(const QImage& AFrame, int AX, int ARow)
    {
        int count = 0;
        for (int y = RowTop(ARow) + 2; y < RowTop(ARow + 1) - 1; ++y)
            count += AFrame.pixelColor(AX, y) == Color ? 1 : 0;
        return count;
    }
    int Inside() { return Editor.LineHeight() - 3; }
};

const QString NestedBlocks = QStringLiteral("void f() {\n    if (a) {\n        b();\n    }\n}\n\n");

} // namespace

TEST(InkoryFoldingDecorations, SolidGuidesRunThroughTheInnerRowsOfEachOpenRange)
{
    TGuideFixture f(lsSolid, NestedBlocks);
    const QImage frame = RenderFrame(f.Editor);
    // The outer range (lines 1..5): rows 2 to 4; the inner one (2..4): row 3 only.
    const int outer[] = { 0, f.Inside(), f.Inside(), f.Inside(), 0, 0 };
    const int inner[] = { 0, 0, f.Inside(), 0, 0, 0 };
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(f.GuidePixels(frame, f.GuideX(0), row), outer[row - 1]) << "row " << row;
        EXPECT_EQ(f.GuidePixels(frame, f.GuideX(4), row), inner[row - 1]) << "row " << row;
    }

    // Collapsing the outer range takes its guides away.
    f.Editor.CollapseCodeFoldingRange(f.Editor.GetCollapsableFoldRangeForLine(1));
    const QImage collapsed = RenderFrame(f.Editor);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(f.GuidePixels(collapsed, f.GuideX(0), row), 0) << "row " << row;
}

TEST(InkoryFoldingDecorations, DashedGuidesKeepTheirRhythmAcrossRows)
{
    TGuideFixture f(lsDash, NestedBlocks);
    const QImage frame = RenderFrame(f.Editor);
    const int x = f.GuideX(0);
    const int top = f.RowTop(2);
    // Three pixels on, three off, counted from one below the top of the first inner row.
    for (int y = top; y < f.RowTop(5); ++y) {
        const bool on = y > top && (y - top - 1) % 6 < 3;
        EXPECT_EQ(frame.pixelColor(x, y) == f.Color, on) << "y " << y;
    }
}

TEST(InkoryFoldingDecorations, GuideOverTextIsHiddenAlsoWhenScrolledSideways)
{
    // Line 3 has text at column 4, where the outer guide would cross it; line 2 is long
    // enough to scroll.
    TGuideFixture f(lsSolid,
        QStringLiteral("    void f() {\n        a(); // %1\nxy ======;\n        b();\n    }\n")
            .arg(QString(80, QLatin1Char('-'))));
    const int x = f.GuideX(4);
    QImage frame = RenderFrame(f.Editor);
    EXPECT_EQ(f.GuidePixels(frame, x, 2), f.Inside());
    EXPECT_EQ(f.GuidePixels(frame, x, 3), 0);
    EXPECT_EQ(f.GuidePixels(frame, x, 4), f.Inside());

    const int shift = x - f.GuideX(0);
    f.Editor.Scroll()->Shadow()->SetVisible(false); // it would shade the guides
    f.Editor.SetHorizontalScrollPosition(shift);
    ASSERT_EQ(f.Editor.HorizontalScrollPosition(), shift);
    frame = RenderFrame(f.Editor);
    EXPECT_EQ(f.GuidePixels(frame, x - shift, 2), f.Inside());
    EXPECT_EQ(f.GuidePixels(frame, x - shift, 3), 0);
}

TEST(InkoryFoldingDecorations, GuideOverTextIsHiddenInTheWindowItPaints)
{
    // Painted as the window paints it: into the window's own pixels, where the viewport
    // sits well below and right of the window's corner.
    TGuideFixture f(lsSolid, QStringLiteral("    void f() {\n        a();\nxy ======;\n        b();\n    }\n"));
    QWidget window;
    window.resize(600, 500);
    f.Editor.hide();
    f.Editor.setAttribute(Qt::WA_DontShowOnScreen, false);
    f.Editor.setParent(&window);
    f.Editor.setGeometry(160, 150, 400, 300);
    f.Editor.show();
    window.show();
    QCoreApplication::processEvents();
    const QImage frame = ShownViewport(f.Editor);
    const int x = f.GuideX(4);
    EXPECT_EQ(f.GuidePixels(frame, x, 2), f.Inside());
    EXPECT_EQ(f.GuidePixels(frame, x, 3), 0);
    EXPECT_EQ(f.GuidePixels(frame, x, 4), f.Inside());
    f.Editor.setParent(nullptr); // the fixture owns it
}
