/*
 * Runs find in files and the output panel that holds the results. The options come from the dialog
 * or from an existing result tab; Start hands them to FRun, which calls back with progress steps,
 * status text and the end of the run. FOutput holds the tabs and reports what the user does in
 * them through callbacks set in the constructor. The progress bar and the task bar entry share one
 * step count, used by searching and by opening many files alike. Only one search runs at a time:
 * new requests are dropped while FRun is running.
 */
#include "app/mainwindow/MainFormOutput.h"

#include "app/documents/Editor.h"
#include "app/documents/EditorPrefetch.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/search/findinfiles/FindInFilesDialog.h"
#include "app/search/output/FindInFilesRun.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTabBar.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"
#include "platform/taskbar/TaskbarProgress.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Restores the cursor however the work in between ends.
struct TWaitCursor {
    // Override cursors form a stack, so each one set needs exactly one restore; a copy of this
    // object would restore twice, hence no copying.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(TWaitCursor)
};

// A middle click on a real tab closes it when the option asks for it.
class TMiddleClickFilter : public QObject {
public:
    // The tab widget is the filter's parent and deletes it, so FPages stays valid for as long as
    // the filter lives.
    TMiddleClickFilter(QTabWidget* APages, std::function<void()> AClose)
        : QObject(APages)
        , FPages(APages)
        , FClose(std::move(AClose))
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonRelease && OptionsContainer()->OutputCloseTabByMiddleClick()) {
            auto* mouse = static_cast<QMouseEvent*>(AEvent);
            const int index = OutputTabAt(FPages->tabBar(), mouse->position().toPoint());
            // The last tab is the button tab and must not be closed: with four tabs, indexes 0 to
            // 2 close and 3 does not. A click beside the tabs gives a negative index.
            if (mouse->button() == Qt::MiddleButton && index >= 0 && index < FPages->count() - 1) {
                // The close command names no tab, so the clicked one is made current first.
                FPages->setCurrentIndex(index);
                FClose();
                // The release is swallowed, as the tab it belongs to may be gone by now.
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QTabWidget* FPages;
    std::function<void()> FClose;
};

} // namespace

// Builds the panel hidden, then the search objects, then the connections. Commands are registered
// last, because their handlers use FOutput and FRun.
TMainFormOutput::TMainFormOutput(TMainForm* AForm)
    : QObject(nullptr) // owned by the window's FOutputPanel
    , FForm(AForm)
{
    FPanelOutput = new QDockWidget(AForm);
    FPanelOutput->setObjectName(QStringLiteral("PanelOutput"));
    FPanelOutput->setFeatures(QDockWidget::NoDockWidgetFeatures);
    FPanelOutput->setTitleBarWidget(new QWidget(FPanelOutput)); // a panel, not a floating window
    FPageControlOutput = new TOutputPageControl(FPanelOutput); // its tabs wrap into rows on demand
    FPageControlOutput->setObjectName(QStringLiteral("PageControlOutput"));
    FPanelOutput->setWidget(FPageControlOutput);
    // An alignment of 1 docks the panel on the right; any other value puts it at the bottom.
    const Qt::DockWidgetArea area
        = OptionsContainer()->OutputAlign() == 1 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea;
    AForm->addDockWidget(area, FPanelOutput);
    FPanelOutput->hide();

    // FRun keeps working with the FOutput it is given here, so FOutput must be made first and
    // outlive it.
    FOutput = std::make_unique<TOutput>(FPageControlOutput);
    FRun = std::make_unique<TFindInFilesRun>(FOutput.get());
    FProgressBar = new QProgressBar(AForm->statusBar());
    FProgressBar->setObjectName(QStringLiteral("FindInFilesProgressBar"));
    FProgressBar->setMaximumWidth(200);
    AForm->statusBar()->addPermanentWidget(FProgressBar);
    FProgressBar->hide();

    FOutput->OnTabsheetDblClick = [this] { OpenSelectedLine(); };
    FOutput->OnOpenAll = [this](const QStringList& AFilenames) { OpenAllOutputFiles(AFilenames); };
    FOutput->OnOutputRefresh
        = [this](QTreeView* ATree, const TOutputSearch& ASearch) { OnOutputRefresh(ATree, ASearch); };
    // The button tab is the directory panel's find in files: its folder is the default.
    FOutput->OnFindInFiles = [this] { FForm->ProcessCommand(ecDirectoryFindInFiles); };
    FOutput->OnTabClosed = [this] { AfterClose(); };
    FRun->OnProgressStep = [this](int ASteps) { StepProgress(ASteps); };
    FRun->OnStatusText = [this](const QString& AText) {
        if (AText.isEmpty())
            FForm->statusBar()->clearMessage();
        else
            FForm->statusBar()->showMessage(AText);
    };
    FRun->OnFinished = [this] { OnFinished(); };

    // Qt reports -1 for a double click beside the tabs, and the button tab lies past TabCount();
    // neither closes anything.
    connect(FPageControlOutput, &QTabWidget::tabBarDoubleClicked, this, [this](int AIndex) {
        if (OptionsContainer()->OutputCloseTabByDblClick() && AIndex >= 0 && AIndex < FOutput->TabCount())
            FForm->ProcessCommand(ecOutputClose);
    });
    // The filter sits on the tab bar and not on the page control, since the bar is the widget that
    // gets the mouse events.
    FPageControlOutput->tabBar()->installEventFilter(
        new TMiddleClickFilter(FPageControlOutput, [this] { FForm->ProcessCommand(ecOutputClose); }));

    FPopupMenuOutput = new QMenu(AForm);
    FPopupMenuOutput->setObjectName(QStringLiteral("PopupMenuOutput"));
    FPageControlOutput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FPageControlOutput, &QWidget::customContextMenuRequested, this, [this] { PopupMenu(); });
    RegisterCommands();
}

