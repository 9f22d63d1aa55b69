// Options applied to the main window, and the language switch with a two-language folder.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StatusBarPanels.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gives each test a home and a settings folder of its own, both in Dir. HOME and AppParams are
// shared by the whole process, so they are set before a form is made or a language file written,
// and TearDown puts the saved HOME back.
class MainFormOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The user's data folder lies under this test's own home: other test programs
        // running at the same time keep language files in the shared one.
        SavedHome = qgetenv("HOME");
        qputenv("HOME", Dir.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
    }

    void TearDown() override
    {
        qputenv("HOME", SavedHome);
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    // Language files are UTF-16 little-endian with a byte-order mark.
    static void WriteLanguage(const QString& AName, const QString& AText)
    {
        // The folder is found through HOME, which SetUp points into Dir, so the file disappears
        // with the test. It is closed, and so written out, when this method returns.
        QDir().mkpath(UserLanguagesFolder());
        QFile file(UserLanguagesFolder() + u'/' + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xff\xfe");
        file.write(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
    }

    QTemporaryDir Dir;
    QByteArray SavedHome;
};

// What applying the options decides, in one comparable value.
QStringList WindowState(TMainForm& AForm)
{
    QStringList state;
    // isVisibleTo asks whether the slider would show once the form does. The forms in these tests
    // are not shown, so isVisible would be false whatever the option says.
    state << QString::number(AForm.windowOpacity()) << QString::number(int(AForm.windowFlags()))
          << QString::number(AForm.PollTimer()->interval()) << QApplication::font("QMenu").toString()
          << QString::number(AForm.StatusBarPanels()->TrackBarEditorZoom->isVisibleTo(&AForm));
    // Each action adds an entry such as name=text|tooltip|01, where the digits stand for checked
    // and then visible, so a failed comparison shows which action changed.
    for (QAction* action : AForm.Actions()->List())
        state << action->objectName() + u'=' + action->text() + u'|' + action->toolTip() + u'|'
                + QString::number(action->isChecked()) + QString::number(action->isVisible());
    return state;
}

} // namespace

TEST_F(MainFormOptionsTest, ApplyingTwiceGivesTheSameWindow)
{
    TMainForm form({});
    TOptionsContainer* options = OptionsContainer();
    options->SetAlphaBlendValue(200);
    options->SetStayOnTop(true);
    options->SetStatusBarShowEditorZoom(true);
    options->SetFilePollingInterval(2500);
    options->SetMainMenuUseSystemFont(false);
    options->SetMainMenuUseSystemFontSize(false);
    options->SetMainMenuFontSize(13);
    options->SetSortFilesBy(2);
    form.ApplyOptions();
    const QStringList once = WindowState(form);
    // No option has changed since the first call, so a text appended or a state toggled by the
    // second run shows up as a difference.
    form.ApplyOptions();
    EXPECT_EQ(WindowState(form), once);
    // An alpha value of 200 out of 255 is an opacity of about 0.784.
    EXPECT_NEAR(form.windowOpacity(), 200 / 255.0, 0.01);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.PollTimer()->interval(), 2500);
    EXPECT_EQ(QApplication::font("QMenu").pointSize(), 13);
    EXPECT_TRUE(form.Actions()->Action(QStringLiteral("ActionFileSortFilesByName"))->isChecked());

    // The way back is tested too: the flag must be cleared again, and 255 out of 255 gives an
    // opacity of exactly 1.
    options->SetStayOnTop(false);
    options->SetAlphaBlendValue(255);
    form.ApplyOptions();
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    // The menu font is set for the whole application and would outlast this form, so the system
    // font is chosen again at the end.
    options->SetMainMenuUseSystemFont(true);
    options->SetMainMenuUseSystemFontSize(true);
    form.ApplyOptions();
}

TEST_F(MainFormOptionsTest, LanguageSwitchesAtRunTimeFromTheLanguagesFolder)
{
    // The two files give different texts for the same keys, so the checks below can tell which
    // language is in force.
    WriteLanguage(QStringLiteral("Deutsch.lng"),
        QStringLiteral("[MainForm]\r\nActionFileNew=Neue Datei\r\nActionFile=&Datei\r\n"
                       "[Constant]\r\nBookmark=Lesezeichen\r\n"));
    // "&" in a file name: the menu keeps the name in data(), the caption shows it.
    WriteLanguage(QStringLiteral("A&B.lng"),
        QStringLiteral(
            "[MainForm]\r\nActionFileNew=AB new\r\nActionFile=&File\r\n[Constant]\r\nBookmark=Bookmark\r\n"));
    TMainForm form({});
    form.FillLanguageMenu();
    QMenu* menu = form.LanguageMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The entries stand in name order, not in the order the files were written: A&B is entry 0 and
    // Deutsch is entry 1.
    EXPECT_EQ(menu->actions()[0]->data().toString(), QStringLiteral("A&B"));
    // A single "&" in a caption marks the shortcut letter, so it is doubled to be seen as a
    // character.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("A&&B"));
    EXPECT_TRUE(form.Actions()->Action(QStringLiteral("ActionToolbarMenuLanguage"))->isEnabled());

    menu->actions()[1]->trigger();
    EXPECT_EQ(OptionsContainer()->Language(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_EQ(form.Actions()->Action(QStringLiteral("ActionFileNew"))->text(), QStringLiteral("Neue Datei"));
    // This caption is put together from the constant Bookmark and a number, so it shows that
    // composed texts are renewed as well.
    EXPECT_EQ(form.Actions()->Action(QStringLiteral("ActionGoToBookmarks1"))->text(), QStringLiteral("Lesezeichen &1"));
    EXPECT_EQ(form.MainMenu(QStringLiteral("ActionFile"))->title(), QStringLiteral("&Datei"));

    // The second switch goes straight from one language to the other and must replace the German
    // texts.
    menu->actions()[0]->trigger();
    EXPECT_EQ(OptionsContainer()->Language(), QStringLiteral("A&B"));
    EXPECT_EQ(form.Actions()->Action(QStringLiteral("ActionFileNew"))->text(), QStringLiteral("AB new"));
    EXPECT_EQ(form.Actions()->Action(QStringLiteral("ActionGoToBookmarks1"))->text(), QStringLiteral("Bookmark &1"));
    EXPECT_EQ(form.MainMenu(QStringLiteral("ActionFile"))->title(), QStringLiteral("&File"));
}

TEST_F(MainFormOptionsTest, NoLanguagesFolderLeavesTheMenuEmptyAndDisabled)
{
    // Each test has a new Dir as its home, so without a call of WriteLanguage there is no language
    // file to list.
    TMainForm form({});
    form.FillLanguageMenu();
    EXPECT_TRUE(form.LanguageMenu()->isEmpty());
    EXPECT_FALSE(form.Actions()->Action(QStringLiteral("ActionToolbarMenuLanguage"))->isEnabled());
}
