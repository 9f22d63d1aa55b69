/*
 * Tests the directory panel from its stored settings lines up to its tabs, trees and dialogs.
 * Parsing and formatting are checked on plain strings; the other tests put a panel on a page
 * control, feed it an ini file or open folders from a temporary directory, and look at the tabs
 * and at what is written back. Questions and errors go through replaceable prompt functions, which
 * a helper records and answers, so no message box stops a test. The prompts, the dialog runner and
 * the options are shared state that has to be put back afterwards.
 */
#include "app/search/directory/Directory.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/DirectoryDialogs.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileControlCombos.h"
#include "app/search/directory/FileTreeView.h"
#include "app/search/directory/SFTPTreeView.h"
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Replaces the prompt functions while it lives and restores them when destroyed. The functions
// capture this object, so it must stay where it was built. Answer is read at each question and can
// be changed between steps.
struct TAnswers {
    QStringList Asked, Errors;
    bool Answer = true;
    TAnswers()
    {
        // The functions are matched by position: the first answers questions, the second and third
        // both collect into Errors, the fourth does nothing and the last one declines.
        DirectoryPrompts() = { [this](const QString& AText) {
                                  Asked << AText;
                                  return Answer;
                              },
            [this](const QString& AText) { Errors << AText; }, [this](const QString& AText) { Errors << AText; }, [] {},
            [](const QString&, const QString&) { return false; } };
    }
    ~TAnswers() { ResetDirectoryPrompts(); }
};

class DirectoryPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options container is shared by the tests and one of them turns tab saving off, so
        // NoIni is called both before and after.
        OptionsContainer()->NoIni();
        ASSERT_TRUE(FTemp.isValid());
        for (const char* folder : { "one", "two", "three", "three/sub" })
            QDir().mkpath(Path(folder));
    }
    void TearDown() override { OptionsContainer()->NoIni(); }
    QString Path(const QString& AName) const { return FTemp.path() + u'/' + AName; }
    QStringList Section(TIniFile& AIni, const char* AName)
    {
        QStringList lines;
        AIni.ReadSectionValues(QLatin1String(AName), lines);
        return lines;
    }
    // Members are destroyed in reverse order, so the pages go before the prompts and the folder. A
    // panel declared inside a test goes earlier still, while the pages it points to exist.
    QTemporaryDir FTemp;
    TAnswers FAnswers;
    TMyPageControl FPages;
};

} // namespace

TEST(DirectorySettings, LinesReadFieldByFieldAndTheLastTakesTheRest)
{
    TLocalTabLine local;
    // The first six fields end at a semicolon each and the seventh keeps the remainder, so a mask
    // such as "*.c;*.h" may contain semicolons itself.
    ASSERT_TRUE(ParseLocalTabLine("Src;/r/;/r/a/;-1;-1;2;*.c;*.h", local));
    EXPECT_EQ(local.Caption, "Src");
    EXPECT_EQ(local.SelectedPath, "/r/a/");
    EXPECT_EQ(local.ShowDrives, 1); // stored "-1" reads as below the tree
    EXPECT_TRUE(local.ExcludeOtherBranches);
    EXPECT_EQ(local.ShowFileType, 2);
    EXPECT_EQ(local.FileType, "*.c;*.h");
    // Writing uses the value as it was understood: the drives field comes back as 1, not as the -1
    // that was read, while true stays -1.
    EXPECT_EQ(FormatLocalTabLine(local), "Src;/r/;/r/a/;1;-1;2;*.c;*.h");

    ASSERT_TRUE(ParseLocalTabLine("Old;/r/;/r/;1;True", local)); // an older line of five fields
    // The two fields an older line lacks get defaults, and the word "True" is accepted as well as
    // -1.
    EXPECT_EQ(local.ShowFileType, 0);
    EXPECT_EQ(local.FileType, "*.*");

    // In turn: drives not a number, file type not a number, too few fields, and a flag that is
    // neither a number nor a known word.
    for (const char* bad : { "x;/r/;/r/;one;0", "x;/r/;/r/;1;0;z;*.*", "x;/r/", "x;/r/;/r/;1;maybe" })
        EXPECT_FALSE(ParseLocalTabLine(bad, local)) << bad;

    TSFTPTabLine remote;
    ASSERT_TRUE(ParseSFTPTabLine("Srv;host;2222;/home/u;u;!abc;-1;/k/id;0", remote));
    EXPECT_EQ(remote.Port, 2222);
    // The password field is kept as it stands; parsing does not decode it, so formatting gives
    // back the same text.
    EXPECT_EQ(remote.PasswordField, "!abc");
    EXPECT_TRUE(remote.SavePassword);
    EXPECT_FALSE(remote.ShowOutput);
    EXPECT_EQ(FormatSFTPTabLine(remote), "Srv;host;2222;/home/u;u;!abc;-1;/k/id;0");
    // The port must lie between 1 and 65535, so 0, 65536 and "x" are refused; the last line has
    // too few fields.
    for (const char* bad : { "S;h;0;/;u;;0;;0", "S;h;65536;/;u;;0;;0", "S;h;x;/;u;;0;;0", "S;h;22;/" })
        EXPECT_FALSE(ParseSFTPTabLine(bad, remote)) << bad;
}

