/*
 * Checks the replace dialog against real editors and a settings file in a temporary folder.
 * GetSearchOptions and GetReplaceOptions copy the dialog's choices into an editor, and the former
 * also remembers the editor's own search settings, which reject gives back. An editor that is
 * destroyed or removed in between has to be left out of that. Settings travel between dialogs
 * through the INI file, whose place follows from the global AppParams.
 */
#include "app/search/replace/ReplaceDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReplaceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AppParams is global, so it is saved here and put back in TearDown to keep the temporary
        // path from later tests.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
    }
    void TearDown() override { AppParams = FSaved; }

    // Asks the program for the path instead of building it, so that a test writes the same file
    // the dialog reads.
    QString IniFile() const
    {
        QString path;
        GetDataFilename(dfIni, QString(), path);
        return path;
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
};

} // namespace

TEST_F(ReplaceDialogTest, OptionsGoIntoEditorsAndTheirOwnComeBackOnClose)
{
    TReplaceDialog dialog;
    TInkory editor;
    editor.SetText("alpha beta alpha");
    TInkorySearch* search = editor.Search();
    // These settings differ from what the dialog will apply, so both the change and the later
    // return can be seen.
    search->SetEngine(seWildcard);
    search->SetOption(soCaseSensitive, true);
    search->SetOption(soWrapAround, false);
    search->SetSearchText("beta");

    dialog.CheckBoxMatchCase->setChecked(false);
    dialog.CheckBoxWholeWords->setChecked(true);
    dialog.SetSearchEngine(seRegularExpression);
    dialog.GetSearchOptions(&editor);
    EXPECT_EQ(search->Engine(), seRegularExpression);
    EXPECT_FALSE(search->Options().Contains(soCaseSensitive));
    EXPECT_TRUE(search->Options().Contains(soWholeWordsOnly));
    EXPECT_TRUE(search->Options().Contains(soWrapAround));

    // A second call keeps the first saved settings.
    search->SetEngine(seNormal);
    // Had this call saved the settings again, reject would bring back seNormal instead of
    // seWildcard.
    dialog.GetSearchOptions(&editor);
    search->SetSearchText("alpha");

    dialog.reject();
    EXPECT_EQ(search->Engine(), seWildcard);
    EXPECT_TRUE(search->Options().Contains(soCaseSensitive));
    EXPECT_FALSE(search->Options().Contains(soWholeWordsOnly));
    EXPECT_FALSE(search->Options().Contains(soWrapAround));
    EXPECT_EQ(search->SearchText(), "beta");
}

TEST_F(ReplaceDialogTest, ReplaceOptionsAndReplaceAllHoldOnlyForItsPress)
{
    TReplaceDialog dialog;
    TInkory editor;
    dialog.RadioButtonDirectionBackward->setChecked(true);
    dialog.RadioButtonDeleteLine->click();
    // Deleting a line needs no replacement text, so the box for it is disabled.
    EXPECT_FALSE(dialog.ComboBoxReplaceWith->isEnabled());
    EXPECT_FALSE(dialog.RadioButtonReplaceWith->isChecked());

    bool allDuringPress = false;
    // The replace-all option holds only while the action runs, so it is read inside the handler
    // and kept for the check after it.
    dialog.ReplaceAllEvent = [&](QObject*) {
        dialog.GetReplaceOptions(&editor);
        allDuringPress = editor.Replace()->Options().Contains(roReplaceAll);
    };
    dialog.SetSearchFor(" "); // blanks are a search text
    ASSERT_TRUE(dialog.ActionReplaceAll()->isEnabled());
    dialog.ActionReplaceAll()->trigger();
    EXPECT_TRUE(allDuringPress);

    dialog.GetReplaceOptions(&editor);
    const TInkoryReplace* replace = editor.Replace();
    EXPECT_FALSE(replace->Options().Contains(roReplaceAll));
    EXPECT_TRUE(replace->Options().Contains(roBackwards));
    EXPECT_TRUE(replace->Options().Contains(roPrompt));
    EXPECT_EQ(replace->Action(), rtaDeleteLine);

    dialog.SetSearchFor("");
    EXPECT_FALSE(dialog.ActionFindNext()->isEnabled());
}

TEST_F(ReplaceDialogTest, EditorDestroyedWhileListed)
{
    TReplaceDialog dialog;
    auto editor = std::make_unique<TInkory>();
    dialog.GetSearchOptions(editor.get());
    EXPECT_TRUE(dialog.InDictionary(editor.get()));
    // The dialog still lists the editor when it is destroyed, so its entry must be gone before
    // reject restores settings.
    editor.reset();
    dialog.reject(); // must not touch the destroyed control

    TInkory other;
    dialog.GetSearchOptions(&other);
    dialog.RemoveEditorFromDictionary(&other);
    EXPECT_FALSE(dialog.InDictionary(&other));
}

TEST_F(ReplaceDialogTest, SettingsRoundTripAndTheLastReplaceActionWins)
{
    {
        TIniFile ini(IniFile());
        // Two replace actions are stored as true on purpose; DeleteLine wins over AddLineBreak
        // when they are read.
        ini.WriteBool("ReplaceOptions", "AddLineBreak", true);
        ini.WriteBool("ReplaceOptions", "DeleteLine", true);
        ini.WriteBool("ReplaceOptions", "ReplaceWith", false);
        ini.WriteBool("ReplaceOptions", "CaseSensitive", true);
        ini.WriteBool("ReplaceOptions", "AllOpenFiles", true);
        ini.WriteBool("ReplaceOptions", "WholeFile", false);
        ini.WriteInteger("ReplaceOptions", "Engine", 2);
        // The values must be in the file before the dialog opens it.
        ini.UpdateFile();
    }
    TReplaceDialog dialog;
    dialog.ReadIniFile();
    EXPECT_TRUE(dialog.RadioButtonDeleteLine->isChecked());
    EXPECT_FALSE(dialog.RadioButtonAddLineBreak->isChecked());
    EXPECT_TRUE(dialog.CheckBoxMatchCase->isChecked());
    EXPECT_FALSE(dialog.ReplaceInActiveFile());
    // The engine is stored as a number, and the 2 written above reads back as the regular
    // expression engine.
    EXPECT_EQ(dialog.SearchEngine(), seRegularExpression);

    dialog.RadioButtonReplaceWith->click();
    dialog.CheckBoxPromptOnReplace->setChecked(false);
    dialog.SetSearchEngine(seWildcard);
    dialog.WriteIniFile();
    // A fresh dialog can know these choices only from the file, which proves that they were
    // written.
    TReplaceDialog second;
    second.ReadIniFile();
    EXPECT_TRUE(second.RadioButtonReplaceWith->isChecked());
    EXPECT_TRUE(second.ComboBoxReplaceWith->isEnabled());
    EXPECT_FALSE(second.CheckBoxPromptOnReplace->isChecked());
    EXPECT_EQ(second.SearchEngine(), seWildcard);
}
