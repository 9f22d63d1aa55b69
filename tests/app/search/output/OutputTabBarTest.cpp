/*
 * Checks the output panel's tab bar when its tabs may wrap into several rows: where each tab lies,
 * where captions are painted, and which tab a click, an arrow key or a close button acts on. The
 * fixture fills a narrow panel with result tabs, and the tests switch the multi-line option and
 * resize the panel. After either change the event loop runs before anything is measured. Mouse and
 * key events go straight to the bar or the close button, at positions the widgets report
 * themselves.
 */
#include "app/search/output/OutputTabBar.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"
#include "tests/app/search/output/OutputFixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class OutputTabRows : public TOutputFixture<TOutputPageControl> {
protected:
    void SetUp() override
    {
        TOutputFixture<TOutputPageControl>::SetUp();
        // Passing true gives each search a tab of its own, so nine result tabs stand at indexes 0
        // to 8 and the button tab at 9.
        for (int i = 0; i < 9; ++i) {
            TOutputSearch search;
            search.FindWhat = QStringLiteral("word %1").arg(i);
            FOutput->AddTreeView(search, true);
        }
        FPages.resize(320, 200);
        FPages.show();
    }

    void SetMultiLine(bool AValue)
    {
        // SetOptions hands the option to the panel, and the event loop then delivers pending
        // layout events, so that callers measure settled sizes.
        OptionsContainer()->SetOutputMultiLine(AValue);
        FOutput->SetOptions();
        QApplication::processEvents();
    }

    TOutputTabBar* Bar() const { return FPages.OutputTabBar(); }

    void Press(int AIndex, Qt::MouseButton AButton = Qt::LeftButton)
    {
        const QPoint at = Bar()->TabRect(AIndex).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Bar()->mapToGlobal(at), AButton, AButton, Qt::NoModifier);
        QApplication::sendEvent(Bar(), &press);
        // The release reports no button as held, since Qt gives the state after the event.
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, Bar()->mapToGlobal(at), AButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Bar(), &release);
    }
};

} // namespace

TEST_F(OutputTabRows, TabsWrapIntoRowsInTheirOrder)
{
    SetMultiLine(true);
    ASSERT_GT(Bar()->RowCount(), 1) << "nine tabs do not fit one narrow row";
    const int rows = Bar()->RowCount();
    EXPECT_GE(Bar()->height(), rows * Bar()->TabRect(0).height()) << "the panel gives the bar room for every row";
    // Reading order: each tab lies after the one before it, on its row or on a later one,
    // and every tab lies whole inside the bar; the find-in-files button tab stays last.
    const int last = FOutput->TabCount() - 1;
    for (int i = 1; i <= last; ++i) {
        const QRect previous = Bar()->TabRect(i - 1);
        const QRect rect = Bar()->TabRect(i);
        // QRect::right() is left plus width minus one: a tab covering 0 to 99 ends at 99, and a
        // neighbour starting at 100 passes.
        EXPECT_TRUE(rect.top() > previous.top() || (rect.top() == previous.top() && rect.left() >= previous.right()))
            << i;
        EXPECT_TRUE(Bar()->rect().contains(rect)) << i;
        EXPECT_EQ(Bar()->TabIndexAt(rect.center()), i);
    }
    // Each tab's caption is drawn on that tab, also on the later rows.
    const QImage image = Bar()->grab().toImage();
    for (int i : { 0, last }) {
        // The trimmed edges leave out the border and the right end with the close button, so that
        // differing pixels come from the caption.
        const QRect inner = Bar()->TabRect(i).adjusted(8, 4, -26, -4);
        const QRgb fill = image.pixel(inner.topLeft());
        int ink = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                ink += image.pixel(x, y) != fill;
        EXPECT_GT(ink, 10) << "caption of tab " << i;
    }
    EXPECT_EQ(FPages.tabText(last + 1), QStringLiteral("Find in files"));
    OptionsContainer()->SetOutputShowFindInFilesButton(true);
    FOutput->SetOptions();
    EXPECT_GT(Bar()->TabRect(last + 1).top(), Bar()->TabRect(0).top()) << "the button tab stays after the others";
    EXPECT_TRUE(Bar()->rect().contains(Bar()->TabRect(last + 1)));

    // Ten tabs share 2400 pixels here, so one row is enough as long as they average no more than
    // 240.
    FPages.resize(2400, 200);
    QApplication::processEvents();
    EXPECT_EQ(Bar()->RowCount(), 1) << "a wide panel needs one row";
    EXPECT_LT(Bar()->height(), rows * Bar()->TabRect(0).height());

    SetMultiLine(false);
    FPages.resize(320, 200);
    QApplication::processEvents();
    EXPECT_EQ(Bar()->RowCount(), 1) << "without the option the tabs scroll";
}

TEST_F(OutputTabRows, ClicksKeysAndCloseButtonsActOnTheRightTab)
{
    SetMultiLine(true);
    ASSERT_GT(Bar()->RowCount(), 1);
    // A tab of a later row is picked by its own place, not by where one row would put it.
    const int later = FPages.count() - 2;
    // With ten pages, later is 8: the last result tab, just before the button tab.
    ASSERT_GT(Bar()->TabRect(later).top(), Bar()->TabRect(0).top());
    QList<int> clicked;
    QObject::connect(&FPages, &QTabWidget::tabBarClicked, [&](int AIndex) { clicked.append(AIndex); });
    Press(later);
    EXPECT_EQ(FPages.currentIndex(), later);
    // A single entry shows that press and release together report one click.
    EXPECT_EQ(clicked, QList<int>({ later }));

    // Keys step through the tabs in order as on one row.
    FPages.setCurrentIndex(2);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(Bar(), &right);
    EXPECT_EQ(FPages.currentIndex(), 3);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(Bar(), &left);
    EXPECT_EQ(FPages.currentIndex(), 2);

    // The close button of a tab sits on that tab and closes it.
    QWidget* close = Bar()->tabButton(later, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    // geometry() is in the coordinates of the bar, as TabRect is, so the two can be compared
    // directly.
    EXPECT_TRUE(Bar()->TabRect(later).contains(close->geometry().center()));
    // The caption is kept now, because after the close another tab takes this index.
    const QString caption = FPages.tabText(later);
    QMouseEvent press(QEvent::MouseButtonPress, close->rect().center(), close->mapToGlobal(close->rect().center()),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(close, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, close->rect().center(), close->mapToGlobal(close->rect().center()),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(close, &release);
    EXPECT_EQ(FOutput->TabCount(), 8);
    for (int i = 0; i < FOutput->TabCount(); ++i)
        EXPECT_NE(FPages.tabText(i), caption);
}