TEST_F(DirectoryPanel, RestoresGoodLinesKeepsTheOthersAndAppliesTheActiveIndex)
{
    TIniFile ini(Path("settings.ini"));
    ini.WriteString("LastPaths", "0", QStringLiteral("One;%1/;%1/;1;0;0;*.*").arg(Path("one")));
    ini.WriteString("LastPaths", "1", "Broken;/;/;x;0");
    ini.WriteString("LastPaths", "2", QStringLiteral("Gone;%1/;%1/;1;0;0;*.*").arg(Path("unmounted")));
    // Key 3 is left out on purpose of the check: reading must go on past a gap and past lines it
    // cannot open.
    ini.WriteString("LastPaths", "4", QStringLiteral("Three;%1/;%1/;2;-1;1;*.txt;*.md").arg(Path("three")));
    ini.WriteInteger("Options", "ActiveDirectoryIndex", 1);
    TDirectory panel(&FPages);
    panel.ReadIniFile(ini);

    // Two restored tabs and the open tab, which stays last. The stored index 1 counts the restored
    // tabs, so it selects Three, although that line had key 4.
    ASSERT_EQ(FPages.count(), 3);
    EXPECT_EQ(FPages.tabText(0), "One");
    EXPECT_EQ(FPages.tabText(1), "Three");
    EXPECT_EQ(FPages.widget(2), panel.TabSheetOpen());
    EXPECT_EQ(FPages.currentIndex(), 1);
    EXPECT_TRUE(panel.ExcludeOtherBranches());
    EXPECT_EQ(panel.ActiveTabSheet()->FileTypeComboBox()->FileType(), "*.txt;*.md");
    EXPECT_EQ(panel.ActiveTabSheet()->FileTreeView()->FileType(), "*.txt;*.md");

    // Keys are numbered afresh: open tabs first as 0 and 1, then the lines that could not be
    // opened as 2 and 3, with their text unchanged. A folder that is only unmounted for now
    // therefore keeps its entry.
    panel.WriteIniFile(ini);
    EXPECT_EQ(Section(ini, "LastPaths").join(u'\n').toStdString(),
        QStringList({ QStringLiteral("0=One;%1/;%1/;1;0;0;*.*").arg(Path("one")),
                        QStringLiteral("1=Three;%1/;%1/;2;-1;1;*.txt;*.md").arg(Path("three")), "2=Broken;/;/;x;0",
                        QStringLiteral("3=Gone;%1/;%1/;1;0;0;*.*").arg(Path("unmounted")) })
            .join(u'\n')
            .toStdString());
    EXPECT_EQ(ini.ReadInteger("Options", "ActiveDirectoryIndex", -1), 1);
}

