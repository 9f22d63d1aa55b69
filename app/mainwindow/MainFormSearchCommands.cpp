// The search commands of the main window that act on the search bar of the focused
// document and on the replace dialog: match case, whole words, in selection, the search
// engine, the search history and the replace dialog's own buttons.
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/ItemListDialog.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/PopupSearchEngineDialog.h"
#include "app/foundation/forms/Messages.h"
#include "app/mainwindow/ContextMenuWatcher.h"
#include "app/mainwindow/MainActions.h"
#include "app/search/replace/ReplaceDialog.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int InSelectionOption = -1; // not a search option: the search-in-selection mode

} // namespace

void TMainForm::RegisterSearchCommands()
{
    const struct {
        const char* Name;
        int Option;
    } toggles[] = { { "ActionSearchMatchCase", soCaseSensitive }, { "ActionSearchWholeWords", soWholeWordsOnly },
        { "ActionSearchInSelection", InSelectionOption } };
    for (const auto& toggle : toggles) {
        QAction* action = FActions->Action(QLatin1String(toggle.Name));
        action->setCheckable(true);
        FActions->SetHandler(QLatin1String(toggle.Name),
            [this, option = toggle.Option](QAction* AAction) { ToggleSearchOption(AAction, option); });
    }
    // The replace dialog's own buttons, from the keys and menus of the main window.
    FActions->SetHandler(QStringLiteral("ActionSearchReplaceNext"), [](QAction*) {
        if (IsReplaceDialogVisible())
            ReplaceDialog()->ActionReplace()->trigger();
    });
    FActions->SetHandler(QStringLiteral("ActionSearchReplaceAll"), [](QAction*) {
        if (IsReplaceDialogVisible())
            ReplaceDialog()->ActionReplaceAll()->trigger();
    });
    FActions->SetHandler(QStringLiteral("ActionSearchTextItems"), [this](QAction*) { EditSearchItems(); });
    FActions->SetHandler(QStringLiteral("ActionSearchEngine"), [this](QAction*) { ShowSearchEngines(); });

    FPopupMenuSearch = new QMenu(this);
    FPopupMenuSearch->setObjectName(QStringLiteral("PopupMenuSearch"));
    FPopupMenuSearch->addAction(FActions->Action(QStringLiteral("ActionSearchEngine")));
    FPopupMenuSearch->addAction(FActions->Action(QStringLiteral("ActionSearchTextItems")));
    // A right click into the search box of a document tab: the box's own entries, then
    // the search menu.
    qApp->installEventFilter(new TContextMenuWatcher(this, [this](QWidget* AWidget, const QPoint& APos) {
        auto* edit = qobject_cast<QLineEdit*>(AWidget);
        if (!edit || !edit->parentWidget() || edit->parentWidget()->objectName() != u"ComboBoxSearchText")
            return false;
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        menu->addActions(FPopupMenuSearch->actions());
        menu->exec(APos);
        return true;
    }));
}

// The action's new state goes to the focused document's search, which runs again; the
// tab's own search bar shows the same state.
void TMainForm::ToggleSearchOption(QAction* AAction, int AOption)
{
    const bool on = AAction->isChecked();
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    if (!editor)
        return;
    TInkorySearch* search = editor->Search();
    if (AOption == InSelectionOption) {
        search->InSelection()->SetActive(on);
    } else {
        search->SetOption(TInkorySearchOption(AOption), on);
        search->SetSearchText(search->SearchText());
    }
    if (TsTabSheet* page = FEditor->GetActivePage()) {
        QToolButton* button = AOption == soCaseSensitive ? page->FSpeedButtonMatchCase
            : AOption == soWholeWordsOnly                ? page->FSpeedButtonWholeWords
                                                         : page->FSpeedButtonInSelection;
        if (button) {
            const QSignalBlocker quiet(button);
            button->setChecked(on);
        }
    }
    FEditor->SetSearchMatchesFound();
}

void TMainForm::EditSearchItems()
{
    QComboBox* box = FEditor ? FEditor->GetActiveComboBoxSearchText() : nullptr;
    if (!box)
        return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    TItemListDialog dialog(this);
    dialog.setWindowTitle(LanguageConstant("SearchItems", "Search items"));
    dialog.SetItems(items);
    if (dialog.Run() != mrOk)
        return;
    items = dialog.Items();
    FEditor->UpdateSearchItems(items);
    if (!AppParams.UseIni)
        return;
    // The section the document manager reads its history from at the next start.
    try {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        TIniFile ini(path, TEncoding::Unicode());
        const QString section = QStringLiteral("SearchItems") + FEditor->INIPostFix;
        ini.EraseSection(section);
        for (int i = 0; i < items.size(); ++i)
            ini.WriteString(section, QString::number(i), items[i]);
        ini.UpdateFile();
    } catch (const Exception& AError) {
        ReportError(AError.Message());
    }
}

void TMainForm::ShowSearchEngines()
{
    if (!FPopupSearchEngineDialog) {
        FPopupSearchEngineDialog = new TMyPopupSearchEngineDialog(this);
        FPopupSearchEngineDialog->OnGetSelectSearchEngine = [this](TInkorySearchEngine& AEngine) {
            if (TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr)
                AEngine = editor->Search()->Engine();
        };
        FPopupSearchEngineDialog->OnSelectSearchEngine = [this](TInkorySearchEngine AEngine) {
            if (!FEditor)
                return;
            for (TInkory* editor : { FEditor->GetActiveEditor(), FEditor->GetActiveSplitEditor() })
                if (editor)
                    editor->Search()->SetEngine(AEngine);
            FEditor->SetSearchMatchesFound();
        };
    }
    FPopupSearchEngineDialog->Execute();
}
