/*
 * Drives a shown main window through the ways a command can reach it: text handed over by another
 * start of the program, a command file, an external tool from the menu, and keys pressed while the
 * completion list is open. The fixture replaces the window's reporting hooks with ones that fill
 * its own members, and the tests read results from there or from the document count. Work that
 * finishes later is awaited by running the event loop, since the window acts on it in this same
 * thread.
 */
#include "app/mainwindow/MainForm.h"
#include "app/search/output/Output.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/InstanceChannel.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Handles events in slices of at most 20 ms until the predicate holds or the time is up. The
// predicate is tested ahead of the deadline, so a condition that is already true returns at once,
// and one met during the last slice still counts.
template <typename Predicate> bool WaitUntil(Predicate APredicate, int AMilliseconds = 5000)
{
    QDeadlineTimer deadline(AMilliseconds);
    while (!APredicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The hooks installed on the form write to the members below, so the form has to be gone before
// they are. They are declared after it and would be destroyed first, which is why TearDown resets
// the form explicitly.
class MainFormRunCommands : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.UseIni = false;
        OptionsContainer()->NoIni();
        Form = std::make_unique<TMainForm>(QStringList());
        Form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        Form->RunCommandMessage = [this](const QString& AMessage) { Messages.append(AMessage); };
        // The window's own writer is kept before it is replaced, so that one test can still call
        // it and look at the real output panel.
        PanelToolOutput = Form->WriteToolOutput;
        // Text is gathered by caption, and the clear flag drops what an earlier run left under the
        // same one.
        Form->WriteToolOutput = [this](const QString& ACaption, const QString& AText, bool AClear) {
            if (AClear)
                Output[ACaption].clear();
            Output[ACaption] += AText;
        };
        Form->OnToolFinished = [this](const QString&, const QString& AMessage) {
            ToolMessage = AMessage;
            ToolFinished = true;
        };
        Form->show();
        QApplication::processEvents();
        // The events handled just before let the start-up finish; a failed assertion here keeps
        // the test body from running.
        ASSERT_TRUE(Form->ProgramStarted());
        // A named document, so that a new one is added rather than taking its place.
        Form->FEditor1->Open(WriteTestFile(Dir, QStringLiteral("first.txt"), "first\n"));
        ASSERT_EQ(Documents(), 1);
    }

    void TearDown() override
    {
        Form.reset();
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    int Documents() const { return Form->FEditor1->DocumentCount(); }
    std::function<void(const QString&, const QString&, bool)> PanelToolOutput; // the window's own

    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;
    QStringList Errors;
    QStringList Messages;
    QHash<QString, QString> Output;
    QString ToolMessage;
    bool ToolFinished = false;
};

TEST_F(MainFormRunCommands, HandedOverCommandsAndFilesRunThroughTheDispatcher)
{
    const int before = Documents();
    // A leading colon marks a single command, while "~" below marks a file with one command on
    // each line.
    Form->HandleCopyDataParameter(QStringLiteral(":FileNew"));
    EXPECT_EQ(Documents(), before + 1);

    // The second line is a comment and must cause no message. The unknown last line is reported by
    // name, and the commands before it have still taken effect: one more document, holding "abc".
    const QString file = WriteTestFile(Dir, QStringLiteral("Run.cf"), "FileNew\n# note\nInsertText(\"abc\")\nbogus\n");
    Form->HandleCopyDataParameter(QStringLiteral("~") + file);
    EXPECT_EQ(Documents(), before + 2);
    EXPECT_EQ(Form->FEditor1->GetActiveEditor()->Text(), QStringLiteral("abc"));
    EXPECT_EQ(Messages, QStringList({ QStringLiteral("Unknown command: bogus") }));

    Form->HandleCopyDataParameter(QStringLiteral("~") + Dir.filePath(QStringLiteral("missing.cf")));
    // A command file that cannot be opened is reported through the run-command message, not
    // through ReportError, so Errors stays empty.
    EXPECT_TRUE(Messages.last().startsWith(QStringLiteral("File \""))) << Messages.last().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormRunCommands, HandedOverCommandsWaitUntilTheModalDialogCloses)
{
    const int before = Documents();
    QDialog modal(Form.get());
    modal.setModal(true);
    bool clickedWhileOpen = false;
    // The timer fires inside modal.exec(), which is the only way to hand over commands while the
    // dialog is open.
    QTimer::singleShot(0, &modal, [&] {
        // A second start tries to confirm the open dialog and to make a document.
        Form->HandleCopyDataParameter(QStringLiteral(":ClickButton(OK)"));
        Form->HandleCopyDataParameter(QStringLiteral(":FileNew"));
        // The dialog is left open for another 300 ms, so that a command that wrongly ran at once
        // or a little later would be noticed. The state is read before reject, since that call
        // ends the dialog.
        QTimer::singleShot(300, &modal, [&] {
            clickedWhileOpen = modal.result() != 0 || Documents() != before;
            modal.reject();
        });
    });
    modal.exec();
    EXPECT_FALSE(clickedWhileOpen);
    // The waiting command runs from the event loop some time after the dialog has closed, so the
    // count is awaited and not read directly.
    EXPECT_TRUE(WaitUntil([&] { return Documents() == before + 1; }));
}

TEST_F(MainFormRunCommands, ExternalToolRunsFromTheMenuWithItsOutputShown)
{
    TExecuteFileEntry tool;
    tool.Text = QStringLiteral("Word count");
    // The script prints each argument followed by a bar, so the number of bars tells how many
    // arguments arrived.
    WriteTestFile(Dir, QStringLiteral("show.sh"), "for a in \"$@\"; do printf '%s|' \"$a\"; done\n");
    tool.Item.Filename = QStringLiteral("sh");
    tool.Item.Parameters = QStringLiteral("show.sh {SelectedText}");
    tool.Item.WorkingDirectory = Dir.path();
    tool.Item.ShowOutput = true;
    TExecuteFileEntry missing;
    missing.Text = QStringLiteral("Missing");
    missing.Item.Filename = QStringLiteral("/nonexistent/program");
    OptionsContainer()->ExecuteFileStrings = { tool, missing };

    TInkory* editor = Form->FEditor1->GetActiveEditor();
    // The selection holds a space, a semicolon and a command substitution, which a shell would
    // split up or run if the parameters were passed through one as plain text.
    editor->SetText(QStringLiteral("a b; $(touch x)"));
    editor->SelectAll();

    Form->CreateExecuteMenu(); // as after the tools dialog
    QMenu* menu = Form->MainMenu(QStringLiteral("ActionToolsExecute"));
    ASSERT_NE(menu, nullptr);
    const auto find = [&](const QString& AText) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == AText)
                return a;
        return nullptr;
    };
    ASSERT_NE(find(QStringLiteral("Word count")), nullptr);
    find(QStringLiteral("Word count"))->trigger();
    // Triggering only starts the tool; its output and its end arrive through the event loop.
    ASSERT_TRUE(WaitUntil([&] { return ToolFinished; }));
    EXPECT_TRUE(ToolMessage.isEmpty()) << ToolMessage.toStdString();
    // The command line comes first, with the selection quoted for display, then an empty line and
    // the tool's own output. The single bar at the end shows that the selection stayed one
    // argument.
    EXPECT_EQ(Output.value(QStringLiteral("Word count")),
        QStringLiteral("sh show.sh \"a b; $(touch x)\"\n\na b; $(touch x)|"));
    // Had the substitution been run, a file x would now lie in the working directory.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("x"))));

    find(QStringLiteral("Missing"))->trigger();
    // A program that cannot be started is reported by the time the trigger returns, so there is
    // nothing to wait for.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().contains(QStringLiteral("/nonexistent/program"))) << Errors.first().toStdString();
}

