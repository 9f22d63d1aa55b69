/*
 * Runs the main window from start to exit: it builds the panels and the document columns, opens
 * the start-up files, takes texts from a second start and decides whether the program may close.
 * Construction ends in the first FormShow, which sets FProgramStarted; until then texts handed
 * over wait in FEarlyTexts. Closing goes from closeEvent through AskSaveChanges, which saves,
 * keeps hot copies or refuses, and the destructor then writes the state through FormDestroy.
 * FEditor points to the active column, and work on all columns goes through Editors().
 */
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/ColumnProportions.h"
#include "app/mainwindow/ReplaceDialogAdapter.h"
#include "app/mainwindow/SelectionInfoCounter.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TimerActive.h"
#include "app/mainwindow/TitleBar.h"
#include "app/search/compare/CompareForm.h"
#include "app/search/replace/ReplaceDialog.h"
#include "platform/taskbar/TaskbarProgress.h"

#include "app/documents/Editor.h"
#include "app/documents/EditorPrefetch.h"
#include "app/documents/HotCopyOrigins.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/mainwindow/CommandLine.h"
#include "app/mainwindow/ExitWriters.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/mainwindow/MainFormOutput.h"
#include "app/search/directory/Directory.h"
#include "app/search/output/Output.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>

TMainForm::TMainForm(const QStringList& AArguments, QWidget* AParent)
    : QMainWindow(AParent)
    , FArguments(AArguments)
{
    // Built from here to the middle of the first show: the message hook stays idle.
    FProcessingEventHandler = true;
    // Set before anything else can fail: OpenParamFiles and ReopenHotCopyOrphans call ReportError
    // without testing it, and an empty std::function throws when called.
    ReportError = [](const QString& AMessage) { ShowErrorMessage(AMessage); };
    ReportInformation = [](const QString& AMessage) { ShowInformationMessage(AMessage); };
    ExecuteRunCommand = [](const QString& AText) {
        qWarning("Run commands are not available in this build: %s", qUtf8Printable(AText));
    };
    // This is a copy: giving ExecuteRunCommand another handler later does not change the one for
    // command files.
    ExecuteRunCommandFile = ExecuteRunCommand;
    setWindowTitle(QStringLiteral("Scrivelle"));
    setObjectName(QStringLiteral("MainForm")); // the section of its texts in a language file
    AddFontsFromParams();

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setChildrenCollapsible(false);
    FColumnProportions = new TColumnProportions(FSplitter);
    setCentralWidget(FSplitter);
    statusBar();
    CreateStatusBarPanels();
    FTimer = new QTimer(this);
    FTrayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this] { TrayIconClick(); });

    ReadIniFile();
    LoadExternalHighlighters();
    LoadExternalColorThemes();
    LoadExternalIcons();
    InitializeSkins();
    StartSizeMoveWatch();
    if (AppParams.UseIni)
        UpdateExplorerContextMenu();
    CreateActions();
    RegisterMenuHandlers();
    FPageControlEditor1 = CreatePageControl();
    FEditor1 = CreateEditor(FPageControlEditor1, QString());
    // A borrowed pointer to the active column; FEditor1 to FEditor3 own the managers. It is set
    // here because OpenParamFiles opens its files through it before the window is shown.
    FEditor = FEditor1.get();
    FOutputPanel = std::make_unique<TMainFormOutput>(this);
    FOutput = FOutputPanel->Output();
    FDirectoryPanel = std::make_unique<TMainFormDirectory>(*this, FSplitter);
    // Find in files from the directory panel starts in its folder; a server tab's log is
    // a text tab of the output panel.
    FOutputPanel->SelectedDirectory = [this] { return FDirectory ? FDirectory->SelectedPath() : QString(); };
    FDirectory->OnAddOutputEvent = [this](const QString& ACaption, TCustomInkory*& AEditor) {
        AEditor = FOutput->AddOutput(ACaption);
        FOutputPanel->SetPanelVisible(true);
    };
    RegisterCommands();
    CreateMainMenu();
    CreateRunCommandMenus();
    CreateTitleBar();
    CreateSideBar();
    FillLanguageMenu();
    CreateWindowMenus();
    CreateEditorPopup();
    CreateStatusBarMenus();
    ApplyBars();
    UpdateActionStates();

    if (AppParams.UseIni)
        ReadWindowSize();
    // The documents of the last session come first, then the files of the command line. An empty
    // document is made only if no file was asked for and the first column is still empty.
    FEditor1->ReadIniOpenFiles();
    const bool opened = OpenParamFiles();
    if (!opened && FEditor1->DocumentCount() == 0)
        FEditor1->New();
    SetLayout(OptionsContainer()->Layout(), true);
    // Comes after the layout because it asks the columns in Editors() which hot copies they hold;
    // a column added later would not be asked, and its copies could be taken for orphans.
    ReopenHotCopyOrphans();
    ReadEditorWidths();
    SetLanguage(OptionsContainer()->Language(), false); // applies the options too

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { ApplicationStateChanged(); });
    connect(FTimer, &QTimer::timeout, this, [this] { CheckFileDateTimes(); });
    qApp->installEventFilter(this);
    // Logging out: the session manager asks before it ends the session; the close path
    // with hot copies runs then, so nothing is lost.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { CloseForSessionEnd(); });
    // The procedure looks up ReportError at each call, so a handler replaced later takes effect.
    // It captures this window, which is why the destructor has to reset it.
    SetReportErrorProc([this](const QString& AMessage, QWidget*) {
        if (ReportError)
            ReportError(AMessage);
    });
    SetReportInformationProc([this](const QString& AMessage, QWidget*) {
        if (ReportInformation)
            ReportInformation(AMessage);
    });
}

