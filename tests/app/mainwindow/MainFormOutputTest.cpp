/*
 * Runs real searches over small file trees through a main form and checks the output panel: its
 * result tabs, actions, status text, saved tabs and height. A test writes files, builds the form
 * with Make(), starts a search with Search() and pumps events in Wait() until the run ends; only
 * then is the model complete. Hooks set on the form answer the dialog and the questions, so
 * nothing waits for a user. Destroying the form counts as the program's exit, and a second Make()
 * as the next start.
 */
#include "app/mainwindow/MainFormOutput.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/search/findinfiles/FindInFilesDialog.h"
#include "app/search/output/FindInFilesRun.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTreeModel.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Picks which of the dialog's three search radio buttons Search() checks.
enum class TScope { Directories, OpenFiles, CurrentFile };

// Gives each test its own temporary directory with a settings folder and a tree to search. The
// form's hooks write into the fixture's fields, so a form must not outlive the fixture; the tests
// keep it in a local variable.
class MainFormOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Sends Qt's standard paths to its test locations, away from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        // AppParams is global. It is set back to defaults here and again in TearDown(), so no test
        // passes its settings path on to the next.
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
        Folder = Dir.filePath(QStringLiteral("tree"));
        QDir().mkpath(Folder);
    }

    void TearDown() override
    {
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    // The hooks are in place before the form is shown. Errors are collected as text, and each
    // yes/no question is counted and answered with whatever Answer holds at that moment, which
    // lets a test change its mind between two questions.
    std::unique_ptr<TMainForm> Make()
    {
        auto form = std::make_unique<TMainForm>(QStringList());
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        form->FOutput->OnAskYesOrNo = [this](const QString&) {
            ++Questions;
            return Answer;
        };
        form->FOutputPanel->ThreadCount = 2;
        form->show();
        QApplication::processEvents();
        return form;
    }

    // Writes a file below the search folder and returns its path. AName may contain folders, as in
    // "sub/b.txt", so the parent directory is made first.
    QString File(const QString& AName, const QByteArray& AContent)
    {
        const QString name = QStringLiteral("tree/") + AName;
        QDir().mkpath(QFileInfo(Dir.filePath(name)).path());
        return WriteTestFile(Dir, name, AContent);
    }

    // The dialog answers OK with this search.
    void Search(TMainForm& AForm, const QString& AFindWhat, TScope AScope = TScope::Directories)
    {
        // Only installed here; it runs when the command below opens the dialog. The text and the
        // scope are captured by value because the hook stays with the panel after Search() has
        // returned.
        AForm.FOutputPanel->ExecuteDialog = [this, AFindWhat, AScope](TFindInFilesDialog* ADialog) {
            // Noted before anything is changed, so a test can see what the dialog itself proposed.
            // An empty AFindWhat leaves that proposal in place.
            DialogText = ADialog->FindWhat();
            if (!AFindWhat.isEmpty())
                ADialog->SetFindWhat(AFindWhat);
            ADialog->RadioButtonSearchInDirectories->setChecked(AScope == TScope::Directories);
            ADialog->RadioButtonSearchAllOpenFiles->setChecked(AScope == TScope::OpenFiles);
            ADialog->RadioButtonSearchInCurrentFile->setChecked(AScope == TScope::CurrentFile);
            ADialog->ComboBoxDirectories->setCurrentText(Folder);
            ADialog->ComboBoxFileMask->setCurrentText(QStringLiteral("*.txt"));
            ADialog->CheckBoxIncludeSubdirectories->setChecked(true);
            return true;
        };
        AForm.ProcessCommand(ecFindInFiles);
    }

    // Keeps the event loop turning while the search runs, for 20 seconds at most. One more round
    // after the loop handles events still queued at the end. False means the run was still going
    // when the time was up.
    static bool Wait(TMainForm& AForm)
    {
        QElapsedTimer timer;
        timer.start();
        while (AForm.FOutputPanel->Run()->Running() && timer.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
        return !AForm.FOutputPanel->Run()->Running();
    }

    // Looks the tab up at each call, and gives nullptr when there is no such tab.
    static TOutputTreeModel* Model(TMainForm& AForm, int ATab = 0)
    {
        TOutputTabSheet* tab = AForm.FOutput->Tab(ATab);
        return tab ? tab->Model : nullptr;
    }

    // An action that does not exist counts as disabled.
    static bool Enabled(TMainForm& AForm, const char* AAction)
    {
        QAction* action = AForm.Actions()->Action(QLatin1String(AAction));
        return action && action->isEnabled();
    }

    QTemporaryDir Dir;
    QString Folder;
    QStringList Errors;
    QString DialogText;
    int Questions = 0;
    bool Answer = true;
};

} // namespace

