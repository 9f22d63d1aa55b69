// Skins in the main window, "-noskin" for one run, the user's own highlighters and
// themes in the per-user folder, custom scaling, the end of moving or sizing and the
// status bar under the documents.
#include "app/mainwindow/MainFormSkin.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StatusBarPanels.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/MultiStringHolder.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds main windows against a throwaway home and settings folder and checks what they do to the
// program-wide state: the skin manager, AppParams, the options and the application's style. A test
// fills a settings file or the options first, then constructs TMainForm or calls ApplyOptions,
// because the values are picked up at those points. SetUp and TearDown both switch skinning off
// and apply that, so tests can run in any order within one process. A few tests need no window and
// call the skin, scaling and external-text functions directly.
class MainFormSkinTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Everything below writes under this folder, so without it the test stops here.
        ASSERT_TRUE(Dir.isValid());
        // Windows of earlier tests may have left their skin on.
        SkinManager()->SetActive(false);
        SkinManager()->Apply();
        // The per-user folders lie under this test's own home.
        SavedHome = qgetenv("HOME");
        // The old value has to be taken before this, as TearDown puts it back for the tests that
        // follow.
        qputenv("HOME", Dir.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        // The reset comes before IniPath is set; the other way round it would wipe the path again.
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        // The temporary folder starts out empty, so the settings folder has to be made.
        QDir().mkpath(AppParams.IniPath);
    }

    void TearDown() override
    {
        // Other tests of this program expect the application's own look.
        SkinManager()->SetActive(false);
        SkinManager()->Apply();
        qputenv("HOME", SavedHome);
        AppParams = TAppParams {};
        // The options are reached through one shared accessor and outlive a test's form, so what a
        // test set there is dropped here.
        OptionsContainer()->NoIni();
    }

    // GetDataFilename hands the path back through its last argument. A test writes to this file
    // before it creates the form, which is how the form gets its settings.
    static QString IniFilename()
    {
        QString path;
        GetDataFilename(dfIni, QString(), path);
        return path;
    }

    // Joins the style name, the Base colour and the style sheet into one string, so a change in
    // any of the three shows up in a single comparison. Other palette colours are not covered.
    static QString Look()
    {
        return QApplication::style()->name() + u'|' + QApplication::palette().color(QPalette::Base).name() + u'|'
            + qApp->styleSheet();
    }

    // Runs the event loop in slices of at most 10 ms until the condition holds or the time is up.
    // The condition is asked once more at the end, so one that comes true in the last slice still
    // counts. If it holds from the start, no events are processed.
    static bool WaitFor(const std::function<bool()>& ACondition, int AMilliseconds = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ACondition() && clock.elapsed() < AMilliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ACondition();
    }

    // Removed with the fixture object, and since gtest makes a new one for each test, no test sees
    // another's files.
    QTemporaryDir Dir;
    QByteArray SavedHome;
};

} // namespace

// The run-wide switch must win over the stored option without changing it, so the file, the option
// and the manager are checked separately.
TEST_F(MainFormSkinTest, NoSkinTurnsSkinningOffForTheRunWithoutStoringIt)
{
    {
        // The block ends the ini object before the form reads the same file.
        TIniFile ini(IniFilename());
        ini.WriteBoolean(QStringLiteral("Options"), QStringLiteral("EnableSkinEngine"), true);
    }
    // Taken before this test has any window, as the reference for an unskinned run.
    const QString own = Look();
    AppParams.SkinActive = false; // as "-noskin" leaves it
    {
        TMainForm form({});
        // The option keeps its stored value; only the manager stays inactive.
        EXPECT_TRUE(OptionsContainer()->EnableSkinEngine());
        EXPECT_FALSE(SkinManager()->Active());
        EXPECT_FALSE(form.ReadActionStateInputs().SkinActive); // title-bar lists stay hidden
        EXPECT_EQ(Look(), own);
        form.FormDestroy();
    }
    TIniFile ini(IniFilename());
    // The default is false, so a key that went missing fails here just as a changed one would.
    EXPECT_TRUE(ini.ReadBoolean(QStringLiteral("Options"), QStringLiteral("EnableSkinEngine"), false));

    // The next run without the switch is skinned again, and applying twice changes nothing.
    AppParams.SkinActive = true;
    TMainForm form({});
    EXPECT_TRUE(SkinManager()->Active());
    EXPECT_TRUE(form.ReadActionStateInputs().SkinActive);
    const QString skinned = Look();
    EXPECT_NE(skinned, own);
    form.ApplyOptions();
    form.ApplyOptions();
    EXPECT_EQ(Look(), skinned);
}

