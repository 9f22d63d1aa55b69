// The small switches of the document manager: view settings kept as options, flags of
// the active document, bookmark toggles and one-command forwards to the focused editor.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryPaintTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>

#include <functional>

namespace {

// Sends one command through the editor's own command processor. A null editor, as when no editor
// has the focus, makes the call do nothing, so the callers below pass GetFocusedEditor()
// unchecked. Commands that need no character leave AChar at its null default.
void ForwardCommand(TInkory* AEditor, TInkoryCommand ACommand, QChar AChar = QChar())
{
    if (AEditor)
        AEditor->CommandProcessor(ACommand, AChar, nullptr);
}

} // namespace

// Every editor and split editor of the document tabs.
static void ForEachEditor(const TEditor* AManager, const std::function<void(TInkory*)>& AAction)
{
    // A null page is skipped, and so is a null editor pointer, which covers a tab that has no
    // split editor.
    for (int i = 0; i < AManager->DocumentCount(); ++i)
        if (const TsTabSheet* page = AManager->Document(i))
            for (TInkory* editor : { page->FEditor, page->FSplitEditor })
                if (editor)
                    AAction(editor);
}

// Flips the stored option first and then gives its value to the editors, instead of flipping each
// one. Editors that differed before come out alike.
void TEditor::ToggleWordWrap()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetWordWrapActive(!o->WordWrapActive());
    ForEachEditor(this, [o](TInkory* AEditor) { AEditor->WordWrap()->SetActive(o->WordWrapActive()); });
}

bool TEditor::ToggleSpecialChars()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetSpecialCharsVisible(!o->SpecialCharsVisible());
    ForEachEditor(this, [o](TInkory* AEditor) {
        AEditor->SpecialChars()->SetVisible(o->SpecialCharsVisible());
        // The line break marks have a visible flag of their own, so it is set along with the main
        // one.
        AEditor->SpecialChars()->LineBreak()->SetVisible(o->SpecialCharsVisible());
    });
    // Returns the new state, read back from the option after the flip.
    return o->SpecialCharsVisible();
}

void TEditor::ToggleSelectionMode()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetSelectionModeEnabled(!o->SelectionModeEnabled());
    ForEachEditor(this, [o](TInkory* AEditor) {
        TInkorySelection* selection = AEditor->Selection();
        selection->SetMode(o->SelectionModeEnabled() ? smColumn : smNormal);
        TInkorySelectionOptions options = selection->Options();
        // The ALT flag is the reverse of the mode: with the option on, the editor is in smColumn
        // and ALT no longer switches to it; with the option off, the editor is in smNormal and ALT
        // does.
        options.Set(soALTSetsColumnMode, !o->SelectionModeEnabled());
        selection->SetOptions(options);
    });
}

void TEditor::ToggleLineNumbers()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetLineNumbersEnabled(!o->LineNumbersEnabled());
    ForEachEditor(this, [o](TInkory* AEditor) {
        AEditor->LeftMargin()->LineNumbers()->SetVisible(o->LineNumbersEnabled());
        AEditor->update();
    });
}

// Works on the active tab alone and stores no option. Each editor flips its own state, so two
// halves of a split that differ go on differing.
void TEditor::ToggleMiniMap()
{
    for (TInkory* editor : { GetActiveEditor(), GetActiveSplitEditor() })
        if (editor)
            editor->Minimap()->SetVisible(!editor->Minimap()->Visible());
}

void TEditor::ToggleRuler()
{
    // A hidden editor (the tab shows its hex view) keeps its ruler.
    for (TInkory* editor : { GetActiveEditor(), GetActiveSplitEditor() })
        if (editor && !editor->isHidden())
            editor->Ruler()->SetVisible(!editor->Ruler()->Visible());
    // The hex views flip their own ruler state too, independently of the text editors above.
    for (THexEditor* hex : { GetActiveHexEditor(), GetActiveSplitHexEditor() })
        if (hex)
            hex->SetShowRuler(!hex->ShowRuler());
}

