// Run commands and command files, external tools, terminal items, Tidy and the insert
// dialog of the main window.
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/ExecuteDialog.h"
#include "app/dialogs/InsertTextDialog.h"
#include "app/documents/Editor.h"
#include "app/foundation/ShortcutText.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/UnhandledErrors.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/ExternalTools.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainFormOutput.h"
#include "app/mainwindow/RollOutPanel.h"
#include "app/mainwindow/RunCommands.h"
#include "app/mainwindow/TidyDriver.h"
#include "app/search/output/Output.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "platform/runtime/Exception.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pause between two looks at whether a modal dialog is still open, used by RunQueuedHandOvers.
// Waiting commands start at most about a fifth of a second after the dialog closes, if the event
// loop is free.
constexpr int ModalPollMs = 200;

// The spelling that object names are built from. SelectActiveMenuPage matches a word without
// regard to case and then goes on with the entry from here.
const char16_t* const MenuPageWords[] = { u"File", u"Edit", u"Search", u"View", u"Tools", u"Help" };

// The button "Button" + AName of the active modal dialog; the standard buttons of its
// button boxes answer to the same names.
void ClickModalButton(const QString& AName)
{
    // Without a modal dialog there is nothing to click and the command passes silently, as it does
    // when no enabled button matches.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    const QString objectName = QStringLiteral("Button") + AName;
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
        if (button->objectName().compare(objectName, Qt::CaseInsensitive) == 0 && button->isEnabled()) {
            // Returns straight after the click: the button's handler may close and delete the
            // dialog, and with it the other buttons found.
            button->click();
            return;
        }
    // Standard buttons are not found by the names searched for above, so the words are mapped to
    // their kinds here. A dialog's own named button is tried first and wins.
    static const QList<QPair<QString, QDialogButtonBox::StandardButton>> standard
        = { { QStringLiteral("OK"), QDialogButtonBox::Ok }, { QStringLiteral("Cancel"), QDialogButtonBox::Cancel },
              { QStringLiteral("Yes"), QDialogButtonBox::Yes }, { QStringLiteral("No"), QDialogButtonBox::No },
              { QStringLiteral("YesToAll"), QDialogButtonBox::YesToAll } };
    for (const auto& [word, kind] : standard) {
        if (word.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        for (QDialogButtonBox* box : modal->findChildren<QDialogButtonBox*>())
            if (QAbstractButton* button = box->button(kind); button && button->isEnabled()) {
                button->click();
                return;
            }
    }
}

// Waits without freezing the window: painting, timers and sockets go on. Other handlers can
// therefore run during the wait, including one that hands over more commands. Zero or less returns
// at once.
void SleepInEventLoop(int AMs)
{
    if (AMs <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(AMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// A tool's output goes to the output panel's text tab of its caption, made or reused;
// each run starts it afresh.
void AppendToolOutput(TMainFormOutput& APanel, const QString& ACaption, const QString& AText, bool AClear)
{
    TInkory* editor = APanel.Output()->AddOutput(ACaption);
    APanel.SetPanelVisible(true);
    if (AClear)
        editor->Clear();
    // An empty text still counts as a call: the tab has been made, shown and, if asked, cleared by
    // now.
    if (AText.isEmpty())
        return;
    // Finds the end of the text. Lines count from 0 and characters from 1: with five lines, the
    // last being "done", last is 4, length is 4 and the caret goes to { 5, 4 }. An empty buffer
    // gives { 1, 0 }.
    const int last = std::max(0, editor->Lines()->Count() - 1);
    const int length = editor->Lines()->Count() > 0 ? int(editor->Lines()->Strings(last).size()) : 0;
    // Writable just for the insertion, then read-only again, so the output cannot be edited in the
    // panel.
    editor->SetReadOnly(false);
    editor->SetTextPosition({ length + 1, last });
    editor->InsertText(AText);
    editor->SetReadOnly(true);
}

TPlaceholderValues PlaceholderValuesOf(TInkory* AEditor)
{
    TPlaceholderValues values;
    const QString file = AEditor->FullFilename();
    // A new document may have a bare caption in place of a path; Filename then stays at its
    // default.
    if (QFileInfo(file).isAbsolute())
        values.Filename = file;
    values.CurrentWord = AEditor->WordAtCursor();
    values.SelectedText = AEditor->SelectedText();
    values.Text = AEditor->Text();
    return values;
}

} // namespace

// Builds a new runner for every use and ties it to this window. The callbacks hold the form's
// pointer, so the runner must not outlive the form.
TRunCommands TMainForm::RunCommands()
{
    TRunCommandHost host;
    host.ProcessCommand
        = [this](TEditorCommand ACommand, const TCommandData& AData) { ProcessCommand(ACommand, AData); };
    // Takes RunCommandMessage as it is at this moment, so RegisterRunCommands has to set it before
    // the first command runs.
    host.WriteLine = RunCommandMessage;
    host.ClickButton = ClickModalButton;
    host.SelectActiveMenuPage = [this](const QString& AWord) { SelectActiveMenuPage(AWord); };
    host.Sleep = SleepInEventLoop;
    return TRunCommands(std::move(host));
}

// Turns a word such as "file" into "File" and then into the page's widget, "TabSheetFile" in the
// menu bar or "RollOutPanelFile" in the roll-out menu, depending on which of the two is in use.
void TMainForm::SelectActiveMenuPage(const QString& AWord)
{
    QString word;
    for (const char16_t* page : MenuPageWords)
        if (AWord.compare(QStringView(page), Qt::CaseInsensitive) == 0)
            word = QString::fromUtf16(page);
    QObject* target = nullptr;
    if (FBars->PageControlMenuBar()->isVisibleTo(this)) {
        // The page is the bar's parent: the page control activates pages, not bars.
        if (TClickrow* bar = word.isEmpty() ? nullptr : FBars->MenuBarPage(QStringLiteral("TabSheet") + word))
            target = bar->parentWidget();
    } else if (FBars->PanelRollOutMenu()->isVisibleTo(this)) {
        if (!word.isEmpty())
            target = FBars->RollOutPanel(QStringLiteral("RollOutPanel") + word);
    } else
        return;
    // An unknown word still sends the command, with a null target. Nothing is sent when neither
    // menu is visible.
    ProcessCommand(ecActivePage, target);
}

// Errors thrown while the file runs end here as a message, so callers need no handler of their
// own; RunQueuedHandOvers counts on that.
void TMainForm::RunCommandFile(const QString& AFilename)
{
    try {
        RunCommands().ExecuteRunCommandFile(AFilename);
    } catch (const std::exception& AError) {
        ReportError(QString::fromUtf8(AError.what()));
    }
}

void TMainForm::RegisterRunCommands()
{
    RunCommandMessage = [](const QString& AText) { WriteConsoleLine(AText); };
    WriteToolOutput = [this](const QString& ACaption, const QString& AText, bool AClear) {
        AppendToolOutput(*FOutputPanel, ACaption, AText, AClear);
    };
    // A second start's commands wait while a modal dialog is open, so that they can
    // never answer a question the user was asked.
    ExecuteRunCommand = [this](const QString& AText) {
        // Queued first and then tried at once: with no dialog open and nothing else running, the
        // text is carried out before this call returns.
        FQueuedRunTexts.append(AText);
        RunQueuedHandOvers();
    };
    // Commands and command files share one queue and so keep the order they arrived in.
    // RunQueuedHandOvers tells them apart by the leading "~" of a file.
    ExecuteRunCommandFile = ExecuteRunCommand;

    FActions->SetHandler(QStringLiteral("ActionFileRunCommandFile"), [this](QAction*) {
        TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
        if (!editor || editor->FullFilename().isEmpty())
            return;
        // The command file is run from disk, so changes are saved first. If the document is still
        // modified afterwards, because the save failed or was cancelled, the old contents on disk
        // are not run.
        if (editor->Modified())
            ProcessCommand(ecFileSave);
        if (!editor->Modified())
            RunCommandFile(editor->FullFilename());
    });
    FActions->SetHandler(QStringLiteral("ActionToolsRunCommandFile"), [this](QAction*) {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("Run command file"), QDir::currentPath(), tr("Command files (*.cf);;All files (*)"));
        if (!file.isEmpty())
            RunCommandFile(file);
    });
    FActions->SetHandler(QStringLiteral("ActionToolsExecuteConfigure"), [this](QAction*) {
        TExecuteDialog dialog(this);
        if (dialog.Execute())
            CreateExecuteMenu();
    });
    FActions->SetHandler(QStringLiteral("ActionFileOpenCommandPrompt"), [this](QAction*) { StartTerminal({}); });
    FActions->SetHandler(QStringLiteral("ActionFileOpenPowerShell"), [this](QAction*) {
        // Checked beforehand because StartTerminal only learns whether the terminal itself
        // started, not whether the shell inside it was found.
        if (QStandardPaths::findExecutable(QStringLiteral("pwsh")).isEmpty())
            ReportError(tr("PowerShell needs pwsh, which is not installed."));
        else
            StartTerminal({ QStringLiteral("-e"), QStringLiteral("pwsh") });
    });
    if (TidyLibraryAvailable()) {
        FActions->SetHandler(QStringLiteral("ActionEditTidyRun"), [this](QAction*) {
            // The second call analyses the document as the first one left it, and its messages
            // replace those of the first in the output tab. It is skipped if the first call
            // failed.
            if (TidyActiveDocument(false))
                TidyActiveDocument(true);
        });
        FActions->SetHandler(QStringLiteral("ActionEditTidyAnalyze"), [this](QAction*) { TidyActiveDocument(true); });
    }
}

// Works off the queued texts in order, one at a time, and leaves them queued while a modal dialog
// is open. It may be called at any moment, by a new hand-over or by a timer; a call that finds an
// empty queue does nothing.
void TMainForm::RunQueuedHandOvers()
{
    // A running command can spin the event loop, by a sleep for example, and a new hand-over or a
    // timer may then call this again. The inner call leaves its text to the outer loop; otherwise
    // it would run in the middle of the earlier command.
    if (FRunningHandOvers)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(ModalPollMs, this, [this] { RunQueuedHandOvers(); });
        return;
    }
    FRunningHandOvers = true;
    // The dialog test is repeated for each text, because the previous one may have left a dialog
    // open.
    while (!FQueuedRunTexts.isEmpty() && !QApplication::activeModalWidget()) {
        // Taken off the queue before it runs, so a text that fails is not tried again.
        const QString text = FQueuedRunTexts.takeFirst();
        if (text.startsWith(u'~'))
            RunCommandFile(text);
        else
            try {
                RunCommands().ExecuteRunCommand(text);
            } catch (const std::exception& AError) {
                // A failing command ends here, not in the socket's event handler.
                ReportError(QString::fromUtf8(AError.what()));
            }
    }
    FRunningHandOvers = false;
    // Texts remain here only if a dialog stopped the loop, so the wait starts over.
    if (!FQueuedRunTexts.isEmpty())
        QTimer::singleShot(ModalPollMs, this, [this] { RunQueuedHandOvers(); });
}

// The tools menu is built at once, while the two shell menus are refilled each time they open and
// so follow the options without being told of a change.
void TMainForm::CreateRunCommandMenus()
{
    CreateExecuteMenu();
    if (QMenu* menu = MainMenu(QStringLiteral("ActionFileOpenCommandPromptItems")))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillShellItemMenu(menu, false); });
    if (QMenu* menu = MainMenu(QStringLiteral("ActionFileOpenPowerShellItems")))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillShellItemMenu(menu, true); });
}

