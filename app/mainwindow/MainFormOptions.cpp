// The options applied to the main window as a whole, and the run-time language switch.
#include "app/mainwindow/BusyCursor.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/RollOutPanel.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TimerActive.h"
#include "app/mainwindow/TitleBar.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The folders searched for language files, the user's own first (as FindLanguageFile).
QStringList LanguageFolders()
{
    return { UserLanguagesFolder(), GetProgramDataPath(QStringLiteral("Languages")) };
}

} // namespace

// Brings the whole window in line with the current options. It can be run again at will, as
// opacity, the stay-on-top flag, the menu font and the title bar's place are changed only where
// they differ. File polling is left stopped, so ShowOptions and ApplyLanguage both start it again
// themselves.
void TMainForm::ApplyOptions()
{
    const TBusyCursor busy;
    const TOptionsContainer* options = OptionsContainer();
    ApplySkinOptions();
    // Opacity and staying on top are requests: the compositor and window manager decide.
    const qreal opacity = qBound(0, options->AlphaBlendValue(), 255) / 255.0;
    // Values outside 0 to 255 are cut off first: 300 gives 1.0 and -5 gives 0.0, while 128 gives
    // about 0.5.
    if (!qFuzzyCompare(windowOpacity(), opacity))
        setWindowOpacity(opacity);
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != options->StayOnTop()) {
        // Remembered before the flag changes, so that a window not shown yet is not brought up too
        // early.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, options->StayOnTop());
        if (shown)
            show(); // changing the flags hides a window
    }
    ApplyBars();
    ApplyPageControlLooks();
    ApplySidebarMenu();
    // The desktop's own file dialogs, or Qt's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !options->UseLatestCommonDialogs());
    ApplyMainMenuFont();
    PlaceTitleBar();
    ApplyStatusBarOptions(false);
    // The status bar's hints replace the tool tips.
    FStatusBarShowHints = options->StatusBarShowHints();
    const QString language = options->Language();
    // The .override pass runs second, so that what it sets wins over the .lng texts.
    UpdateActionsLanguage(this, QStringLiteral(".lng"), language, options->StatusBarShowHints());
    UpdateActionsLanguage(this, QStringLiteral(".override"), language, options->StatusBarShowHints());
    // The order is the meaning of the SortFilesBy option: a value of 2 checks
    // ActionFileSortFilesByName. Moving an entry would check the wrong action.
    const char* sortActions[] = { "ActionFileSortFilesByNone", "ActionFileSortFilesByDateTime",
        "ActionFileSortFilesByName", "ActionFileSortFilesByPath" };
    for (int i = 0; i < 4; ++i)
        if (QAction* action = FActions->Action(QLatin1String(sortActions[i]))) {
            action->setCheckable(true);
            action->setChecked(options->SortFilesBy() == i);
        }
    for (TEditor* editor : Editors())
        editor->SortFileTabs();
    ApplyCommandOptions();
    // Stopped here; the language switch or the next activation starts it again.
    FTimer->stop();
    // An interval below 100 ms is raised to 100; a value of 0 would make the timer fire on every
    // pass of the event loop.
    FTimer->setInterval(qMax(100, options->FilePollingInterval()));
    FStatusBarPanels->SetHint(QString());
    SetAIChatPlacement();
}

// Sets the application's font for all menus. Family and size are chosen separately, so one can
// come from the options while the other stays the system's.
void TMainForm::ApplyMainMenuFont()
{
    const TOptionsContainer* options = OptionsContainer();
    // The system's menu font is kept on the first call, before setFont replaces it. Each call
    // starts from that copy, so switching back to the system font restores it without a restart.
    if (!FDefaultMenuFont)
        FDefaultMenuFont = std::make_unique<QFont>(QApplication::font("QMenu"));
    QFont font = *FDefaultMenuFont;
    if (!options->MainMenuUseSystemFont() && !options->MainMenuFontName().isEmpty())
        font.setFamily(options->MainMenuFontName());
    if (!options->MainMenuUseSystemFontSize() && options->MainMenuFontSize() > 0)
        font.setPointSize(options->MainMenuFontSize());
    // Setting an application font notifies the widgets, so an unchanged font is not set again.
    if (QApplication::font("QMenu") != font)
        QApplication::setFont(font, "QMenu");
}

void TMainForm::PlaceTitleBar()
{
    // Right of the configurable menu bar when it is shown, else right of the main menu.
    QTabWidget* menuBarPages = FBars->PageControlMenuBar();
    const bool onPages = OptionsContainer()->MenuBarVisible();
    // One title bar widget moves between two corners. The old corner is emptied before the widget
    // goes into the new one, and nothing is moved when it is already in place.
    if (onPages && menuBarPages->cornerWidget(Qt::TopRightCorner) != FTitleBar) {
        menuBar()->setCornerWidget(nullptr, Qt::TopRightCorner);
        menuBarPages->setCornerWidget(FTitleBar, Qt::TopRightCorner);
    } else if (!onPages && menuBar()->cornerWidget(Qt::TopRightCorner) != FTitleBar) {
        menuBarPages->setCornerWidget(nullptr, Qt::TopRightCorner);
        menuBar()->setCornerWidget(FTitleBar, Qt::TopRightCorner);
    }
    // Qt hides a widget that gets a new parent, so it has to be shown again after a move.
    FTitleBar->show();
}

