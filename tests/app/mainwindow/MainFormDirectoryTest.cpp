/*
 * Checks the directory panel of a real main window: its place and commands, opening files from its
 * tree, its state after a restart, and editing a file over SFTP. The fixture keeps settings and
 * files in one temporary folder and answers the panel's yes-or-no question itself. Each test
 * builds a form with Make and sizes it with Show; the local ones then fill the panel through
 * OpenTab. The remote test runs against a private SSH server and waits for the listing before it
 * touches the tree.
 */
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
#include "app/search/directory/SFTPTreeView.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/PrivateSshd.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Handles events in slices of at most 20 ms until ADone holds or 10 seconds have passed. ADone is
// called again for the result, so it must bear repeated calls, and a condition met in the last
// slice still counts.
bool WaitUntil(const std::function<bool()>& ADone)
{
    QElapsedTimer clock;
    clock.start();
    while (!ADone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

class MainFormDirectoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        // The settings path goes into the global AppParams before a test builds its first form;
        // the reset drops what an earlier test may have left there.
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
        QDir().mkpath(Folder());
        WriteTestFile(Dir, QStringLiteral("tree/a.txt"), "alpha\n");
        // The prompts are global, so TearDown puts them back after this answer.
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
        // The handler writes to the fixture's Errors, so the form must not outlive the fixture;
        // the tests hold it in a local variable.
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
        // The third argument names the file to select, which the double-click test relies on.
        // Opening a tab is followed by showing the panel explicitly, and the action states are
        // refreshed at once for the checks that come next.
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
        // The inner block ends the first form before the second is made, so the second has to take
        // the tab and the width from the settings saved under AppParams.IniPath.
        auto form = Make();
        Show(*form);
        OpenTab(*form);
        // 250 and 650 add up to the 900 pixels that Show gives the form. The check allows 2 pixels
        // either way, so widths from 248 to 252 pass.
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

TEST_F(MainFormDirectoryTest, ARemoteFileOpensAsADocumentAndSavesBackThroughThePanel)
{
    TPrivateSshd server;
    if (!server.Available())
        GTEST_SKIP() << server.Reason().toStdString();
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); // our known-hosts file
    QStringList boxes;
    DirectoryPrompts().AskQuestion = [](const QString&, const QString&) { return true; }; // the new host key
    DirectoryPrompts().ShowError = [&boxes](const QString& AText) { boxes << AText; };
    // The server runs on this machine and serves the test's own folder, so the upload can be
    // checked by reading the file from disk.
    const QString remote = WriteTestFile(Dir, QStringLiteral("remote.txt"), "remote text\n");

    auto form = Make();
    Show(*form);
    form->FDirectory->OpenSFTPDirectory(QStringLiteral("Server"), QStringLiteral("127.0.0.1"), server.Port(),
        Dir.path() + u'/', server.User(), QString::fromLatin1(TPrivateSshd::Passphrase), false,
        server.Path(QStringLiteral("client_key")), false, nullptr);
    TMySFTPTreeView* tree = form->FDirectory->ActiveTabSheet()->SFTPTreeView();
    // The listing arrives while events are handled, so the connection result and the rows are read
    // only after it has ended.
    ASSERT_TRUE(WaitUntil([tree] { return !tree->IsListing(); }));
    ASSERT_TRUE(tree->ConnectedOk()) << boxes.join(u'\n').toStdString();
    QModelIndex file;
    // The row is looked up by name because the folder also holds the settings and tree folders.
    for (int row = 0; row < tree->Model()->rowCount(); ++row)
        if (tree->Model()->index(row, 0).data().toString() == QStringLiteral("remote.txt"))
            file = tree->Model()->index(row, 0);
    ASSERT_TRUE(file.isValid());
    tree->setCurrentIndex(file);

    form->FDirectory->OnSFTPTreeViewDblClick();
    TsTabSheet* page = form->FEditor->GetActivePage();
    ASSERT_TRUE(page && page->FEditor);
    EXPECT_EQ(page->BaseCaption(), QStringLiteral("remote.txt"));
    EXPECT_TRUE(page->FSFTPStream);
    EXPECT_TRUE(page->FEditor->FullFilename().isEmpty()); // no local name to save over
    EXPECT_EQ(page->FEditor->Text(), QStringLiteral("remote text\n"));

    page->FEditor->MoveCaretToBeginning();
    page->FEditor->InsertText(QStringLiteral("new "));
    form->UpdateActionStates();
    QTimer accept; // the upload dialog asks for the name; the offered one is kept
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    // The save does not return while its modal dialog is open, so the timer has to be running
    // beforehand. It looks every 20 ms until there is a dialog to accept.
    accept.start(20);
    form->Actions()->Action(QStringLiteral("ActionFileSave"))->trigger();
    accept.stop();
    EXPECT_EQ(ReadTestFile(remote), QByteArray("new remote text\n"));
    EXPECT_FALSE(page->FEditor->Modified());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // The form ends while the variable still names the temporary configuration folder; the old
    // value returns after that.
    form.reset();
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
