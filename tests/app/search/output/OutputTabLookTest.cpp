/*
 * Checks that the output panel's tabs take their look and their right-click behaviour from the
 * options. Sizes, bold text and the enlarged active tab are read from the tab bar's style sheet,
 * fonts and images from the widgets. A changed look option reaches the tabs through SetOptions, so
 * the tests call it before they look, while the right-click option takes effect without that call.
 */
#include "app/search/output/Output.h"
#include "tests/app/search/output/OutputFixture.h"

#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class OutputTabLook : public TOutputFixture<> {
protected:
    // The tests search this text for fragments, so they pin the values of the options but not the
    // order of the rules.
    QString Sheet() const { return FPages.tabBar()->styleSheet(); }
};

} // namespace

TEST_F(OutputTabLook, SizesBoldAndEnlargedTabFollowTheOptionsBothWays)
{
    TOptionsContainer* o = OptionsContainer();
    o->SetOutputTabHeight(31);
    o->SetOutputTabMargin(7);
    o->SetOutputTabSpacing(3);
    o->SetOutputBoldActiveTab(true);
    o->SetOutputEnlargeActiveTab(true);
    FOutput->SetOptions();
    EXPECT_TRUE(Sheet().contains(QStringLiteral("min-height: 31px"))) << Sheet().toStdString();
    EXPECT_TRUE(Sheet().contains(QStringLiteral("padding-left: 7px")));
    EXPECT_TRUE(Sheet().contains(QStringLiteral("margin-right: 3px")));
    EXPECT_TRUE(Sheet().contains(QStringLiteral("font-weight: bold")));
    // Enlarging the active tab is expected to show as a rule on the tabs that are not selected.
    EXPECT_TRUE(Sheet().contains(QStringLiteral("tab:!selected")));

    // Switched off again, the bold and enlarged looks go (they once stayed until a restart).
    o->SetOutputBoldActiveTab(false);
    o->SetOutputEnlargeActiveTab(false);
    FOutput->SetOptions();
    FOutput->AddOutput(QStringLiteral("Log")); // a tab change keeps the sheet too
    EXPECT_FALSE(Sheet().contains(QStringLiteral("font-weight: bold"))) << Sheet().toStdString();
    EXPECT_FALSE(Sheet().contains(QStringLiteral("tab:!selected")));
}

TEST_F(OutputTabLook, FontAndImagesFollowTheOptions)
{
    TOptionsContainer* o = OptionsContainer();
    // One tab of each kind, search results, bookmarks and text output, so that the icon checks
    // cover all three.
    FOutput->AddTreeView(TOutputSearch {});
    FOutput->ShowBookmarks();
    FOutput->AddOutput(QStringLiteral("Log"));
    ASSERT_EQ(FOutput->TabCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FPages.tabIcon(i).isNull()) << i;
    EXPECT_EQ(FPages.tabBar()->font().pointSize(), QApplication::font().pointSize());

    o->SetOutputShowImage(true);
    o->SetOutputUseSystemFont(false);
    o->SetOutputFontName(QStringLiteral("DejaVu Serif"));
    o->SetOutputUseSystemFontSize(false);
    o->SetOutputFontSize(17);
    FOutput->SetOptions();
    // The shared list holds the kinds' images only where the program filled it.
    const bool listed = DataModuleImages()->ImageList16.Count() > 186;
    // All three tabs have an icon or none has: with 187 or more images in the list isNull() must
    // be false, with fewer it must be true.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FPages.tabIcon(i).isNull(), !listed) << i;
    EXPECT_EQ(FPages.tabBar()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(FPages.tabBar()->font().pointSize(), 17);

    // The system font option stays off here, so only the size goes back to that of the
    // application.
    o->SetOutputShowImage(false);
    o->SetOutputUseSystemFontSize(true);
    FOutput->SetOptions();
    EXPECT_TRUE(FPages.tabIcon(0).isNull());
    EXPECT_EQ(FPages.tabBar()->font().pointSize(), QApplication::font().pointSize());
}

TEST_F(OutputTabLook, RightClickSelectsATabOnlyWhenAsked)
{
    FOutput->AddOutput(QStringLiteral("One"));
    FOutput->AddOutput(QStringLiteral("Two"));
    FPages.resize(600, 200);
    FPages.show();
    QApplication::processEvents();
    // Only a press is sent, without a release, so the selection has to happen on the press.
    const auto rightClick = [this](int AIndex) {
        const QPoint at = FPages.tabBar()->tabRect(AIndex).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, FPages.tabBar()->mapToGlobal(at), Qt::RightButton,
            Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(FPages.tabBar(), &press);
    };
    // The tab added last is the current one, so a right click on tab 0 would be a visible change.
    ASSERT_EQ(FPages.currentIndex(), 1);
    OptionsContainer()->SetOutputRightClickSelect(false);
    rightClick(0);
    EXPECT_EQ(FPages.currentIndex(), 1);
    OptionsContainer()->SetOutputRightClickSelect(true);
    rightClick(0);
    EXPECT_EQ(FPages.currentIndex(), 0);
    rightClick(2); // the button tab starts a search; it is never picked this way
    EXPECT_EQ(FPages.currentIndex(), 0);
}