// Reads in.ini into a manager, writes that manager to out.ini and compares the two files key by
// key, so a setting lost in either direction is noticed.
TEST_F(MainFormSkinTest, SkinSettingsRoundTripAndTheirDefaults)
{
    const QString source = Dir.filePath(QStringLiteral("in.ini"));
    {
        TIniFile ini(source);
        // A name that matches no skin has to survive the round trip rather than be replaced by the
        // default.
        ini.WriteString("Options", "SelectedSkin", "No such skin");
        ini.WriteInteger("Options", "SkinHueOffset", 40);
        ini.WriteInteger("Options", "SkinSaturation", -20);
        ini.WriteInteger("Options", "SkinBrightness", 15);
        ini.WriteBoolean("Options", "SkinAllowGlowing", true);
        ini.WriteBoolean("Options", "SkinExtendedBorders", true);
        ini.WriteInteger("Options", "SkinExtendedBordersMode", 1);
        ini.WriteInteger("Options", "ArrowStyle", 4);
        ini.WriteInteger("Options", "OptimizingPriority", 1);
        ini.WriteInteger("Options", "SkinFontMode", 2);
        ini.WriteString("Options", "SkinFont", "DejaVu Sans");
        // The value holds equals signs of its own; just the first one in the line may split key
        // from value.
        ini.WriteString("SkinKeys", "0", "a=b=c");
    }
    TSkinManager skin;
    {
        TIniFile ini(source);
        ReadSkinSettings(ini, skin, true);
    }
    EXPECT_EQ(skin.SkinName(), QStringLiteral("No such skin"));
    EXPECT_EQ(skin.HueOffset, 40);
    EXPECT_EQ(skin.Saturation, -20);
    EXPECT_EQ(skin.Brightness, 15);
    EXPECT_TRUE(skin.Stored.AllowGlowing);
    // No key written above bears this name, so the value does not simply come from the file.
    EXPECT_EQ(skin.Animations.BlendOnMoving, 200);
    EXPECT_EQ(skin.SkinKeys, QStringList { QStringLiteral("a=b=c") });

    const QString target = Dir.filePath(QStringLiteral("out.ini"));
    {
        TIniFile ini(target);
        WriteSkinSettings(ini, skin);
    }
    TIniFile in(source), out(target);
    // The fallbacks differ, "?" and "!", so a key missing from both files cannot pass as equal.
    for (const char* key : { "SelectedSkin", "SkinHueOffset", "SkinSaturation", "SkinBrightness", "SkinAllowGlowing",
             "SkinExtendedBorders", "SkinExtendedBordersMode", "ArrowStyle", "OptimizingPriority", "SkinFontMode",
             "SkinFont" })
        EXPECT_EQ(out.ReadString("Options", key, "?"), in.ReadString("Options", key, "!")) << key;
    // The keys were read into the manager above, but writing leaves them out.
    EXPECT_FALSE(out.SectionExists(QStringLiteral("SkinKeys")));

    // A settings file without the keys gives saturation 0; no settings file gives 10.
    TSkinManager fresh;
    {
        TIniFile empty(Dir.filePath(QStringLiteral("empty.ini")));
        ReadSkinSettings(empty, fresh, false);
    }
    EXPECT_EQ(fresh.Saturation, 0);
    EXPECT_EQ(fresh.SkinName(), TSkinManager::DefaultSkinName());
    // Works on the manager that has just read 0, so the 10 must be set here and cannot be left
    // over from construction.
    SetNoIniSkinSettings(fresh);
    EXPECT_EQ(fresh.Saturation, 10);
}

