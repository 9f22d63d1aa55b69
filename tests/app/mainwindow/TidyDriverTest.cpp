/*
 * Checks the way from the program's options to a tidied document. SetTidyOptions copies the values
 * from OptionsContainer() into a TNeatwise, and TidyDocument runs with them over an editor's text
 * and returns an error, diagnostics and a changed flag. The options are one object shared by the
 * tests, so each test starts by setting the defaults. Checks that need libtidy are skipped where
 * it is not installed; the mapping, the settings file and the failure case do without it.
 */
#include "app/mainwindow/TidyDriver.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/tidy/Neatwise.h"
#include "inkory/core/control/CustomInkory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every option at its default, as the program has them after reading its settings.
class TidyDriver : public testing::Test {
protected:
    // Runs before each test, so it also clears up after one that ended early at a skip or a failed
    // assertion.
    void SetUp() override { OptionsContainer()->NoIni(); }
};

const QString Messy = QStringLiteral("<html><head><title>t</title></head><body><p>one<p>two</body></html>");

TEST_F(TidyDriver, OptionsFollowTheOptionsContainerAndTheMode)
{
    TNeatwise tidy;
    OptionsContainer()->SetTidyMakeClean(true);
    OptionsContainer()->SetTidyIndentSpaces(5);
    // True selects XML mode. The call with false reuses the same object, which shows that the mode
    // can be changed on settings already filled.
    SetTidyOptions(tidy, true);
    EXPECT_TRUE(tidy.Cleanup.Options.Contains(coMakeClean));
    EXPECT_EQ(tidy.PrettyPrint.IndentSpaces, 5);
    EXPECT_TRUE(tidy.DocumentInAndOut.Options.Contains(dioInputXML));
    EXPECT_FALSE(tidy.DocumentInAndOut.Options.Contains(dioOutputHTML));
    SetTidyOptions(tidy, false);
    EXPECT_TRUE(tidy.DocumentInAndOut.Options.Contains(dioOutputHTML));
    EXPECT_FALSE(tidy.DocumentInAndOut.Options.Contains(dioOutputXML));
    OptionsContainer()->NoIni();
}

TEST_F(TidyDriver, RunReplacesTheTextAndAnalyseLeavesIt)
{
    if (!TidyLibraryAvailable())
        GTEST_SKIP() << "libtidy is not installed";
    TInkory editor;
    editor.SetText(Messy);
    // True means analyse only: diagnostics are gathered while the text stays as it was.
    const TTidyResult analysed = TidyDocument(&editor, true);
    EXPECT_TRUE(analysed.Error.isEmpty()) << analysed.Error.toStdString();
    EXPECT_EQ(editor.Text(), Messy);
    EXPECT_FALSE(analysed.Diagnostics.isEmpty()); // missing </p>, no doctype

    const TTidyResult tidied = TidyDocument(&editor, false);
    ASSERT_TRUE(tidied.Error.isEmpty()) << tidied.Error.toStdString();
    EXPECT_TRUE(tidied.Changed) << editor.Text().toStdString();
    EXPECT_NE(editor.Text(), Messy);
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("</p>")));
    editor.DoUndo();
    EXPECT_EQ(editor.Text(), Messy); // one undo step
}