// The order matters. The event filter goes first, so no application event reaches a window half
// taken down. FormDestroy follows while the managers still exist, since its writers call them, and
// does nothing if the session end already wrote the state. FEditor is cleared before the columns
// it may point to are deleted, last column first.
TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    FormDestroy();
    FEditor = nullptr;
    FEditor3.reset();
    FEditor2.reset();
    FEditor1.reset();
    for (int id : std::as_const(FAddedFonts))
        QFontDatabase::removeApplicationFont(id);
    // Whatever is reported once the window is gone goes to the log.
    SetReportErrorProc(nullptr);
    SetReportInformationProc(nullptr);
}

// addApplicationFont returns -1 for a file it cannot load. Only valid ids are kept, for the
// destructor to unregister.
void TMainForm::AddFontsFromParams()
{
    for (const QString& file : AddFontFiles(FArguments)) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0)
            FAddedFonts.append(id);
        else
            qWarning("Cannot add the font file %s", qUtf8Printable(file));
    }
}

TMyPageControl* TMainForm::CreatePageControl()
{
    auto* pages = new TMyPageControl(FSplitter);
    pages->setTabsClosable(true);
    pages->SetTabDragDrop(true);
    // The "+" page has to stay the last tab: the click handler in CreateEditor knows it by the
    // index count() - 1. It is marked ttButton and holds no document.
    auto* newTab = new QWidget;
    SetTabType(newTab, TTabType::ttButton);
    pages->addTab(newTab, QStringLiteral("+"));
    FSplitter->addWidget(pages);
    return pages;
}

