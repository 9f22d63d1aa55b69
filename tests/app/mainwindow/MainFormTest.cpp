/*
 * Builds whole main windows in the test process and checks what start, editing, layout, bars, tray
 * and exit do to documents, the settings file and the disk. The fixture points the settings at a
 * temporary folder, so a test first writes the ini text, then builds the window with Make, then
 * shows it. That order matters: the layout is read while the window is built, and handed-over
 * texts run only at the first show. Error reports and run commands are collected in lists and
 * compared afterwards. The exit writers are also tested without a window, as plain functions that
 * return their failures.
 */
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"

#include "app/dialogs/toolwindows/TranslateForm.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/ExitWriters.h"
#include "app/mainwindow/MonitorLayout.h"
#include "app/search/replace/ReplaceDialog.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"
#include "platform/secrets/SecretStore.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window's callbacks append to Errors and Commands through this, so a window must be gone
// before the fixture is. Tests hold it in a local pointer, which is released before TearDown runs.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test goes on to write
        // settings outside a valid temporary folder.
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true); // the open-with entry stays out of the user's folders
        // The parameters are global to the process. They are reset first, and IniPath is set
        // before GetDataFilename is asked, so that the ini name is worked out inside this test's
        // own folder.
        AppParams = TAppParams {};
        Settings = Dir.filePath(QStringLiteral("settings"));
        AppParams.IniPath = Settings;
        QDir().mkpath(Settings);
        GetDataFilename(dfIni, QString(), IniName);
    }

    // Parameters and options outlive a test. Without this reset a layout or tray setting written
    // by one test would still be in force when the next window is built.
    void TearDown() override
    {
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    // Returns a window that is built but not yet shown. The callbacks are put in after the
    // constructor has finished, so a message raised during construction does not land in Errors.
    // Only the first column's error prompt is redirected; the second and third columns keep their
    // own.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        form->ExecuteRunCommand = [this](const QString& AText) { Commands.append(AText); };
        // Both ways of running a command end in the same list, so a test need not know which of
        // the two the window chose.
        form->ExecuteRunCommandFile = form->ExecuteRunCommand;
        form->FEditor1->Prompts().ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        return form;
    }

    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on after the
    // call.
    void Show(TMainForm& AForm)
    {
        AForm.show();
        QApplication::processEvents();
        ASSERT_TRUE(AForm.ProgramStarted());
    }

    // Replaces the whole file, since WriteOnly truncates. It is opened without text translation,
    // so the line breaks reach the disk byte for byte, which the test without an ini compares.
    // Call it before Make, because a window already built has taken its layout.
    void WriteIni(const QByteArray& AText)
    {
        QFile f(IniName);
        f.open(QIODevice::WriteOnly);
        f.write(AText);
    }
    // Reads the file anew at each call, so it shows what has reached the disk and not what the
    // options hold in memory.
    QString IniText() const { return QString::fromUtf8(ReadTestFile(IniName)); }
    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    QTemporaryDir Dir;
    QString Settings;
    QString IniName;
    QStringList Errors;
    QStringList Commands;
};

} // namespace