TMainFormOutput::~TMainFormOutput()
{
    // Tells a count still in progress to give up. The worker holds its own reference to the flag,
    // so the flag outlives this object.
    if (FStopCounting)
        *FStopCounting = true;
    FRun.reset(); // joins the workers while the panel still exists
}

void TMainFormOutput::RegisterCommands()
{
    TCommandDispatcher& d = FForm->Dispatcher();
    d.SetHandler(ecFindInFiles, [this](const TCommandData&) { FindInFiles(); });
    // Without a SelectedDirectory callback the string is empty, and the dialog keeps the folders
    // it has.
    d.SetHandler(ecDirectoryFindInFiles,
        [this](const TCommandData&) { FindInFiles(SelectedDirectory ? SelectedDirectory() : QString()); });
    d.SetHandler(ecToggleOutput, [this](const TCommandData&) { TogglePanel(); });
    d.SetHandler(ecOutputBookmarks, [this](const TCommandData&) { ShowBookmarks(); });
    // Close tells whether the tab really went; if not, the panel and the running search are left
    // alone.
    d.SetHandler(ecOutputClose, [this](const TCommandData&) {
        if (FOutput->Close(-1))
            AfterClose();
    });
    d.SetHandler(ecOutputCloseAll, [this](const TCommandData&) {
        FOutput->CloseAll();
        AfterClose();
    });
    d.SetHandler(ecOutputCloseAllOther, [this](const TCommandData&) {
        FOutput->CloseAllOther();
        AfterClose();
    });
    d.SetHandler(ecOutputCloseSelected, [this](const TCommandData&) {
        FOutput->CloseSelected();
        AfterClose();
    });
    // Checked here as well as through the action's enabled state, because a command can arrive by
    // other ways than the action.
    d.SetHandler(ecOutputRefresh, [this](const TCommandData&) {
        if (!FRun->Running())
            FOutput->Refresh();
    });
    d.SetHandler(ecOutputCollapseAll, [this](const TCommandData&) { FOutput->ExpandAll(false); });
    d.SetHandler(ecOutputExpandAll, [this](const TCommandData&) { FOutput->ExpandAll(true); });
    d.SetHandler(ecOutputCopyToClipboard, [this](const TCommandData&) { FOutput->CopyToClipboard(false); });
    d.SetHandler(ecOutputCopySelectedToClipboard, [this](const TCommandData&) { FOutput->CopyToClipboard(true); });
    d.SetHandler(ecOutputOpenFiles, [this](const TCommandData&) { FOutput->OpenFiles(false); });
    d.SetHandler(ecOutputOpenSelectedFiles, [this](const TCommandData&) { FOutput->OpenFiles(true); });
    // The number follows Qt::CheckState: 0 unchecks and 2 checks.
    d.SetHandler(ecOutputSelection,
        [this](const TCommandData& AData) { FOutput->SetCheckedState(Qt::CheckState(CommandDataInt(AData))); });
    FForm->Actions()->SetHandler(
        QStringLiteral("ActionOutputCloseAll"), [this](QAction*) { FForm->ProcessCommand(ecOutputCloseAll); });
}