std::unique_ptr<TEditor> TMainForm::CreateEditor(TMyPageControl* APageControl, const QString& APostfix)
{
    auto editor = std::make_unique<TEditor>(APageControl);
    // The handlers capture this pointer because the unique_ptr itself is moved to the caller; the
    // manager's address does not change with that.
    TEditor* raw = editor.get();
    editor->INIPostFix = APostfix;
    editor->PDFiumDLLFound = true; // the PDF library is linked in
    editor->GetNewFilename = [this] { return GetNewFilename(); };
    editor->OnCaretChanged = [this](QObject* ASender) {
        EditorCaretChanged(qobject_cast<TCustomInkory*>(ASender));
        PostUpdateActions();
    };
    editor->OnAllTabsClosed = [this](QObject*) {
        statusBar()->clearMessage();
        StatusBarAllTabsClosed();
    };
    editor->SetTitleBarMenuCaptions = [this] { SetTitleBarMenuCaptions(); };
    // Changes the manager makes on its own (a reload, a search that ends later) ask for a
    // state pass; the request is queued, so it must not outlive the window.
    editor->PostUpdateActionsHandler = [form = QPointer<TMainForm>(this)] {
        if (form)
            form->PostUpdateActions();
    };
    editor->SetBookmarks = [this] { SetBookmarks(); };
    editor->CreateFileReopenList = [this] { CreateFileReopenList(); };
    editor->CreateMacroReopenList = [this] { CreateMacroReopenList(); };
    editor->OnTerminate = [this] { close(); };
    editor->SetWatchFiles(OptionsContainer()->PollFileChanges());
    editor->AddAdditionalKeywords(true);
    editor->GetReplaceDialog = [this]() -> TReplaceDialogView* { return ReplaceDialogView(); };
    editor->ShowTextInsertDialog = [this](TInkory* ATarget) { ShowTextInsertDialog(ATarget); };
    connect(APageControl, &QTabWidget::currentChanged, this, [this, raw] {
        SetActiveEditor(raw);
        ActivePageChanged();
        PostUpdateActions();
    });
    connect(APageControl, &QTabWidget::tabCloseRequested, this, [raw](int AIndex) { raw->Close(AIndex); });
    ConnectPageControlEvents(raw, APageControl);
    ConnectPageControlPopup(raw, APageControl);
    editor->FPopupMenuXMLTree = FPopupMenuXMLTree;
    connect(APageControl, &QTabWidget::tabBarClicked, this, [this, raw, APageControl](int AIndex) {
        // A click on the tab already shown in another column changes no page, only the column.
        const bool otherColumn = FEditor != raw;
        // otherColumn is taken before this call; afterwards FEditor would already be this column
        // and the comparison would tell nothing.
        SetActiveEditor(raw);
        if (otherColumn)
            ActivePageChanged();
        // With three documents count() is 4 and the "+" tab has index 3. Qt reports -1 for a click
        // beside the tabs, which cannot match as long as the "+" page keeps count() at 1 or more.
        if (AIndex == APageControl->count() - 1)
            raw->New(); // the "+" tab
    });
    return editor;
}

TReplaceDialogView* TMainForm::ReplaceDialogView()
{
    // One dialog for every column; each Replace binds its buttons to its own manager.
    if (!FReplaceDialogView)
        FReplaceDialogView = std::make_unique<TReplaceDialogAdapter>(ReplaceDialog());
    return FReplaceDialogView.get();
}

void TMainForm::CheckFileDateTimes()
{
    for (TEditor* editor : Editors())
        editor->CheckFileDateTimes();
}

// FEditor3 alone counts as three columns, so a third column may exist only beside a second.
int TMainForm::ColumnCount() const
{
    return FEditor3 ? 3 : FEditor2 ? 2 : 1;
}

// A snapshot of the existing columns, first to third, without null entries. The pointers are
// borrowed and hold only until a column is removed.
QList<TEditor*> TMainForm::Editors() const
{
    QList<TEditor*> editors;
    for (const auto* e : { &FEditor1, &FEditor2, &FEditor3 })
        if (*e)
            editors.append(e->get());
    return editors;
}