TEST_F(MainFormTest, OpensCommandLineFilesAndWritesStateThatTheNextStartReads)
{
    // The inner block is one run of the program: its window is destroyed at the closing brace, and
    // the ini is read only after that. The second window gets no arguments, so its size can come
    // only from what the first one stored.
    const QString a = File(QStringLiteral("a.txt"), "alpha\n");
    {
        auto form = Make({ a });
        EXPECT_EQ(form->FEditor1->DocumentCount(), 1);
        EXPECT_EQ(form->FEditor1->ActiveFullFilename(), a);
        Show(*form);
        form->resize(640, 480);
        QApplication::processEvents();
    }
    const QString text = IniText();
    // The section name is computed from the monitors present now, so it differs from machine to
    // machine and cannot be spelled out here.
    EXPECT_TRUE(text.contains(u'[' + MonitorLayoutSection(CurrentMonitors()) + u']')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Version=" SCRIVELLE_VERSION)));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();

    auto second = Make();
    EXPECT_EQ(second->FEditor1->DocumentCount(), 1); // a new empty document
    Show(*second);
    EXPECT_EQ(second->size(), QSize(640, 480));
}

TEST_F(MainFormTest, NoIniReadsAndWritesNothing)
{
    // Switched off before the window is built. The file asks for three columns, so finding one
    // column shows that it was not read, while the unchanged text and the single folder entry show
    // that nothing was written.
    AppParams.UseIni = false;
    WriteIni("[Options]\r\nLayout=2\r\n");
    {
        auto form = Make();
        EXPECT_EQ(form->ColumnCount(), 1);
        Show(*form);
    }
    // AllEntries lists folders as well as files, so a new subfolder would fail the check too.
    EXPECT_EQ(QDir(Settings).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList({ QFileInfo(IniName).fileName() }));
    EXPECT_EQ(IniText(), QStringLiteral("[Options]\r\nLayout=2\r\n"));
}

TEST_F(MainFormTest, LayoutOptionMakesColumns)
{
    // The stored layout counts from zero: 0 is one column, 1 is two, 2 is three.
    WriteIni("[Options]\r\nLayout=2\r\n");
    auto form = Make();
    EXPECT_EQ(form->ColumnCount(), 3);
    EXPECT_EQ(form->FEditor3->DocumentCount(), 1);
    EXPECT_EQ(form->FEditor3->INIPostFix, QStringLiteral("3"));
}

// The columns start equal, or in the proportions of their stored widths, however large
// the window turns out once it is shown and placed.
TEST_F(MainFormTest, ColumnsStartEqualOrAsStored)
{
    const struct {
        const char* Ini;
        int Shares[3];
    } cases[] = {
        { "[Options]\r\nLayout=2\r\n", { 1, 1, 1 } },
        // A width stored by a run with one column says nothing about three.
        { "[Options]\r\nLayout=2\r\nEditor1Width=1200\r\n", { 1, 1, 1 } },
        { "[Options]\r\nLayout=2\r\nEditor1Width=100\r\nEditor2Width=200\r\nEditor3Width=300\r\n", { 1, 2, 3 } },
    };
    for (const auto& c : cases) {
        WriteIni(c.Ini);
        auto form = Make();
        Show(*form);
        // The list takes form->size() once, before the first resize, so the first round checks the
        // size the window got when shown and the second a width of 1500. The shares have to hold
        // through both.
        for (const QSize size : { form->size(), QSize(1500, 800) }) {
            form->resize(size);
            QApplication::processEvents();
            const int widths[3] = { form->FEditor1->PageControl()->width(), form->FEditor2->PageControl()->width(),
                form->FEditor3->PageControl()->width() };
            // One share in pixels. Shares 1, 2, 3 add up to 6, so a total of 1500 gives a unit of
            // 250 and columns of 250, 500 and 750. Equal shares add up to 3, so the sixth is
            // doubled to 500. Equal first and last shares tell the two cases apart.
            const int unit = (widths[0] + widths[1] + widths[2]) / 6 * (c.Shares[0] == c.Shares[2] ? 2 : 1);
            // The tolerance of 4 px takes in the integer division above: a remainder of 5 loses
            // 5/6 px per share, which makes 2.5 px in a column of three shares.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(widths[i], unit * c.Shares[i], 4)
                    << c.Ini << " column " << i + 1 << " at " << size.width() << " px";
        }
    }
}

TEST_F(MainFormTest, CombineAtStartWritesTheTargetAndOpensNoSource)
{
    const QString s1 = File(QStringLiteral("s1.txt"), "one\n");
    const QString target = Dir.filePath(QStringLiteral("t.txt"));
    // The first name after the switch is the target and the next one a source. The window is never
    // shown here, so the combining has to be complete when the constructor returns.
    auto form = Make({ QStringLiteral("-combine"), target, s1 });
    EXPECT_TRUE(ReadTestFile(target).contains("one\n"));
    // Looks through all open documents rather than at a count, because the target itself may be
    // among them.
    for (int i = 0; i < form->FEditor1->DocumentCount(); ++i)
        EXPECT_NE(form->FEditor1->Document(i)->FEditor->FullFilename(), s1);
}

TEST_F(MainFormTest, HandedOverTextsWaitForTheFirstShow)
{
    const QString b = File(QStringLiteral("b.txt"), "beta\n");
    auto form = Make();
    // Three kinds of text arrive before the first show: a file path, a command starting with a
    // colon, and an empty text. Until then the window keeps its one document and runs nothing.
    // Afterwards the path is the active document, the command is in Commands exactly once, and the
    // empty text has added no command.
    form->HandleCopyDataParameter(b);
    form->HandleCopyDataParameter(QStringLiteral(":FileNew"));
    form->HandleCopyDataParameter(QString());
    EXPECT_EQ(form->FEditor1->DocumentCount(), 1);
    EXPECT_TRUE(Commands.isEmpty());
    Show(*form);
    EXPECT_EQ(form->FEditor1->ActiveFullFilename(), b);
    EXPECT_EQ(Commands, QStringList({ QStringLiteral(":FileNew") }));
}

TEST_F(MainFormTest, HotCopyThatCannotBeWrittenStopsTheExit)
{
    auto form = Make();
    // No ini was written, so this relies on hot exit being on by default. The rest of the test has
    // a meaning only then, because AskSaveChanges is expected to keep copies of unsaved text.
    ASSERT_TRUE(OptionsContainer()->HotExit());
    Show(*form);
    TypeText(form->FEditor1->GetActiveEditor(), u"unsaved");
    QString hotSaves;
    GetHotSavesPath(hotSaves);
    // A plain file under the folder's name keeps the folder from being created, so no copy can be
    // written below it.
    File(QStringLiteral("settings/HotSaves"), "a file where the folder belongs");

    EXPECT_FALSE(form->AskSaveChanges());
    EXPECT_FALSE(Errors.isEmpty());

    // The same window tries again once the obstacle is gone. A refused exit must therefore have
    // left the typed text in place, and the one unsaved document gives exactly one copy.
    QFile::remove(Dir.filePath(QStringLiteral("settings/HotSaves")));
    Errors.clear();
    EXPECT_TRUE(form->AskSaveChanges());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(QDir(hotSaves).entryList(QDir::Files).size(), 1);
}

// A kill right after the copies are written must not leave copies that no state names.
TEST_F(MainFormTest, TheStateNamingTheHotCopiesIsWrittenRightAfterThem)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\n");
    auto form = Make({ a });
    Show(*form);
    TypeText(form->FEditor1->GetActiveEditor(), u"edited ");
    ASSERT_TRUE(form->AskSaveChanges());
    // Killed here, before the rest of the exit.
    TIniFile ini(IniName);
    // The window still exists at this point, so these keys can only stem from AskSaveChanges and
    // not from its destruction. The same key, 0, links the copy's path in one section with the
    // original's path in the other, where a semicolon follows the path.
    const QString copy = ini.ReadString(QStringLiteral("HotFiles"), QStringLiteral("0"), QString());
    EXPECT_TRUE(ini.ReadString(QStringLiteral("OpenFiles"), QStringLiteral("0"), QString()).startsWith(a + u';'));
    ASSERT_FALSE(copy.isEmpty());
    // The typed text goes in at the start of the document, so "edited " comes before the file's
    // own "alpha".
    EXPECT_EQ(ReadTestFile(copy), "edited alpha\n");
}