// Tells whether the panel would show along with the window, so the answer also holds before the
// window's first show. ApplyPanelSize asks isVisible() instead, as it needs a panel that is really
// on screen.
bool TMainFormOutput::PanelVisible() const
{
    return FPanelOutput->isVisibleTo(FForm);
}

void TMainFormOutput::SetPanelVisible(bool AValue)
{
    FPanelOutput->setVisible(AValue);
    // The size comes after showing, because ApplyPanelSize does nothing for a hidden panel.
    if (AValue)
        ApplyPanelSize();
}

bool TMainFormOutput::PanelOnTheRight() const
{
    return FForm->dockWidgetArea(FPanelOutput) == Qt::RightDockWidgetArea;
}

// Applies the stored size once. A panel that is not on screen yet leaves FPanelSized false, so a
// later show tries again; once it is true, showing the panel keeps the size the user has dragged
// it to.
void TMainFormOutput::ApplyPanelSize()
{
    if (FPanelSized || FPanelSize <= 0 || !FPanelOutput->isVisible())
        return;
    FPanelSized = true;
    FForm->resizeDocks({ FPanelOutput }, { FPanelSize }, PanelOnTheRight() ? Qt::Horizontal : Qt::Vertical);
}

void TMainFormOutput::ReadIniFile()
{
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    // Sizes are stored for 96 dpi and scaled to the screen. At 144 dpi the scale is 1.5, so the
    // default height of 121 becomes 182 pixels; WriteIniFile turns 182 back into 121.
    const double scale = FPanelOutput->logicalDpiY() / 96.0;
    if (PanelOnTheRight())
        FPanelSize = qRound(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("OutputPanelWidth"),
                                qRound(FForm->width() / 3.0 / scale))
            * scale);
    else
        FPanelSize
            = qRound(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("OutputPanelHeight"), 121) * scale);
    // Lets the size just read be applied even if an earlier one already was.
    FPanelSized = false;
    ApplyPanelSize();
}

void TMainFormOutput::WriteIniFile()
{
    if (!AppParams.UseIni)
        return;
    const bool right = PanelOnTheRight();
    // A hidden panel is not measured: the last known size is written, and nothing at all if none
    // is known. Width and height have separate keys, so the size for one side does not overwrite
    // that for the other.
    if (FPanelOutput->isVisible())
        FPanelSize = right ? FPanelOutput->width() : FPanelOutput->height();
    if (FPanelSize <= 0)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    const double scale = FPanelOutput->logicalDpiY() / 96.0;
    ini.WriteInteger(QStringLiteral("Options"),
        right ? QStringLiteral("OutputPanelWidth") : QStringLiteral("OutputPanelHeight"), qRound(FPanelSize / scale));
    ini.UpdateFile();
}

void TMainFormOutput::TogglePanel()
{
    SetPanelVisible(!PanelVisible());
}

void TMainFormOutput::ShowBookmarks()
{
    FOutput->ShowBookmarks();
    SetPanelVisible(true);
}

QStringList TMainFormOutput::OpenFilesOfAllColumns() const
{
    QStringList files;
    // The addresses of the members are listed so that the loop reads the current pointers; a
    // column that does not exist is null and adds nothing.
    for (const auto* editor : { &FForm->FEditor1, &FForm->FEditor2, &FForm->FEditor3 })
        if (*editor)
            files += (*editor)->GetOpenFilesList();
    return files;
}