// Switches the active editor's spell check. The direction comes from the editor's own eoSpellCheck
// flag, not from a stored option, and a failure raised as an Exception on the way is shown to the
// user instead of leaving this method.
void TEditor::ToggleSpellCheck()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    try {
        const TOptionsContainer* o = OptionsContainer();
        TInkoryOptions options = editor->Options();
        const bool on = !options.Contains(eoSpellCheck);
        // One checker, made on first use and owned by FSpellCheck, serves the editors that have
        // none. An editor that already has a checker keeps it, and switching off does not detach
        // it.
        if (on && !editor->SpellCheck()) {
            if (!FSpellCheck)
                FSpellCheck = std::make_unique<TInkorySpellCheck>(nullptr);
            editor->SetSpellCheck(FSpellCheck.get());
        }
        options.Set(eoSpellCheck, on);
        editor->SetOptions(options);
        if (TInkorySpellCheck* checker = editor->SpellCheck()) {
            const int type = o->SpellCheckUnderlineType();
            // Types 0, 1 and 2 are matched by number; any other value, such as 3, gives the
            // zigzag.
            checker->Underline = type == 0 ? ulDoubleUnderline
                : type == 1                ? ulUnderline
                : type == 2                ? ulWaveLine
                                           : ulWavyZigzag;
            TColor color = clRed;
            // A colour text that cannot be parsed leaves the checker's present underline colour as
            // it is.
            if (TryStringToColor(o->SpellCheckUnderlineColor(), color))
                checker->UnderlineColor = color;
            // The dictionary is a plain name, looked up in our folder, then the system's.
            const QString dictionary
                = TInkorySpellCheck::FindDictionary(o->SpellCheckDictionary(), GetDictionariesPath());
            // An empty result keeps the dictionary already set, and an unchanged name is not set
            // again.
            if (!dictionary.isEmpty() && dictionary != checker->Filename())
                checker->SetFilename(dictionary);
        }
        // Runs in both directions, after the flag, the checker and its dictionary are in place,
        // since it works from them.
        editor->DoSpellCheck();
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
}

// Passes -1, which names no particular bookmark number.
void TEditor::ToggleBookmark()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->ToggleBookmark(-1);
}

void TEditor::ToggleBookmark(int AItemIndex)
{
    TInkory* editor = GetFocusedEditor();
    if (editor && !editor->isHidden()) { // not put aside for the hex view
        int index = AItemIndex;
        // 99 asks for the first free bookmark from 0 to 8. With 0 and 1 set and 2 free, the loop
        // stores 2 and stops, because index is no longer negative. Bookmark 9 is not tried.
        if (index == 99) {
            TInkoryTextPosition unused;
            index = -1;
            for (int i = 0; i <= 8 && index < 0; ++i)
                if (!editor->GetBookmark(i, unused))
                    index = i;
            if (index < 0)
                return; // all nine are set
        }
        editor->ToggleBookmark(index);
        return;
    }
    // Reached when no text editor has the focus or it is hidden. The hex view takes just the
    // numbers 0 to 9, so the special values -1 and 99 do nothing here.
    if (THexEditor* hex = GetFocusedHexEditor(); hex && AItemIndex >= 0 && AItemIndex <= 9)
        hex->SetBookmarkValues(AItemIndex, hex->CaretPosition(), hex->InCharField());
}

void TEditor::ToggleReadOnly()
{
    TsTabSheet* page = GetActivePage();
    if (!page)
        return;
    // Painting of the page control is held until the guard runs on return, so both editors and the
    // dimming change in one repaint.
    FPageControl->setUpdatesEnabled(false);
    const auto unlock = qScopeGuard([this] { FPageControl->setUpdatesEnabled(true); });
    for (TInkory* editor : { page->FEditor, page->FSplitEditor })
        if (editor) {
            editor->SetReadOnly(!editor->ReadOnly());
            // Worked out after the flip, because it depends on the editor's new read-only state.
            // The page is dimmed only if the option asks for it as well.
            page->SetDimPage(OptionsContainer()->DocDimReadOnlyWhenNotActive() && editor->ReadOnly());
        }
}

bool TEditor::ReadOnly() const
{
    const TInkory* editor = GetActiveEditor();
    return editor && editor->ReadOnly();
}

void TEditor::ToggleTrimTrailingSpaces()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FEditor)
        return;
    page->FTrimTrailingSpaces = !page->FTrimTrailingSpaces;
    page->FEditor->SetOption(eoTrimTrailingSpaces, page->FTrimTrailingSpaces);
    // Switching on trims the existing text at once, unless the editor is read-only; switching off
    // leaves the text alone.
    if (page->FTrimTrailingSpaces && !page->FEditor->ReadOnly())
        page->FEditor->TrimTrailingSpaces();
}

