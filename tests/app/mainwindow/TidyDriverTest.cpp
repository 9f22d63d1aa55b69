#include "app/mainwindow/TidyDriver.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/tidy/Neatwise.h"
#include "inkory/core/control/CustomInkory.h"

#include <gtest/gtest.h>

namespace {

// Every option at its default, as the program has them after reading its settings.
class TidyDriver : public testing::Test {
protected:
    void SetUp() override { OptionsContainer()->NoIni(); }
};

const QString Messy = QStringLiteral("<html><head><title>t</title></head><body><p>one<p>two</body></html>");

TEST_F(TidyDriver, OptionsFollowTheOptionsContainerAndTheMode)
{
    TNeatwise tidy;
    OptionsContainer()->SetTidyMakeClean(true);
    OptionsContainer()->SetTidyIndentSpaces(5);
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

TEST_F(TidyDriver, AFailureLeavesTheDocumentAlone)
{
    TInkory editor;
    editor.SetText(Messy + QStringLiteral("   "));
    const TTidyResult result = TidyDocument(&editor, false, QStringLiteral("libtidy-that-is-not-there.so"));
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(editor.Text(), Messy + QStringLiteral("   "));
}

} // namespace
