// A collapsed range's indicator painted after its first line, and the same place taking
// the click that opens the range.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "tests/support/PixelInkory.h"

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