TEST_F(MainFormOutputTest, FindInFilesFillsATabAndADoubleClickOpensTheHit)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\nthe needle here\n");
    File(QStringLiteral("sub/b.txt"), "needle needle\n");
    File(QStringLiteral("c.log"), "needle in a file the mask skips\n");
    auto form = Make();
    EXPECT_FALSE(form->FOutputPanel->PanelVisible());
    EXPECT_TRUE(Enabled(*form, "ActionSearchFindInFiles"));

    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(Wait(*form));
    EXPECT_TRUE(form->FOutputPanel->PanelVisible());
    EXPECT_FALSE(form->FOutputPanel->ProgressBar()->isVisible());
    ASSERT_EQ(form->FOutput->TabCount(), 1);
    TOutputTreeModel* model = Model(*form);
    // One hit in a.txt and two on the single line of sub/b.txt make 3; c.log falls outside the
    // *.txt mask. The two files with hits give the two root nodes.
    EXPECT_EQ(model->LineCount(), 3);
    EXPECT_EQ(model->RootCount(), 2); // one node per file
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith(QStringLiteral("3 occurence(s) have been found in ")))
        << form->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(Enabled(*form, "ActionSearchFindInFiles"));
    EXPECT_TRUE(Enabled(*form, "ActionOutputRefresh"));
    EXPECT_TRUE(Enabled(*form, "ActionViewOutput"));

    // The hit in a.txt: its file node's only line.
    QModelIndex hit;
    // Finds the node by its file name, so the test does not depend on the order in which the files
    // were reported.
    for (int r = 0; r < model->RootCount(); ++r)
        if (model->RootRec(r).Filename == a)
            hit = model->index(0, 0, model->index(r, 0));
    ASSERT_TRUE(hit.isValid());
    QTreeView* tree = form->FOutput->Tab(0)->Tree;
    // Emitting doubleClicked sends the signal alone, without the selection a real click would
    // make, so the row is selected first.
    tree->selectionModel()->select(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit tree->doubleClicked(hit);
    EXPECT_EQ(form->FEditor->ActiveFullFilename(), a);
    TInkory* editor = form->FEditor->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    // Lines count from 0 and characters from 1: the hit is on the file's second line, after the
    // four characters of "the ", hence 1 and 5.
    EXPECT_EQ(editor->TextPosition().Line, 1);
    EXPECT_EQ(editor->TextPosition().Char, 5);

    // A file whose name the line carries but which is gone now opens nothing.
    const int documents = form->FEditor->DocumentCount();
    QFile::remove(a);
    emit tree->doubleClicked(hit);
    EXPECT_EQ(form->FEditor->DocumentCount(), documents);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormOutputTest, NotFoundAndRefreshReuseTheTab)
{
    File(QStringLiteral("a.txt"), "nothing to see\n");
    auto form = Make(); // reads the options
    // Has to follow Make(), which reads the options and would replace a value set earlier.
    OptionsContainer()->SetOutputShowResultCount(true);
    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(Wait(*form));
    TOutputTreeModel* model = Model(*form);
    // A search without hits writes three root rows: the message, a blank row and the count.
    ASSERT_EQ(model->RootCount(), 3);
    EXPECT_EQ(model->RootRec(0).Filename, QStringLiteral("Cannot find the string ''needle''"));
    EXPECT_EQ(model->RootRec(1).Filename, QStringLiteral(" "));
    EXPECT_TRUE(model->RootRec(2).Filename.startsWith(QStringLiteral("0 occurence(s) have been found in ")));

    File(QStringLiteral("b.txt"), "a needle now\n");
    // Repeats the tab's own search without the dialog. The new b.txt now gives one hit, and the
    // line count of 1 shows that the earlier message rows are gone.
    form->ProcessCommand(ecOutputRefresh);
    ASSERT_TRUE(Wait(*form));
    EXPECT_EQ(form->FOutput->TabCount(), 1);
    EXPECT_EQ(Model(*form)->LineCount(), 1);
    // Put back because the options container is shared and outlives this form.
    OptionsContainer()->SetOutputShowResultCount(false);
}