// Returns whether files were passed on for opening. Combining returns false even when it succeeds,
// so the constructor then goes by the document count to decide on an empty document.
bool TMainForm::OpenParamFiles()
{
    const TParamFiles files = ParamFiles(FArguments, QDir::currentPath());
    if (files.Combine) {
        try {
            FEditor->CombineFiles(files.Target, files.Sources);
        } catch (const std::exception& AError) {
            ReportError(QString::fromUtf8(AError.what()));
        }
        return false;
    }
    bool opened = false;
    // A named local, so that it lives until all the files of the loop have been opened.
    const TEditorPrefetch prefetch(FEditor, files.Files);
    for (const QString& name : files.Files) {
        TEditorOpenParams params = TEditorOpenParams::New();
        params.StartUp = true;
        params.Filename = name;
        params.SearchText = AppParams.SearchText;
        FEditor->Open(params);
        opened = true;
    }
    AppParams.SearchText.clear(); // the search text is for the start-up files only
    return opened;
}

void TMainForm::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    FormShow();
}

// Runs at each show, but only the first one completes the start; later ones, such as a return from
// the tray, just refresh the action states.
void TMainForm::FormShow()
{
    if (FProgramStarted) {
        UpdateActionStates();
        return;
    }
    FOutputPanel->ReadOutputFile();
    // An interval below 100 ms is raised to 100, so a setting of 20 gives 100 while 2000 stays.
    FTimer->setInterval(qMax(100, OptionsContainer()->FilePollingInterval()));
    ReadWindowPlacement();
    ApplyRollOutMenuOptions(); // its kept width, now that the window has its size
    FProcessingEventHandler = false;
    // Reopening files and setting the layout may have left another column active; the start ends
    // in the first one.
    FEditor = FEditor1.get();
    ActivePageChanged(); // what the window shows for the page the start left in front
    if (TInkory* text = FEditor->GetActiveEditor())
        text->setFocus();
    UpdateActionStates();
    // Polling starts only if the option is on and the application is in front.
    SetTimerActive(
        FTimer, OptionsContainer()->PollFileChanges() && QGuiApplication::applicationState() == Qt::ApplicationActive);
    FProgramStarted = true;
    // The version check asked for at start, after the window is up (no message when
    // the version is the latest).
    if (OptionsContainer()->CheckForUpdatesAtStartup() && AppParams.UseIni)
        QTimer::singleShot(0, this, [this] { ProcessCommand(ecCheckForUpdates, qint64(0)); });
    // Texts that a second start handed over while this window was being built.
    const QStringList early = std::exchange(FEarlyTexts, {});
    // FProgramStarted is already true, so the texts are handled in the order they came instead of
    // being queued again. The member list was emptied first, so nothing can change the one being
    // walked.
    for (const QString& text : early)
        HandleCopyDataParameter(text);
}

// The first character decides: ":" is a run command, "~" a command file, anything else a file name
// to open in the active column. The prefix is passed on with the text. An empty text is dropped
// without bringing the window forward.
void TMainForm::HandleCopyDataParameter(const QString& AText)
{
    if (AText.isEmpty())
        return;
    if (!FProgramStarted) {
        FEarlyTexts.append(AText);
        return;
    }
    if (AText.startsWith(u':'))
        ExecuteRunCommand(AText);
    else if (AText.startsWith(u'~'))
        ExecuteRunCommandFile(AText);
    else if (FEditor) {
        TEditorOpenParams params = TEditorOpenParams::New();
        params.Filename = AText;
        params.StartUp = false;
        FEditor->Open(params);
    }
    RestoreInstance();
}

