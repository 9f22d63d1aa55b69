// The main window's commands: its actions, the handlers the dispatcher calls, the classic
// main menu and the show and hide commands of the bars.
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/AboutDialog.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/ShortcutText.h"
#include "app/foundation/dialogs/LicenseForm.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/BusyCursor.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/mainwindow/MenuBuilder.h"
#include "app/mainwindow/RollOutPanel.h"
#include "app/mainwindow/StatusTexts.h"
#include "app/mainwindow/ToolbarLook.h"
#include "app/search/directory/Directory.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryKeys.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

void TMainForm::CreateActions()
{
    FDispatcher.HasEditor = [this] { return FEditor != nullptr; };
    FDispatcher.Refresh = [this] { UpdateActionStates(); };
    // A title-bar toggle shows at once: the items are laid out again from the options.
    FDispatcher.RepaintTitleBar = [this] {
        SetTitleBarMenuCaptions();
        update();
    };
    FActions = new TMainActions(this, FDispatcher);
    FActions->IsMacroRecording = [this] { return IsMacroRecording(); };
    FBars = new TMainBars(this, *FActions);
    // The menu tab offers the main menu's groups as they are now, whether the main menu
    // shows or not.
    FBars->OnMenuTab = [this](const QPoint& AAt) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("MenuTabMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions(menuBar()->actions());
        menu->popup(AAt);
    };
    if (AppParams.UseIni) {
        QString ini;
        GetDataFilename(dfIni, QString(), ini);
        FBars->IniFileName = ini;
    }
    // The menu bar above, the roll-out menu left of the document columns.
    QWidget* columns = takeCentralWidget();
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(FBars->PageControlMenuBar());
    // The roll-out menu sits in a splitter beside the documents, on the side its option says.
    FSplitterRollOutMenu = new QSplitter(Qt::Horizontal, central);
    FSplitterRollOutMenu->setObjectName(QStringLiteral("SplitterVerticalLeft"));
    FSplitterRollOutMenu->setChildrenCollapsible(false);
    FSplitterRollOutMenu->addWidget(FBars->PanelRollOutMenu());
    FSplitterRollOutMenu->addWidget(columns);
    FSplitterRollOutMenu->setStretchFactor(1, 1);
    auto* middle = new QHBoxLayout; // the side-bar menu joins this row at either end
    middle->addWidget(FSplitterRollOutMenu, 1);
    outer->addLayout(middle, 1);
    FBars->PageControlMenuBar()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setCentralWidget(central);
    addToolBar(Qt::TopToolBarArea, FBars->PanelToolbar());
}

QMenu* TMainForm::MainMenu(const QString& AAction) const
{
    return FMainMenus.value(AAction);
}

void TMainForm::CreateMainMenu()
{
    for (const TMenuNode& top : MainMenuTree()) {
        QAction* action = FActions->Action(top.Action);
        QMenu* menu = menuBar()->addMenu(action ? u'&' + action->text() : top.Action);
        menu->setObjectName(QStringLiteral("MenuItemMainMenu") + top.Action.mid(6));
        FMainMenus.insert(top.Action, menu);
        FillMenu(menu, top.Children, *FActions, &FMainMenus);
    }
    // The drop-downs of the bar items, by registered name.
    for (const QString& name : PopupMenuNames()) {
        auto* popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("PopupMenu") + name);
        FillMenu(popup, PopupMenuItems(name), *FActions);
        FBars->PopupMenus.insert(name, popup);
    }
    CreateFileReopenList();
    CreateMacroReopenList();
    CreateFavouritesMenu();
    CreateCommandPromptMenu();
    CreatePowerShellMenu();
}

void TMainForm::OpenReopenFile(QObject* AItem)
{
    auto* entry = qobject_cast<QAction*>(AItem);
    const QString name = entry ? entry->data().toString() : QString();
    if (name.isEmpty())
        return;
    FEditor->Open(name, true);
}

void TMainForm::OpenListEntry(QAction* AEntry)
{
    {
        const TBusyCursor busy;
        ProcessCommand(ecReopenFile, static_cast<QObject*>(AEntry));
    }
    ActivePageChanged();
    ShowFileOpeningTime();
    UpdateActionStates();
    UpdateFavouriteHint();
}