TEST_F(MainFormOutputTest, OpenFilesAndCurrentFileScopes)
{
    const QString a = File(QStringLiteral("a.txt"), "abc one\n");
    const QString b = File(QStringLiteral("b.txt"), "abc two\nabc three\n");
    File(QStringLiteral("c.txt"), "abc not open\n");
    auto form = Make();
    form->FEditor->Open(a);
    form->FEditor->Open(b);

    Search(*form, QStringLiteral("abc"), TScope::OpenFiles);
    ASSERT_TRUE(Wait(*form));
    // One hit in a.txt and two in b.txt; c.txt matches the mask and the text but is not open.
    EXPECT_EQ(Model(*form)->LineCount(), 3); // the two open files only

    // The current file as it stands in the editor, unsaved text included; the dialog
    // starts with the selection.
    TInkory* editor = form->FEditor->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("abc\nxabc\nabc abc\n"));
    editor->SetSelectionStartPosition({ 1, 0 });
    editor->SetSelectionEndPosition({ 4, 0 });
    // The empty text keeps the dialog's own proposal, so the search runs for the selected "abc".
    Search(*form, QString(), TScope::CurrentFile);
    EXPECT_EQ(DialogText, QStringLiteral("abc"));
    ASSERT_TRUE(Wait(*form));
    // The three lines hold 1, 1 and 2 hits. The saved b.txt would give 2, so 4 proves that the
    // editor's text was searched.
    EXPECT_EQ(Model(*form)->LineCount(), 4);
}