void TMainForm::CreateExecuteMenu()
{
    // The tools' actions are made as a whole, at start and after the tools dialog, so that
    // their keys work before any menu was opened and while the main menu is hidden.
    qDeleteAll(std::exchange(FExecuteActions, {}));
    QList<QMenu*> menus;
    for (QMenu* menu :
        { MainMenu(QStringLiteral("ActionToolsExecute")), FBars->PopupMenus.value(QStringLiteral("ToolsExecute")) })
        if (menu) {
            // The deleted tool actions have already left the menu by themselves; this removes the
            // separator and the configure entry of the last build, which would otherwise pile up.
            menu->clear();
            menus.append(menu);
        }
    for (const TExecuteFileEntry& entry : std::as_const(OptionsContainer()->ExecuteFileStrings)) {
        // One action per tool serves the form and both menus, so its shortcut exists once. The
        // form is its parent, and FExecuteActions remembers it for the next rebuild.
        auto* tool = new QAction(entry.Text, this);
        tool->setData(888); // the tag of run-time tool actions
        tool->setShortcut(TextToKeySequence(entry.Item.Shortcut));
        tool->setShortcutContext(Qt::WindowShortcut);
        // Being attached to the form itself is what lets the shortcut work without a menu.
        addAction(tool);
        // The handler keeps the name, not the entry, since the tool list may be changed later;
        // RunExternalTool looks the name up again.
        const QString name = entry.Text;
        connect(tool, &QAction::triggered, this, [this, name] { RunGuarded([&] { RunExternalTool(name); }); });
        FExecuteActions.append(tool);
        for (QMenu* menu : std::as_const(menus))
            menu->addAction(tool);
    }
    QAction* configure = FActions->Action(QStringLiteral("ActionToolsExecuteConfigure"));
    for (QMenu* menu : std::as_const(menus)) {
        if (!FExecuteActions.isEmpty())
            menu->addSeparator();
        if (configure)
            menu->addAction(configure);
    }
}

