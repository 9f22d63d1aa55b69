/*
 * Checks how a settings file that ends in the middle of a line is detected, copied aside and cut
 * back. The parameterized test runs each cut through CheckSettingsFile and compares the copy, the
 * remaining file and the message. The plain tests cover files that must stay untouched and the
 * name of a second copy. Each test works in its own temporary folder, so copies from one cannot
 * disturb another.
 */
#include "app/foundation/SettingsFileRepair.h"

#include "app/foundation/IniFile.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ends with a line break, which is what makes it count as complete.
const QByteArray Whole = "[Options]\r\nLayout=1\r\nSkin=Dark\r\n\r\n[OpenFiles]\r\n0=/home/u/a.txt;Text;Dark;\r\n";

// Name becomes the last part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct TCutCase {
    const char* Name;
    QByteArray Content;
    QByteArray Kept; // what the settings file holds afterwards
};

class SettingsFileRepairTest : public testing::TestWithParam<TCutCase> {
protected:
    QTemporaryDir Dir;
};

} // namespace

// A file cut short is kept as it was beside the settings, and the settings file keeps
// its complete lines, so the store reads what survived and writes nothing over the rest.
TEST_P(SettingsFileRepairTest, ACutFileIsKeptBesideAndCutBackToWholeLines)
{
    const TCutCase& c = GetParam();
    const QString path = WriteTestFile(Dir, "Scrivelle.ini", c.Content);
    const TSettingsFileCheck check = CheckSettingsFile(path);
    // The checks below read the copy by the name returned here, so they make sense only if damage
    // was found.
    ASSERT_TRUE(check.Damaged);
    EXPECT_EQ(check.CopyName, path + ".damaged");
    EXPECT_EQ(ReadTestFile(check.CopyName), c.Content);
    EXPECT_EQ(ReadTestFile(path), c.Kept);
    EXPECT_TRUE(check.Message.contains(path)) << check.Message.toStdString();
    EXPECT_TRUE(check.Message.contains(check.CopyName)) << check.Message.toStdString();
    TIniFile ini(path);
    EXPECT_FALSE(ini.ReadOnly());
}

// "Skin" starts at byte 21, after lines of 11 and 10 bytes, so the first case keeps 23 bytes and
// ends in "Sk"; the cut goes back to byte 21. The second ends on the first byte of a two-byte
// character. The third has no line end, so nothing remains.
INSTANTIATE_TEST_SUITE_P(Cuts, SettingsFileRepairTest,
    testing::Values(TCutCase { "InAKey", Whole.left(Whole.indexOf("Skin") + 2), "[Options]\r\nLayout=1\r\n" },
        TCutCase { "InsideAUtf8Character", "[Options]\r\nLanguage=Fran\xc3", "[Options]\r\n" },
        TCutCase { "BeforeTheFirstLineEnd", "[Opt", "" }),
    [](const testing::TestParamInfo<TCutCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(SettingsFileCheckTest, SoundMissingAndEmptyFilesAreLeftAlone)
{
    QTemporaryDir dir;
    const QString sound = WriteTestFile(dir, "sound.ini", Whole);
    const QString empty = WriteTestFile(dir, "empty.ini", "");
    for (const QString& path : { sound, empty, dir.filePath("missing.ini") }) {
        EXPECT_FALSE(CheckSettingsFile(path).Damaged) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
    }
    EXPECT_EQ(ReadTestFile(sound), Whole);
}

TEST(SettingsFileCheckTest, AnEarlierKeptCopyIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, "Scrivelle.ini", "[Options]\r\nLay");
    // Occupies the usual name for the copy, so the new one has to move on to ".damaged2".
    WriteTestFile(dir, "Scrivelle.ini.damaged", "the first damage");
    const TSettingsFileCheck check = CheckSettingsFile(path);
    EXPECT_EQ(check.CopyName, path + ".damaged2");
    EXPECT_EQ(ReadTestFile(path + ".damaged"), "the first damage");
    EXPECT_EQ(ReadTestFile(check.CopyName), "[Options]\r\nLay");
}