// Covers three cases: "Kept" has no file and gets one, "Mine" has a file that replaces the
// built-in text, and "Empty" has no text and gets no file.
TEST_F(MainFormSkinTest, ExternalTextsAreWrittenToAndReadFromTheUserFolder)
{
    const QString folder = ExternalDataFolder(QStringLiteral("Highlighters"));
    EXPECT_TRUE(folder.startsWith(Dir.path())) << qPrintable(folder);
    EXPECT_FALSE(folder.startsWith(QCoreApplication::applicationDirPath()));

    TMyMultiStringHolder holder;
    // The holder stores lines, so the text is split at line breaks; GetStringByName gives it back
    // joined.
    const auto add = [&holder](const QString& AName, const QString& AText) {
        TMyMultiStringHolderCollectionItem* item = holder.MultipleStrings()->Add();
        item->SetName(AName);
        item->SetStrings(AText.split(u'\n'));
    };
    add(QStringLiteral("Kept"), QStringLiteral("{\n  \"built\": 1\n}"));
    add(QStringLiteral("Mine"), QStringLiteral("{ \"built\": 2 }"));
    add(QStringLiteral("Empty"), QString());
    QDir().mkpath(folder);
    {
        QFile mine(folder + QStringLiteral("/Mine.json"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        // The two bytes are the UTF-8 form of U+00E4, which shows that the file is decoded as
        // UTF-8.
        mine.write("{ \"user\": \"\xc3\xa4\" }");
    }
    // Counts just "Mine", the text taken from a file; writing "Kept" out does not add to it.
    EXPECT_EQ(LoadExternalTexts(holder, folder), 1);
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("Mine")), QStringLiteral("{ \"user\": \"\u00e4\" }"));
    // The missing one was written for the user to edit, exactly as built in.
    QFile kept(folder + QStringLiteral("/Kept.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), QStringLiteral("{\n  \"built\": 1\n}"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Empty.json")));
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("Kept")), QStringLiteral("{\n  \"built\": 1\n}"));
}

// Compares file names in the program's folder before and after; contents are not compared.
TEST_F(MainFormSkinTest, ExternalHighlightersAndThemesNeverTouchTheProgramFolder)
{
    const QString program = GetProgramDataPath(QStringLiteral("Highlighters"));
    const QStringList before = QDir(program).entryList(QDir::Files);
    OptionsContainer()->NoIni();
    TMainForm form({});
    OptionsContainer()->SetUseExternalHighlighters(true);
    OptionsContainer()->SetUseExternalColorThemes(true);
    // The options were set after the form was constructed, so both loads are called by hand.
    form.LoadExternalHighlighters();
    form.LoadExternalColorThemes();
    EXPECT_EQ(QDir(program).entryList(QDir::Files), before);
    EXPECT_FALSE(QDir(ExternalDataFolder(QStringLiteral("Highlighters"))).entryList({ "*.json" }).isEmpty());
    EXPECT_FALSE(QDir(ExternalDataFolder(QStringLiteral("Themes"))).entryList({ "*.json" }).isEmpty());
}

// The factor is the pixels per inch divided by 96: 144 / 96 = 1.5 and 120 / 96 = 1.25. A factor of
// 1, mode 0 and values of zero or below give an empty string, meaning no factor.
TEST_F(MainFormSkinTest, CustomScalingGivesTheScaleFactor)
{
    struct Case {
        int Scaling, PixelsPerInch;
        const char* Factor;
    } cases[] = {
        { 0, 144, "" }, // the screen's own scaling
        { 1, 96, "" },
        { 1, 144, "1.5" },
        { 1, 120, "1.25" },
        { 2, 192, "2" },
        { 1, 0, "" },
        { 1, -5, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleFactorFor(c.Scaling, c.PixelsPerInch), QString::fromLatin1(c.Factor))
            << c.Scaling << " " << c.PixelsPerInch;
    const QString ini = Dir.filePath(QStringLiteral("scale.ini"));
    EXPECT_EQ(ReadScaleFactor(ini), QString()); // no settings file yet
    {
        TIniFile file(ini);
        file.WriteInteger("Options", "Scaling", 1);
        file.WriteInteger("Options", "PixelsPerInch", 168);
    }
    // 168 / 96 = 1.75.
    EXPECT_EQ(ReadScaleFactor(ini), QStringLiteral("1.75"));
}

TEST_F(MainFormSkinTest, MovingOrSizingEndsOnceAfterTheWindowSettles)
{
    TMainForm form({});
    form.show();
    form.SizeMoveTimer()->setInterval(30);
    // Showing the window may itself start the timer; that must run out before the ends are
    // counted.
    ASSERT_TRUE(WaitFor([&form] { return !form.SizeMoveTimer()->isActive(); }));
    const int ends = form.SizeMoveEnds();
    // No events are processed between the resizes, so the timer cannot fire and the count must
    // stand still.
    for (int i = 0; i < 5; ++i)
        form.resize(600 + i * 10, 500);
    EXPECT_EQ(form.SizeMoveEnds(), ends);
    ASSERT_TRUE(WaitFor([&form, ends] { return form.SizeMoveEnds() > ends; }));
    EXPECT_EQ(form.SizeMoveEnds(), ends + 1);
    QElapsedTimer quiet;
    quiet.start();
    // 100 ms is more than three intervals of 30 ms, enough for a wrongly repeated end to show.
    while (quiet.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(form.SizeMoveEnds(), ends + 1);
}

TEST_F(MainFormSkinTest, StatusBarStandsUnderTheDocumentsWhenAsked)
{
    TMainForm form({});
    // Kept from before the move, because later checks must tell this bar from whatever statusBar()
    // returns then.
    QStatusBar* real = form.statusBar();
    QLabel* hint = form.StatusBarPanels()->LabelStatusBarHint;
    ASSERT_FALSE(form.centralWidget()->isAncestorOf(hint));

    OptionsContainer()->SetStatusBarShowUnderEditor(true);
    form.ApplyOptions();
    // Fetched again after ApplyOptions, since the central widget may be a different one now.
    QWidget* central = form.centralWidget();
    EXPECT_TRUE(central->isAncestorOf(real));
    EXPECT_TRUE(central->isAncestorOf(hint));
    form.ApplyOptions(); // twice: the same place
    EXPECT_EQ(form.centralWidget(), central);
    EXPECT_TRUE(central->isAncestorOf(real));

    // What is said to "the status bar" reaches the one under the documents.
    form.statusBar()->showMessage(QStringLiteral("hello"));
    EXPECT_EQ(real->currentMessage(), QStringLiteral("hello"));
    form.statusBar()->clearMessage();
    EXPECT_TRUE(real->currentMessage().isEmpty());
    form.statusBar()->setVisible(false);
    // The form is not shown in this test, so isVisible would be false throughout; isVisibleTo asks
    // what would be seen if it were.
    EXPECT_FALSE(real->isVisibleTo(&form));
    form.statusBar()->setVisible(true);
    EXPECT_TRUE(real->isVisibleTo(&form));

    OptionsContainer()->SetStatusBarShowUnderEditor(false);
    form.ApplyOptions();
    EXPECT_EQ(form.statusBar(), real);
    EXPECT_FALSE(form.centralWidget()->isAncestorOf(real));
    EXPECT_TRUE(real->isVisibleTo(&form));
    EXPECT_TRUE(real->isAncestorOf(hint));
}

TEST_F(MainFormSkinTest, ConfirmedOptionsReloadTheThemesOfEveryColumn)
{
    TMainForm form({});
    form.ReportError = [](const QString&) {};
    form.SetLayout(1);
    ASSERT_TRUE(form.FEditor2);
    QList<TInkory*> editors;
    for (TEditor* editor : { form.FEditor1.get(), form.FEditor2.get() }) {
        editor->New();
        editors << editor->GetActiveEditor();
    }
    QList<TColor> loaded;
    // Each editor's loaded colour is remembered and then overwritten with red, so only a real
    // reload can bring it back.
    for (TInkory* editor : editors) {
        loaded << editor->Colors()->SelectionBackground();
        editor->Colors()->SetSelectionBackground(clRed);
    }
    form.show();
    // Queued before the action runs, because the trigger does not return until the modal dialog is
    // closed. The dialog's own event loop then runs this and presses OK.
    QTimer::singleShot(0, [] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    form.Actions()->Action(QStringLiteral("ActionToolsOptions"))->trigger();
    for (int i = 0; i < editors.size(); ++i)
        EXPECT_EQ(editors[i]->Colors()->SelectionBackground(), loaded[i]) << i;
}