void TMainForm::FillShellItemMenu(QMenu* AMenu, bool APowerShell)
{
    // Deletes the items of the last filling together with their connections. The properties action
    // is not owned by the menu and is merely taken out.
    AMenu->clear();
    const QStringList& items
        = APowerShell ? OptionsContainer()->PowerShellStrings : OptionsContainer()->CommandPromptStrings;
    for (int i = 0; i < items.size(); ++i) {
        // The first nine items get 1 to 9 and the letters follow: index 0 gives "1", index 8 "9",
        // index 9 "A" and index 10 "B".
        const QString key = i < 9 ? QString::number(i + 1) : QString(QChar(u'A' + i - 9));
        // The caption is the key, a space and the command; "&" marks the key only.
        QAction* item = AMenu->addAction(u'&' + key + u' ' + QString(items[i]).replace(u'&', QStringLiteral("&&")));
        // The handler gets the command as stored, not the caption with its doubled "&".
        connect(item, &QAction::triggered, this,
            [this, command = items[i], APowerShell] { SelectShellItem(command, APowerShell); });
    }
    AMenu->addSeparator();
    if (QAction* properties = FActions->Action(APowerShell ? QStringLiteral("ActionFileOpenPowerShellProperties")
                                                           : QStringLiteral("ActionFileOpenCommandPromptProperties")))
        AMenu->addAction(properties);
}