TEST_F(DirectoryPanel, WithoutSavingTabsOnlyTheActiveIndexIsWritten)
{
    TDirectory panel(&FPages);
    panel.OpenDirectory("One", Path("one"), Path("one"), 1, false, 0, "*.*");
    OptionsContainer()->SetDirSaveTabs(false);
    TIniFile ini(Path("settings.ini"));
    // An entry from an earlier run: it has to be gone after writing, while the active index is
    // still stored.
    ini.WriteString("LastPaths", "0", "old");
    panel.WriteIniFile(ini);
    EXPECT_TRUE(Section(ini, "LastPaths").isEmpty());
    EXPECT_EQ(ini.ReadInteger("Options", "ActiveDirectoryIndex", -1), 0);
}

TEST_F(DirectoryPanel, ClosingActivatesTheTabBeforeAndNeverTheOpenTab)
{
    TDirectory panel(&FPages);
    panel.OpenDirectory("One", Path("one"), Path("one"), 1, false, 0, "*.*");
    panel.OpenDirectory("Two", Path("two"), Path("two"), 1, false, 0, "*.*");
    // A newly opened directory becomes the active tab, so the close below asks about Two.
    EXPECT_EQ(FPages.currentIndex(), 1);
    FAnswers.Answer = false;
    EXPECT_FALSE(panel.CloseDirectory());
    EXPECT_EQ(FAnswers.Asked.last(), "Close directory Two, are you sure?");
    FAnswers.Answer = true;
    EXPECT_TRUE(panel.CloseDirectory());
    EXPECT_EQ(FPages.currentIndex(), 0);
    EXPECT_EQ(FPages.tabText(0), "One");
    EXPECT_TRUE(panel.CloseDirectory());
    EXPECT_FALSE(panel.IsAnyDirectory());
    EXPECT_EQ(panel.SelectedPath(), QString());
    EXPECT_FALSE(panel.CloseDirectory()); // the open tab is never closed
}

TEST_F(DirectoryPanel, NewFolderTakesTheNextFreeNumber)
{
    TDirectory panel(&FPages);
    panel.OpenDirectory("Two", Path("two"), Path("two"), 0, true, 0, "*.*");
    panel.ActiveTabSheet()->FileTreeView()->selectionModel()->clear();
    for (int i = 0; i < 3; ++i) {
        // Ends the name editing of the previous round and clears the selection, so that each
        // folder lands directly in the tab's root, as the checks expect. The numbering goes from
        // no number straight to (2).
        panel.ActiveTabSheet()->FileTreeView()->CancelEdit();
        panel.ActiveTabSheet()->FileTreeView()->selectionModel()->clear();
        panel.NewFolder();
    }
    EXPECT_TRUE(QFileInfo(Path("two/New folder")).isDir());
    EXPECT_TRUE(QFileInfo(Path("two/New folder (2)")).isDir());
    EXPECT_TRUE(QFileInfo(Path("two/New folder (3)")).isDir());
}