void TMainForm::FillLanguageMenu()
{
    // The menu is made once and attached to its action; later calls only refill it, so the action
    // keeps the same menu.
    if (!FLanguageMenu) {
        FLanguageMenu = new QMenu(this);
        FLanguageMenu->setObjectName(QStringLiteral("MenuItemToolbarMenuLanguage"));
        if (QAction* action = FActions->Action(QStringLiteral("ActionToolbarMenuLanguage")))
            action->setMenu(FLanguageMenu);
    }
    FLanguageMenu->clear();
    auto* group = new QActionGroup(FLanguageMenu);
    QStringList seen;
    for (const QString& folder : LanguageFolders()) {
        const QStringList files = QDir(folder).entryList({ QStringLiteral("*.lng") }, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Cuts the four characters of the extension: "English.lng" becomes "English". The name
            // filter ignores case, and the cut fits "English.LNG" too.
            const QString name = file.left(file.size() - 4);
            // The user's folder is read first, so a user's language file hides the program's file
            // of the same name.
            if (seen.contains(name))
                continue;
            seen.append(name);
            // The name travels in data(): a caption is never parsed back ("A&B" loads).
            QAction* item = FLanguageMenu->addAction(EscapeAmpersands(name));
            item->setData(name);
            item->setCheckable(true);
            group->addAction(item);
            connect(item, &QAction::triggered, this, [this, name] { SetLanguage(name, true); });
        }
    }
    // With no language file in either folder there is nothing to choose, and the action is
    // disabled.
    if (QAction* action = FActions->Action(QStringLiteral("ActionToolbarMenuLanguage")))
        action->setEnabled(!FLanguageMenu->isEmpty());
}

// Stores the language, marks it in the menu and applies it. AWriteOptions also saves the options
// at once, but only when a settings file is in use.
void TMainForm::SetLanguage(const QString& ALanguage, bool AWriteOptions)
{
    TOptionsContainer* options = OptionsContainer();
    if (AppParams.UseIni) {
        options->SetLanguage(ALanguage);
        if (AWriteOptions)
            options->WriteIniFile();
    } else {
        options->SetLanguage(ALanguage); // kept for the run
    }
    if (FLanguageMenu)
        for (QAction* item : FLanguageMenu->actions())
            item->setChecked(item->data().toString() == ALanguage);
    // A language that fails to load is reported and not passed on to the caller; the option and
    // the check mark keep the new name, and the action states are still updated.
    try {
        ApplyLanguage(ALanguage);
        // The bookmark captions are built from the language data's constants, so they are
        // refreshed after ApplyLanguage has read the file.
        SetBookmarks();
        UpdateFavouriteHint();
    } catch (const std::exception& AError) {
        ReportError(QString::fromUtf8(AError.what()));
    }
    UpdateActionStates();
}

// Does nothing for an empty name, not even ApplyOptions; ShowOptions therefore handles that case
// on its own.
void TMainForm::ApplyLanguage(const QString& ALanguage)
{
    if (ALanguage.isEmpty())
        return;
    FTimer->stop();
    LanguageDataModule()->ReadLanguageFile(ALanguage);
    ApplyColorNames();
    UpdateLanguage(this, ALanguage, QStringLiteral(".lng"));
    UpdateLanguage(this, ALanguage, QStringLiteral(".override"));
    ApplyOptions();
    // Copies the actions' captions, so it has to follow ApplyOptions, which updates them for the
    // language.
    SetMenuPageCaptions();
    UpdateMainMenu();
    if (FProgramStarted) // before the first show, the show starts it
        SetTimerActive(FTimer, OptionsContainer()->PollFileChanges());
    update();
}

// FMainMenus also holds submenus such as the reopen lists, so only menus placed directly on the
// menu bar are retitled. The tabs and roll-out groups take the text without its accelerator mark,
// "&File" becoming "File"; text() returns a copy, so the action keeps its own.
void TMainForm::SetMenuPageCaptions()
{
    // The main menu's titles and the menu bar's pages take their group actions' captions.
    for (auto it = FMainMenus.cbegin(); it != FMainMenus.cend(); ++it)
        if (QAction* action = FActions->Action(it.key());
            action && menuBar()->actions().contains(it.value()->menuAction()))
            it.value()->setTitle(action->text());
    QTabWidget* pages = FBars->PageControlMenuBar();
    for (const char* group : { "File", "Edit", "Search", "View", "Tools", "Help" })
        if (QAction* action = FActions->Action(QLatin1String("Action") + QLatin1String(group)))
            if (QWidget* page = FBars->MenuBarPage(QLatin1String("TabSheet") + QLatin1String(group)))
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i) == page || pages->widget(i)->isAncestorOf(page))
                        pages->setTabText(i, action->text().remove(u'&'));
    // The roll-out groups take the same captions.
    for (const char* group : { "File", "Edit", "Search", "View", "Tools", "Help" })
        if (QAction* action = FActions->Action(QLatin1String("Action") + QLatin1String(group)))
            if (TRollOutPanel* panel = FBars->RollOutPanel(QLatin1String("RollOutPanel") + QLatin1String(group)))
                panel->SetTitle(action->text().remove(u'&'));
}