// showNormal is called only for a minimized window, since it would also undo a maximized one.
void TMainForm::RestoreInstance()
{
    TrayIconClick();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// The counter only goes up here, so a number is not offered again after its document is closed.
// With the counter at 2 and "Untitled3" open, 3 is tried and found taken, and "Untitled4" is
// returned.
QString TMainForm::GetNewFilename()
{
    QString base = LanguageDataModule()->GetConstant(QStringLiteral("Untitled"));
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    for (;;) {
        const QString name = base + QString::number(++FNumberOfNewEditor);
        bool taken = false;
        // Names are compared across all columns. Once a match is found, !taken ends this loop and
        // those of the remaining columns, so the result is not overwritten. Pages without an
        // editor do not count.
        for (TEditor* editor : Editors())
            for (int i = 0; i < editor->DocumentCount() && !taken; ++i)
                if (TsTabSheet* page = editor->Document(i); page && page->FEditor)
                    taken = GetDocumentCaption(page->BaseCaption(), false) == name;
        if (!taken)
            return name;
    }
}

// The checks run in a fixed order, and each may refuse the close: minimizing instead, a running
// search, unsaved changes. Only when all have passed does the window hide.
void TMainForm::closeEvent(QCloseEvent* AEvent)
{
    // A window that is already minimized closes for real; otherwise this option would leave no way
    // to end the program by closing it.
    if (OptionsContainer()->CloseMinimizes() && !isMinimized()) {
        showMinimized();
        MinimizeToSystemTray();
        AEvent->ignore();
        return;
    }
    if (FOutput->ProcessingTabSheet()) {
        // Agreeing only asks the search to stop. This close is refused either way, and the window
        // has to be closed again once the search has ended.
        if (FOutputPanel->AskCancelSearch())
            FOutput->SetCancelSearch(true);
        AEvent->ignore();
        return;
    }
    if (!AskSaveChanges()) {
        AEvent->ignore();
        return;
    }
    if (OptionsContainer()->CheckForUpdatesWhenClosing())
        ProcessCommand(ecCheckForUpdates, qint64(0));
    hide();
    AEvent->accept();
}

// Brings back hot copies that lie in the folder but are named by no column and no saved state. A
// failure is reported and the start goes on.
void TMainForm::ReopenHotCopyOrphans()
{
    if (!AppParams.UseIni)
        return;
    try {
        QString hotSaves;
        GetHotSavesPath(hotSaves);
        if (!QDir(hotSaves).exists())
            return;
        QStringList named;
        // A copy missing from this list would be opened as an orphan although a document already
        // belongs to it, so names are gathered from the open documents and from the settings file.
        for (TEditor* editor : Editors())
            named += editor->HeldHotCopies();
        // Every column's state, and one another instance may have written since.
        QString iniName;
        GetDataFilename(dfIni, QString(), iniName);
        TIniFile ini(iniName);
        QStringList sections;
        ini.ReadSections(sections);
        for (const QString& section : std::as_const(sections)) {
            // The prefix match takes in the sections of all columns, whatever follows "HotFiles"
            // in their names.
            if (!section.startsWith(QLatin1String("HotFiles"), Qt::CaseInsensitive))
                continue;
            QStringList lines;
            ini.ReadSectionValues(section, lines);
            for (const QString& line : std::as_const(lines))
                named.append(line.mid(line.indexOf(u'=') + 1));
        }
        // Orphans open in the first column, whichever column they came from.
        FEditor1->ReopenHotCopyOrphans(FindHotCopyOrphans(hotSaves, named));
    } catch (const std::exception& AError) {
        ReportError(QString::fromUtf8(AError.what()));
    }
}

// Returns true only when each changed document that can be reopened has a fresh copy and the state
// naming the copies is written. On false the program has to stay open.
bool TMainForm::KeepHotCopies()
{
    // A copy that could not be written leaves its document without a hot copy: the exit
    // must not go on and lose it.
    for (TEditor* editor : Editors())
        if (!editor->AskAboutDocumentsNotReopened() || !editor->SaveChangedFormsBeforeExit())
            return false;
    QStringList lost;
    for (TEditor* editor : Editors()) {
        // Old copy names are cleared first: after SaveAll(true) an empty name then means that no
        // copy was written this time, where a name left from an earlier save would hide the
        // failure.
        for (int i = 0; i < editor->DocumentCount(); ++i)
            if (TsTabSheet* page = editor->Document(i); page && page->FEditor && editor->IsDocumentModified(page))
                page->FEditor->SetHotFilename(QString());
        editor->SaveAll(true);
        // Documents that cannot be reopened are left out, since AskAboutDocumentsNotReopened dealt
        // with them above. The names are collected over all columns, so one message lists them
        // all.
        for (int i = 0; i < editor->DocumentCount(); ++i)
            if (TsTabSheet* page = editor->Document(i); page && page->FEditor && editor->IsDocumentModified(page)
                && page->FEditor->HotFilename().isEmpty() && editor->CanReopen(page))
                lost.append(page->BaseCaption());
    }
    if (!lost.isEmpty()) {
        ReportError(tr("The program stays open: no copy could be kept of %1.").arg(lost.join(QStringLiteral(", "))));
        return false;
    }
    // The state that names the new copies follows them at once, not after the rest of the
    // exit: until it is on disk the next start knows only the copies of the last state.
    const TIniWriteFailures stores;
    // stores is created before these writes, because their failures are read from it afterwards.
    // All columns are written even if an earlier one fails.
    for (TEditor* editor : Editors())
        editor->WriteIniFile();
    if (stores.Messages().isEmpty())
        return true;
    ReportError(tr("The program stays open: the list of open documents that names the copies of the changed "
                   "documents could not be written.\n%1")
                    .arg(stores.Messages().join(u'\n')));
    return false;
}

// Keeps hot copies without asking about saving and without looking at the HotExit option.
// FormDestroy writes the state at once, and the destructor then finds FStateWritten set and does
// not write it again.
bool TMainForm::CloseForSessionEnd()
{
    if (!KeepHotCopies())
        return false;
    FormDestroy();
    return true;
}

// Returns true when the program may close. With HotExit on, no save question is asked and
// KeepHotCopies decides.
bool TMainForm::AskSaveChanges()
{
    bool modified = false;
    for (TEditor* editor : Editors()) {
        // Refreshed for each column before its flag is read; the loop does not stop at the first
        // changed column.
        editor->UpdateModifiedEditors();
        modified = modified || editor->ModifiedEditors();
    }
    if (!modified)
        return true;
    if (OptionsContainer()->HotExit())
        return KeepHotCopies();
    // The leading "::" calls the global function that asks the question; without it the name would
    // mean this method.
    switch (::AskSaveChanges(true)) {
    case mrYes: {
        // A save dialog cancelled, or a save that failed, leaves its document changed: the
        // program stays open with it, as after Cancel of the question.
        bool saved = true;
        // SaveAll runs for each column even after one has failed; only the check is skipped once
        // saved is false.
        for (TEditor* editor : Editors()) {
            editor->SaveAll(false);
            saved = saved && !editor->IsAnyModified(true);
        }
        return saved;
    }
    case mrNo:
        return true;
    default:
        return false;
    }
}

// Writes the state once, whether called at session end or from the destructor. The flag is set
// before the work, so a failed write is reported but not tried again.
void TMainForm::FormDestroy()
{
    if (FStateWritten)
        return;
    FStateWritten = true;
    FreeCompareForm();
    if (!AppParams.UseIni)
        return;
    QList<TExitWriter> writers;
    writers.append({ tr("options"), [] { OptionsContainer()->WriteIniFile(); } });
    // Each column gets its own writer, which captures its pointer by value because the loop
    // variable moves on. The writers run before this method returns, while the managers still
    // exist.
    for (TEditor* editor : Editors())
        writers.append({ tr("open documents"), [editor] { editor->WriteIniFile(); } });
    writers.append({ tr("directory panel"), [this] { FDirectoryPanel->WriteIniFile(); } });
    writers.append({ tr("output panel"), [this] { FOutputPanel->WriteOutputFile(); } });
    writers.append({ tr("output panel size"), [this] { FOutputPanel->WriteIniFile(); } });
    writers.append({ tr("window settings"), [this] { WriteIniFile(); } });
    const QStringList failures = RunExitWriters(writers);
    for (const QString& failure : failures)
        qWarning("Settings not written: %s", qUtf8Printable(failure));
    if (!failures.isEmpty() && ReportError)
        ReportError(tr("Some settings could not be written:\n%1").arg(failures.join(u'\n')));
}
