#include "app/mainwindow/MainFormDirectory.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/search/directory/Directory.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileTreeView.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormDirectoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
        QDir().mkpath(Folder());
        WriteTestFile(Dir, QStringLiteral("tree/a.txt"), "alpha\n");
        DirectoryPrompts().AskYesOrNo = [](const QString&) { return true; };
    }

    void TearDown() override
    {
        ResetDirectoryPrompts();
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    QString Folder() const { return Dir.filePath(QStringLiteral("tree")); }

    std::unique_ptr<TMainForm> Make()
    {
        auto form = std::make_unique<TMainForm>(QStringList());
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        return form;
    }

    static void Show(TMainForm& AForm)
    {
        AForm.resize(900, 600);
        AForm.show();
        QApplication::processEvents();
    }

    // A local tab on the test folder with its file a.txt selected.
    void OpenTab(TMainForm& AForm)
    {
        AForm.FDirectory->OpenDirectory(
            QStringLiteral("Tree"), Folder(), Folder() + QStringLiteral("/a.txt"), 0, true, 0, QStringLiteral("*.*"));
        AForm.FDirectoryPanel->SetPanelVisible(true);
        AForm.UpdateActionStates();
    }

    QTemporaryDir Dir;
    QStringList Errors;
};

} // namespace

TEST_F(MainFormDirectoryTest, PanelSitsBesideTheColumnsAndFollowsItsCommands)
{
    auto form = Make();
    Show(*form);
    TMainFormDirectory* panel = form->FDirectoryPanel.get();
    EXPECT_FALSE(panel->PanelVisible()); // hidden by default
    EXPECT_EQ(panel->Splitter()->indexOf(panel->PageControl()), 0); // left of the columns
    QAction* visibility = form->Actions()->Action(QStringLiteral("ActionViewDirectoryVisibility"));
    EXPECT_FALSE(visibility->isEnabled()); // nothing to show yet

    OpenTab(*form);
    EXPECT_TRUE(panel->PanelVisible());
    EXPECT_TRUE(visibility->isEnabled());
    EXPECT_TRUE(visibility->isChecked());
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewDirectoryClose"))->isEnabled());
    form->ProcessCommand(ecToggleDirectory);
    EXPECT_FALSE(panel->PanelVisible());
    form->ProcessCommand(ecToggleDirectory);
    EXPECT_TRUE(panel->PanelVisible());

    // Closing the last tab hides the panel with the auto-hide option (on by default).
    form->ProcessCommand(ecCloseDirectory);
    EXPECT_FALSE(form->FDirectory->IsAnyDirectory());
    EXPECT_FALSE(panel->PanelVisible());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormDirectoryTest, DoubleClickOnAFileOpensItAsADocument)
{
    auto form = Make();
    Show(*form);
    OpenTab(*form);
    ASSERT_EQ(form->FDirectory->SelectedFile(), Folder() + QStringLiteral("/a.txt"));
    form->FDirectory->OnFileTreeViewDblClick();
    EXPECT_EQ(form->FEditor->ActiveFullFilename(), Folder() + QStringLiteral("/a.txt"));
    ASSERT_TRUE(form->FEditor->GetActiveEditor());
    EXPECT_EQ(form->FEditor->GetActiveEditor()->Text(), QStringLiteral("alpha\n"));
    // The active document is found in the tree again on request.
    form->FDirectory->ActiveTabSheet()->FileTreeView()->clearSelection();
    form->ProcessCommand(ecSelectActiveFileFromDirectory);
    EXPECT_EQ(form->FDirectory->SelectedFile(), Folder() + QStringLiteral("/a.txt"));
}

TEST_F(MainFormDirectoryTest, TabsVisibilityAndWidthSurviveARestart)
{
    {
        auto form = Make();
        Show(*form);
        OpenTab(*form);
        form->FDirectoryPanel->Splitter()->setSizes({ 250, 650 });
        QApplication::processEvents();
    }
    auto second = Make();
    Show(*second);
    ASSERT_TRUE(second->FDirectory->IsAnyDirectory());
    EXPECT_EQ(second->FDirectory->PageControl()->tabText(0), QStringLiteral("Tree"));
    EXPECT_EQ(second->FDirectory->RootDirectory(), Folder() + u'/');
    EXPECT_TRUE(second->FDirectoryPanel->PanelVisible());
    EXPECT_NEAR(second->FDirectoryPanel->PageControl()->width(), 250, 2);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}