// A copy in HotSaves that no state names is never abandoned: the start reopens it.
TEST_F(MainFormTest, TheStartReopensHotCopiesThatNoStateNames)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\n");
    const QString copy = File(QStringLiteral("settings/HotSaves/a.txt"), "edited alpha\n");
    // The file of the same name below .origins holds the path the copy was made from. From it the
    // reopened document gets the name of a.txt instead of the name of the copy. No ini is written
    // in this test, so no state names the copy.
    File(QStringLiteral("settings/HotSaves/.origins/a.txt"), a.toUtf8());
    auto form = Make();
    // One document in all: the copy takes the place of the usual empty one, and the file in
    // .origins is not opened as a document of its own.
    ASSERT_EQ(form->FEditor1->DocumentCount(), 1);
    TInkory* editor = form->FEditor1->Document(0)->FEditor;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->FullFilename(), a);
    EXPECT_TRUE(editor->Text().startsWith(QStringLiteral("edited alpha"))) << editor->Text().toStdString();
    // The text differs from the file it is named after, so it has to count as unsaved; otherwise
    // it could be closed without a question and the edit lost.
    EXPECT_TRUE(editor->Modified());
    EXPECT_TRUE(QFileInfo(copy).isFile()); // kept until a state names another
}

TEST(ExitWriters, AFailingWriterDoesNotStopTheOthers)
{
    QStringList ran;
    // The writers run in the order given, and an exception ends only the writer that threw it. Its
    // entry in the result is the writer's name, a colon and the message, here "documents: disk
    // full".
    const QStringList failures = RunExitWriters({
        { QStringLiteral("options"), [&] { ran.append(QStringLiteral("options")); } },
        { QStringLiteral("documents"), [] { throw Exception(QStringLiteral("disk full")); } },
        { QStringLiteral("window"), [&] { ran.append(QStringLiteral("window")); } },
    });
    EXPECT_EQ(ran, QStringList({ QStringLiteral("options"), QStringLiteral("window") }));
    EXPECT_EQ(failures, QStringList({ QStringLiteral("documents: disk full") }));
}

