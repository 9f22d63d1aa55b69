/*
 * Checks that the menu bar options give the same look to a button bar and to a Qt tool bar.
 * Options are set on the shared container first and take effect on the bars through
 * SetMenuBarOptions. Both bars show one disabled action, so its font and disabled image can be
 * compared on either side.
 */
#include "app/foundation/clickrow/ClickrowLooks.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ClickrowLooks : public testing::Test {
protected:
    void SetUp() override
    {
        // Both system switches are off so that the family and size set here are the ones the bars
        // must show.
        TOptionsContainer* o = OptionsContainer();
        o->SetMenuBarButtonsUseSystemFont(false);
        o->SetMenuBarFontName(QStringLiteral("DejaVu Serif"));
        o->SetMenuBarButtonsUseSystemSize(false);
        o->SetMenuBarFontSize(14);
        o->SetMenuBarBlended(false);
        o->SetMenuBarGrayed(true);
    }
    void TearDown() override { OptionsContainer()->NoIni(); }

    // Pure red tells the two treatments apart: graying makes the three channels equal, while
    // blending keeps red at 255 and lowers alpha.
    static QIcon Red()
    {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        return QIcon(red);
    }

    // The colour in the middle of the image a disabled button shows.
    static QColor DisabledColour(const QIcon& AIcon)
    {
        return AIcon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().pixelColor(8, 8);
    }

    static void ExpectMenuBarFont(const QFont& AFont, const char* AWhere)
    {
        EXPECT_EQ(AFont.family(), QStringLiteral("DejaVu Serif")) << AWhere;
        EXPECT_EQ(AFont.pointSize(), 14) << AWhere;
    }
};

} // namespace

TEST_F(ClickrowLooks, MenuBarOptionsReachButtonBarsAndToolBarsAlike)
{
    QAction action(Red(), QStringLiteral("Print"));
    action.setObjectName(QStringLiteral("ActionPrint"));
    action.setEnabled(false);

    TClickrow clickrow;
    clickrow.SetOptions(TClickrowOptions(opShowCaptions));
    clickrow.Items().Add()->SetAction(&action);
    QToolBar toolbar;
    toolbar.addAction(&action);

    SetMenuBarOptions({ &clickrow, &toolbar });
    TClickrowControl* button = clickrow.GetItem(0)->Button();
    ExpectMenuBarFont(button->font(), "button bar");
    // The tool bar creates its own widget for the action, so the button has to be fetched from it
    // and cast before its font can be read.
    auto* tool = qobject_cast<QToolButton*>(toolbar.widgetForAction(&action));
    ASSERT_NE(tool, nullptr);
    ExpectMenuBarFont(tool->font(), "tool bar");

    // Grayed, not blended: the disabled image is an opaque grey.
    for (const QIcon& icon : { button->icon(), action.icon() }) {
        const QColor colour = DisabledColour(icon);
        EXPECT_EQ(colour.red(), colour.green());
        EXPECT_EQ(colour.green(), colour.blue());
        EXPECT_EQ(colour.alpha(), 255);
    }
    OptionsContainer()->SetMenuBarGrayed(false);
    OptionsContainer()->SetMenuBarBlended(true);
    // The options are applied a second time to the same bars. Red must be back at 255, so the
    // blended image cannot be made from the grey one of the first pass.
    SetMenuBarOptions({ &clickrow, &toolbar });
    for (const QIcon& icon : { button->icon(), action.icon() }) {
        const QColor colour = DisabledColour(icon);
        EXPECT_EQ(colour.red(), 255);
        EXPECT_LT(colour.alpha(), 255);
    }
}
