// The menus built from the option lists (reopen, macro reopen, favourites, command-prompt
// and PowerShell items) and the captions of the numbered bookmark actions.
#include "app/mainwindow/ExternalTools.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MenuCaptions.h"

#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>

namespace {

enum class TTrailing { WhenNotEmpty, Always };

// The filter that the three file lists hand to ListMenuEntries. The command prompt and PowerShell
// lists leave it out, as their strings are commands and not paths.
bool FileExists(const QString& AName)
{
    return QFileInfo::exists(AName);
}

} // namespace

// Rebuilds each given menu from the same entries; every menu gets items of its own. AListEmpty
// speaks of the stored list and not of AEntries, and the two can differ: a list with strings that
// yields no entries still gets its separator and its properties item.
void TMainForm::FillListMenus(const QList<QMenu*>& AMenus, const QList<TListMenuEntry>& AEntries, bool AListEmpty,
    const char* AProperties, bool APropertiesAlways, bool AFileIcons, const std::function<void(QAction*)>& AClick)
{
    static QFileIconProvider icons;
    for (QMenu* menu : AMenus) {
        // Callers look the menus up by name, and value() gives null for a name that is not there,
        // so a missing menu is skipped and the others are still filled.
        if (!menu)
            continue;
        // The menu owns the items added below, so clearing deletes them together with their click
        // connections; a second fill leaves no duplicates.
        menu->clear();
        for (const TListMenuEntry& entry : AEntries) {
            QAction* item = menu->addAction(entry.Caption);
            // The plain text travels in data(), since the caption is made for display; the shell
            // menus' click handlers read the command back from there.
            item->setData(entry.Text);
            if (AFileIcons)
                item->setIcon(icons.icon(QFileInfo(entry.Text)));
            // AClick is copied into the connection: the caller's function object is gone long
            // before the user clicks.
            connect(item, &QAction::triggered, this, [AClick, item] { AClick(item); });
        }
        if (!AListEmpty)
            menu->addSeparator();
        // An empty favourites list shows just its properties item, without a separator, because
        // APropertiesAlways is true there; an empty reopen list leaves the menu wholly empty.
        if (!AListEmpty || APropertiesAlways)
            if (QAction* properties = FActions->Action(QLatin1String(AProperties)))
                menu->addAction(properties);
    }
}

// The lists are shown with a settings file or without one: the lists then live for the run.
void TMainForm::CreateFileReopenList()
{
    const TOptionsContainer* options = OptionsContainer();
    const QStringList& list = options->ReopenFileStrings;
    FillListMenus(
        { FMainMenus.value(QStringLiteral("ActionFileReopen")), FBars->PopupMenus.value(QStringLiteral("FileReopen")) },
        ListMenuEntries(list, options->ReopenMaxFileCount(), FileExists), list.isEmpty(), "ActionFileReopenProperties",
        false, true, [this](QAction* AItem) { OpenListEntry(AItem); });
    UpdateActionStates();
}

void TMainForm::CreateMacroReopenList()
{
    const TOptionsContainer* options = OptionsContainer();
    const QStringList& list = options->MacroReopenFileStrings;
    // The Macro drop-down holds the same list as its Reopen submenu.
    QMenu* macroDropDown = FBars->PopupMenus.value(QStringLiteral("ToolsMacro"));
    // The third menu is found by object name inside the Macro drop-down; without a drop-down it is
    // null and FillListMenus skips it. A click passes the action itself as the command's data, so
    // the command's handler can tell which entry was chosen.
    FillListMenus(
        { FMainMenus.value(QStringLiteral("ActionToolsMacroReopen")),
            FBars->PopupMenus.value(QStringLiteral("ToolsMacroReopen")),
            macroDropDown ? macroDropDown->findChild<QMenu*>(QStringLiteral("MenuActionToolsMacroReopen")) : nullptr },
        ListMenuEntries(list, options->MacroReopenMaxFileCount(), FileExists), list.isEmpty(),
        "ActionToolsMacroReopenProperties", false, true,
        [this](QAction* AItem) { ProcessCommand(ecMacroReopenFile, static_cast<QObject*>(AItem)); });
    UpdateActionStates();
}

void TMainForm::CreateFavouritesMenu()
{
    const QStringList& list = OptionsContainer()->FavouriteFileStrings;
    FillListMenus({ FMainMenus.value(QStringLiteral("ActionFileFavourites")),
                      FBars->PopupMenus.value(QStringLiteral("FileFavourites")) },
        ListMenuEntries(list, -1, FileExists), list.isEmpty(), "ActionFileFavouritesProperties", true, true,
        [this](QAction* AItem) { OpenListEntry(AItem); });
    UpdateActionStates();
}

