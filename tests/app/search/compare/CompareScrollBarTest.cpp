/*
 * Checks the bar between two compared editors by drawing it into an image and by sending it mouse
 * events. A fixture builds both editors with equal text, attaches them to the bar and shows the
 * window; the tests then set line flags, scroll or click. One pixel row of the bar stands for one
 * text line, which lets the expected colours and positions be worked out from line numbers.
 */
#include "app/search/compare/CompareScrollBar.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "platform/runtime/Color.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Two editors of ALines lines and the bar between them, in a shown window.
struct TBarFixture {
    // The editors and the bar are children of this window, which deletes them, so the pointers
    // below own nothing.
    QWidget Window;
    TInkory* Left;
    TInkory* Right;
    TInkoryCompareScrollBar* Bar;

    explicit TBarFixture(int ALines, int ABarHeight = 300)
    {
        Left = new TInkory(&Window);
        Right = new TInkory(&Window);
        Bar = new TInkoryCompareScrollBar(&Window);
        QStringList text;
        for (int i = 0; i < ALines; ++i)
            text << QStringLiteral("line %1").arg(i);
        for (TInkory* editor : { Left, Right }) {
            editor->SetText(text.join(u'\n'));
            editor->setGeometry(0, 0, 300, 200);
        }
        Right->move(350, 0);
        Bar->SetEditorLeft(Left);
        Bar->SetEditorRight(Right);
        Bar->setGeometry(310, 0, 40, ABarHeight);
        Window.resize(700, qMax(ABarHeight, 200));
        Window.show();
        Bar->Invalidate();
    }
    QImage Image() const { return Bar->grab().toImage(); }
    QColor Background() const { return TColorToQColor(Left->Colors()->EditorBackground()); }
};

// Sends a left-button event at x = 5 and returns after it has been handled, so results can be
// checked at once. AType turns it into a move or a release; on a release no button is held any
// more, hence NoButton.
void Press(QWidget* AWidget, int Y, QEvent::Type AType = QEvent::MouseButtonPress)
{
    const QPointF point(5, Y);
    QMouseEvent event(AType, point, AWidget->mapToGlobal(point), Qt::LeftButton,
        AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &event);
}

TEST(TInkoryCompareScrollBarTest, PixelRowsShowTheDifferencesOfEachSide)
{
    TBarFixture f(40);
    f.Left->Lines()->IncludeFlag(3, sfModify);
    f.Right->Lines()->IncludeFlag(3, sfModify);
    f.Right->Lines()->IncludeFlag(6, sfEmptyLine); // a line of the left side only
    f.Left->Lines()->IncludeFlag(30, sfEmptyLine); // of the right side only, below the view
    const QImage image = f.Image();
    const int visible = f.Bar->VisibleLines();
    // These two bounds keep the test meaningful: rows 3 and 6 must lie inside the view and row 30
    // outside, since the colour of a difference depends on it.
    ASSERT_GT(visible, 6);
    ASSERT_LT(visible, 30);
    // Pixel row y is line index y while the bar starts at the first line.
    EXPECT_EQ(image.pixelColor(5, 3), TInkoryCompareScrollBar::InsideColor());
    EXPECT_EQ(image.pixelColor(30, 3), TInkoryCompareScrollBar::InsideColor());
    EXPECT_EQ(image.pixelColor(5, 6), TInkoryCompareScrollBar::InsideColor());
    EXPECT_EQ(image.pixelColor(30, 6), f.Background());
    EXPECT_EQ(image.pixelColor(5, 30), f.Background());
    EXPECT_EQ(image.pixelColor(30, 30), TInkoryCompareScrollBar::OutsideColor());
    EXPECT_EQ(image.pixelColor(5, 10), f.Background());
    // The visible part is outlined.
    const QColor highlight = f.Bar->palette().color(QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(0, 10), highlight);
    EXPECT_EQ(image.pixelColor(20, visible - 1), highlight);
    EXPECT_NE(image.pixelColor(20, visible + 2), highlight);
}

TEST(TInkoryCompareScrollBarTest, TheViewRectangleTravelsDownALongText)
{
    TBarFixture f(3000, 200);
    const int visible = f.Bar->VisibleLines();
    const QColor highlight = f.Bar->palette().color(QPalette::Highlight);
    // Starts below zero so that a rectangle at pixel row 0 passes the first comparison.
    int lastTop = -1;
    for (int top : { 1, 1000, 2000, 3000 }) {
        f.Bar->SetTopLine(top);
        EXPECT_EQ(f.Left->TopLine(), f.Bar->TopLine());
        EXPECT_EQ(f.Right->TopLine(), f.Bar->TopLine());
        // With 3000 lines on 200 pixel rows the bar scrolls as well, so the row of the rectangle
        // is the view's top line minus the line shown at the top of the bar.
        const int rectTop = f.Bar->TopLine() - f.Bar->ScrollBarTopLine();
        EXPECT_GT(rectTop, lastTop);
        EXPECT_LE(rectTop + visible, f.Bar->height());
        EXPECT_EQ(f.Image().pixelColor(20, rectTop), highlight) << top;
        lastTop = rectTop;
    }
    EXPECT_EQ(f.Bar->TopLine(), 3000 - visible + 1); // the last full page
    EXPECT_GE(lastTop + visible, f.Bar->height() - 2);
}

TEST(TInkoryCompareScrollBarTest, ClickAndDragScrollBothEditors)
{
    TBarFixture f(3000, 200);
    const int visible = f.Bar->VisibleLines();
    Press(f.Bar, 150); // below the view: its middle goes to the clicked line
    Press(f.Bar, 150, QEvent::MouseButtonRelease);
    EXPECT_EQ(f.Bar->TopLine(), 151 - visible / 2);
    EXPECT_EQ(f.Right->TopLine(), f.Bar->TopLine());
    const int afterClick = f.Bar->TopLine();
    EXPECT_GT(afterClick, 100);

    // A small move under the drag threshold does nothing; a long one drags far down.
    Press(f.Bar, 20);
    // Read after the press, because the press itself may scroll; the small move must leave this
    // value as it is.
    const int clicked = f.Bar->TopLine();
    Press(f.Bar, 20 + QApplication::startDragDistance() - 1, QEvent::MouseMove);
    EXPECT_EQ(f.Bar->TopLine(), clicked);
    Press(f.Bar, 190, QEvent::MouseMove);
    EXPECT_GT(f.Bar->TopLine(), 2000);
    EXPECT_EQ(f.Left->TopLine(), f.Bar->TopLine());
    Press(f.Bar, 190, QEvent::MouseButtonRelease);
}

} // namespace
