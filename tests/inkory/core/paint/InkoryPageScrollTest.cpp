// The frames of a control scrolled by a page and back, painted with what its earlier
// frames left in its caches, look exactly as a fresh control paints the same place.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// C++ with a block comment over the first page's end, tabs, long lines and blank lines.
QString Text()
{
    QStringList lines;
    for (int i = 0; i < 240; ++i) {
        // The order of the tests decides the row: 30 is also a multiple of 5 and would otherwise
        // become a tabbed line, while 45 divides by both 9 and 5 and comes out blank.
        if (i == 12)
            lines << QStringLiteral("int open = 1; /* a comment over the page's end");
        else if (i == 30)
            lines << QStringLiteral("   closed */ \"text /* in a string\" // note");
        else if (i % 9 == 0)
            lines << QString();
        else if (i % 5 == 0)
            lines << QStringLiteral("\tif (value%1 > 0x1F) { return \"%2\"; } // %3")
                         .arg(i)
                         .arg(i * 7)
                         .arg(QString(i % 3 ? 20 : 120, u'w'));
        else
            lines << QStringLiteral("    value%1 = value%1 * %2 + 'c'; // note").arg(i).arg(i);
    }
    return lines.join(u'\n');
}

std::unique_ptr<TInkory> Editor(const std::function<void(TInkory&)>& ASetup)
{
    // ASetup runs last because a selection needs the text to be loaded already.
    auto editor = std::make_unique<TInkory>();
    editor->resize(520, 300);
    editor->Fonts()->Text()->SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    editor->Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor->SetText(Text());
    editor->show();
    ASetup(*editor);
    return editor;
}

QImage Frame(TInkory& AEditor)
{
    // RGB32 ignores alpha, so comparing two frames compares their colours only.
    QImage image(AEditor.viewport()->size(), QImage::Format_RGB32);
    AEditor.viewport()->render(&image);
    return image;
}

TEST(InkoryPageScroll, FramesAfterAPageScrollMatchAFreshPaint)
{
    // Each setup is applied to the scrolled control and to the fresh ones alike, so a difference
    // between frames can only come from the scrolling.
    const struct {
        const char* Name;
        std::function<void(TInkory&)> Setup;
    } cases[] = {
        { "plain", [](TInkory&) {} },
        { "selection over the page's end",
            [](TInkory& AEditor) {
                AEditor.SetSelectionStartPosition({ 5, 8 });
                AEditor.SetSelectionEndPosition({ 9, 40 });
            } },
        { "word wrap", [](TInkory& AEditor) { AEditor.WordWrap()->SetActive(true); } },
        { "special characters", [](TInkory& AEditor) { AEditor.SpecialChars()->SetVisible(true); } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::unique_ptr<TInkory> scrolled = Editor(test.Setup);
        const int page = scrolled->VisibleLineCount();
        // With a page of zero rows each scroll below would stay on row 1 and the comparisons would
        // prove nothing.
        ASSERT_GT(page, 5);
        const QImage top = Frame(*scrolled);
        // Top rows count from 1: with a page of 17 rows the control goes 1, 18, 35, 18, 1. A frame
        // is painted at each stop, even the one whose image is dropped, so that the next starts
        // from its leftovers.
        scrolled->SetTopLine(1 + page);
        const QImage down = Frame(*scrolled);
        scrolled->SetTopLine(1 + 2 * page);
        Frame(*scrolled);
        scrolled->SetTopLine(1 + page);
        const QImage downAgain = Frame(*scrolled);
        scrolled->SetTopLine(1);
        const QImage back = Frame(*scrolled);

        const std::unique_ptr<TInkory> fresh = Editor(test.Setup);
        fresh->SetTopLine(1 + page);
        // If the scroll were clamped, the two controls would show different places.
        ASSERT_EQ(fresh->TopLine(), 1 + page);
        const QImage freshDown = Frame(*fresh);
        EXPECT_EQ(down, freshDown);
        EXPECT_EQ(downAgain, freshDown) << "scrolled back from the page after";
        EXPECT_EQ(back, Frame(*Editor(test.Setup)));
        EXPECT_EQ(back, top);
    }
}

} // namespace
