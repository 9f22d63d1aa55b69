// The properties of the main window's lists (command-prompt and PowerShell items, file
// and macro reopen lists, favourites): each edited in the item-list dialog over a copy,
// taken over on OK; the menus built from the list are rebuilt either way.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/ItemListDialog.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"

void TMainForm::EditItemList(TEditorCommand ACommand)
{
    TOptionsContainer* o = OptionsContainer();
    struct TItemList {
        const char* Caption;
        const char* English;
        QStringList* List;
        bool Admin;
        std::function<void()> Rebuild;
    };
    TItemList list;
    switch (ACommand) {
    case ecCommandPromptProperties:
        list = { "CommandPromptItems", "Command prompt items", &o->CommandPromptStrings, true,
            [this] { CreateCommandPromptMenu(); } };
        break;
    case ecPowerShellProperties:
        list = { "PowerShellItems", "PowerShell items", &o->PowerShellStrings, true,
            [this] { CreatePowerShellMenu(); } };
        break;
    case ecReopenProperties:
        list = { "ReopenItems", "Reopen items", &o->ReopenFileStrings, false, [this] { CreateFileReopenList(); } };
        break;
    case ecMacroReopenProperties:
        list
            = { "ReopenItems", "Reopen items", &o->MacroReopenFileStrings, false, [this] { CreateMacroReopenList(); } };
        break;
    case ecFavouriteProperties:
        list = { "FavouriteItems", "Favourite items", &o->FavouriteFileStrings, false,
            [this] { CreateFavouritesMenu(); } };
        break;
    default:
        return;
    }
    {
        TItemListDialog dialog(this);
        dialog.setWindowTitle(LanguageConstant(list.Caption, list.English));
        dialog.SetShowAdmin(list.Admin);
        dialog.SetInsertFile(!list.Admin);
        dialog.SetItems(*list.List);
        if (dialog.Run() == mrOk)
            *list.List = dialog.Items();
    }
    list.Rebuild();
}

void TMainForm::RegisterItemListCommands()
{
    for (TEditorCommand command : { ecCommandPromptProperties, ecPowerShellProperties, ecReopenProperties,
             ecMacroReopenProperties, ecFavouriteProperties })
        FDispatcher.SetHandler(command, [this, command](const TCommandData&) { EditItemList(command); });
    // The favourite marker of the title bar follows an edited list.
    FActions->SetHandler(QStringLiteral("ActionFileFavouritesProperties"), [this](QAction*) {
        ProcessCommand(ecFavouriteProperties);
        SetTitleBarMenuCaptions();
    });
}