TEST_F(DirectoryPanel, DeleteAsksByKindAndRemovesTheEntry)
{
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(Path("one/a.txt")).open(QIODevice::WriteOnly);
    TDirectory panel(&FPages);
    panel.OpenDirectory("One", Path("one"), Path("one/a.txt"), 0, true, 0, "*.*");
    panel.ActiveTabSheet()->FileTreeView()->OpenPath(Path("one"), Path("one/a.txt"), true, false, true);
    // Guards the delete: the file has to be the selected entry before DeleteSelected acts on it.
    ASSERT_EQ(panel.SelectedFile(), Path("one/a.txt"));
    panel.DeleteSelected();
    EXPECT_EQ(FAnswers.Asked.last(), QStringLiteral("Delete file %1, are you sure?").arg(Path("one/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("one/a.txt")));
}

TEST_F(DirectoryPanel, DialogsRefuseMissingValues)
{
    TDirectoryTabDialog tab;
    const struct {
        QString Name, Root;
        bool Valid;
    } tabCases[]
        = { { "", "/", false }, { "   ", "/", false }, { "T", Path("nowhere"), false }, { "T", Path("one"), true } };
    for (const auto& c : tabCases) {
        tab.SetTabName(c.Name);
        tab.EditRootDirectory()->setText(c.Root);
        EXPECT_EQ(tab.Validate(), c.Valid) << c.Name.toStdString() << " " << c.Root.toStdString();
    }
    // Four cases but three messages: a name of blanks counts as missing, and the valid case adds
    // nothing.
    EXPECT_EQ(FAnswers.Errors, QStringList({ "Enter tab name.", "Enter tab name.", "Root directory does not exist" }));
    tab.EditRootDirectory()->setText(Path("one"));
    EXPECT_EQ(tab.RootDirectory(), Path("one") + u'/');
    tab.SetExcludeOtherBranches(true);
    // Excluding other branches overrides the drives choice, which then reads as 0.
    EXPECT_EQ(tab.ShowDrives(), 0);

    TDirectoryTabSFTPDialog sftp;
    EXPECT_FALSE(sftp.SavePassword());
    const struct {
        QString Name, Server, Port;
        bool Valid;
        int ReadPort;
    } sftpCases[] = { { "", "h", "22", false, 22 }, { "T", " ", "22", false, 22 }, { "T", "h", "", true, 22 },
        { "T", "h", "0", false, 0 }, { "T", "h", "65535", true, 65535 }, { "T", "h", "99999", false, 99999 } };
    // An empty port means 22 and is valid. Port() returns the typed number even when Validate
    // refuses it, as with 0 and 99999, so callers have to validate first.
    for (const auto& c : sftpCases) {
        sftp.SetTabName(c.Name);
        sftp.SetServer(c.Server);
        sftp.EditPort()->setText(c.Port);
        EXPECT_EQ(sftp.Validate(), c.Valid) << c.Port.toStdString();
        EXPECT_EQ(sftp.Port(), c.ReadPort);
    }

    TUploadDialog upload;
    upload.EditFilename()->setText(" a.txt ");
    upload.EditPath()->setText(" /srv");
    // Both parts are trimmed and joined with no separator in between: "/srv" and "a.txt" give
    // "/srva.txt". A path needs its own closing slash to name a folder.
    EXPECT_EQ(upload.Filename(), "/srva.txt");
    upload.EditPath()->setText("");
    EXPECT_FALSE(upload.Validate());
    EXPECT_EQ(FAnswers.Errors.last(), "Enter path.");
    TNewFolderDialog folder;
    EXPECT_FALSE(folder.Validate());
    folder.EditPath()->setText(" /x/New folder ");
    EXPECT_TRUE(folder.Validate());
    EXPECT_EQ(folder.Path(), "/x/New folder");
}

TEST_F(DirectoryPanel, EditingALocalTabKeepsItsMaskAndMovesItsCombos)
{
    TDirectory panel(&FPages);
    panel.OpenDirectory("Three", Path("three"), Path("three"), 1, false, 1, "*.md");
    // Takes the place of running the dialog: the function fills in the fields and returns mrOk as
    // if the user had confirmed. The cast holds because the active tab is a local one.
    TDirectoryDialogBase::Runner() = [this](TDirectoryDialogBase* ADialog) {
        auto* dialog = static_cast<TDirectoryTabDialog*>(ADialog);
        EXPECT_EQ(dialog->windowTitle(), "Edit Directory");
        EXPECT_EQ(dialog->RootDirectory(), Path("three") + u'/');
        dialog->SetTabName("Renamed");
        dialog->SetShowDrives(2);
        dialog->SetShowFileType(0);
        return int(mrOk);
    };
    panel.EditDirectory();
    // The runner is shared and this one captures the fixture, so it must not stay behind after the
    // test.
    TDirectoryDialogBase::Runner() = nullptr;
    EXPECT_EQ(FPages.tabText(0), "Renamed");
    TIniFile ini(Path("settings.ini"));
    panel.WriteIniFile(ini);
    // Drives went from 1 to 2 and file type from 1 to 0 through the dialog, while the mask "*.md",
    // which the function did not touch, is kept.
    EXPECT_EQ(ini.ReadString("LastPaths", "0", ""), QStringLiteral("Renamed;%1/;%1/;2;0;0;*.md").arg(Path("three")));
}

TEST_F(DirectoryPanel, RestartPutsLocalTabsFirstAndStoresPasswordsOnlyProtected)
{
    // Set before the settings are read, because reading already protects the old password and
    // needs the store for it.
    SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
    DirectoryPrompts().ShowError = [](const QString&) {}; // the servers below do not answer
    const QString legacy = QString::fromLatin1(ScrambleString("secret", CredentialScrambleSeed).toBase64());
    TIniFile ini(Path("settings.ini"));
    // The keys 0, 1 and 2 are spread over two sections. Local tabs come first after the restart,
    // so One moves ahead of Old and Old is stored under key 1 from then on.
    ini.WriteString("SFTPConnections", "0", "Old;127.0.0.1;1;/srv;me;" + legacy + ";-1;;0");
    ini.WriteString("LastPaths", "1", QStringLiteral("One;%1/;%1/;1;0;0;*.*").arg(Path("one")));
    ini.WriteString("SFTPConnections", "2", "Unsaved;127.0.0.1;1;/srv;me;;0;/keys/id;0");
    TDirectory panel(&FPages);
    panel.ReadIniFile(ini);

    ASSERT_EQ(FPages.count(), 4);
    EXPECT_EQ(QStringList({ FPages.tabText(0), FPages.tabText(1), FPages.tabText(2) }),
        QStringList({ "One", "Old", "Unsaved" }));
    EXPECT_FALSE(panel.TabSheet(0)->IsSFTP());
    EXPECT_TRUE(panel.TabSheet(1)->IsSFTP());
    // The older scrambled form was replaced by the protected one at once.
    const QString stored = ini.ReadString("SFTPConnections", "1", "").section(u';', 5, 5);
    // No WriteIniFile was called, so the new value can only come from reading. Field 5, counted
    // from 0, is the password.
    EXPECT_TRUE(IsProtectedCredential(stored)) << stored.toStdString();
    EXPECT_EQ(UnprotectCredential(stored, ckPassword), "secret");
    // With saving off the password field stays empty and the line keeps its text.
    EXPECT_EQ(ini.ReadString("SFTPConnections", "2", ""), "Unsaved;127.0.0.1;1;/srv;me;;0;/keys/id;0");
    EXPECT_FALSE(ini.ReadString("SFTPConnections", "1", "").contains("secret"));
}

TEST_F(DirectoryPanel, ConnectionErrorsComeInABoxWhenTheLogHasNoTab)
{
    // The log tab could not be made (no output panel): errors must not vanish into it.
    TDirectory panel(&FPages);
    // Port 1 on the local machine is expected to have no server, so the connection fails without
    // needing a network.
    panel.OpenSFTPDirectory("Srv", "127.0.0.1", 1, "/", "user", "x", false, QString(), true, nullptr);
    TMySFTPTreeView* tree = panel.ActiveTabSheet()->SFTPTreeView();
    QElapsedTimer clock;
    clock.start();
    // Listing goes on in the background and reports through events. The ten-second limit turns a
    // hang into a failed assertion.
    while (tree->IsListing() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(tree->IsListing());
    // Exactly one message: the failure must be shown, but not repeated.
    ASSERT_EQ(FAnswers.Errors.size(), 1);
    EXPECT_TRUE(FAnswers.Errors[0].startsWith("ssh_connect: Error")) << FAnswers.Errors[0].toStdString();
}