TEST_F(MainFormOutputTest, OpenAllOpensEveryFoundFileWithItsText)
{
    const QString a = File(QStringLiteral("a.txt"), "needle one\n");
    const QString b = File(QStringLiteral("sub/b.txt"), "two\nneedle\n");
    const QString c = File(QStringLiteral("c.txt"), "needle three\r\n");
    auto form = Make();
    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(Wait(*form));
    form->ProcessCommand(ecOutputOpenFiles);

    QStringList opened;
    for (const QString& name : { a, b, c }) {
        // Editors are looked up by file name, so the list follows a, b, c whatever order the tabs
        // were opened in.
        TInkory* editor = form->FEditor->FindOpenEditor(name);
        ASSERT_NE(editor, nullptr) << name.toStdString();
        // Carriage returns and outer blanks are dropped, so c.txt, written with CR LF, compares
        // like the others.
        opened.append(editor->Text().remove(u'\r').trimmed());
    }
    EXPECT_EQ(opened, QStringList({ "needle one", "two\nneedle", "needle three" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormOutputTest, ClosingTheRunningTabCancelsAndTheLastCloseHidesThePanel)
{
    // 300 files with 50 hits each give the search enough work to be still running when the test
    // looks at it.
    for (int i = 0; i < 300; ++i)
        File(QStringLiteral("f%1.txt").arg(i), QByteArray("needle\n").repeated(50));
    auto form = Make();
    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(form->FOutputPanel->Run()->Running());
    EXPECT_FALSE(Enabled(*form, "ActionSearchFindInFiles"));

    Answer = false; // the search goes on
    form->ProcessCommand(ecOutputClose);
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(form->FOutput->TabCount(), 1);

    Answer = true;
    // The tab goes at once, but the run may need a moment to stop, which is why Wait() comes
    // before the progress bar and the action are checked.
    form->ProcessCommand(ecOutputClose);
    EXPECT_EQ(Questions, 2);
    EXPECT_EQ(form->FOutput->TabCount(), 0);
    EXPECT_FALSE(form->FOutputPanel->PanelVisible());
    ASSERT_TRUE(Wait(*form));
    EXPECT_FALSE(form->FOutputPanel->ProgressBar()->isVisible());
    // A cancelled search must not report a count as a finished one does.
    EXPECT_FALSE(form->statusBar()->currentMessage().contains(QStringLiteral("occurence")));
    EXPECT_TRUE(Enabled(*form, "ActionSearchFindInFiles"));
    EXPECT_FALSE(Enabled(*form, "ActionViewOutput"));

    // The next search starts; closing its finished tab asks nothing.
    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(Wait(*form));
    // All 15000 hits are there, so the cancelled run before has not cut this one short.
    EXPECT_EQ(Model(*form)->LineCount(), 300 * 50);
    form->ProcessCommand(ecOutputClose);
    EXPECT_EQ(Questions, 2);
    EXPECT_FALSE(form->FOutputPanel->PanelVisible());
}

TEST_F(MainFormOutputTest, ClosingTheWindowDuringASearchAsksAndStaysOpen)
{
    for (int i = 0; i < 300; ++i)
        File(QStringLiteral("f%1.txt").arg(i), QByteArray("needle\n").repeated(50));
    auto form = Make();
    Search(*form, QStringLiteral("needle"));
    ASSERT_TRUE(form->FOutputPanel->Run()->Running());

    Answer = false;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // The answer was no, so the run is not marked as cancelled. Reading this asks nothing: the
    // count of 2 further down is made up of the two close() calls alone.
    EXPECT_FALSE(form->FOutput->CancelSearch());

    Answer = true;
    EXPECT_FALSE(form->close()); // the search stops; the user closes again
    EXPECT_EQ(Questions, 2);
    ASSERT_TRUE(Wait(*form));
    // Fewer than the full 15000 lines shows that the search really ended early.
    EXPECT_LT(Model(*form)->LineCount(), 300 * 50);
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormOutputTest, ResultTabsComeBackAfterARestart)
{
    File(QStringLiteral("a.txt"), "one needle\ntwo needle\n");
    {
        auto form = Make();
        Search(*form, QStringLiteral("needle"));
        ASSERT_TRUE(Wait(*form));
        ASSERT_EQ(Model(*form)->LineCount(), 2);
    } // the exit writes the output file
    QString outFile;
    GetDataFilename(dfOut, QString(), outFile);
    ASSERT_TRUE(QFile::exists(outFile));

    // A new form plays the next start; its tab, lines and search text have to come from the output
    // file.
    auto form = Make();
    ASSERT_EQ(form->FOutput->TabCount(), 1);
    EXPECT_TRUE(form->FOutputPanel->PanelVisible());
    EXPECT_EQ(Model(*form)->LineCount(), 2);
    EXPECT_EQ(form->FOutput->Tab(0)->Search.FindWhat, QStringLiteral("needle"));

    // No tab left: the next exit removes the file.
    form->ProcessCommand(ecOutputCloseAll);
    EXPECT_FALSE(form->FOutputPanel->PanelVisible());
    // Destroys the form now, so that its exit has run before the file is looked for.
    form.reset();
    EXPECT_FALSE(QFile::exists(outFile));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormOutputTest, ToggleAndBookmarksShowThePanel)
{
    File(QStringLiteral("a.txt"), "needle\n");
    auto form = Make();
    form->ProcessCommand(ecOutputBookmarks);
    EXPECT_TRUE(form->FOutputPanel->PanelVisible());
    EXPECT_EQ(form->FOutput->TabCount(), 1);
    // Hides the panel but not for good: the next toggle shows it again.
    form->ProcessCommand(ecToggleOutput);
    EXPECT_FALSE(form->FOutputPanel->PanelVisible());
    form->ProcessCommand(ecToggleOutput);
    EXPECT_TRUE(form->FOutputPanel->PanelVisible());
    EXPECT_FALSE(Enabled(*form, "ActionOutputRefresh")); // bookmarks are not a search
}

TEST_F(MainFormOutputTest, PanelHeightComesFromTheSettingsAndGoesBackAtExit)
{
    QString iniFile;
    GetDataFilename(dfIni, QString(), iniFile);
    {
        TIniFile ini(iniFile);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OutputPanelHeight"), 200);
        ini.UpdateFile();
    }
    // The setting counts in units of 96 dots per inch. On a screen of 144, the stored 200 becomes
    // 300 pixels.
    const int scaled = qRound(200 * qApp->primaryScreen()->logicalDotsPerInchY() / 96.0);
    {
        auto form = Make();
        // Makes the window tall enough for the dock to get the height it asks for.
        form->resize(900, 700);
        form->ProcessCommand(ecOutputBookmarks); // a tab, and the panel shown
        QApplication::processEvents();
        EXPECT_NEAR(form->FOutputPanel->PanelOutput()->height(), scaled, 8);
        form->resizeDocks({ form->FOutputPanel->PanelOutput() }, { scaled + 60 }, Qt::Vertical);
        QApplication::processEvents();
    } // the exit writes the height
    TIniFile ini(iniFile);
    // At 96 dots per inch the dock went from 200 to 260 pixels. The margin of 8 allows for small
    // shifts in the layout.
    EXPECT_NEAR(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("OutputPanelHeight"), 0), 260, 8);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormOutputTest, TheTaskBarEntryShowsASearchUntilItEnds)
{
    File(QStringLiteral("a.txt"), "needle\n");
    auto form = Make();
    // -1 means that no search is running; during one the value is 0 or more.
    EXPECT_EQ(form->FOutputPanel->TaskbarProgress(), -1);
    Search(*form, QStringLiteral("needle"));
    // Checked straight after the command, before Wait() lets the search finish.
    ASSERT_TRUE(form->FOutputPanel->Run()->Running());
    EXPECT_GE(form->FOutputPanel->TaskbarProgress(), 0);
    ASSERT_TRUE(Wait(*form));
    EXPECT_EQ(form->FOutputPanel->TaskbarProgress(), -1);
}