QString TMainForm::ActiveDocumentFolder() const
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    const QString file = editor ? editor->FullFilename() : QString();
    // The folder has to exist, the file need not: a document at /tmp/a.txt gives /tmp even when
    // a.txt was deleted. A document without an absolute path, or with its folder gone, falls
    // through to the home folder.
    if (QFileInfo(file).isAbsolute() && QFileInfo(QFileInfo(file).absolutePath()).isDir())
        return QFileInfo(file).absolutePath();
    return QDir::homePath();
}

void TMainForm::StartTerminal(const QStringList& AArguments)
{
    QString error;
    if (!StartDetached(QStringLiteral("x-terminal-emulator"), AArguments, ActiveDocumentFolder(), error))
        ReportError(error);
}

void TMainForm::StartShellItem(const TShellItemLaunch& ALaunch)
{
    // pwsh is here an argument of the program being started. That program would start well without
    // it, and StartDetached would report success, so the check has to come first.
    if (ALaunch.Arguments.contains(QStringLiteral("pwsh"))
        && QStandardPaths::findExecutable(QStringLiteral("pwsh")).isEmpty()) {
        ReportError(tr("PowerShell items need pwsh, which is not installed."));
        return;
    }
    if (ALaunch.Elevated && QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty()) {
        ReportError(tr("Items marked (admin) need pkexec, which is not installed."));
        return;
    }
    QString error;
    if (!StartDetached(ALaunch.Program, ALaunch.Arguments, ActiveDocumentFolder(), error))
        ReportError(error);
}

// Starts a program and lets it go: true means that it was launched, not that it did its work.
// AError is written on failure only.
bool TMainForm::StartDetached(
    const QString& AProgram, const QStringList& AArguments, const QString& AFolder, QString& AError)
{
    if (QProcess::startDetached(AProgram, AArguments, AFolder))
        return true;
    // Picks the message after the failure. findExecutable searches the PATH for a plain name; the
    // second test covers a program given by a relative path.
    AError = QStandardPaths::findExecutable(AProgram).isEmpty() && !QFileInfo(AProgram).isExecutable()
        ? tr("%1 could not be started: the program was not found.").arg(AProgram)
        : tr("%1 could not be started.").arg(AProgram);
    return false;
}