// A settings store that cannot write (a full disk, here a folder in the file's place) is
// one of the exit's failures, named once with the system's reason.
TEST(ExitWriters, ASettingsFileThatCannotBeWrittenIsAFailure)
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("Scrivelle.ini"));
    // A folder under the ini's name cannot be opened as a file for writing, which gives a failure
    // without filling a disk.
    QDir().mkpath(blocked);
    const QStringList failures = RunExitWriters({
        { QStringLiteral("window settings"),
            [&] {
                TIniFile ini(blocked);
                ini.WriteString(QStringLiteral("Options"), QStringLiteral("Layout"), QStringLiteral("1"));
                // Flushing inside the writer makes the store try the disk while RunExitWriters can
                // still catch the error and put the name "window settings" in front of it.
                ini.FlushBuffers(false, false);
            } },
        { QStringLiteral("options"), [] {} },
    });
    // Exactly one entry: the second writer succeeds and adds none, and the failed write is not
    // reported twice.
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("window settings: ") + blocked)) << failures[0].toStdString();
}

// The copies fit but the list naming them cannot be written: the program stays open and
// says why, instead of ending with copies that no state names.
TEST_F(MainFormTest, ASettingsFileThatCannotBeWrittenKeepsTheProgramOpen)
{
    auto form = Make();
    Show(*form);
    TypeText(form->FEditor1->GetActiveEditor(), u"unsaved");
    // An ini written earlier in the run has to go first, since mkpath cannot create a folder where
    // a file of that name exists. HotSaves stays writable, so only the list of copies fails.
    QFile::remove(IniName);
    QDir().mkpath(IniName);
    EXPECT_FALSE(form->AskSaveChanges());
    // The settings store may also say that it could not read the file; the last word is the exit's.
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.last().startsWith(QStringLiteral("The program stays open"))) << Errors.last().toStdString();
    EXPECT_TRUE(Errors.last().contains(IniName)) << Errors.last().toStdString();
    // Clears the path while the window still exists, so that anything it writes while being
    // destroyed finds no folder in the way.
    QDir().rmdir(IniName);
}

