#include "app/foundation/LanguageDataModule.h"

#include "LanguageTestSupport.h"
#include "inkory/core/util/InkoryTexts.h"

#include <QIODevice>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class LanguageDataModuleTest : public TProgramFolderTest {
protected:
    void TearDown() override
    {
        ResetInkoryTexts();
        TProgramFolderTest::TearDown();
    }
    TLanguageDataModule FModule;
};

TEST_F(LanguageDataModuleTest, HoldersStartWithTheBuiltInTexts)
{
    struct TCase {
        TMyMultiStringHolder* Holder;
        int Count;
        QString Name;
        QString Text;
    };
    const TCase cases[] = {
        { FModule.MultiStringHolderYesOrNo(), 17, QStringLiteral("ReplaceOccurence"),
            QStringLiteral("Replace this occurence of ''%s'' to \"%s\"?") },
        { FModule.MultiStringHolderMessage(), 9, QStringLiteral("AIChatWelcome"),
            QStringLiteral("How can I help you today?") },
        { FModule.MultiStringHolderErrorMessage(), 17, QStringLiteral("LengthOfSecretKey"),
            QStringLiteral("Length of secret key must be %d for %d bits key size.") },
        { FModule.MultiStringHolderWarningMessage(), 1, QStringLiteral("FileAccessError"),
            QStringLiteral("File %s access error.") },
        { FModule.MultiStringHolderConstant(), 184, QStringLiteral("Extended"),
            QStringLiteral("Extended - \\n, \\t, \\0") },
        { FModule.MultiStringHolderConvertConstant(), 151, QStringLiteral("UKPottle"), QStringLiteral("UK Pottles") },
        { FModule.MultiStringHolderFileTypes(), 109, QStringLiteral("7Zip"),
            QStringLiteral("7-Zip files (*.7z)|*.7z") },
        { FModule.MultiStringHolderColorConstant(), 53, QStringLiteral("SNameGradientInactiveCaption"),
            QStringLiteral("Gradien Inactive Caption") },
        { FModule.MultiStringHolderDialogConstant(), 19, QStringLiteral("SMsgDlgNoToAll"),
            QStringLiteral("N&o to All") },
        { FModule.MultiStringHolderHighlighterColorTheme(), 24, QStringLiteral("Windows 11 Dark"), QString() },
        { FModule.MultiStringHolderHighlighter(), 112, QStringLiteral("Zig"), QString() },
        { FModule.MultiStringHolderGoogleLanguages(), 134, QStringLiteral("Portuguese (Portugal, Brazil)"),
            QStringLiteral("pt") },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(c.Holder->MultipleStrings()->Count(), c.Count);
        ASSERT_NE(c.Holder->GetItemByName(c.Name), nullptr);
        if (!c.Text.isNull()) {
            EXPECT_EQ(c.Holder->GetStringByName(c.Name), c.Text);
        }
    }
}

TEST_F(LanguageDataModuleTest, GettersTrimAndMissNamesQuietly)
{
    // The built-in question is followed by an empty line, which the getter drops.
    EXPECT_TRUE(FModule.MultiStringHolderYesOrNo()
                    ->GetStringByName(QStringLiteral("CheckInternationalCharacters"))
                    .endsWith(u'\n'));
    EXPECT_TRUE(FModule.GetYesOrNoMessage(QStringLiteral("checkinternationalcharacters"))
                    .endsWith(QLatin1String("Save anyway?")));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("PreviewPage")), QStringLiteral("Page: %d of %d"));
    EXPECT_EQ(FModule.GetMessage(QStringLiteral("LatestVersion")), QStringLiteral("You are using the latest version."));
    EXPECT_EQ(FModule.GetErrorMessage(QStringLiteral("EnterPath")), QStringLiteral("Enter path."));
    EXPECT_EQ(FModule.GetWarningMessage(QStringLiteral("FileAccessError")), QStringLiteral("File %s access error."));
    EXPECT_EQ(FModule.GetConvertConstant(QStringLiteral("Knot")), QStringLiteral("Knot"));
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Command File")), QStringLiteral("Command files (*.cf)"));
    for (const QString& missing : { FModule.GetConstant(QStringLiteral("NoSuchKey")),
             FModule.GetMessage(QStringLiteral("Untitled")), FModule.GetFileTypes(QString()) })
        EXPECT_TRUE(missing.isEmpty());
}

TEST_F(LanguageDataModuleTest, FileTypesListTheRightMasks)
{
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Rust")), QStringLiteral("Rust files (*.rs)"));
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Modula-3")), QStringLiteral("Modula-3 files (*.m3;*.i3;*.ig;*.mg)"));
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("json")), QStringLiteral("JSON files (*.json)"));
}

TEST_F(LanguageDataModuleTest, MachineTranslationLanguagesByIndexAndName)
{
    EXPECT_EQ(FModule.GetGoogleLanguageNameByIndex(0), QStringLiteral("Afrikaans"));
    EXPECT_EQ(FModule.GetGoogleLanguageByIndex(0), QStringLiteral("af"));
    EXPECT_EQ(FModule.GetGoogleLanguageNameByIndex(133), QStringLiteral("Zulu"));
    EXPECT_EQ(FModule.GetGoogleLanguageByName(QStringLiteral("Meiteilon (Manipuri)")), QStringLiteral("mni-Mtei"));
    EXPECT_TRUE(FModule.GetGoogleLanguageByIndex(134).isEmpty());
    EXPECT_TRUE(FModule.GetGoogleLanguageNameByIndex(-1).isEmpty());
    EXPECT_TRUE(FModule.GetGoogleLanguageByName(QStringLiteral("Klingon")).isEmpty());
}

TEST_F(LanguageDataModuleTest, KeptTextsAreSharedNotCopiedPerCall)
{
    const QString& first = FModule.GetPConstant(QStringLiteral("Untitled"));
    const QString& again = FModule.GetPConstant(QStringLiteral("Untitled"));
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first, QStringLiteral("Untitled"));
    EXPECT_EQ(first.utf16()[first.size()], 0);
    EXPECT_EQ(FModule.GetPDialog(4), QStringLiteral("&Yes"));
    EXPECT_EQ(FModule.GetPColor(0), QStringLiteral("Black"));
    EXPECT_EQ(FModule.GetPColor(52), QStringLiteral("Custom..."));
    EXPECT_TRUE(FModule.GetPDialog(19).isEmpty());
    // A text kept before a language change stays valid after it.
    WriteLanguageFile(QStringLiteral("Deutsch.lng"), QStringLiteral("[Constant]\nUntitled=Unbenannt\n"));
    FModule.ReadLanguageFile(QStringLiteral("Deutsch"));
    EXPECT_EQ(FModule.GetPConstant(QStringLiteral("Untitled")), QStringLiteral("Unbenannt"));
    EXPECT_EQ(first, QStringLiteral("Untitled"));
}

} // namespace
