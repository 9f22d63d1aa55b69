/*
 * Tests a set of independent helper functions for forms, skins, versions and combo boxes, mostly
 * with tables of input and expected output. No state is shared between the tests. The last one
 * starts a real program and therefore needs a Unix shell.
 */
#include "app/foundation/forms/CommonUtils.h"
#include "platform/runtime/Exception.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

TEST(CommonUtils, CompareVersion)
{
    struct Case {
        const char* A;
        const char* B;
        // The sign is the reverse of the usual compare: 1 means B is newer, -1 that A is newer.
        // Parts are compared as numbers, so 1.10 is newer than 1.9. A missing part ranks below 0,
        // which makes "1" older than "1.0", and so does a part that is not a number, as in "1.x".
        int Expected;
    } cases[] = {
        { "1.2.3", "1.2.4", 1 },
        { "1.10", "1.9", -1 },
        { "1.0", "1.0", 0 },
        { "1", "1.0", 1 },
        { "1.0", "1", -1 },
        { "2.10", "2.9", -1 },
        { "1.x", "1.0", 1 },
        { "", "", 0 },
        { "3", "2.99", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersion(c.A, c.B), c.Expected) << c.A << " vs " << c.B;
}

TEST(CommonUtils, DarkColoursAndDarkSkins)
{
    EXPECT_TRUE(IsColorDark(clBlack));
    EXPECT_FALSE(IsColorDark(clWhite));
    EXPECT_TRUE(IsColorDark(RGBToColor(0, 0, 255))); // blue weighs little
    EXPECT_FALSE(IsColorDark(RGBToColor(0, 255, 0))); // green weighs most
    // Middle grey still counts as dark, so the limit lies above 128.
    EXPECT_TRUE(IsColorDark(RGBToColor(128, 128, 128)));
    TSkinManager skin;
    skin.SetSkinName("Windows 11 dark");
    EXPECT_TRUE(IsDarkSkin(&skin));
    // A name without the word "dark" can count as dark too.
    skin.SetSkinName("wOt");
    EXPECT_TRUE(IsDarkSkin(&skin));
    skin.SetSkinName("Windows 11");
    EXPECT_FALSE(IsDarkSkin(&skin));
}

TEST(CommonUtils, CommonSkinSectionsText)
{
    TSkinManager skin;
    const QString text = GetCommonSkinSections(&skin, false, "clRed", "clWhite");
    EXPECT_TRUE(
        text.startsWith("[EDIT_NOBORDER]\r\nPARENTCLASS=EDIT\r\nBORDERSMASK=NA\r\nBORDERWIDTH=0\r\n\r\n[HLTAB]\r\n"));
    // Colours are written as decimal numbers with red in the lowest byte: clRed is 255 and clWhite
    // 16777215.
    EXPECT_TRUE(text.contains("[HLTAB]\r\nPARENTCLASS=TABTOP\r\nCOLOR=255\r\nHOTCOLOR=255\r\nFONTCOLOR=16777215\r\n"));
    EXPECT_TRUE(text.endsWith("[ROLLOUT_TITLE_HL]\r\nPARENTCLASS=PANEL_LOW\r\nCOLOR=255\r\nFONTCOLOR=16777215"));
    // Blank lines stand only between sections, so six of them mean seven sections, with no line
    // break after the last.
    EXPECT_EQ(text.count("\r\n\r\n"), 6);
    EXPECT_TRUE(text.contains("HOTCOLOR=255\r\nCOLOR2=255\r\nOUTERMASK=NA\r\nOUTOPACITY=40"));
    // Numbers are colours too; system colours come out as signed decimals.
    EXPECT_TRUE(GetCommonSkinSections(&skin, false, "clHighlight", "0").contains("COLOR=-16777203"));
    // An unknown colour name must throw and not turn into some default colour.
    EXPECT_THROW(GetCommonSkinSections(&skin, false, "reddish", "clWhite"), EConvertError);

    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    skin.SetPalette(palette);
    // With the flag set, the colours come from the skin's palette. Red is the low byte, so 10 20
    // 30 becomes 0x302010, while the style sheet below keeps the web order #102030.
    EXPECT_TRUE(GetCommonSkinSections(&skin, true, "", "").contains(QString("COLOR=%1").arg(0x302010)));
    EXPECT_TRUE(CommonSkinSectionsStyleSheet(QColor(0x10, 0x20, 0x30), Qt::white).contains("#102030"));
}

TEST(CommonUtils, FormPositionOnOneAndTwoScreens)
{
    const QList<QRect> one { QRect(0, 0, 1920, 1080) };
    const QList<QRect> two { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    // Centring the 400 x 300 form here gives 100 + (1000 - 400) / 2 = 400 and 100 + (800 - 300) /
    // 2 = 350.
    const QRect main(100, 100, 1000, 800);
    // Centring on the screen gives (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
    const QRect primary(0, 0, 1920, 1080);
    const QSize form(400, 300);
    struct Case {
        const char* Name;
        QList<QRect> Monitors;
        // A stored position is kept if more than 100 pixels of the form are on a screen in both
        // directions: at left 1819 there are 1920 - 1819 = 101, at 1820 only 100. 0, 0 is treated
        // as no stored position.
        int Left, Top;
        bool CenterOnMain;
        QPoint Expected;
    } cases[] = {
        { "stored position on screen", one, 50, 60, true, { 50, 60 } },
        { "origin always centres", one, 0, 0, true, { 400, 350 } },
        { "origin without main centres on screen", one, 0, 0, false, { 760, 390 } },
        { "second screen kept", two, 2000, 100, true, { 2000, 100 } },
        { "second screen gone", one, 2000, 100, true, { 400, 350 } },
        { "100 pixels overlap is not enough", one, 1820, 10, false, { 760, 390 } },
        { "101 pixels overlap is enough", one, 1819, 10, false, { 1819, 10 } },
        { "101 wide but 100 high is not", one, 100, 980, false, { 760, 390 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormPosition(form, c.Left, c.Top, c.CenterOnMain, c.Monitors, main, primary), c.Expected) << c.Name;
}

TEST(CommonUtils, KeepRectInWorkArea)
{
    // The function keeps 3 pixels free at the edges: the rightmost left is 1000 - 300 - 3 = 697,
    // the lowest top 700 - 200 - 3 = 497. A sizeable form that is too tall shrinks to 700 - 6 =
    // 694; a fixed one keeps its height and runs past the bottom.
    const QRect work(0, 0, 1000, 700);
    struct Case {
        const char* Name;
        QRect Form;
        bool Sizeable;
        QRect Expected;
    } cases[] = {
        { "inside stays", { 10, 10, 300, 200 }, true, { 10, 10, 300, 200 } },
        { "above and left", { -50, -20, 300, 200 }, true, { 3, 3, 300, 200 } },
        { "past bottom right", { 900, 600, 300, 200 }, false, { 697, 497, 300, 200 } },
        { "too tall, sizeable shrinks", { 10, 10, 300, 900 }, true, { 10, 3, 300, 694 } },
        { "too tall, fixed keeps size", { 10, 10, 300, 900 }, false, { 10, 3, 300, 900 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepRectInWorkArea(c.Form, work, c.Sizeable), c.Expected) << c.Name;
}

TEST(CommonUtils, ComboBoxHistoryHelpers)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({ "a", "b", "c" });
    combo.setCurrentText("b");
    // Existing text moves to the top and is not added twice, so the count stays at 3.
    EXPECT_EQ(InsertTextToComboBoxItems(&combo), 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "b");
    EXPECT_EQ(combo.currentText(), "b");
    combo.setCurrentText("");
    // Empty text is not worth a history entry: -1 is returned and the list stays as it was.
    EXPECT_EQ(InsertTextToComboBoxItems(&combo), -1);
    EXPECT_EQ(combo.count(), 3);

    combo.setCurrentText("typed");
    // The number before "=" gives the order, not the place in the list: 0=x comes first, then 1=y.
    // The second x is a duplicate and is left out, and 7, which follows a gap, does not appear.
    // The typed text survives the refill.
    FillComboBoxFromValueList({ "1=y", "0=x", "2=x", "7=z" }, &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "x");
    EXPECT_EQ(combo.itemText(1), "y");
    EXPECT_EQ(combo.currentText(), "typed");
}

TEST(CommonUtils, SkinIndexMappingsAndSmallHelpers)
{
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(ArrowStyleToIndex(IndexToArrowStyle(i)), i);
    // An index outside 0 to 4 falls back to the default style.
    EXPECT_EQ(IndexToArrowStyle(9), TacArrowsStyle::arsDefault);
    EXPECT_EQ(ArrowStyleToIndex(TacArrowsStyle::arsSolid1), 3);
    // 5 is out of range here and comes back as 1, so this fallback is not the first entry.
    EXPECT_EQ(OptimizingPriorityToIndex(IndexToOptimizingPriority(5)), 1);
    EXPECT_EQ(IndexToOptimizingPriority(0), TacOptimizingPriority::opSpeed);
    EXPECT_TRUE(IntegerInArray(3, { 1, 3 }));
    EXPECT_FALSE(IntegerInArray(2, {}));
    int value = 4;
    // Returns the value from before the increment and changes the variable through its reference.
    EXPECT_EQ(PostInc(value), 4);
    EXPECT_EQ(value, 5);
    TSkinManager skin;
    SetSkinAnimations(&skin, true);
    EXPECT_EQ(skin.Animations.BlendOnMoving, 200);
    EXPECT_EQ(skin.Animations.Minimizing, 40);
    SetSkinAnimations(&skin, false);
    EXPECT_EQ(skin.Animations.SkinChanging, 0);
}

TEST(CommonUtils, ShellOpenStartsTheProgramWithTheFileAsOneArgument)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("seen");
    const QString script = dir.filePath("record.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + "'\n").toUtf8());
    // Must be closed before the start: Linux refuses to run a file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A shell would split this name at the blanks and the semicolon and run the part in $(); it
    // has to arrive as a single, unchanged argument.
    const QString tricky = "a file; rm -rf x $(echo y).txt";
    ASSERT_TRUE(ShellOpen(tricky, script));
    // ShellOpen does not wait for the program, so the marker is polled for at most 500 x 10 ms,
    // about five seconds.
    for (int i = 0; i < 500 && !QFile::exists(marker); ++i)
        QThread::msleep(10);
    QFile seen(marker);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(seen.readAll()), tricky);
    EXPECT_FALSE(ShellOpen("x", dir.filePath("missing-program")));
}