TEST_F(MainFormTest, MessageHookRefreshesOncePerBurstAndOnlyAfterTheFirstShow)
{
    auto form = Make();
    const int built = form->ActionStateUpdates();
    PressKey(form.get(), Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(form->ActionStateUpdates(), built); // idle while being built

    Show(*form);
    // Activation and focus events of the first show can arrive late on a busy machine;
    // count from the moment they have all been handled.
    int shown = form->ActionStateUpdates();
    // Waits at most 40 rounds of 50 ms, about two seconds, and stops at the first round that
    // brings no further refresh. That count is the base for the checks below.
    for (int round = 0; round < 40; ++round) {
        QThread::msleep(50);
        QApplication::processEvents();
        if (form->ActionStateUpdates() == shown)
            break;
        shown = form->ActionStateUpdates();
    }
    // Three key presses and one explicit request come before the events are processed. They have
    // to merge into a single refresh, hence shown + 1 and not shown + 4.
    for (int i = 0; i < 3; ++i)
        PressKey(form.get(), Qt::Key_A);
    form->PostUpdateActions();
    QApplication::processEvents();
    EXPECT_EQ(form->ActionStateUpdates(), shown + 1);

    // A move with no button pressed must not ask for a refresh, or the action states would be
    // worked out again whenever the pointer crosses the window.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &move);
    QApplication::processEvents();
    EXPECT_EQ(form->ActionStateUpdates(), shown + 1);
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionViewOutput"))->isEnabled());
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionViewDirectoryVisibility"))->isEnabled());
}

TEST_F(MainFormTest, WithoutATrayMinimisingStaysOnTheTaskBar)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen
    WriteIni("[Options]\r\nMinimizeToSystemTray=True\r\n");
    auto form = Make();
    Show(*form);
    ASSERT_TRUE(OptionsContainer()->MinimizeToSystemTray());
    form->showMinimized();
    // Called directly besides showMinimized, so that neither way hides the window. Without a tray
    // icon a hidden window could not be brought back by the user.
    form->MinimizeToSystemTray();
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->TrayIcon()->isVisible());
    form->TrayIconClick(); // no tray icon: nothing to restore from
    EXPECT_TRUE(form->isVisible());
}

namespace {

// A secret store that holds nothing and accepts nothing. Reading answers "not found" rather than
// "failed", so only the attempt to write a key reports an error.
class FailingSecretStore : public TSecretStore {
public:
    TResult Read(const QString&, QByteArray&, QString&) override { return srNotFound; }
    TResult Write(const QString&, const QByteArray&, QString& AError) override
    {
        AError = QStringLiteral("store refused");
        return srFailed;
    }
};

} // namespace

TEST_F(MainFormTest, LegacyKeyLeavesTheFileOnlyOnceItsProtectedFormIsWritten)
{
    struct Case {
        const char* Name;
        bool StoreWorks;
    };
    for (const Case c : { Case { "store works", true }, Case { "store fails", false } }) {
        // The store is chosen before the window is built, because building it loads the ini and
        // with it the key in clear text.
        if (c.StoreWorks)
            SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
        else
            SetCredentialSecretStore(std::make_unique<FailingSecretStore>());
        WriteIni("[Options]\r\nChatGPTProjectAPIKey=sk-clear-text\r\nChatGPTTopP=5\r\n");
        {
            auto form = Make();
            // The old option is taken over in both cases; a store that fails must not cost the
            // user the other settings.
            EXPECT_EQ(OptionsContainer()->AIChatTopP(), 5) << c.Name;
        }
        const QString text = IniText();
        // With a working store both old entries leave the file. With a failing one both stay,
        // since the file is then the only place that still holds the key.
        EXPECT_EQ(text.contains(QStringLiteral("sk-clear-text")), !c.StoreWorks) << c.Name << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("ChatGPTTopP")), !c.StoreWorks) << c.Name;
        if (c.StoreWorks) {
            ASSERT_FALSE(OptionsContainer()->AIChatAPIKeyOpenAI().isEmpty());
            // What the options hold is the protected form, so code that needs the key itself
            // cannot use this value as it stands.
            EXPECT_NE(OptionsContainer()->AIChatAPIKeyOpenAI(), QStringLiteral("sk-clear-text"));
        }
    }
    // The store is global to the process and the last round left the failing one in place, so a
    // working one is put back for later tests.
    SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
}

