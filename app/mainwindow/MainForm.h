#pragma once

#include "app/mainwindow/ActionStates.h"
#include "app/mainwindow/CommandDispatcher.h"
#include "app/mainwindow/ShownDocumentFacts.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QFont;
class QMenu;
class TCustomInkory;
class TSelectionInfoCounter;
class TStatusBarPanels;
class TTaskbarProgress;
class TTitleBar;
class TPopupListDialog;
class TPopupEncodingDialog;
class TPopupFilesDialog;
class TPopupHighlighterDialog;
class TPopupHighlighterColorDialog;
class TMagnifier;
class QToolButton;
class QUrl;
class TDropFileTarget;
class TMyClipboardMonitor;
class TMyPopupSearchEngineDialog;
struct TListMenuEntry;
class QSplitter;
class TColumnProportions;
class QSystemTrayIcon;
class QTimer;
class TEditor;
class TMainActions;
class TMainBars;
class TDirectory;
class TMainFormDirectory;
class TMainFormOutput;
class TMyPageControl;
class TOptionsContainer;
class TOutput;
class TReplaceDialogAdapter;
class TReplaceDialogView;
class TRunCommands;
class TToolProcess;
class TInkory;
struct TShellItemLaunch;

// The program's one main window: one to three document columns side by side, each a
// page control with its own document manager, in a splitter. It reads its settings when
// built, places itself at the first show, asks (or keeps hot copies) before closing and
// writes its state once when destroyed. User-interface thread only.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // AArguments: the command line without the program name.
    explicit TMainForm(const QStringList& AArguments, QWidget* AParent = nullptr);
    ~TMainForm() override;

    // Made with the first Replace; declared before the columns so that it outlives them.
    std::unique_ptr<TReplaceDialogAdapter> FReplaceDialogView;
    TEditor* FEditor = nullptr; // the column that last had the focus
    std::unique_ptr<TEditor> FEditor1, FEditor2, FEditor3; // 2 and 3 only with layouts 1 and 2
    // The output panel with find in files (MainFormOutput.cpp); FOutput is its tabs.
    std::unique_ptr<TMainFormOutput> FOutputPanel;
    TOutput* FOutput = nullptr; // owned by FOutputPanel
    std::unique_ptr<TDirectory> FDirectory;
    std::unique_ptr<TMainFormDirectory> FDirectoryPanel; // the panel's place and commands in this window

    bool ProgramStarted() const { return FProgramStarted; }
    int ColumnCount() const;

    // A text handed over by a second start: ":" a run command, "~" a command file, else
    // a file to open. Texts that arrive before the first show wait for it.
    void HandleCopyDataParameter(const QString& AText);
    void RestoreInstance();
    void TrayIconClick();
    void MinimizeToSystemTray();
    QSystemTrayIcon* TrayIcon() const { return FTrayIcon; }

    // Translates the focused document's selection, or its whole text, from one language of
    // the translation list to another, in the background; the answer is one undo step.
    void TranslateSelection(int AFromIndex, int AToIndex);

    bool AskSaveChanges();
    QString GetNewFilename();

    // Asks for one refresh of the action states; requests before it runs are merged.
    void PostUpdateActions();
    void UpdateActionStates();
    int ActionStateUpdates() const { return FActionStateUpdates; }
    QTimer* PollTimer() const { return FTimer; }
    // Every document manager polls its files for outside changes once.
    void CheckFileDateTimes();

    // Writes the exit state (once); the destructor calls it when nobody did.
    void FormDestroy();
    // The session ends (logout, SIGTERM, SIGHUP): hot copies, then the exit state. False
    // when a copy could not be kept; the state is then left alone.
    bool CloseForSessionEnd();

    // Replaceable for tests and a headless host. While the window exists, the errors and
    // notices that the shared code reports (ReportErrorMessage, ReportInformationMessage)
    // come here too.
    std::function<void(const QString&)> ReportError;
    std::function<void(const QString&)> ReportInformation;
    std::function<void(const QString&)> ExecuteRunCommand;
    std::function<void(const QString&)> ExecuteRunCommandFile;

    // Every command of menus, keys, bars and run commands ends here.
    void ProcessCommand(TEditorCommand ACommand, const TCommandData& AData = {});
    TCommandDispatcher& Dispatcher() { return FDispatcher; }
    TMainActions* Actions() const { return FActions; }
    TMainBars* Bars() const { return FBars; }
    QMenu* MainMenu(const QString& AAction) const; // a top-level entry ("ActionFile") or a run-time submenu
    TActionStateInputs ReadActionStateInputs() const;
    // One to three document columns (0, 1, 2). Fewer columns move every document of the
    // removed ones, unnamed and modified ones with their text, into the remaining ones.
    void SetLayout(int ALayout, bool AStartUp = false);
    // Rebuilds the reopen menus from the option lists; each entry keeps its file in data().
    void CreateFileReopenList();
    void CreateMacroReopenList();
    void CreateFavouritesMenu();
    void CreateCommandPromptMenu();
    void CreatePowerShellMenu();
    // Captions and states of the numbered bookmark actions for the active document.
    void SetBookmarks();
    // Runs a command-prompt or PowerShell item; replaceable for tests.
    std::function<void(const QString& ACommand, bool APowerShell)> OpenShellItemHandler;

    // Options applied to the whole window (idempotent) and the language switch
    // (MainFormOptions.cpp). A language is a file name without ".lng" in a Languages folder.
    void ApplyOptions();
    bool ShowOptions(); // the options window; true when confirmed
    void FillLanguageMenu();
    QMenu* LanguageMenu() const { return FLanguageMenu; }
    void SetLanguage(const QString& ALanguage, bool AWriteOptions);

    // Skins, the user's own highlighters, themes and icons, the end of moving or sizing
    // and the status bar's place (MainFormSkin.cpp).
    void InitializeSkins();
    void LoadExternalHighlighters();
    void LoadExternalColorThemes();
    void LoadExternalIcons();
    int SizeMoveEnds() const { return FSizeMoveEnds; }
    QTimer* SizeMoveTimer() const { return FSizeMoveTimer; }

    // Status bar (MainFormStatusBar.cpp).
    void EditorCaretChanged(TCustomInkory* AEditor);
    void ApplyStatusBarOptions(bool AUpdateActionStates);
    TStatusBarPanels* StatusBarPanels() const { return FStatusBarPanels; }
    TSelectionInfoCounter* SelectionInfoCounter() const { return FSelectionInfo; }
    void ProgressBarShow(int AMaximum);
    void ProgressBarStepChange(int AValue);
    void ProgressBarHide();

    // Title bar and pickers (MainFormTitleBar.cpp).
    TTitleBar* TitleBar() const { return FTitleBar; }
    void SetTitleBarMenuCaptions();
    void UpdateFavouriteHint();
    // Selectors (MainFormPageEvents.cpp): an index of the encodings list, a highlighter
    // name, a colour-theme name, for the active document.
    void SelectedEncodingClick(int AIndex);
    void SelectedHighlighterClick(const QString& AName);
    void SelectedHighlighterColorClick(const QString& AName);
    // The editor popup: spelling suggestions for the word at AViewportPos come first.
    void ShowEditorPopup(TCustomInkory* AEditor, QPoint AViewportPos, QPoint AGlobalPos);
    void PrepareEditorPopup(TCustomInkory* AEditor, QPoint AViewportPos);
    QMenu* PopupMenuEditor() const { return FPopupMenuEditor; }

    // The pickers of the title bar and the status bar, and the popup menus of the document
    // tabs and the bookmark list (MainFormPopups.cpp). A picker opens under AAnchor, or at
    // the mouse's x just below the window's top when AAnchor is hidden.
    TPopupEncodingDialog* FPopupEncodingDialog = nullptr;
    TPopupFilesDialog* FPopupFilesDialog = nullptr;
    TPopupHighlighterDialog* FPopupHighlighterDialog = nullptr;
    TPopupHighlighterColorDialog* FPopupHighlighterColorDialog = nullptr;
    void ShowPicker(TPopupListDialog* APicker, QWidget* AAnchor);
    void PopupFilesSelectedFileClick(int APageIndex);
    QMenu* PopupMenuFile() const { return FPopupMenuFile; }
    QMenu* PopupMenuBookmarkList() const { return FPopupMenuBookmarkList; }
    void PopupMenuFilePopup(); // prepares the tab popup for the active document

    // The window's menu (language, bars and panels, columns) behind the title bar's menu
    // button and a right click on the bars (MainFormWindowMenus.cpp).
    QMenu* PopupMenuToolbar() const { return FPopupMenuToolbar; }
    // The chat, in its own window or, with AIChatShowInTab, in a page of column 1.
    void ShowAIChat();
    QWidget* TabSheetAIChat() const { return FTabSheetAIChat; }
    QSplitter* SplitterRollOutMenu() const { return FSplitterRollOutMenu; }

    // The side-bar menu (MainFormSideBar.cpp): six group buttons that open copies of the
    // main menu's groups, and Exit.
    QWidget* PanelSideBarMenu() const { return FPanelSideBarMenu; }
    QMenu* PopupMenuSidebar() const { return FPopupMenuSidebar; }
    void ApplySidebarMenu();
    void ShowSidebarPopupMenu(QMenu* ASource, const QPoint& AGlobalPos);

    // The screen magnifier (Magnifier.cpp); made on first use.
    TMagnifier* Magnifier() const { return FMagnifier; }

    // Run commands, external tools, Tidy and the insert dialog (MainFormRunCommands.cpp).
    // Tool output goes to ACaption's text (cleared first when AClear); the output panel
    // replaces the plain window that takes it until then.
    std::function<void(const QString& ACaption, const QString& AText, bool AClear)> WriteToolOutput;
    std::function<void(const QString&)> RunCommandMessage; // the interpreter's message lines
    std::function<void(const QString& AName, const QString& AMessage)> OnToolFinished;
    TRunCommands RunCommands();
    void RunCommandFile(const QString& AFilename);
    void RunExternalTool(const QString& AName);
    // The tools' actions (window-wide keys) and their entries in the main menu's Execute
    // submenu and the bars' Execute drop-down, made anew from ExecuteFileStrings.
    void CreateExecuteMenu();
    const QList<QAction*>& ExecuteActions() const { return FExecuteActions; }
    const QList<TToolProcess*>& RunningTools() const { return FRunningTools; }
    bool TidyActiveDocument(bool AAnalyse);
    void ShowTextInsertDialog(TInkory* ATarget);
    // While the active document's completion list shows, keys go to it, not to shortcuts.
    bool CompletionPopupVisible() const;

    // Clipboard, drops, the search box's menu, zoom, split, macro recording and links
    // (MainFormEditCommands.cpp, MainFormSearchCommands.cpp, MainFormFileCommands.cpp,
    // MainFormZoomAndSplit.cpp, MainFormHelpCommands.cpp).
    TMyClipboardMonitor* ClipboardMonitor() const { return FClipboardMonitor; }
    QStringList& ClipboardHistoryItems() { return FClipboardHistoryItems; } // newest first
    TDropFileTarget* DropFileTarget() const { return FDropFileTarget; }
    // Dropped names (folders already expanded) open in the column under ATarget.
    void DropFiles(QWidget* ATarget, const QPoint& APos, const QStringList& AFiles);
    QMenu* PopupMenuSearch() const { return FPopupMenuSearch; }
    QMenu* PopupMenuMarkdown() const { return FPopupMenuMarkdown; }
    TMyPopupSearchEngineDialog* PopupSearchEngineDialog() const { return FPopupSearchEngineDialog; }
    // Each replaceable for tests: opening a link of the Help menu (the desktop's handler),
    // the file name for Save as of the Markdown preview (the save dialog).
    std::function<bool(const QUrl&)> OpenUrl;
    std::function<QString(const QString& ACaption, const QString& AFilter)> AskSaveFilename;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void AddFontsFromParams();
    void CreateActions();
    void RegisterCommands();
    void RegisterViewCommands();
    void RegisterEditorCommands();
    TReplaceDialogView* ReplaceDialogView();
    void RegisterToolCommands();
    void RegisterOptionsCommand(); // MainFormOptionsWindow.cpp
    void RegisterCompareCommands(); // MainFormCompare.cpp
    void ViewFiles();
    void FindDuplicates();
    void RegisterRunCommands();
    void CreateRunCommandMenus();
    void RunQueuedHandOvers();
    void SelectActiveMenuPage(const QString& AWord);
    void FillShellItemMenu(QMenu* AMenu, bool APowerShell);
    QString ActiveDocumentFolder() const;
    void StartTerminal(const QStringList& AArguments);
    void StartShellItem(const TShellItemLaunch& ALaunch);
    bool StartDetached(const QString& AProgram, const QStringList& AArguments, const QString& AFolder, QString& AError);
    void RegisterViewerCommands(); // MainFormViewerCommands.cpp
    void RegisterSearchButton(); // MainFormSearchButton.cpp
    void ReadViewerStateInputs(TActionStateInputs& AInputs) const;
    void RegisterTranslateCommands();
    void ReadTranslateIndexes();
    void UpdateTranslateActions();
    void CreateMainMenu();
    void UpdateMainMenu();
    void ApplyBars();
    void ApplyPageControlLooks();
    void ToggleMainMenu();
    void ToggleMenuBar();
    void ToggleRollOutMenu();
    void ToggleToolbar();
    void ToggleStatusBar();
    void ToggleFullScreen();
    void ToggleOption(bool (TOptionsContainer::*AGetter)() const, void (TOptionsContainer::*ASetter)(const bool&));
    void OpenInBrowser();
    void ShowFileOpeningTime();
    void SetDocumentLineBreak(TInkoryLineBreak ABreak);
    void OpenReopenFile(QObject* AItem);
    // A reopen or favourite entry: its file in front, with its opening time and, with
    // DirAutoSelect, selected in the directory panel.
    void OpenListEntry(QAction* AEntry);
    void SetActiveEditor(TEditor* AEditor);
    void ActivePageChanged();
    void MoveDocuments(TEditor* AFrom, TEditor* ATo);
    void RemoveColumn(std::unique_ptr<TEditor>& AEditor, TMyPageControl*& APageControl);
    bool IsMacroRecording() const;
    TMyPageControl* CreatePageControl();
    std::unique_ptr<TEditor> CreateEditor(TMyPageControl* APageControl, const QString& APostfix);
    bool OpenParamFiles();
    void FormShow();
    void ApplicationStateChanged();
    void ReadIniFile();
    void WriteIniFile();
    void ReadWindowPlacement();
    void ReadWindowSize();
    void ReadEditorWidths();
    void ConvertOldAIChatSettings();
    void UpdateExplorerContextMenu();
    QString GetMonitorLayoutSection() const;
    QList<TEditor*> Editors() const;
    bool KeepHotCopies();
    // At start, after every column read its state: hot copies that no state names.
    void ReopenHotCopyOrphans();
    void ApplyLanguage(const QString& ALanguage);
    void SetMenuPageCaptions();
    void ApplyMainMenuFont();
    void ApplySkinOptions();
    void StartSizeMoveWatch();
    void ExitSizeMove();
    void PlaceStatusBar();
    void PlaceTitleBar();
    void ConnectPageControlEvents(TEditor* AEditor, TMyPageControl* APageControl);
    void EditorPageMouseDown(TEditor* AEditor, TMyPageControl* APageControl, Qt::MouseButton AButton, int AIndex);
    void CreateEditorPopup();
    static void ReplaceWithSuggestion(TCustomInkory* AEditor, const QString& ASuggestion);
    void CreateStatusBarPanels();
    void CreateStatusBarMenus();
    void SetCaretPositionText(const QString& AText);
    // The status bar's fields for AEditor; false when they were left as they are (the bar
    // hidden, no control, or its painting locked).
    bool ShowDocumentStatus(TCustomInkory* AEditor);
    void StatusBarAllTabsClosed();
    // Fills the title bar and the status bar again where the active document no longer
    // matches what they show; part of every state pass.
    void FollowActiveDocument();
    void SetStatusBarDocumentButtons(const QString& AEncoding, const QString& AHighlighter, const QString& ATheme);
    void CreateTitleBar();
    void SetTitleBarFilename(const QString& AFilename);
    void SetFavouriteState(const QString& AFilename);
    void TitleBarFavouriteClick();
    void RegisterMenuHandlers();
    void FillListMenus(const QList<QMenu*>& AMenus, const QList<TListMenuEntry>& AEntries, bool AListEmpty,
        const char* AProperties, bool APropertiesAlways, bool AFileIcons, const std::function<void(QAction*)>& AClick);
    void OpenShellItem(const QString& ACommand, bool APowerShell);
    void SetFavourite(bool AAdd);
    void CreatePopups();
    void ConnectPageControlPopup(TEditor* AEditor, TMyPageControl* APageControl);
    void CreateSideBar();
    void CreateWindowMenus();
    void PreparePopupMenuToolbar();
    void FillSkinSelector();
    void SetTitleBarWindowItems();
    void ApplyStatusBarMacroAndDividers();
    void AddEditorPopupEntries();
    void ApplyColorNames();
    // The chat in its window or in a page of column 1 (MainFormAIChat.cpp).
    void ShowAIChatInTab();
    void CloseAIChatTab(bool AKeepChat);
    void SetAIChatPlacement();
    void ConnectAIChatTab(TMyPageControl* APageControl);
    void PrepareEditorPopupSnippets(TCustomInkory* AEditor);
    void UpdateStatusBarMacroButton(bool ARecording);
    // The roll-out menu's side, width and look, and the menu bar's look (MainFormRollOut.cpp).
    void ApplyRollOutMenuOptions();
    void ApplyMenuBarLook();
    int RollOutPanelWidth() const; // at 96 pixels per inch
    void ToggleSidebarMenu();
    void RegisterMagnifierCommands();
    void ToggleMagnifier();
    void HideMagnifier();
    void EditItemList(TEditorCommand ACommand);
    void RegisterItemListCommands();
    void RegisterClipboardCommands();
    void RouteClipboard(TEditorCommand ACommand);
    void ClipboardMonitorChange();
    void OpenClipboardHistory();
    void RegisterSearchCommands();
    void ToggleSearchOption(QAction* AAction, int AOption);
    void EditSearchItems();
    void ShowSearchEngines();
    void RegisterFileCommands();
    void RenameTab();
    void SortFilesBy(int AValue);
    void SaveMarkdownAs();
    void SelectShellItem(const QString& ACommand, bool APowerShell);
    void RegisterZoomAndSplitCommands();
    void ZoomBarChange(int AValue);
    void FollowActiveZoom();
    void FollowMacroRecording();
    void RegisterHelpCommands();
    bool OpenProductLink(const QString& AKey, const QString& ADefault, const QString& AScheme);
    // Pieces of ApplyOptions and of the state pass for the commands above.
    void ApplyCommandOptions();
    void FollowCommandStates();
    void ReadCommandStateInputs(TActionStateInputs& AInputs) const;

    QStringList FArguments;
    QSplitter* FSplitter = nullptr;
    TColumnProportions* FColumnProportions = nullptr; // owned by FSplitter
    TMyPageControl* FPageControlEditor1 = nullptr;
    TMyPageControl* FPageControlEditor2 = nullptr;
    TMyPageControl* FPageControlEditor3 = nullptr;
    QSystemTrayIcon* FTrayIcon = nullptr;
    QTimer* FTimer = nullptr;
    QList<int> FAddedFonts; // application font ids, removed at exit
    QStringList FEarlyTexts; // handed over before the first show
    int FNumberOfNewEditor = 0;
    int FActionStateUpdates = 0;
    bool FProgramStarted = false;
    // The translator window's last source and target languages (-1: none chosen yet).
    int FTranslateLeftIndex = -1;
    int FTranslateRightIndex = -1;
    bool FTranslationRunning = false;
    bool FProcessingEventHandler = true;
    bool FUpdatePending = false;
    bool FStatusBarShowHints = true;
    bool FStateWritten = false;
    TCommandDispatcher FDispatcher;
    TMainActions* FActions = nullptr;
    TMainBars* FBars = nullptr;
    QHash<QString, QMenu*> FMainMenus; // top-level entries and run-time submenus by action name
    QStringList FQueuedRunTexts; // handed-over commands waiting for a modal dialog to close
    bool FRunningHandOvers = false;
    QList<TToolProcess*> FRunningTools;
    QList<QAction*> FExecuteActions; // one per external tool, owned by the window
    TStatusBarPanels* FStatusBarPanels = nullptr;
    TSelectionInfoCounter* FSelectionInfo = nullptr;
    TTitleBarFacts FShownTitle; // what the title bar was last filled from
    TStatusBarFacts FShownStatus; // what the status bar was last filled from
    std::unique_ptr<TTaskbarProgress> FTaskbar; // made at the first progress display
    TTitleBar* FTitleBar = nullptr;
    QMenu* FLanguageMenu = nullptr;
    QMenu* FPopupMenuEditor = nullptr;
    std::unique_ptr<QFont> FDefaultMenuFont; // the menu font before any option changed it
    QMenu* FPopupMenuFile = nullptr;
    QMenu* FPopupMenuBookmarkList = nullptr;
    QWidget* FPanelSideBarMenu = nullptr;
    QMenu* FPopupMenuSidebar = nullptr;
    QMenu* FPopupMenuToolbar = nullptr;
    QMenu* FPopupMenuXMLTree = nullptr;
    QWidget* FTabSheetAIChat = nullptr; // the page of column 1 that holds the chat, when shown there
    QMenu* FPopupMenuEditorSnippets = nullptr; // the editor popup's snippets, filled as it opens
    QSplitter* FSplitterRollOutMenu = nullptr; // the roll-out menu beside the document columns
    int FRollOutPanelWidth = 150; // at 96 pixels per inch, as stored
    TMagnifier* FMagnifier = nullptr;
    QTimer* FSizeMoveTimer = nullptr; // restarted by every move or resize; fires once they stop
    int FSizeMoveEnds = 0;
    QWidget* FStatusBarHost = nullptr; // the documents with the status bar under them, once asked for
    TMyClipboardMonitor* FClipboardMonitor = nullptr;
    QStringList FClipboardHistoryItems;
    TDropFileTarget* FDropFileTarget = nullptr;
    QMenu* FPopupMenuSearch = nullptr;
    QMenu* FPopupMenuMarkdown = nullptr;
    TMyPopupSearchEngineDialog* FPopupSearchEngineDialog = nullptr; // made on first use
    QString FSelectedShellItem; // the item whose select action runs next
    bool FMacroPauseShown = false; // the macro menus offer Pause instead of Record
};
