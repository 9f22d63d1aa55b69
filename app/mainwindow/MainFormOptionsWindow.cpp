// The options command: the options window over every column's documents.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TimerActive.h"

#include "app/dialogs/options/OptionsForm.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/core/control/CustomInkory.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

void TMainForm::RegisterOptionsCommand()
{
    FDispatcher.SetHandler(ecOptions, [this](const TCommandData&) { ShowOptions(); });
}

namespace {

// The control of the active document that takes the keys: the split view when it had
// them, else the main view, text or hex.
QWidget* DocumentFocusTarget(const TEditor& AEditor, const QWidget* AHadFocus)
{
    const TsTabSheet* page = AEditor.GetActivePage();
    if (!page)
        return nullptr;
    for (QWidget* view : { static_cast<QWidget*>(page->FSplitEditor), static_cast<QWidget*>(page->FSplitHexEditor) })
        if (view && view == AHadFocus && view->isVisible())
            return view;
    if (page->FEditor && page->FEditor->isVisible())
        return page->FEditor;
    if (page->FHexEditor && page->FHexEditor->isVisible())
        return page->FHexEditor;
    return nullptr;
}

} // namespace

bool TMainForm::ShowOptions()
{
    if (!FEditor)
        return false;
    // After OK or Cancel the keys go to the document again, as after any dialog: applying
    // the options rebuilds bars and tabs, which would otherwise leave the focus nowhere.
    const QPointer<QWidget> hadFocus = focusWidget();
    const auto refocus = qScopeGuard([this, hadFocus] {
        if (FEditor)
            if (QWidget* target = DocumentFocusTarget(*FEditor, hadFocus))
                target->setFocus(Qt::OtherFocusReason);
    });
    // No file-change question may pop up over the options window.
    FTimer->stop();
    const auto restartPolling = qScopeGuard([this] { SetTimerActive(FTimer, OptionsContainer()->PollFileChanges()); });
    FEditor->Prompts().RunOptionsDialog = [this] {
        // A window that stays on top would hide the options window's own dialogs.
        const bool onTop = windowFlags() & Qt::WindowStaysOnTopHint;
        if (onTop) {
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            show();
        }
        const auto restoreOnTop = qScopeGuard([this, onTop] {
            if (onTop) {
                setWindowFlag(Qt::WindowStaysOnTopHint, true);
                show();
            }
        });
        // A fresh list each run: the pages mark in it what the bars hold.
        const std::vector<std::unique_ptr<TActionUsed>> owned = CreateActionUsedList(FActions->List());
        QList<TActionUsed*> actions;
        for (const std::unique_ptr<TActionUsed>& used : owned)
            actions.append(used.get());
        TOptionsForm form(this);
        return form.Execute(actions, &DataModuleImages()->ImageList16);
    };
    if (!FEditor->Options())
        return false;
    // The active column applied the options to its documents; the others follow.
    for (TEditor* editor : Editors())
        if (editor != FEditor) {
            editor->SetOptions();
            editor->UpdateHighlighterColors();
        }
    // Without a language the main window still takes its options.
    if (const QString language = OptionsContainer()->Language(); language.isEmpty()) {
        ApplyOptions();
        UpdateMainMenu();
    } else {
        ApplyLanguage(language);
    }
    CreateFileReopenList();
    CreateMacroReopenList();
    SetTitleBarMenuCaptions();
    return true;
}
