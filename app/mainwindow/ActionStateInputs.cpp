/*
 * Fills the terms of TActionStateInputs that must be asked of live objects, one function for the
 * active document and one for the options, dialogs and libraries. Both write into the caller's
 * struct and clear nothing first, so terms they skip keep what the caller put there. Shown has to
 * be set before the document function runs, because it decides how far the reading goes.
 */
#include "app/mainwindow/ActionStateInputs.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/mainwindow/ActionStates.h"
#include "app/search/replace/ReplaceDialog.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"

#include <QLibrary>

void ReadDocumentStateInputs(const TEditor& AEditor, const TInkory* AControl, TActionStateInputs& AInputs)
{
    AInputs.Speaking = AEditor.Speaking();
    AInputs.SpeakingPaused = AEditor.SpeakingPaused();
    // Done before the control test, so a hex view without a text control still reports its
    // selection and ruler.
    if (const THexEditor* hex = AEditor.GetFocusedHexEditor()) {
        AInputs.HexSelection = hex->SelectedCount() > 0;
        AInputs.RulerShown = hex->ShowRuler();
    }
    if (!AControl)
        return;
    AInputs.DocumentKind = DocumentKind(AControl);
    // Read ahead of the Shown test because ViewActions ties these two check marks to
    // ControlExists, not to Shown.
    AInputs.LineNumbers = AControl->LeftMargin()->LineNumbers()->Visible();
    AInputs.SpecialChars = AControl->SpecialChars()->Visible();
    if (!AInputs.Shown)
        return; // a hidden control's view switches do not show; the PDF terms stay
    AInputs.SimpleMode = AControl->SimpleMode();
    AInputs.MinimapVisible = AControl->Minimap()->Visible();
    // The "or" keeps the hex editor's answer from above; a plain assignment would lose it.
    AInputs.RulerShown = AInputs.RulerShown || AControl->Ruler()->Visible();
    AInputs.SyncEditVisible = AControl->SyncEdit()->Visible();
    const TsTabSheet* page = AEditor.GetActivePage();
    // isHidden() tells whether the panel itself was hidden; isVisible() would also turn false
    // whenever a parent is not showing.
    AInputs.SearchBarVisible = page && page->FPanelSearch && !page->FPanelSearch->isHidden();
    if (const TInkorySearch* search = AControl->Search()) {
        AInputs.SearchCaseSensitive = search->Options().Contains(soCaseSensitive);
        AInputs.SearchWholeWords = search->Options().Contains(soWholeWordsOnly);
    }
    AInputs.BookmarkListVisible = AEditor.BookmarkListVisible();
    AInputs.XMLTreeVisible = AEditor.GetXMLTreeVisible();
}

void ReadProgramStateInputs(TActionStateInputs& AInputs)
{
    const TOptionsContainer* options = OptionsContainer();
    // The stored (protected) key is enough to know one is set; unprotecting it on every
    // pass would ask the secret store after each message.
    switch (options->AIChatService()) {
    case 0:
        AInputs.AIChatKeyConfigured = !options->AIChatAPIKeyOpenAI().isEmpty();
        break;
    case 1:
        AInputs.AIChatKeyConfigured = !options->AIChatAPIKeyDeepSeek().isEmpty();
        break;
    // Every service number other than 0 and 1 ends here.
    default:
        AInputs.AIChatKeyConfigured = !options->AIChatAPIKeyAIML().isEmpty();
    }
    AInputs.ReplaceDialogVisible = IsReplaceDialogVisible();
    AInputs.SQLFormatterAlwaysVisible = SQLFormatterOptionsContainer()->AlwaysVisible();
    AInputs.SpellCheckLibraryFound = SpellCheckLibraryAvailable();
}

bool SpellCheckLibraryAvailable()
{
    // Loaded once and left loaded: the checkers load it anyway, and unloading here could
    // pull it from under a checker that loaded it before.
    static const bool available = [] {
        // Static, so the library object outlives the call. A failed load is remembered too: a
        // library installed later is noticed after a restart.
        static QLibrary library(TInkorySpellCheck().LibraryName());
        return library.load();
    }();
    return available;
}