// Asks for the search and starts it in a new result. Given folders and the active document's
// selection are filled in beforehand; ExecuteDialog, when set, stands in for showing the dialog.
void TMainFormOutput::FindInFiles(const QString& ADirectories)
{
    if (FRun->Running())
        return;
    TFindInFilesDialog* dialog = FindInFilesDialog();
    if (!ADirectories.isEmpty())
        dialog->SetDirectories(ADirectories);
    TInkory* active = FForm->FEditor ? FForm->FEditor->GetActiveEditor() : nullptr;
    if (active && active->SelectionAvailable())
        dialog->SetFindWhat(active->SelectedText());
    const bool accepted = ExecuteDialog ? ExecuteDialog(dialog) : dialog->exec() == QDialog::Accepted;
    if (!accepted)
        return;
    TFindInFilesOptions options = dialog->SearchOptions();
    const bool currentFile = dialog->SearchInCurrentFile();
    // The open files are collected after the dialog is accepted, so the list is current. Searching
    // the current file takes precedence over the file list.
    if (options.UseFileList && !currentFile)
        options.Files = OpenFilesOfAllColumns();
    Start(options, currentFile, nullptr);
}

// Repeats a tab's search from the options kept with it. Passing its tree on tells FRun which
// result to use, where FindInFiles passes null.
void TMainFormOutput::OnOutputRefresh(QTreeView* ATree, const TOutputSearch& ASearch)
{
    if (FRun->Running())
        return;
    Start(TFindInFilesRun::OptionsOf(ASearch), ASearch.SearchInCurrentFile, ATree);
}

// The common way into a search. Progress is set up before FRun starts, so that the first steps
// reported find a bar ready; a search in the current file shows no bar.
void TMainFormOutput::Start(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile, QTreeView* ATree)
{
    SetRefreshEnabled(false);
    SetPanelVisible(true);
    FRun->ThreadCount = ThreadCount;
    // Cleared before ShowProgress, which takes the bar's first value from it.
    FProgressSteps = 0;
    if (ASearchInCurrentFile) {
        // The document as it is in the editor, saved or not.
        TInkory* active = FForm->FEditor ? FForm->FEditor->GetActiveEditor() : nullptr;
        FRun->Start(
            AOptions, true, active ? active->FullFilename() : QString(), active ? active->Text() : QString(), ATree);
    } else {
        // A file list has a known length, so its bar has an end at once; folders must be counted
        // first.
        if (AOptions.UseFileList)
            ShowProgress(int(AOptions.Files.size()));
        else
            StartCounting(AOptions);
        FRun->Start(AOptions, false, QString(), QString(), ATree);
    }
    FForm->UpdateActionStates();
}

// The files are counted beside the search, so a large tree starts at once; the bar runs
// without an end until the count is there.
void TMainFormOutput::StartCounting(const TFindInFilesOptions& AOptions)
{
    ShowProgress(0);
    const QString counting = LanguageConstant(QStringLiteral("CountingFiles"), QStringLiteral("Counting files..."));
    FForm->statusBar()->showMessage(counting);
    // The flag is shared by this object, the worker and the finished handler, so each can use it
    // whichever of them ends last.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    FStopCounting = stop;
    auto* watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher, stop, counting] {
        watcher->deleteLater();
        // The message is cleared only while it is still the counting text; by now the search may
        // have put its own there.
        if (FForm->statusBar()->currentMessage() == counting)
            FForm->statusBar()->clearMessage();
        // FStopCounting is null after the search has ended and another flag once a new one is
        // counting, so a late result cannot change the wrong bar.
        if (stop->load() || FStopCounting != stop)
            return; // the search ended first
        // A count of 0 would give the range 0 to 0, which Qt draws as an endless bar, so at least
        // 1 is used.
        ShowProgress(qMax(1, watcher->result()));
    });
    watcher->setFuture(
        QtConcurrent::run([AOptions, stop] { return TFindInFilesRun::FileCount(AOptions, stop.get()); }));
}

// Also called a second time when the count arrives. Steps made meanwhile are kept: with 30 files
// done and a count of 200, the bar goes straight to 30 of 200.
void TMainFormOutput::ShowProgress(int AMaximum)
{
    FProgressBar->setRange(0, AMaximum);
    FProgressBar->setValue(qMin(FProgressSteps, AMaximum));
    FProgressBar->show();
    // The task bar entry shows the same progress, as the status bar's general one does.
    if (!FTaskbar)
        FTaskbar = std::make_unique<TTaskbarProgress>();
    FTaskbar->Show();
    FTaskbarProgress = 0;
    if (AMaximum > 0)
        SetTaskbarProgress();
}