bool TMainForm::IsMacroRecording() const
{
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    return editor && editor->MacroRecorder() && editor->MacroRecorder()->Recording();
}

void TMainForm::ProcessCommand(TEditorCommand ACommand, const TCommandData& AData)
{
    FDispatcher.Process(ACommand, AData);
}

// Commands whose targets are not built yet (previews, the output
// and directory panels, the options window) have no handler: their actions stay
// disabled with a tool tip that says so.
void TMainForm::RegisterCommands()
{
    TCommandDispatcher& d = FDispatcher;
    d.SetHandler(ecFileNew, [this](const TCommandData&) { FEditor->New(); });
    d.SetHandler(ecFileOpen, [this](const TCommandData& AData) {
        // The number 0 stands for the directory panel's selected path: a file opens, a
        // folder starts the open dialog there. A server path is no local path.
        if (std::holds_alternative<qint64>(AData)) {
            const bool local = FDirectory && !FDirectory->IsActiveSFTP();
            FEditor->Open(local ? FDirectory->SelectedPath() : QString(), true);
            return;
        }
        TEditorOpenParams params = TEditorOpenParams::New();
        params.Filename = CommandDataText(AData); // empty: the open dialog
        FEditor->Open(params);
    });
    d.SetHandler(ecFileSave, [this](const TCommandData&) { FEditor->Save(); });
    d.SetHandler(ecFileSaveAll, [this](const TCommandData&) { FEditor->SaveAll(false); });
    d.SetHandler(ecFileSaveAs, [this](const TCommandData& AData) { FEditor->SaveAs(CommandDataText(AData)); });
    d.SetHandler(ecFileClose, [this](const TCommandData&) { FEditor->Close(-1); });
    d.SetHandler(ecFileCloseAll, [this](const TCommandData&) { FEditor->CloseAll(); });
    d.SetHandler(ecFileCloseAllOther, [this](const TCommandData&) { FEditor->CloseAllOtherPages(); });
    d.SetHandler(ecFileCloseModified, [this](const TCommandData&) { FEditor->CloseModified(); });
    d.SetHandler(ecFileCloseSelected, [this](const TCommandData&) { FEditor->CloseSelected(); });
    d.SetHandler(ecFileCloseUnmodified, [this](const TCommandData&) { FEditor->CloseUnmodified(); });
    d.SetHandler(ecFileNext, [this](const TCommandData&) { FEditor->NextPage(); });
    d.SetHandler(ecFilePrevious, [this](const TCommandData&) { FEditor->PreviousPage(); });
    d.SetHandler(ecReopenFile, [this](const TCommandData& AData) { OpenReopenFile(CommandDataObject(AData)); });
    d.SetHandler(ecFileOpenInBrowser, [this](const TCommandData&) { OpenInBrowser(); });
    d.SetHandler(ecExit, [this](const TCommandData&) { close(); });
    d.SetHandler(ecAbout, [this](const TCommandData&) { TAboutDialog::ClassShowModal(this); });
    d.SetHandler(ecLicence, [this](const TCommandData&) { TLicenseForm::ClassShowModal(this); });
    RegisterViewCommands();
    RegisterEditorCommands();
    RegisterToolCommands();
    RegisterOptionsCommand();
    RegisterCompareCommands();
    RegisterRunCommands();
    RegisterViewerCommands();
    RegisterSearchButton();
    RegisterTranslateCommands();
    FActions->SetHandler(QStringLiteral("ActionFileSaveAs"), [this](QAction*) { ProcessCommand(ecFileSaveAs); });
    FActions->SetHandler(QStringLiteral("ActionFileOpen"), [this](QAction*) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            ProcessCommand(ecFileOpen, qint64(0));
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        ShowFileOpeningTime();
        ActivePageChanged(); // the page made before its file was read, and the directory's selection
        UpdateFavouriteHint();
    });
    const struct {
        const char* Name;
        TInkoryLineBreak Break;
    } breaks[] = { { "ActionStatusBarLineBreakCRLF", lbCRLF }, { "ActionStatusBarLineBreakLF", lbLF },
        { "ActionStatusBarLineBreakCR", lbCR } };
    for (const auto& b : breaks)
        FActions->SetHandler(QLatin1String(b.Name), [this, b](QAction*) { SetDocumentLineBreak(b.Break); });
    const struct {
        const char* Name;
        int Mode; // 0 insert, 1 overwrite, 2 read-only
    } keyStates[] = { { "ActionStatusBarKeyStateInsert", 0 }, { "ActionStatusBarKeyStateOverwrite", 1 },
        { "ActionStatusBarKeyStateReadOnly", 2 } };
    for (const auto& k : keyStates)
        FActions->SetHandler(QLatin1String(k.Name), [this, k](QAction*) {
            TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
            if (!editor)
                return;
            editor->SetReadOnly(k.Mode == 2);
            if (k.Mode < 2)
                editor->SetOvertypeMode(k.Mode == 0 ? omInsert : omOverwrite);
            UpdateActionStates();
        });
    FDirectoryPanel->RegisterCommands();
    RegisterItemListCommands();
    RegisterMagnifierCommands();
    RegisterClipboardCommands();
    RegisterSearchCommands();
    RegisterFileCommands();
    RegisterZoomAndSplitCommands();
    RegisterHelpCommands();
    FActions->MarkUnavailable();
}