TEST_F(MainFormTest, FewerColumnsMoveEveryDocumentWithItsText)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\r\n");
    const QString b = File(QStringLiteral("b.txt"), "beta\n");
    WriteIni("[Options]\r\nLayout=2\r\n");
    auto form = Make();
    ASSERT_EQ(form->ColumnCount(), 3);
    form->FEditor2->Open(a, true);
    TypeText(form->FEditor2->GetActiveEditor(), u"changed ");
    // Typing comes before b is opened, since an untouched new document would be reused for it and
    // there would be one document fewer to move.
    TypeText(form->FEditor3->GetActiveEditor(), u"unnamed text"); // the column's new document
    form->FEditor3->Open(b, true);
    // The number is the layout, counted from zero, so 0 asks for one column. The documents of the
    // second and third columns must move to the first before theirs go away.
    form->ProcessCommand(ecToggleLayout, qint64(0));

    EXPECT_EQ(form->ColumnCount(), 1);
    // The active column may have been one that is now gone, so the pointer has to come back to the
    // first.
    EXPECT_EQ(form->FEditor, form->FEditor1.get());
    QStringList texts;
    int modified = 0;
    for (int i = 0; i < form->FEditor1->DocumentCount(); ++i) {
        TsTabSheet* page = form->FEditor1->Document(i);
        texts.append(page->FEditor->Text());
        modified += form->FEditor1->IsDocumentModified(page) ? 1 : 0;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("changed alpha\r\n"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("beta\n"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("unnamed text"))) << texts.join(u'|').toStdString();
    // The edited a.txt and the unnamed text are modified and b.txt is not. Moving a document must
    // neither clear the mark nor set it.
    EXPECT_EQ(modified, 2);

    form->ProcessCommand(ecToggleLayout, qint64(1));
    EXPECT_EQ(form->ColumnCount(), 2);
    EXPECT_EQ(OptionsContainer()->Layout(), 1);
}

TEST_F(MainFormTest, BarsExcludeOneAnotherAndPageKeysNeedAVisibleSurface)
{
    auto form = Make();
    Show(*form);
    TMainBars* bars = form->Bars();
    // The start state that the following toggles build on: the tabbed menu bar is shown and the
    // window's ordinary menu is hidden. Each step below needs the state the one before it left.
    ASSERT_TRUE(OptionsContainer()->MenuBarVisible());
    EXPECT_TRUE(bars->PageControlMenuBar()->isVisible());
    EXPECT_FALSE(form->menuBar()->isVisible());

    // The tool bar hides the menu bar; with no other surface the main menu returns.
    form->ProcessCommand(ecToggleToolbar);
    EXPECT_TRUE(bars->PanelToolbar()->isVisible());
    EXPECT_FALSE(bars->PageControlMenuBar()->isVisible());
    EXPECT_EQ(bars->PanelToolbar()->actions().size(), BuiltInToolbarItems().size());
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewToolbar"))->isChecked());

    form->ProcessCommand(ecToggleRollOutMenu);
    EXPECT_TRUE(bars->PanelRollOutMenu()->isVisible());
    EXPECT_FALSE(bars->PanelToolbar()->isVisible());
    form->ProcessCommand(ecToggleRollOutMenu);
    EXPECT_TRUE(form->menuBar()->isVisible()); // nothing else left: the commands stay reachable

    form->ProcessCommand(ecToggleMenuBar);
    QTabWidget* pages = bars->PageControlMenuBar();
    pages->setCurrentIndex(2);
    PressKey(form.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabSheetView"));
    // Hides the tabbed bar again. The page is then set to a known index, so that staying on 2
    // shows the action switched nothing.
    form->ProcessCommand(ecToggleMenuBar);
    pages->setCurrentIndex(2);
    form->Actions()->Action(QStringLiteral("ActionMenuFile"))->trigger();
    EXPECT_EQ(pages->currentIndex(), 2); // both surfaces hidden: Alt+F does nothing
}

TEST_F(MainFormTest, ActionsRunTheirCommandsThroughMenusAndShiftedKeys)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\n");
    auto form = Make();
    Show(*form);
    TypeText(form->FEditor1->GetActiveEditor(), u"x"); // an untouched new document would be reused
    form->Actions()->Action(QStringLiteral("ActionFileNew"))->trigger();
    EXPECT_EQ(form->FEditor1->DocumentCount(), 2);
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewNextPage"))->isEnabled());
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionEditUndo"))->isEnabled()); // nothing to undo yet

    // A reopen entry keeps its file in its data, whatever its caption says.
    OptionsContainer()->ReopenFileStrings = QStringList({ a });
    // The menu is filled from ReopenFileStrings by this call, so the list has to be set before it.
    form->CreateFileReopenList();
    QMenu* reopen = form->MainMenu(QStringLiteral("ActionFileReopen"));
    ASSERT_NE(reopen, nullptr);
    // value(0) gives a null pointer for an empty list, which the next check reports, where
    // indexing would be out of range.
    QAction* entry = reopen->actions().value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->data().toString(), a);
    entry->setText(QStringLiteral("&1 something else"));
    entry->trigger();
    EXPECT_EQ(form->FEditor1->ActiveFullFilename(), a);

    // Ctrl+Shift+1 arrives as Ctrl+Shift+"!": it still reaches the bookmark action.
    int toggled = -1;
    form->Dispatcher().SetHandler(
        ecToggleBookmark, [&toggled](const TCommandData& AData) { toggled = int(CommandDataInt(AData)); });
    // Both calls follow the new handler, so that the action's state is worked out with the handler
    // in place before the key is pressed.
    form->Actions()->MarkUnavailable();
    form->UpdateActionStates();
    PressKey(form.get(), Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("!"));
    EXPECT_EQ(toggled, 1);
}