// Steps are added up even while the bar has no end, so that ShowProgress can catch up with them
// later.
void TMainFormOutput::StepProgress(int ASteps)
{
    FProgressSteps += ASteps;
    if (FProgressBar->maximum() > 0) {
        // QProgressBar ignores a value above its maximum, so the steps are capped; otherwise a
        // search that passes the count could leave the bar short of its end.
        FProgressBar->setValue(qMin(FProgressSteps, FProgressBar->maximum()));
        SetTaskbarProgress();
    }
}

// The maximum must be above 0, as it is the divisor; both callers check this. A value of 50 out of
// 200 gives 0.25.
void TMainFormOutput::SetTaskbarProgress()
{
    FTaskbarProgress = double(FProgressBar->value()) / FProgressBar->maximum();
    if (FTaskbar)
        FTaskbar->SetProgress(FProgressBar->value(), FProgressBar->maximum());
}

void TMainFormOutput::HideProgress()
{
    FProgressBar->hide();
    // -1 stands for no progress shown, as 0 is already the start of a run.
    FTaskbarProgress = -1;
    if (FTaskbar)
        FTaskbar->Hide();
}

// Ends what Start began: the count is told to stop and its flag dropped, so a result still on its
// way is ignored, and the refresh action turned off in Start is enabled again.
void TMainFormOutput::OnFinished()
{
    if (FStopCounting)
        *FStopCounting = true;
    FStopCounting.reset();
    HideProgress();
    FForm->UpdateActionStates();
    SetRefreshEnabled(true);
}

void TMainFormOutput::AfterClose()
{
    // A closed running tab was answered Yes: its search stops and reports nothing more.
    if (FRun->Running() && !FOutput->ProcessingTree())
        FRun->Terminate();
    // With the last result gone the panel has nothing to show and is hidden.
    if (FOutput->TabCount() == 0)
        SetPanelVisible(false);
    FForm->UpdateActionStates();
}

void TMainFormOutput::OpenSelectedLine()
{
    QString filename;
    QString text;
    int line = 0;
    int character = 0;
    // SelectedLine fills the four variables and fails when no line is selected. The file may have
    // been deleted since the search, hence the check on disk.
    if (!FForm->FEditor || !FOutput->SelectedLine(filename, line, character, text) || !QFileInfo::exists(filename))
        return;
    {
        // The inner block ends the wait cursor before the action states are updated.
        TWaitCursor wait;
        FForm->FEditor->Open(filename, line, character, text);
    }
    FForm->UpdateActionStates();
}

void TMainFormOutput::OpenAllOutputFiles(const QStringList& AFilenames)
{
    if (!FForm->FEditor || AFilenames.isEmpty())
        return;
    TWaitCursor wait;
    // A visible bar belongs to a running search; opening files then leaves it alone, as its steps
    // would mix with those of the search.
    const bool showBar = FProgressBar->isHidden();
    if (showBar) {
        FProgressSteps = 0;
        ShowProgress(int(AFilenames.size()));
    }
    // Kept alive until the method returns, so it spans the whole loop of opening.
    const TEditorPrefetch prefetch(FForm->FEditor, AFilenames);
    for (int i = 0; i < AFilenames.size(); ++i) {
        // Only the last file goes into the reopen list.
        FForm->FEditor->Open(AFilenames[i], false, i == AFilenames.size() - 1, true);
        if (showBar)
            StepProgress(1);
    }
    if (showBar)
        HideProgress();
    FForm->UpdateActionStates();
}

// The settings come first: showing the panel applies the stored size, which must be known by then.
void TMainFormOutput::ReadOutputFile()
{
    ReadIniFile();
    FOutput->ReadOutputFile();
    SetPanelVisible(FOutput->TabCount() > 0);
}

// Saves the output and turns a failure into an exception. For the time of the call OnError
// collects the message instead of going to its usual handler, which is put back before the throw
// because the temporary one refers to a local variable.
void TMainFormOutput::WriteOutputFile()
{
    QString error;
    auto previous = std::exchange(FOutput->OnError, [&error](const QString& AMessage) { error = AMessage; });
    const bool written = FOutput->WriteOutputFile();
    FOutput->OnError = std::move(previous);
    if (!written)
        throw Exception(error);
}

// Falls back to the English question when the language has none. OnAskYesOrNo, when set, answers
// in place of the message box.
bool TMainFormOutput::AskCancelSearch() const
{
    QString question = LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("CancelSearch"));
    if (question.isEmpty())
        question = QStringLiteral("Cancel search, are you sure?");
    return FOutput->OnAskYesOrNo ? FOutput->OnAskYesOrNo(question) : AskYesOrNo(question);
}