void TMainForm::RegisterViewCommands()
{
    TCommandDispatcher& d = FDispatcher;
    d.SetHandler(ecToggleLayout, [this](const TCommandData& AData) { SetLayout(int(CommandDataInt(AData))); });
    d.SetHandler(ecToggleMainMenu, [this](const TCommandData&) { ToggleMainMenu(); });
    d.SetHandler(ecToggleMenuBar, [this](const TCommandData&) { ToggleMenuBar(); });
    d.SetHandler(ecToggleRollOutMenu, [this](const TCommandData&) { ToggleRollOutMenu(); });
    d.SetHandler(ecToggleToolbar, [this](const TCommandData&) { ToggleToolbar(); });
    d.SetHandler(ecToggleStatusBar, [this](const TCommandData&) { ToggleStatusBar(); });
    d.SetHandler(ecToggleFullScreen, [this](const TCommandData&) { ToggleFullScreen(); });
    d.SetHandler(ecActivePage, [this](const TCommandData& AData) { FBars->ActivatePage(CommandDataObject(AData)); });
    const struct {
        TEditorCommand Command;
        bool (TOptionsContainer::*Getter)() const;
        void (TOptionsContainer::*Setter)(const bool&);
    } toggles[] = {
        { ecToggleTitleBarApplicationName, &TOptionsContainer::TitleBarApplicationNameVisible,
            &TOptionsContainer::SetTitleBarApplicationNameVisible },
        { ecToggleTitleBarFavourite, &TOptionsContainer::TitlebarFavouriteVisible,
            &TOptionsContainer::SetTitlebarFavouriteVisible },
        { ecToggleTitleBarFavouriteList, &TOptionsContainer::TitlebarFavouriteListVisible,
            &TOptionsContainer::SetTitlebarFavouriteListVisible },
        { ecToggleTitleBarFileList, &TOptionsContainer::TitlebarFileListVisible,
            &TOptionsContainer::SetTitlebarFileListVisible },
        { ecToggleTitleBarFilename, &TOptionsContainer::TitlebarFilenameVisible,
            &TOptionsContainer::SetTitlebarFilenameVisible },
        { ecToggleTitleBarMagnifier, &TOptionsContainer::TitlebarMagnifierVisible,
            &TOptionsContainer::SetTitlebarMagnifierVisible },
        { ecToggleTitleBarOptions, &TOptionsContainer::TitlebarOptionsVisible,
            &TOptionsContainer::SetTitlebarOptionsVisible },
        { ecToggleColorSelection, &TOptionsContainer::ShowHighlighterColorSelection,
            &TOptionsContainer::SetShowHighlighterColorSelection },
        { ecToggleEncodingSelection, &TOptionsContainer::ShowEncodingSelection,
            &TOptionsContainer::SetShowEncodingSelection },
        { ecToggleHighlighterSelection, &TOptionsContainer::ShowHighlighterSelection,
            &TOptionsContainer::SetShowHighlighterSelection },
        { ecToggleSkinSelector, &TOptionsContainer::SkinSelectorVisible, &TOptionsContainer::SetSkinSelectorVisible },
    };
    for (const auto& toggle : toggles)
        d.SetHandler(
            toggle.Command, [this, toggle](const TCommandData&) { ToggleOption(toggle.Getter, toggle.Setter); });
    const struct {
        const char* Name;
        int Group;
    } pageKeys[] = { { "File", 0 }, { "Edit", 1 }, { "Search", 2 }, { "View", 3 }, { "Tools", 4 }, { "Help", 5 } };
    for (const auto& key : pageKeys)
        FActions->SetHandler(QLatin1String("ActionMenu") + QLatin1String(key.Name), [this, key](QAction*) {
            // The key opens the page of the visible surface; with neither shown it does nothing.
            if (FBars->PageControlMenuBar()->isVisible())
                ProcessCommand(ecActivePage, static_cast<QObject*>(FBars->PageControlMenuBar()->widget(key.Group + 1)));
            else if (FBars->PanelRollOutMenu()->isVisible())
                ProcessCommand(ecActivePage,
                    static_cast<QObject*>(
                        FBars->RollOutPanel(QLatin1String("RollOutPanel") + QLatin1String(key.Name))));
        });
}

