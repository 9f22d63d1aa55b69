#include "app/foundation/controls/MyPageControl.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// A page control with documents and a trailing "new file" tab, laid out so that tab
// rectangles exist.
struct TPages {
    explicit TPages(QStringList ANames, int ATag = 0)
    {
        Control.SetTabDragDrop(true);
        Control.SetTag(ATag);
        for (const QString& name : ANames) {
            auto* page = new QWidget;
            page->setObjectName(name);
            Control.addTab(page, name);
        }
        auto* newFile = new QWidget;
        newFile->setObjectName("+");
        SetTabType(newFile, TTabType::ttButton);
        Control.addTab(newFile, "+");
        Control.resize(600, 300);
        Control.show();
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Control.count(); ++i)
            names << Control.widget(i)->objectName();
        return names;
    }
    QPoint TabCentre(int AIndex) const
    {
        const QRect r = Control.tabBar()->tabRect(AIndex);
        return Control.tabBar()->mapTo(&Control, r.center());
    }
    TMyPageControl Control;
};

} // namespace

TEST(MyPageControl, DragWithinMovesTheActivePageButNeverOntoTheNewFileTab)
{
    TPages pages({ "a", "b", "c" });
    pages.Control.setCurrentIndex(0);
    pages.Control.BeginTabDrag();
    pages.Control.DropFrom(&pages.Control, pages.TabCentre(2));
    EXPECT_EQ(pages.Names(), (QStringList { "b", "c", "a", "+" }));
    EXPECT_EQ(pages.Control.currentWidget()->objectName(), "a");
    pages.Control.DropFrom(&pages.Control, pages.TabCentre(3));
    EXPECT_EQ(pages.Names(), (QStringList { "b", "c", "a", "+" }));
}

TEST(MyPageControl, MouseDragWithinTheBar)
{
    TPages pages({ "a", "b", "c" });
    QTabBar* bar = pages.Control.tabBar();
    const QPoint from = bar->tabRect(0).center(), to = bar->tabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(bar, &release);
    EXPECT_EQ(pages.Names(), (QStringList { "b", "a", "c", "+" }));
}

TEST(MyPageControl, DragBetweenControlsOfTheSameTag)
{
    TPages left({ "a", "b", "c" }, 1);
    TPages right({ "x" }, 1);
    int changes = 0, after = 0;
    left.Control.OnChange = [&](QObject* ASender) { changes += ASender == &right.Control; };
    right.Control.OnAfterDragDrop = [&](QObject*) { ++after; };
    left.Control.setCurrentIndex(1);
    left.Control.BeginTabDrag();
    // Dropped over the "new file" tab: lands before it and becomes the active page.
    right.Control.DropFrom(&left.Control, right.TabCentre(1));
    EXPECT_EQ(right.Names(), (QStringList { "x", "b", "+" }));
    EXPECT_EQ(right.Control.currentWidget()->objectName(), "b");
    EXPECT_EQ(left.Names(), (QStringList { "a", "c", "+" }));
    EXPECT_NE(left.Control.currentWidget()->objectName(), "+");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(after, 1);
    // The drag goes on over the target: the page now moves within it.
    right.Control.DropFrom(&left.Control, right.TabCentre(0));
    EXPECT_EQ(right.Names(), (QStringList { "b", "x", "+" }));
    EXPECT_EQ(after, 1);
}

TEST(MyPageControl, DragOntoAnotherTagOrWithoutDragsIsRefused)
{
    TPages left({ "a", "b" }, 1);
    TPages other({ "x" }, 2);
    left.Control.BeginTabDrag();
    EXPECT_FALSE(other.Control.AcceptsDragFrom(&left.Control));
    other.Control.DropFrom(&left.Control, other.TabCentre(0));
    EXPECT_EQ(other.Names(), (QStringList { "x", "+" }));
    EXPECT_EQ(left.Names(), (QStringList { "a", "b", "+" }));
    TPages off({ "y" }, 1);
    off.Control.SetTabDragDrop(false);
    EXPECT_FALSE(off.Control.AcceptsDragFrom(&left.Control));
}