void TMainFormOutput::SetRefreshEnabled(bool AValue)
{
    if (QAction* refresh = FForm->Actions()->Action(QStringLiteral("ActionOutputRefresh")))
        refresh->setEnabled(AValue);
}

// Derives the state of the output actions from the active tab. With a text output tab the close
// and copy-all actions are enabled but those that need a tree are not.
void TMainFormOutput::UpdateActionStates()
{
    TMainActions* actions = FForm->Actions();
    const bool anyTab = FOutput->TabCount() > 0;
    // Without a tab there is nothing to show: the panel goes and cannot be shown.
    if (QAction* view = actions->Action(QStringLiteral("ActionViewOutput")))
        view->setEnabled(anyTab);
    if (!anyTab && PanelVisible())
        SetPanelVisible(false);
    TOutputTabSheet* tab = FOutput->ActiveTab();
    const bool tree = tab && tab->Tree;
    // Bookmarks have a tree but no search behind them, so there is nothing to refresh.
    const bool result = tree && !tab->Bookmarks;
    const bool running = FRun->Running();
    SetRefreshEnabled(result && !running);
    for (const char* name : { "ActionOutputCloseActive", "ActionOutputCloseAll", "ActionOutputCloseAllOtherPages",
             "ActionOutputCloseSelected", "ActionOutputCopyAllToClipboard" })
        if (QAction* action = actions->Action(QLatin1String(name)))
            action->setEnabled(anyTab);
    for (const char* name :
        { "ActionOutputOpenAll", "ActionOutputOpenSelected", "ActionOutputSelectAll", "ActionOutputUnselectAll",
            "ActionOutputCollapseAll", "ActionOutputExpandAll", "ActionOutputCopySelectedToClipboard" })
        if (QAction* action = actions->Action(QLatin1String(name)))
            action->setEnabled(tree);
}

// Shows the context menu at the mouse pointer. Actions that do not fit the tab are hidden, while
// UpdateActionStates then disables those that fit but cannot be used now.
void TMainFormOutput::PopupMenu()
{
    TMainActions* actions = FForm->Actions();
    // Text output tabs have no tree: their tree actions are hidden.
    const bool textOutput = FOutput->IsActiveTextOutput();
    const bool checkBoxes = OptionsContainer()->OutputShowCheckBox();
    const struct {
        const char* Name;
        bool CheckBoxAction;
    } treeActions[] = { { "ActionOutputRefresh", false }, { "ActionOutputOpenAll", false },
        { "ActionOutputOpenSelected", true }, { "ActionOutputSelectAll", true }, { "ActionOutputUnselectAll", true },
        { "ActionOutputCollapseAll", false }, { "ActionOutputExpandAll", false } };
    // Actions that work on ticked entries need the check boxes: with the option off, Select all is
    // hidden while Expand all stays.
    for (const auto& item : treeActions)
        if (QAction* action = actions->Action(QLatin1String(item.Name)))
            action->setVisible(!textOutput && (!item.CheckBoxAction || checkBoxes));
    // The menu is filled on the first request and reused afterwards. A null name stands for a
    // separator; QMenu folds neighbouring separators, so hidden actions leave no double lines.
    if (FPopupMenuOutput->isEmpty()) {
        const char* const items[] = { "ActionOutputCloseActive", "ActionOutputCloseAll",
            "ActionOutputCloseAllOtherPages", "ActionOutputCloseSelected", nullptr, "ActionOutputCopyAllToClipboard",
            "ActionOutputCopySelectedToClipboard", nullptr, "ActionOutputRefresh", nullptr, "ActionOutputOpenAll",
            "ActionOutputOpenSelected", "ActionOutputSelectAll", "ActionOutputUnselectAll", nullptr,
            "ActionOutputCollapseAll", "ActionOutputExpandAll" };
        for (const char* name : items) {
            if (!name)
                FPopupMenuOutput->addSeparator();
            else if (QAction* action = actions->Action(QLatin1String(name)))
                FPopupMenuOutput->addAction(action);
        }
    }
    UpdateActionStates();
    FPopupMenuOutput->popup(QCursor::pos());
}