void TMainForm::CreateCommandPromptMenu()
{
    const QStringList& list = OptionsContainer()->CommandPromptStrings;
    FillListMenus({ FMainMenus.value(QStringLiteral("ActionFileOpenCommandPromptItems")),
                      FBars->PopupMenus.value(QStringLiteral("FileOpenCommandPrompt")) },
        ListMenuEntries(list, -1), list.isEmpty(), "ActionFileOpenCommandPromptProperties", true, false,
        [this](QAction* AItem) { SelectShellItem(AItem->data().toString(), false); });
}

void TMainForm::CreatePowerShellMenu()
{
    const QStringList& list = OptionsContainer()->PowerShellStrings;
    FillListMenus({ FMainMenus.value(QStringLiteral("ActionFileOpenPowerShellItems")),
                      FBars->PopupMenus.value(QStringLiteral("FileOpenPowerShell")) },
        ListMenuEntries(list, -1), list.isEmpty(), "ActionFileOpenPowerShellProperties", true, false,
        [this](QAction* AItem) { SelectShellItem(AItem->data().toString(), true); });
}

// Runs a command in a terminal. OpenShellItemHandler, when set, takes over completely, empty
// commands included; otherwise an empty command does nothing, and "dir" is handed on as "0 dir".
void TMainForm::OpenShellItem(const QString& ACommand, bool APowerShell)
{
    if (OpenShellItemHandler) {
        OpenShellItemHandler(ACommand, APowerShell);
        return;
    }
    // A terminal in the active document's folder running the item, as the main menu's
    // items run (the launch takes a caption: an accelerator, a blank and the command).
    if (!ACommand.isEmpty())
        StartShellItem(ShellItemLaunch(QStringLiteral("0 ") + ACommand, APowerShell));
}

// Adds the active document's file to the favourites or removes it, then rebuilds what shows them.
// Adding a file twice keeps one entry, while removing drops every copy. The comparison is
// case-sensitive, so two spellings of a path count as two files.
void TMainForm::SetFavourite(bool AAdd)
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    const QString file = editor ? editor->FullFilename() : QString();
    // No editor, or a document without a file name, leaves the list and the menus as they are.
    if (file.isEmpty())
        return;
    QStringList& list = OptionsContainer()->FavouriteFileStrings;
    if (AAdd && !list.contains(file))
        list.append(file);
    else if (!AAdd)
        list.removeAll(file);
    CreateFavouritesMenu();
    SetTitleBarMenuCaptions();
}

void TMainForm::SetBookmarks()
{
    // A text that the language data does not have comes back empty; the English fallback keeps the
    // captions from being blank.
    const auto constant = [](const char* AName, const QString& AFallback) {
        const QString text = LanguageDataModule()->GetConstant(QLatin1String(AName));
        return text.isEmpty() ? AFallback : text;
    };
    const TBookmarkTexts texts { constant("Bookmark", QStringLiteral("Bookmark")),
        constant("Line", QStringLiteral("Line")), constant("GoToBookmark", QStringLiteral("Go to bookmark")),
        constant("ToggleBookmark", QStringLiteral("Toggle bookmark")) };
    // With bookmarks hidden in the margin the actions are reset too: captions of the
    // previous document's bookmarks would point at lines of another document.
    QList<int> lines(9, 0);
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    // A line of 0 means no bookmark, which is why the zero-based mark line is stored plus one. A
    // mark with index 2 on the first line sets lines[2] to 1 and so reaches ActionGoToBookmarks3;
    // marks with an index outside 0 to 8 are passed over.
    if (OptionsContainer()->LeftMarginShowBookmarks() && editor && editor->Bookmarks()) {
        const TInkoryMarkList* marks = editor->Bookmarks();
        for (int i = 0; i < marks->Count(); ++i)
            if (const TInkoryMark* mark = marks->Items(i); mark->Index >= 0 && mark->Index < 9)
                lines[mark->Index] = mark->Line + 1;
    }
    // The loop reads captions[0] to captions[8] without a check, so BookmarkActionTexts has to
    // return an entry for each of the nine lines.
    const QList<TBookmarkActionText> captions = BookmarkActionTexts(lines, texts);
    for (int n = 1; n <= 9; ++n) {
        const TBookmarkActionText& t = captions[n - 1];
        if (QAction* goTo = FActions->Action(QStringLiteral("ActionGoToBookmarks%1").arg(n))) {
            goTo->setText(t.Caption);
            goTo->setToolTip(t.GoToHint);
            goTo->setEnabled(t.Enabled);
        }
        // Unlike the go-to action, the toggle action is not disabled here: it must stay usable to
        // set a bookmark that does not exist yet.
        if (QAction* toggle = FActions->Action(QStringLiteral("ActionToggleBookmarks%1").arg(n))) {
            toggle->setText(t.Caption);
            toggle->setToolTip(t.ToggleHint);
        }
    }
}

void TMainForm::RegisterMenuHandlers()
{
    FActions->SetHandler(QStringLiteral("ActionFileAddToFavourites"), [this](QAction*) { SetFavourite(true); });
    FActions->SetHandler(QStringLiteral("ActionFileRemoveFromFavourites"), [this](QAction*) { SetFavourite(false); });
}