void TMainForm::ToggleOption(
    bool (TOptionsContainer::*AGetter)() const, void (TOptionsContainer::*ASetter)(const bool&))
{
    TOptionsContainer* options = OptionsContainer();
    (options->*ASetter)(!(options->*AGetter)());
    UpdateActionStates();
    // The title bar shows or hides the item at once, not at its next refresh.
    SetTitleBarMenuCaptions();
}

void TMainForm::ShowFileOpeningTime()
{
    if (!OptionsContainer()->StatusBarShowFileOpeningTime() || !FEditor)
        return;
    const auto constant = [](const QString& AKey, const QString& ADefault) {
        const QString text = LanguageDataModule()->GetConstant(AKey);
        return text.isEmpty() ? ADefault : text;
    };
    statusBar()->showMessage(
        FormatOpeningTime(FEditor->LoadingTime(), constant(QStringLiteral("Minute"), QStringLiteral("min")),
            constant(QStringLiteral("Second"), QStringLiteral("s"))));
}

void TMainForm::SetDocumentLineBreak(TInkoryLineBreak ABreak)
{
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    if (!editor)
        return;
    // Every line takes the new break (a line's own break wins when saving), and the
    // document is marked modified: its file differs from the text on disk now.
    TInkoryLines* lines = editor->Lines();
    lines->SetLineBreak(ABreak);
    for (int i = 0; i < lines->Count(); ++i) {
        const TInkoryStringFlags flags = lines->Flags(i);
        if (!flags.Contains(sfLineBreakCR) && !flags.Contains(sfLineBreakLF))
            continue; // the last line without a break keeps none
        lines->ExcludeFlag(i, sfLineBreakCR);
        lines->ExcludeFlag(i, sfLineBreakLF);
        if (ABreak != lbLF)
            lines->IncludeFlag(i, sfLineBreakCR);
        if (ABreak != lbCR)
            lines->IncludeFlag(i, sfLineBreakLF);
    }
    editor->SetModified(true);
    FEditor->SetActivePageCaptionModified(true);
    FEditor->UpdateModifiedEditors();
    UpdateActionStates();
}

void TMainForm::OpenInBrowser()
{
    // The document's full file name: a caption may lack its folder and its extension.
    const QString file = FEditor->ActiveFullFilename();
    if (file.isEmpty())
        return;
    const QString browser = OptionsContainer()->DefaultBrowser();
    const bool started = browser.isEmpty() ? QDesktopServices::openUrl(QUrl::fromLocalFile(file))
                                           : QProcess::startDetached(browser, { file });
    if (!started)
        ReportError(tr("Cannot open %1 in the browser.").arg(file));
}