TEST_F(MainFormRunCommands, ToolOutputGoesToATextTabOfTheOutputPanel)
{
    // The text is cut in the middle of "two" to show that pieces are joined as they come, without
    // a line break being added between them.
    PanelToolOutput(QStringLiteral("Tool"), QStringLiteral("one\ntw"), true);
    PanelToolOutput(QStringLiteral("Tool"), QStringLiteral("o\n"), false);
    TOutput* output = Form->FOutput;
    ASSERT_EQ(output->TabCount(), 1);
    EXPECT_TRUE(output->Tab(0)->TextOutput);
    EXPECT_EQ(output->Tab(0)->Inkory->Text(), QStringLiteral("one\ntwo\n"));
    EXPECT_TRUE(output->Tab(0)->Inkory->ReadOnly());
    PanelToolOutput(QStringLiteral("Tool"), QStringLiteral("again"), true); // a new run starts afresh
    // The same caption uses its tab again, so a repeated run replaces the text and opens no second
    // tab.
    EXPECT_EQ(output->TabCount(), 1);
    EXPECT_EQ(output->Tab(0)->Inkory->Text(), QStringLiteral("again"));
}

TEST_F(MainFormRunCommands, KeysGoToTheCompletionListWhileItShows)
{
    TInkory* editor = Form->FEditor1->GetActiveEditor();
    editor->SetText(QStringLiteral("alpha alphabet al"));
    // The text has 17 characters, so column 18 is right behind the final "al", the prefix to be
    // completed; the line counts from 0.
    editor->SetTextPosition(TInkoryTextPosition { 18, 0 });
    QKeyEvent before(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    QApplication::sendEvent(editor, &before);
    EXPECT_FALSE(Form->CompletionPopupVisible());

    editor->ShowCompletionProposal(true);
    if (!Form->CompletionPopupVisible())
        GTEST_SKIP() << "the completion list did not open here";
    QKeyEvent during(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    // A new event starts out accepted, so it is set to ignored first; otherwise the check below
    // would pass even if nothing had handled the key.
    during.ignore();
    QApplication::sendEvent(editor, &during);
    EXPECT_TRUE(during.isAccepted());
    editor->CancelCompletionProposal();
}

// The real program started a second time hands its run command to this window.
TEST_F(MainFormRunCommands, SecondStartRunsFileNewInTheRunningInstance)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/scrivelle");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the scrivelle program is not built";
    QTemporaryDir runtime;
    // The folder is limited to its owner, as a runtime directory is expected to be.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TInstanceServer server;
    QString error;
    ASSERT_TRUE(server.Listen(QDir(runtime.path()).filePath(QStringLiteral("scrivelle-instance")), error))
        << error.toStdString();
    // The test plays the running instance: what the second process sends goes to the same entry
    // point the tests above call directly.
    server.OnText = [this](const QString& AText) { Form->HandleCopyDataParameter(AText); };

    const int before = Documents();
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the second process at the private folder, so it finds this server and not an instance
    // running in the user's session. The offscreen platform spares it a display.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(program, { QStringLiteral("-noini"), QStringLiteral("-rc"), QStringLiteral("FileNew") });
    // Waiting must keep this thread's events going, because the server that takes the command
    // lives here; a blocking wait for the process would leave its message unread.
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(Documents(), before + 1);
}

} // namespace