void TMainForm::RunExternalTool(const QString& AName)
{
    QString name = AName;
    name.remove(u'&');
    const auto& tools = OptionsContainer()->ExecuteFileStrings;
    const auto found = std::find_if(
        tools.begin(), tools.end(), [&name](const TExecuteFileEntry& AEntry) { return AEntry.Text == name; });
    if (found == tools.end())
        return;
    // A copy, because the save below can run dialogs and events, and the tool list may change in
    // that time.
    const TExecuteItem item = found->Item;
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    TPlaceholderValues values;
    if (editor)
        values = PlaceholderValuesOf(editor);
    const QStringList arguments = ToolArguments(item.Parameters, editor ? &values : nullptr);
    if (item.SaveActiveFile)
        ProcessCommand(ecFileSave);
    // Worked out after the save, so a document that has just received its first file name already
    // supplies its folder.
    const QString folder = item.WorkingDirectory.isEmpty() ? ActiveDocumentFolder() : item.WorkingDirectory;
    // Without output the tool is detached: it is not entered in FRunningTools, cannot be cancelled
    // and does not reach OnToolFinished.
    if (!item.ShowOutput) {
        QString error;
        if (!StartDetached(item.Filename, arguments, folder, error))
            ReportError(error);
        return;
    }
    // The command line as the user would type it, then the output as it comes.
    QStringList shown { item.Filename };
    // The quotes are for display alone; the process gets the plain argument list. The arguments
    // -o, my file and an empty one are shown as -o "my file" "".
    for (const QString& argument : arguments)
        shown.append(argument.contains(u' ') || argument.isEmpty() ? u'"' + argument + u'"' : argument);
    WriteToolOutput(name, shown.join(u' ') + QStringLiteral("\n\n"), true);
    auto* process = new TToolProcess(this);
    // Minimum and maximum are both 0, which makes a busy bar without a percentage, as a tool does
    // not tell how far it is.
    auto* progress = new QProgressDialog(tr("Running %1...").arg(name), tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("ToolProgress"));
    // While it shows, this dialog counts as the active modal widget, so run commands handed over
    // in the meantime wait until the tool is done.
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    connect(progress, &QProgressDialog::canceled, process, [process] { process->Cancel(); });
    process->OnOutput = [this, name](const QString& AText) { WriteToolOutput(name, AText, false); };
    process->OnFinished = [this, name, process, progress](const QString& AMessage) {
        // Cut off first, so that closing the dialog cannot call Cancel on a process that has
        // already finished.
        progress->disconnect();
        progress->reset();
        progress->deleteLater();
        if (!AMessage.isEmpty()) {
            WriteToolOutput(name, QStringLiteral("\n") + AMessage + u'\n', false);
            ReportError(AMessage);
        }
        FRunningTools.removeAll(process);
        // This code runs inside a callback of the process, so the object may not be deleted on the
        // spot; deleteLater waits until control is back in the event loop.
        process->deleteLater();
        if (OnToolFinished)
            OnToolFinished(name, AMessage);
    };
    // Listed, and given its callbacks, before the start: a tool that fails at once may finish
    // inside Start, and OnFinished must then find everything in place.
    FRunningTools.append(process);
    process->Start(item.Filename, arguments, folder);
}

// Returns false without a text editor or after an error, and true whenever Tidy ran, even if it
// had complaints. ActionEditTidyRun relies on this to decide on its second pass.
bool TMainForm::TidyActiveDocument(bool AAnalyse)
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    if (!editor)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TTidyResult result = TidyDocument(editor, AAnalyse);
    // The normal cursor is back before an error is reported, so the message does not appear under
    // a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!result.Error.isEmpty()) {
        ReportError(result.Error);
        return false;
    }
    if (result.Changed)
        FEditor->SetActivePageCaptionModified(editor->Modified());
    // Without diagnostics the output tab is left untouched and keeps what an earlier run wrote.
    if (!result.Diagnostics.isEmpty())
        WriteToolOutput(QStringLiteral("Tidy"), result.Diagnostics, true);
    return true;
}

void TMainForm::ShowTextInsertDialog(TInkory* ATarget)
{
    // The caption changed is that of the active page, so ATarget has to be that page's editor. It
    // must not be null, as its modified state is read without a test.
    if (TTextInsertForm::Open(ATarget, this) && FEditor)
        FEditor->SetActivePageCaptionModified(ATarget->Modified());
}

bool TMainForm::CompletionPopupVisible() const
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    const QWidget* popup = editor ? editor->CompletionProposalPopupWindow() : nullptr;
    return popup && popup->isVisible();
}