bool TEditor::TrimTrailingSpaces() const
{
    const TsTabSheet* page = GetActivePage();
    return page && page->FTrimTrailingSpaces;
}

void TEditor::ToggleSimpleMode()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked by Qt, so each one set must be restored once; the guard does so
    // on every way out.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    editor->SetSimpleMode(!editor->SimpleMode());
}

bool TEditor::SimpleMode() const
{
    const TInkory* editor = GetActiveEditor();
    return editor && editor->SimpleMode();
}

// Changes only the page's flag; nothing is reloaded here.
void TEditor::ToggleReloadAutomatically()
{
    if (TsTabSheet* page = GetActivePage())
        page->FReloadAutomatically = !page->FReloadAutomatically;
}

bool TEditor::ReloadAutomatically() const
{
    const TsTabSheet* page = GetActivePage();
    return page && page->FReloadAutomatically;
}

void TEditor::ToggleMoveCaretAtTheEndAfterReload()
{
    if (TsTabSheet* page = GetActivePage())
        page->FMoveCaretAtTheEndAfterReload = !page->FMoveCaretAtTheEndAfterReload;
}

bool TEditor::MoveCaretAtTheEndAfterReload() const
{
    const TsTabSheet* page = GetActivePage();
    return page && page->FMoveCaretAtTheEndAfterReload;
}

void TEditor::ToggleCanClose()
{
    TsTabSheet* page = GetActivePage();
    if (!page)
        return;
    page->FCanClose = !page->FCanClose;
    // The button goes only when the page may not be closed and the option hides it in that case.
    // With FCanClose false and the option off, it stays.
    page->SetUseCloseBtn(page->FCanClose || !OptionsContainer()->DocHideCloseButtonWhenCanCloseIsNotChecked());
    ShowCloseButton(page);
    FPageControl->update();
}

bool TEditor::CanCloseActivePage() const
{
    const TsTabSheet* page = GetActivePage();
    // With no active page the answer is true, unlike the other page flags, which read as false
    // then.
    return !page || page->FCanClose;
}

void TEditor::Reload(bool AKeepEncoding)
{
    // Refresh takes a tab index, so the page is looked up in the page control first.
    if (TsTabSheet* page = GetActivePage())
        Refresh(FPageControl->indexOf(page), true, AKeepEncoding);
}

void TEditor::SetEditorModified(TInkory* AEditor, bool AModified)
{
    if (!AEditor)
        return;
    AEditor->SetModified(AModified);
    // The caption takes the state read back from the editor, so the two agree even if the editor
    // did not accept AModified.
    SetActivePageCaptionModified(AEditor->Modified());
    UpdateModifiedEditors();
    AEditor->update();
}

void TEditor::SelectAll()
{
    // A box of the active tab that has the focus (search text, bookmark filter) selects
    // only its own text.
    TsTabSheet* page = GetActivePage();
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()); box && page && page->isAncestorOf(box)) {
        box->selectAll();
        return;
    }
    // A PDF view is asked before the text editor and ends the call, so one command never selects
    // in both.
    if (TLeafview* view = GetLeafview()) {
        // A PDF selects the text of its focused form field, else that of its page.
        if (view->FormFieldFocused())
            view->SelectAllFormText();
        else
            view->SelectAll();
        return;
    }
    if (TInkory* editor = GetFocusedEditor())
        editor->SelectAll();
}

void TEditor::DecreaseIndent()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::BlockUnindent, QChar(u'U'));
}

void TEditor::IncreaseIndent()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::BlockIndent, QChar(u'I'));
}

void TEditor::InsertBackspace()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::Backspace);
}

void TEditor::InsertChar(QChar AChar)
{
    // The character travels as the argument of the Char command, so typed text takes the same path
    // as the other forwards.
    ForwardCommand(GetFocusedEditor(), TKeyCommands::Char, AChar);
}

void TEditor::MoveLineDown()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::MoveLineDown);
}

void TEditor::MoveLineUp()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::MoveLineUp);
}

void TEditor::MoveNextWord()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::WordRight);
}

void TEditor::MovePreviousWord()
{
    ForwardCommand(GetFocusedEditor(), TKeyCommands::WordLeft);
}