TEST_F(MainFormTest, EditingAndToolCommandsReachTheirTargets)
{
    const QString a = File(QStringLiteral("a.txt"), "pear\napple\nfig");
    auto form = Make({ a });
    Show(*form);
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    form->ProcessCommand(ecSelectAll);
    form->ProcessCommand(ecSortAsc);
    // The last line of the file has no line break. Sorting moves "pear" to the end and still
    // leaves exactly two breaks, and a single undo brings back the old order.
    EXPECT_EQ(editor->Text(), QStringLiteral("apple\nfig\npear"));
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionEditUndo"))->isEnabled());
    form->Actions()->Action(QStringLiteral("ActionEditUndo"))->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("pear\napple\nfig"));

    // Replace shows the one replace dialog, and its buttons act on the active document.
    form->ProcessCommand(ecReplace);
    TReplaceDialog* replace = ReplaceDialog();
    ASSERT_TRUE(replace->isVisible());
    replace->SetSearchFor(QStringLiteral("fig"));
    replace->SetReplaceWith(QStringLiteral("plum"));
    // With the prompt on, replacing all would wait for an answer. The scope is set to the active
    // file so that no other place is searched.
    replace->CheckBoxPromptOnReplace->setChecked(false);
    replace->RadioButtonActiveFile->setChecked(true);
    replace->ActionReplaceAll()->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("pear\napple\nplum"));
    // ReplaceDialog hands out one shared dialog, so it is closed here rather than left open for
    // whatever runs next.
    replace->reject();

    form->ProcessCommand(ecTranslate);
    TTranslateForm* translator = TranslateForm();
    EXPECT_TRUE(translator->isVisible());
    translator->close();
}

TEST_F(MainFormTest, StatusBarLineBreakRewritesEveryLineAndMarksTheDocumentModified)
{
    const QString a = File(QStringLiteral("a.txt"), "one\r\ntwo\r\nthree");
    auto form = Make({ a });
    Show(*form);
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_FALSE(editor->Modified());
    // Rewrites both CRLF breaks to LF and adds none after "three". The change is in the text
    // itself, so the document counts as modified, and saving writes exactly these bytes.
    form->Actions()->Action(QStringLiteral("ActionStatusBarLineBreakLF"))->trigger();
    EXPECT_TRUE(editor->Modified());
    EXPECT_TRUE(form->FEditor1->ModifiedEditors());
    EXPECT_EQ(editor->Text(), QStringLiteral("one\ntwo\nthree"));
    form->FEditor1->Save();
    EXPECT_EQ(ReadTestFile(a), QByteArray("one\ntwo\nthree"));

    form->Actions()->Action(QStringLiteral("ActionStatusBarKeyStateReadOnly"))->trigger();
    EXPECT_TRUE(editor->ReadOnly());
    // Choosing overwrite also ends read-only: the key states exclude one another, so one action
    // has to undo what the other set.
    form->Actions()->Action(QStringLiteral("ActionStatusBarKeyStateOverwrite"))->trigger();
    EXPECT_FALSE(editor->ReadOnly());
    EXPECT_EQ(editor->OvertypeMode(), omOverwrite);
}
