/*
 * Checks when the dialog lets a search start, how picked folders and the engine choice change its
 * controls, and that settings and histories survive from one dialog to the next. Whether OK is
 * enabled depends on the typed text and the scope, while CheckDirectories looks at the folders
 * themselves and reports through OnError. WriteIniFile of one dialog feeds ReadIniFile of the
 * next, and the grouping choice also reaches the shared OptionsContainer. The fixture keeps
 * AppParams on a temporary folder for the length of a test.
 */
#include "app/search/findinfiles/FindInFilesDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/encoding/Encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FindInFilesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first change, since TearDown restores from this copy.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
    }
    void TearDown() override { AppParams = FSaved; }

    // The path follows from AppParams, so it lies in the temporary folder just between SetUp and
    // TearDown.
    QString ListFile() const
    {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        return path;
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
};

} // namespace

TEST_F(FindInFilesDialogTest, OKFollowsTheTextAndTheScope)
{
    TFindInFilesDialog dialog;
    QStringList errors;
    dialog.OnError = [&](const QString& AMessage) { errors.append(AMessage); };
    struct Case {
        const char* Name;
        QRadioButton* Scope;
        QString Text;
        QString Directories;
        bool Enabled;
        bool Checked; // the folder check on OK passes
    } cases[] = {
        { "blank text", dialog.RadioButtonSearchAllOpenFiles, "  ", "", false, true },
        { "open files need no folder", dialog.RadioButtonSearchAllOpenFiles, "x", "", true, true },
        { "folders need a folder", dialog.RadioButtonSearchInDirectories, "x", "", false, true },
        { "existing folder", dialog.RadioButtonSearchInDirectories, "x", FDir.path(), true, true },
        { "empty piece", dialog.RadioButtonSearchInDirectories, "x", FDir.path() + ";;" + FDir.path(), true, false },
        { "missing folder only matters there", dialog.RadioButtonSearchInCurrentFile, "x", "/no/such/folder", true,
            true },
        { "missing folder", dialog.RadioButtonSearchInDirectories, "x", "/no/such/folder", true, false },
    };
    // One dialog serves all rows, so each row sets scope, text and folders anew and nothing is
    // left over from the row before.
    for (const Case& c : cases) {
        c.Scope->setChecked(true);
        dialog.SetFindWhat(c.Text);
        dialog.SetDirectories(c.Directories);
        EXPECT_EQ(dialog.ButtonOK->isEnabled(), c.Enabled) << c.Name;
        EXPECT_EQ(dialog.ComboBoxDirectories->isEnabled(), c.Scope == dialog.RadioButtonSearchInDirectories) << c.Name;
        errors.clear();
        // In the folder scope the pieces between semicolons are checked: in folder;;folder the
        // empty middle one fails, while a wholly empty text passes, as OK is disabled for it
        // already. In the other scopes a missing folder does not matter.
        EXPECT_EQ(dialog.CheckDirectories(), c.Checked) << c.Name;
        EXPECT_EQ(errors.isEmpty(), c.Checked) << c.Name;
    }
    // The list is cleared in each round, so this is the message of the last row alone.
    EXPECT_EQ(errors, QStringList { "Directory \"/no/such/folder\" does not exist" });
}

TEST_F(FindInFilesDialogTest, PickerAppendsAndShowOnlyResultFollowsTheEngine)
{
    TFindInFilesDialog dialog;
    dialog.OnPickDirectory = [](const QString&, const QString&) { return QStringLiteral("/picked"); };
    dialog.PickDirectory();
    EXPECT_EQ(dialog.Directories(), "/picked");
    // A folder already in the text is appended again, not dropped as a duplicate.
    dialog.PickDirectory();
    EXPECT_EQ(dialog.Directories(), "/picked;/picked");

    dialog.SetSearchEngine(seRegularExpression);
    EXPECT_TRUE(dialog.CheckBoxShowOnlyResult->isEnabled());
    dialog.CheckBoxShowOnlyResult->setChecked(true);
    dialog.SetSearchEngine(seNormal);
    EXPECT_FALSE(dialog.CheckBoxShowOnlyResult->isEnabled());
    // Disabling the box leaves its check alone, and ShowOnlyResult answers from the check, not
    // from the enabled state.
    EXPECT_TRUE(dialog.ShowOnlyResult());
    EXPECT_EQ(dialog.FileType(), "*.*");
}

TEST_F(FindInFilesDialogTest, SettingsAndHistoriesRoundTrip)
{
    {
        TFindInFilesDialog dialog;
        dialog.ReadIniFile(); // defaults: folders scope, subfolders
        EXPECT_TRUE(dialog.SearchInDirectories());
        EXPECT_TRUE(dialog.IncludeSubdirectories());
        EXPECT_EQ(dialog.ComboBoxFileMask->currentText(), "*.*");
        dialog.RadioButtonSearchInCurrentFile->setChecked(true);
        dialog.CheckBoxMatchCase->setChecked(true);
        dialog.CheckBoxGroupResultsByFile->setChecked(false);
        dialog.SetSearchEngine(seWildcard);
        // The text to find is already second in the list, so saving has to move it to the top and
        // not add a third entry.
        dialog.ComboBoxTextToFind->addItems({ "older", "needle" });
        dialog.SetFindWhat("needle");
        dialog.ComboBoxFileMask->setEditText("*.cpp");
        dialog.WriteIniFile();
    }
    // WriteIniFile has changed the shared options too, not just the file.
    EXPECT_FALSE(OptionsContainer()->OutputGroupResultsByFile());
    TIniFile ini(ListFile(), TEncoding::Unicode());
    QStringList items;
    ini.ReadSectionValues("TextToFindItems", items);
    EXPECT_EQ(items, (QStringList { "0=needle", "1=older" })); // the text moved to the top, once

    // A second dialog, so that the values below cannot come from the controls set above.
    TFindInFilesDialog dialog;
    dialog.ReadIniFile();
    EXPECT_TRUE(dialog.SearchInCurrentFile());
    EXPECT_TRUE(dialog.SearchMatchCase());
    EXPECT_EQ(dialog.SearchEngine(), seWildcard);
    EXPECT_EQ(dialog.FindWhat(), "needle");
    EXPECT_EQ(dialog.ComboBoxFileMask->currentText(), "*.cpp");
    EXPECT_FALSE(dialog.CheckBoxGroupResultsByFile->isChecked());
}