TEST(MyPageControl, RightClickSelectsAndShiftGatesDrags)
{
    TPages pages({ "a", "b" });
    QTabBar* bar = pages.Control.tabBar();
    const QPoint p = bar->tabRect(1).center();
    QMouseEvent right(QEvent::MouseButtonPress, p, bar->mapToGlobal(p), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(bar, &right);
    EXPECT_EQ(pages.Control.currentIndex(), 0);
    pages.Control.SetRightClickSelect(true);
    QApplication::sendEvent(bar, &right);
    EXPECT_EQ(pages.Control.currentIndex(), 1);

    pages.Control.SetHoldShiftToDragDrop(true);
    pages.Control.setCurrentIndex(0);
    const QPoint a = bar->tabRect(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, a, bar->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, p, bar->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, p, bar->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(bar, &release);
    EXPECT_EQ(pages.Names(), (QStringList { "a", "b", "+" }));
}

// The tab sizes are kept between layouts; whatever changes what a tab measures must show.
TEST(MyPageControl, KeptTabSizesFollowTextIconFontAndStyleSheet)
{
    TPages pages({ "a", "b" });
    QTabBar* bar = pages.Control.tabBar();
    const int start = bar->tabRect(0).width();

    struct TCase {
        const char* Change;
        std::function<void()> Apply;
    };
    const std::vector<TCase> cases = {
        { "longer text", [&] { pages.Control.setTabText(0, "a much longer caption of a document"); } },
        { "icon",
            [&] {
                QPixmap pixmap(16, 16);
                pixmap.fill(Qt::red);
                pages.Control.setTabIcon(0, QIcon(pixmap));
            } },
        { "bigger font",
            [&] {
                QFont font = bar->font();
                font.setPointSize(font.pointSize() * 2);
                bar->setFont(font);
            } },
        { "style sheet padding", [&] { pages.Control.setStyleSheet("QTabBar::tab { padding: 0 40px; }"); } },
    };
    int previous = start;
    for (const TCase& c : cases) {
        c.Apply();
        const int width = bar->tabRect(0).width();
        EXPECT_GT(width, previous) << c.Change;
        previous = width;
    }
    // Back to the first caption, measured under the new font and style sheet.
    pages.Control.setTabText(0, "a");
    EXPECT_LT(bar->tabRect(0).width(), previous);
    EXPECT_GT(bar->tabRect(0).width(), start);
}

namespace {

// What the user sees of a tab bar, whatever it is scrolled by: the places of tabs and
// their close buttons, the scroll buttons and the current tab.
struct TBarLook {
    QList<QRect> Tabs;
    QList<QRect> CloseButtons;
    QList<bool> CloseButtonsShown;
    QList<bool> ScrollButtons;
    int Current = -1;
    bool operator==(const TBarLook&) const = default;
};

TBarLook LookOf(QTabBar* ABar)
{
    TBarLook look;
    const int scrolled = ABar->tabRect(0).x();
    for (int i = 0; i < ABar->count(); ++i) {
        look.Tabs << ABar->tabRect(i).translated(-scrolled, 0);
        const QWidget* button = ABar->tabButton(i, QTabBar::RightSide);
        look.CloseButtons << (button ? button->geometry().translated(-scrolled, 0) : QRect());
        look.CloseButtonsShown << (button && !button->isHidden());
    }
    for (const QToolButton* b : ABar->findChildren<QToolButton*>())
        look.ScrollButtons << b->isVisible();
    look.Current = ABar->currentIndex();
    return look;
}

} // namespace

// Pages put in during a batch keep every index rule at once (each lands before the "new
// file" tab), and after the batch the bar looks as if they had gone in one by one, with
// the current tab in sight.
TEST(MyPageControl, ABatchOfPagesLaysOutTheBarAsSingleInserts)
{
    for (const bool barShown : { true, false }) {
        SCOPED_TRACE(barShown ? "bar shown" : "bar hidden before the batch");
        TPages single({ "first" }), batched({ "first" });
        for (TPages* pages : { &single, &batched }) {
            pages->Control.setTabsClosable(true);
            pages->Control.tabBar()->setUsesScrollButtons(true);
            pages->Control.tabBar()->setVisible(barShown);
            pages->Control.tabBar()->tabButton(0, QTabBar::RightSide)->hide(); // a tab that cannot close
        }
        const auto insert = [](TPages& APages, int AIndex) {
            auto* page = new QWidget;
            page->setObjectName(QString::number(AIndex));
            const QString text = QString("document %1").arg(AIndex, AIndex % 7 + 1);
            const int at = APages.Control.count() - 1;
            EXPECT_EQ(APages.Control.insertTab(at, page, text), at);
            EXPECT_EQ(APages.Control.indexOf(page), at);
            EXPECT_EQ(APages.Control.tabText(at), text);
        };
        for (int i = 0; i < 30; ++i)
            insert(single, i);
        single.Control.setCurrentIndex(12);
        {
            const TPageBatchScope batch(&batched.Control);
            EXPECT_TRUE(batched.Control.tabBar()->isHidden());
            for (int i = 0; i < 30; ++i)
                insert(batched, i);
            batched.Control.setCurrentIndex(12);
        }
        EXPECT_EQ(batched.Control.tabBar()->isHidden(), !barShown);
        EXPECT_TRUE(batched.Control.updatesEnabled());
        for (TPages* pages : { &single, &batched })
            pages->Control.tabBar()->show();
        EXPECT_EQ(batched.Names(), single.Names());
        EXPECT_EQ(batched.Names().last(), "+");
        // At once, and once the page controls have placed their bars.
        EXPECT_TRUE(LookOf(batched.Control.tabBar()) == LookOf(single.Control.tabBar()));
        QApplication::processEvents();
        const TBarLook look = LookOf(single.Control.tabBar());
        ASSERT_TRUE(look.ScrollButtons.contains(true)); // more tabs than fit
        EXPECT_TRUE(LookOf(batched.Control.tabBar()) == look);
        QTabBar* bar = batched.Control.tabBar();
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(12))) << bar->tabRect(12).x();
        // The new tabs have Qt's own close buttons, and each closes its own tab.
        const QWidget* made = bar->tabButton(5, QTabBar::RightSide);
        const QWidget* qts = single.Control.tabBar()->tabButton(5, QTabBar::RightSide);
        EXPECT_STREQ(made->metaObject()->className(), qts->metaObject()->className());
        EXPECT_EQ(made->toolTip(), qts->toolTip());
        EXPECT_EQ(made->size(), qts->size());
        int closing = -1;
        QObject::connect(
            &batched.Control, &QTabWidget::tabCloseRequested, [&closing](int AIndex) { closing = AIndex; });
        qobject_cast<QAbstractButton*>(bar->tabButton(5, QTabBar::RightSide))->click();
        EXPECT_EQ(closing, 5);
    }
    // Nothing shows or resizes a page control not shown yet: its tabs are measured anyway.
    // A page that leaves during the batch takes its close button along.
    TMyPageControl unseen;
    unseen.setTabsClosable(true);
    unseen.addTab(new QWidget, "leaves");
    {
        const TPageBatchScope batch(&unseen);
        unseen.addTab(new QWidget, "a long caption");
        delete unseen.widget(0);
    }
    ASSERT_EQ(unseen.count(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int closeButtons = 0;
    for (const QAbstractButton* b : unseen.tabBar()->findChildren<QAbstractButton*>())
        closeButtons += !qobject_cast<const QToolButton*>(b); // the scroll buttons are tool buttons
    EXPECT_EQ(closeButtons, 1);
    EXPECT_EQ(unseen.tabBar()->tabRect(0).size(), unseen.TabBar()->tabSizeHint(0));
    EXPECT_GT(unseen.tabBar()->tabRect(0).width(), 50);
}

// Captions too long for their tabs are elided as a plain tab bar elides them, also after
// whatever changes the elided text: a caption, the font, the elide mode, the width.
TEST(MyPageControl, ElidedCaptionsLookAsAPlainTabBarsAfterEachChange)
{
    // A tab widget given a plain bar as the page control is given its own.
    struct TPlainTabs : QTabWidget {
        TPlainTabs() { setTabBar(new QTabBar(this)); }
    };
    TMyPageControl mine;
    TPlainTabs plain;
    const QList<QTabWidget*> controls { &mine, &plain };
    for (QTabWidget* control : controls) {
        control->setTabsClosable(true);
        control->tabBar()->setUsesScrollButtons(false);
        control->setElideMode(Qt::ElideRight);
        for (int i = 0; i < 12; ++i)
            control->addTab(new QWidget, QString("a long caption of document number %1.txt").arg(i));
        control->resize(700, 200);
        control->show();
    }
    struct TCase {
        const char* Change;
        std::function<void(QTabWidget*)> Apply;
    };
    const std::vector<TCase> cases = {
        { "as opened", [](QTabWidget*) {} },
        { "caption", [](QTabWidget* AControl) { AControl->setTabText(3, "short"); } },
        { "current tab", [](QTabWidget* AControl) { AControl->setCurrentIndex(7); } },
        { "bigger font",
            [](QTabWidget* AControl) {
                QFont font = AControl->tabBar()->font();
                font.setPointSize(font.pointSize() + 3);
                AControl->tabBar()->setFont(font);
            } },
        { "elide mode", [](QTabWidget* AControl) { AControl->setElideMode(Qt::ElideMiddle); } },
        { "wider", [](QTabWidget* AControl) { AControl->resize(1100, 200); } },
    };
    for (const TCase& c : cases) {
        for (QTabWidget* control : controls)
            c.Apply(control);
        QApplication::processEvents();
        EXPECT_EQ(mine.tabBar()->grab().toImage(), plain.tabBar()->grab().toImage()) << c.Change;
    }
}
