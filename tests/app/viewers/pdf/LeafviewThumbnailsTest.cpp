/*
 * Connects a TLeafviewThumbnails grid to a TLeafview and checks that the two keep in step. Loading
 * a document in the view changes the grid's row count and row height, and a page change moves the
 * grid's row while the grid is shown. In the other direction, a click or an arrow key in the grid
 * turns the view's page. Thumbnails arrive in the background, so the test repaints until one is
 * there.
 */
#include "app/viewers/pdf/LeafviewThumbnails.h"

#include "app/viewers/pdf/Leafview.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class LeafviewThumbnailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FGrid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FGrid.resize(180, 400);
        // The grid is attached while the view is still empty, so the tests show that it picks up
        // documents loaded later.
        FGrid.SetLeafview(&FView);
        FView.resize(600, 400);
        FView.show();
        FGrid.show();
        QApplication::processEvents();
    }

    QString Write(const QString& AName, const QSizeF& ASize, int ACount)
    {
        QList<TTestPage> pages;
        for (int i = 0; i < ACount; ++i)
            pages.append({ ASize, { { 20, 40, QString("p%1").arg(i + 1) } } });
        const QString path = FDir.filePath(AName);
        EXPECT_TRUE(WriteTextPdf(path, pages));
        return path;
    }

    // The grid is declared last and thus destroyed first, while the view it refers to still
    // exists.
    QTemporaryDir FDir;
    TLeafview FView;
    TLeafviewThumbnails FGrid;
};

TEST_F(LeafviewThumbnailsTest, RowHeightFollowsTheFirstPageOfEachDocument)
{
    FView.LoadFromFile(Write("a4.pdf", QSizeF(595, 842), 3));
    FGrid.viewport()->repaint();
    EXPECT_EQ(FGrid.RowCount(), 3);
    EXPECT_EQ(FGrid.RowHeight(), std::lround((180 - 8) / 595.0 * 842));   // about 243
    FView.LoadFromFile(Write("wide.pdf", QSizeF(842, 595), 2));
    FGrid.viewport()->repaint();
    EXPECT_EQ(FGrid.RowCount(), 2);
    // The width left for a page is 180 - 8 = 172 pixels, so the wide page gives about 122 where
    // the upright one gave 243.
    EXPECT_EQ(FGrid.RowHeight(), std::lround((180 - 8) / 842.0 * 595));
    EXPECT_TRUE(WaitFor([&] {
        FGrid.viewport()->repaint();
        return FGrid.HasThumbnail(0);
    }));
}

TEST_F(LeafviewThumbnailsTest, FollowsTheViewerWhileShownAndMovesIt)
{
    FView.LoadFromFile(Write("pages.pdf", QSizeF(595, 842), 6));
    FGrid.viewport()->repaint();
    FView.GoToPage(3, true);
    EXPECT_EQ(FGrid.Row(), 3);
    FGrid.hide();
    FView.GoToPage(4, true);
    EXPECT_EQ(FGrid.Row(), 3) << "a hidden grid does not follow";
    FGrid.show();

    const QPoint second(90, FGrid.RowHeight() + FGrid.RowHeight() / 2 - FGrid.RowAt(0) * FGrid.RowHeight());
    // The expected page is read from the grid, so the check does not depend on how far the grid
    // has scrolled.
    const int row = FGrid.RowAt(second.y());
    QMouseEvent press(QEvent::MouseButtonPress, second, FGrid.viewport()->mapToGlobal(second), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FGrid.viewport(), &press);
    EXPECT_EQ(FView.PageIndex(), row);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&FGrid, &down);
    EXPECT_EQ(FView.PageIndex(), row + 1);
}

} // namespace