TEST_F(TidyDriver, ListChoicesMapToTheLibraryAndReachARealRun)
{
    TNeatwise tidy;
    TOptionsContainer* o = OptionsContainer();
    // The defaults ("No") mean no custom tags and lower-case attributes.
    SetTidyOptions(tidy, false);
    EXPECT_EQ(tidy.Repair.CustomTags, ctNo);
    EXPECT_EQ(tidy.Repair.UppercaseAttributes, uaNo);
    struct TCase {
        int Index;
        TNeatwiseCustomTags Tags;
        TNeatwiseUppercaseAttributes Upper;
        TNeatwiseBoolean Indent;
    };
    // One index goes into three options whose lists differ: 0 is Auto for indenting but No for the
    // others, and 2 is Blocklevel for custom tags but Yes for the others. Outside the list they
    // fall back to No, No and Yes.
    const TCase cases[] = {
        { 0, ctNo, uaNo, tbAuto },
        { 1, ctNo, uaNo, tbNo },
        { 2, ctBlocklevel, uaYes, tbYes },
        { 7, ctNo, uaNo, tbYes }, // outside the list: each option's default item
        { -1, ctNo, uaNo, tbYes },
    };
    // The settings object is reused, so the row with index 7 also shows that Blocklevel and upper
    // case from the row before are replaced.
    for (const TCase& c : cases) {
        o->SetTidyCustomTags(c.Index);
        o->SetTidyUppercaseAttributes(c.Index);
        o->SetTidyIndent(c.Index);
        SetTidyOptions(tidy, false);
        EXPECT_EQ(tidy.Repair.CustomTags, c.Tags) << c.Index;
        EXPECT_EQ(tidy.Repair.UppercaseAttributes, c.Upper) << c.Index;
        EXPECT_EQ(tidy.PrettyPrint.Indent, c.Indent) << c.Index;
    }
    EXPECT_EQ(o->TidyIndent(), -1); // the stored index is not rewritten

    // Comes after the mapping checks because those need no library.
    if (!TidyLibraryAvailable())
        GTEST_SKIP() << "libtidy is not installed";
    // Index -1 is still stored from the last row, so the defaults have to return before the real
    // runs.
    o->NoIni();
    const QString altText = QStringLiteral("Bild \u2713 \u00FC");
    // The option holds bytes, here UTF-8. The check mark has no Latin-1 code, so a wrong
    // conversion on the way would show in the result.
    o->SetTidyAltText(altText.toUtf8());
    TInkory editor;
    // The image has no alt attribute, so the run has to insert the configured text. CLASS in
    // capitals shows what the attribute option does.
    const QString page = QStringLiteral("<html><head><title>t</title></head><body><p CLASS=\"x\">a<img "
                                        "src=\"a.png\"></p></body></html>");
    editor.SetText(page);
    ASSERT_TRUE(TidyDocument(&editor, false).Changed);
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("class=\"x\""))) << editor.Text().toStdString();
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("alt=\"") + altText + u'"')) << editor.Text().toStdString();
    o->SetTidyUppercaseAttributes(2);
    // The run above replaced the text, so the second run gets the original page again.
    editor.SetText(page);
    ASSERT_TRUE(TidyDocument(&editor, false).Changed);
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("CLASS=\"x\""))) << editor.Text().toStdString();
    o->NoIni();
}

TEST_F(TidyDriver, ByteStringOptionsKeepEveryCharacterInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    // These characters take two, three and four bytes in UTF-8, beside a plain ASCII part.
    const QByteArray alt = QStringLiteral("\u00C4rger \u4E2D \U0001F600").toUtf8();
    OptionsContainer()->SetTidyAltText(alt);
    OptionsContainer()->SetTidyCSSPrefix(QByteArrayLiteral("p"));
    OptionsContainer()->WriteIniFile(file);
    // Wipes the values in memory, so what is read back must come from the file.
    OptionsContainer()->NoIni();
    OptionsContainer()->ReadIniFile(file);
    EXPECT_EQ(OptionsContainer()->TidyAltText(), alt);
    EXPECT_EQ(OptionsContainer()->TidyCSSPrefix(), QByteArrayLiteral("p"));
    OptionsContainer()->NoIni();
}

TEST_F(TidyDriver, AFailureLeavesTheDocumentAlone)
{
    TInkory editor;
    // The three trailing blanks make even a small rewrite of the text visible in the last check.
    editor.SetText(Messy + QStringLiteral("   "));
    // The third argument names the library to load, so the failure happens even where libtidy is
    // installed.
    const TTidyResult result = TidyDocument(&editor, false, QStringLiteral("libtidy-that-is-not-there.so"));
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(editor.Text(), Messy + QStringLiteral("   "));
}

} // namespace