void TMainForm::ApplyBars()
{
    const TOptionsContainer* options = OptionsContainer();
    FBars->PageControlMenuBar()->setVisible(options->MenuBarVisible());
    FBars->PanelRollOutMenu()->setVisible(options->RollOutMenuVisible());
    FBars->PanelToolbar()->setVisible(options->ToolbarVisible());
    if (options->MenuBarVisible())
        FBars->CreateMenuBar(true);
    if (options->RollOutMenuVisible())
        FBars->CreateRollOutMenu(true);
    if (options->ToolbarVisible())
        FBars->CreateToolbar(true);
    ApplyMenuBarLook();
    ApplyRollOutMenuOptions();
    ApplyToolbarLook(FBars->PanelToolbar(), *options, SkinManager()->Scale());
    UpdateMainMenu();
}

void TMainForm::UpdateMainMenu()
{
    // With every surface hidden the main menu stays, so the commands can always be reached.
    const TOptionsContainer* options = OptionsContainer();
    const bool anyOther = options->MenuBarVisible() || options->RollOutMenuVisible() || options->ToolbarVisible();
    menuBar()->setVisible(options->MainMenuVisible() || !anyOther);
    // The title bar's items (its menu button among them) follow to the surface now shown.
    if (FTitleBar)
        PlaceTitleBar();
}

void TMainForm::ToggleMainMenu()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetMainMenuVisible(!menuBar()->isVisible());
    menuBar()->setVisible(options->MainMenuVisible());
}

void TMainForm::ToggleMenuBar()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetMenuBarVisible(!options->MenuBarVisible());
    FBars->PageControlMenuBar()->setVisible(options->MenuBarVisible());
    if (options->MenuBarVisible()) {
        // The menu bar replaces the tool bar, the roll-out menu and the main menu.
        options->SetToolbarVisible(false);
        FBars->PanelToolbar()->hide();
        options->SetRollOutMenuVisible(false);
        FBars->PanelRollOutMenu()->hide();
        options->SetMainMenuVisible(false);
        FBars->CreateMenuBar(true);
        ApplyMenuBarLook();
    }
    UpdateMainMenu();
}

void TMainForm::ToggleRollOutMenu()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetRollOutMenuVisible(!options->RollOutMenuVisible());
    FBars->PanelRollOutMenu()->setVisible(options->RollOutMenuVisible());
    if (options->RollOutMenuVisible()) {
        options->SetToolbarVisible(false);
        FBars->PanelToolbar()->hide();
        options->SetMenuBarVisible(false);
        FBars->PageControlMenuBar()->hide();
        options->SetMainMenuVisible(false);
        FBars->CreateRollOutMenu(true);
        ApplyRollOutMenuOptions();
    }
    UpdateMainMenu();
}

void TMainForm::ToggleToolbar()
{
    TOptionsContainer* options = OptionsContainer();
    options->SetToolbarVisible(!options->ToolbarVisible());
    FBars->PanelToolbar()->setVisible(options->ToolbarVisible());
    if (options->ToolbarVisible()) {
        // The tool bar replaces the menu bar and the roll-out menu; the main menu stays.
        options->SetMenuBarVisible(false);
        FBars->PageControlMenuBar()->hide();
        options->SetRollOutMenuVisible(false);
        FBars->PanelRollOutMenu()->hide();
        FBars->CreateToolbar(true);
    }
    UpdateMainMenu();
}

void TMainForm::ToggleStatusBar()
{
    statusBar()->setVisible(!statusBar()->isVisible());
}

void TMainForm::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TMainForm::keyPressEvent(QKeyEvent* AEvent)
{
    // Keys Qt names by their shifted character (Ctrl+Shift+1 arrives as "!") or with the
    // keypad flag miss the actions' sequences; they are matched here by their
    // layout-independent key code, also when a document passed them on (it keeps only the
    // keys bound to its own commands). The desktop may keep some keys for itself (Alt+F4,
    // Ctrl+Alt+arrows on many desktops).
    if (QAction* action = FActions->FindByKeyEvent(*AEvent); action && action->isEnabled()) {
        action->trigger();
        AEvent->accept();
        return;
    }
    QMainWindow::keyPressEvent(AEvent);
}
