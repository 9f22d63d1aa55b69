// The search commands of the document manager (toggle the bar, find all, next and
// previous, the replace dialog's handlers) and the handlers of the tabs' search boxes:
// Enter and Esc, the arrow keys, searching while typing, the match counter, the history
// and the replace question.

#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/MessageFill.h"
#include "app/documents/ReplaceDialogView.h"
#include "app/documents/TabSheet.h"
#include "app/documents/TextReshape.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/ComboAutoComplete.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/controls/MyProgressBar.h"
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

QString Constant(const char* AName)
{
    return LanguageDataModule()->GetConstant(QLatin1String(AName));
}

// "1 match found", "2 of 3 matches found" or nothing; AIndex is 0-based, -1 for none.
QString MatchesText(qsizetype ACount, int AIndex)
{
    if (ACount == 1)
        return Constant("MatchFound");
    if (ACount > 1 && AIndex != -1)
        return FillMessage(Constant("MatchesFound"), { QString::number(AIndex + 1), QString::number(ACount) });
    return QString();
}

// The search box of a page whose bar was made; nullptr for any other page, the chat's
// page among them (it is no document page).
QComboBox* SearchBoxMadeOn(const TsTabSheet* APage)
{
    return APage ? APage->FComboBoxSearchText : nullptr;
}

} // namespace

QComboBox* TEditor::GetActiveComboBoxSearchText()
{
    return SearchBoxOf(GetActivePage());
}

// Queues the handler on the event loop, so it runs after the present event and not in the middle
// of a search or replace. The lambda holds its own copy of the handler, so a later change of the
// member does not affect a call already queued.
void TEditor::PostUpdateActions()
{
    if (PostUpdateActionsHandler)
        QMetaObject::invokeMethod(
            qApp, [handler = PostUpdateActionsHandler] { handler(); }, Qt::QueuedConnection);
}

// Returns true when the key was handled. Enter on a new text records it in the history and applies
// it; Enter on the same text goes to the next match. With the option that moves the focus into the
// editor on, the text is applied again instead.
bool TEditor::SearchTextKeyPress(QChar AKey)
{
    TsTabSheet* page = GetActivePage();
    const char16_t key = AKey.unicode();
    if (key == 13 || key == 10) {
        QComboBox* box = SearchBoxOf(page);
        if (!box)
            return false;
        TInkory* editor = GetActiveEditor();
        const QString text = box->currentText();
        if (OptionsContainer()->SearchSetFocusIntoEditorWithEnter()) {
            if (editor)
                editor->setFocus();
        } else if (text == FLatestSearchText) {
            FindNext();
            return true;
        }
        FLatestSearchText = text;
        // The lookup is exact and case-sensitive: "Foo" and "foo" become separate entries, while a
        // repeated text is not added twice.
        if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            SearchItems();
            FSearchItems.append(text); // for the bars made later
            for (int i = 0; i < DocumentCount(); ++i)
                if (QComboBox* other = SearchBoxMadeOn(Document(i))) {
                    // The first item added to an empty combo box becomes current and replaces the
                    // edit text, so the text in each box is kept aside and put back.
                    const QString edit = other->currentText();
                    other->addItem(text);
                    other->setEditText(edit);
                }
            AppendSearchHistory(text);
        }
        // A true result means the hex view took the search, and the text behind it is left alone.
        if (!HexViewSearch(hsFromSelection) && editor)
            ApplySearchText(editor, false);
        return true;
    }
    if (key == 27) {
        if (page && page->FEditor)
            SearchClose();
        return true;
    }
    return false;
}

// A new entry takes a key above every key the section holds, so that no entry is ever
// written over, whatever gaps earlier edits left.
void TEditor::AppendSearchHistory(const QString& AText)
{
    // Without the ini file a new entry lives on only in FSearchItems and the boxes.
    if (!AppParams.UseIni)
        return;
    try {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        TIniFile ini(path, TEncoding::Unicode());
        const QString section = QStringLiteral("SearchItems") + INIPostFix;
        QStringList keys;
        ini.ReadSection(section, keys);
        // Starts at the number of keys and is raised past each higher numeric key: keys 0, 1 and 5
        // start it at 3, and key 5 lifts it to 6. Keys that are not numbers count only towards the
        // start value.
        int next = int(keys.size());
        for (const QString& key : keys) {
            bool number = false;
            const int value = key.toInt(&number);
            if (number && value >= next)
                next = value + 1;
        }
        ini.WriteString(section, QString::number(next), AText);
        ini.UpdateFile();
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
}

// Up and Down are reported as handled even without an editor. The option decides whether they step
// through the matches or hand the focus to the editor.
bool TEditor::SearchTextBeforeKeyDown(int AKey)
{
    if (AKey != Qt::Key_Up && AKey != Qt::Key_Down)
        return false;
    if (TInkory* editor = GetActiveEditor()) {
        if (OptionsContainer()->SearchUseUpAndDownArrowKeysToFind()) {
            if (AKey == Qt::Key_Up)
                editor->FindPrevious(true);
            else
                editor->FindNext(true);
            SetSearchMatchesFound();
        } else
            editor->setFocus();
    }
    return true;
}

void TEditor::SearchTextMouseWheel()
{
    if (TInkory* editor = GetActiveEditor())
        editor->setFocus();
}

// Holds the search back until typing pauses, as each change restarts the one single-shot timer.
// With a delay of 300 ms, three keys typed 100 ms apart lead to one search, 300 ms after the last.
void TEditor::SearchTextChange()
{
    if (!OptionsContainer()->SearchSearchOnTyping())
        return;
    if (!FSearchOnTypingTimer) {
        // The page control owns the timer. FSignalContext as the context object ends the
        // connection when it is destroyed, so the lambda is not called after that.
        FSearchOnTypingTimer = new QTimer(FPageControl);
        FSearchOnTypingTimer->setSingleShot(true);
        QObject::connect(FSearchOnTypingTimer, &QTimer::timeout, &FSignalContext, [this] { SearchOnTyping(); });
    }
    FSearchOnTypingTimer->stop();
    // The cap is applied to the unsigned value before the cast, so a huge setting becomes 60000 ms
    // and not a negative number.
    FSearchOnTypingTimer->setInterval(
        int(qMin<uint32_t>(OptionsContainer()->SearchSearchOnTypingDelayInterval(), 60000)));
    FSearchOnTypingTimer->start();
}

// Empties a page's search without losing the user's place: caret, selection and top line are read
// first and put back last. The page must have an editor, which is used unchecked here;
// ApplySearchText tests for it before the call.
void TEditor::ResetSearchOf(TsTabSheet* ATabSheet)
{
    TInkory* editor = ATabSheet->FEditor;
    const TInkoryTextPosition caret = editor->TextPosition();
    const TInkoryTextPosition start = editor->SelectionStartPosition();
    const TInkoryTextPosition end = editor->SelectionEndPosition();
    const int topLine = editor->TopLine();
    if (QComboBox* box = ATabSheet->FComboBoxSearchText) {
        // With signals blocked, emptying the box is not taken for typing.
        const QSignalBlocker quiet(box);
        box->setEditText(QString());
    }
    editor->Search()->SetSearchText(QString());
    editor->ClearSelection();
    if (ATabSheet->FLabelSearchResult)
        ATabSheet->FLabelSearchResult->clear();
    editor->SetTextPositionAndSelection(caret, start, end);
    // Set last, because placing the caret can scroll the view.
    editor->SetTopLine(topLine);
}

// Brings the editor's search text in line with the active box and returns true only if that text
// changed. The find commands rely on the result: a changed text is just applied, an unchanged one
// makes them step to another match. With FileSpecificSearch off, the documents share one text, and
// it is kept in FileSpecificSearchText despite that name.
bool TEditor::ApplySearchText(TInkory* AEditor, bool AClear)
{
    if (!AEditor)
        return false;
    TOptionsContainer* o = OptionsContainer();
    // The comparison uses the text shared by the previous call, as the new one is stored only at
    // the end. A page whose box shows anything else is reset, and its empty box picks up the
    // shared text when this method next runs with that page active.
    if (!o->FileSpecificSearch())
        for (int i = 0; i < DocumentCount(); ++i) {
            TsTabSheet* page = Document(i);
            if (page && page->FEditor && page->FEditor != AEditor && SearchBoxText(page) != o->FileSpecificSearchText)
                ResetSearchOf(page);
        }
    bool changed = false;
    if (QComboBox* box = GetActiveComboBoxSearchText()) {
        QString text;
        // Without AClear an empty box is refilled from the shared text, so a caller that means to
        // end the search has to pass true, as SearchOnTyping does for an emptied box.
        if (AClear)
            AEditor->ClearSelection();
        else if (o->FileSpecificSearch() || !box->currentText().isEmpty())
            text = box->currentText();
        else {
            text = o->FileSpecificSearchText;
            const QSignalBlocker quiet(box);
            box->setEditText(text);
        }
        if (text != AEditor->Search()->SearchText()) {
            AEditor->Search()->SetSearchText(text);
            changed = true;
        }
    }
    SetSearchMatchesFound();
    o->FileSpecificSearchText.clear();
    if (!o->FileSpecificSearch())
        o->FileSpecificSearchText = AEditor->Search()->SearchText();
    PostUpdateActions();
    return changed;
}

// Looks up the editor and the box afresh, since the active tab may have changed during the timer's
// delay. An emptied box clears the search even when soSearchOnTyping is off.
void TEditor::SearchOnTyping()
{
    TInkory* editor = GetActiveEditor();
    if (!editor || HexViewSearch(hsFromSelection))
        return;
    if (QComboBox* box = GetActiveComboBoxSearchText()) {
        const bool empty = box->currentText().isEmpty();
        if (editor->Search()->Options().Contains(soSearchOnTyping) || empty)
            ApplySearchText(editor, empty);
    }
}

void TEditor::SetSearchMatchesFound()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FEditor || !page->FPanelSearch || page->FPanelSearch->isHidden() || !page->FLabelSearchResult)
        return;
    const TInkorySearch* search = page->FEditor->Search();
    const qsizetype count = qsizetype(search->Items.size());
    QString text = MatchesText(count, search->ItemIndex);
    // No matches count as "not found" only while the box holds text; an empty box leaves the label
    // empty.
    if (count == 0 && page->FComboBoxSearchText && !page->FComboBoxSearchText->currentText().isEmpty())
        text = Constant("PhraseNotFound");
    page->FLabelSearchResult->setText(text);
}

void TEditor::SearchClose()
{
    TsTabSheet* page = GetActivePage();
    if (!page)
        return;
    TInkory* editor = page->FEditor;
    if (OptionsContainer()->SearchClearWhenClosed()) {
        if (editor) {
            editor->Search()->SetSearchText(QString());
            editor->ClearSelection();
            editor->setFocus();
        }
        // Has to come before the panel is hidden, as SetSearchMatchesFound returns at once for a
        // hidden panel.
        SetSearchMatchesFound();
    }
    page->FSearchPanelWanted = false;
    if (page->FPanelSearch)
        page->FPanelSearch->hide();
    if (editor) {
        // With SearchClearWhenClosed off the search text stays set and is only switched to
        // invisible, hence the repaint.
        editor->Search()->SetVisible(false);
        editor->Invalidate();
        editor->setFocus();
    }
}

void TEditor::UpdateSearchItems(const QStringList& AItems)
{
    FSearchItems = AItems;
    FSearchItemsRead = true;
    for (int i = 0; i < DocumentCount(); ++i)
        if (QComboBox* box = SearchBoxMadeOn(Document(i))) {
            // clear() wipes the edit text too, so it is kept aside. Blocked signals keep the swap
            // from being taken for typing.
            const QString edit = box->currentText();
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(AItems);
            box->setEditText(edit);
        }
}

// Equal search and replace texts skip without asking only where the match already reads
// as the replacement: a pattern, a wildcard or another case can match other text.
void TEditor::EditorReplaceText(
    QObject* ASender, const TInkoryReplaceTextParams& AParams, TInkoryReplaceAction& AAction)
{
    if (AParams.SearchText == AParams.ReplaceText) {
        auto* editor = qobject_cast<TInkory*>(ASender);
        if (!editor || !editor->SelectionAvailable() || editor->SelectedText() == AParams.ReplaceText) {
            AAction = raSkip;
            return;
        }
    }
    const QString question = AParams.DeleteLine
        ? LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("DeleteLine"))
        : FillMessage(LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("ReplaceOccurence")),
            { AParams.SearchText, AParams.ReplaceText });
    // With no prompt installed the answer is cancel, so nothing is replaced unasked. The default
    // case below treats an unlisted answer the same way.
    const int answer
        = FPrompts.ConfirmReplace ? FPrompts.ConfirmReplace(question) : int(TConfirmReplaceDialog::mrCancel);
    switch (answer) {
    case TConfirmReplaceDialog::mrYes:
        AAction = raReplace;
        break;
    case TConfirmReplaceDialog::mrNo:
        AAction = raSkip;
        break;
    case TConfirmReplaceDialog::mrYesToAll:
        AAction = raReplaceAll;
        break;
    default:
        AAction = raCancel;
        break;
    }
}

// Returns whether the bar is visible afterwards. AShowPanel true shows it in either state, false
// flips it. A shown box is filled from a selection within one line, else from the word at the
// caret if the option is on, and otherwise keeps its text; a text that is not empty is then
// applied.
bool TEditor::ToggleSearch(bool AShowPanel)
{
    TsTabSheet* page = GetActivePage();
    if (page && page->FPDFSearchPanel)
        return TogglePDFSearch();
    if (!SearchBoxOf(page))
        return false;
    page->FPanelSearch->setVisible(AShowPanel || page->FPanelSearch->isHidden());
    const bool visible = !page->FPanelSearch->isHidden();
    page->FSearchPanelWanted = visible;
    if (page->FEditor)
        page->FEditor->Search()->SetVisible(visible);
    QComboBox* box = page->FComboBoxSearchText;
    if (visible && box)
        SetComboAutoComplete(
            box, OptionsContainer()->SearchAutoComplete(), int(OptionsContainer()->SearchAutoCompleteDelayInterval()));
    if (visible && box && box->isEnabled()) {
        TInkory* editor = GetFocusedEditor();
        if (!editor)
            editor = page->FEditor;
        if (page->FHexEditor || page->FSplitHexEditor) {
            // The text behind the hex view is not what is shown: the box keeps its text.
            if (!box->currentText().isEmpty())
                HexViewSearch(hsFromSelection);
        } else if (editor) {
            if (editor->SelectionAvailable()
                && editor->SelectionStartPosition().Line == editor->SelectionEndPosition().Line)
                box->setEditText(editor->SelectedText());
            else if (OptionsContainer()->FindWordAtCursor()) {
                const QString word = editor->WordAtCursor();
                if (!word.isEmpty())
                    box->setEditText(word);
            }
            if (!box->currentText().isEmpty())
                ApplySearchText(editor, false);
        }
        box->setFocus();
        // What the key filled in (or kept) is selected: typing replaces it.
        if (QLineEdit* line = box->lineEdit())
            line->selectAll();
    }
    return visible;
}

void TEditor::FindAll()
{
    if (HexViewSearch(hsFromSelection))
        return;
    TInkory* editor = GetActiveEditor();
    // A changed text has already been searched for by ApplySearchText, so FindAll() is needed only
    // for an unchanged one.
    if (editor && !ApplySearchText(editor, false))
        editor->FindAll();
}

// The command goes to the view the page shows, tried in the order PDF, hex, text. In the text view
// the first call after a change in the box only applies the new text, and the next call moves on.
// FindPrevious follows the same order.
void TEditor::FindNext()
{
    if (GetLeafview()) {
        PDFFindNext();
        return;
    }
    TInkory* editor = GetActiveEditor();
    if (!editor || HexViewSearch(hsNext))
        return;
    if (!ApplySearchText(editor, false) && editor->FindNext(true))
        SetSearchMatchesFound();
}

void TEditor::FindPrevious()
{
    if (GetLeafview()) {
        PDFFindPrevious();
        return;
    }
    TInkory* editor = GetActiveEditor();
    if (!editor || HexViewSearch(hsPrevious))
        return;
    if (!ApplySearchText(editor, false) && editor->FindPrevious(true))
        SetSearchMatchesFound();
}

void TEditor::SpellCheckFindNextError()
{
    if (TInkory* editor = GetActiveEditor())
        editor->SpellCheckFindNextError();
}

void TEditor::SpellCheckFindPreviousError()
{
    if (TInkory* editor = GetActiveEditor())
        editor->SpellCheckFindPreviousError();
}

// Wires the dialog's buttons to this object and shows it modeless. Because the user can switch
// tabs while it is open, the handlers look up the active editor at each click instead of keeping
// the one found here.
void TEditor::Replace()
{
    TReplaceDialogView* dialog = GetReplaceDialog ? GetReplaceDialog() : nullptr;
    if (!dialog)
        return;
    FReplaceDialog = dialog;
    if (TInkory* editor = GetActiveEditor()) {
        if (editor->SelectionAvailable()) {
            const QString selected = editor->SelectedText();
            const QStringList lines = SplitIntoLines(selected);
            if (lines.size() == 1)
                dialog->SetSearchText(lines.first());
        }
        dialog->ApplySearchOptions(editor);
    }
    dialog->OnFindNext = [this] { ReplaceDialogFindNext(); };
    dialog->OnReplace = [this] { ReplaceDialogReplace(); };
    dialog->OnReplaceAll = [this] { ReplaceDialogReplaceAll(); };
    dialog->OnSearch = [this] { ReplaceDialogSearch(); };
    dialog->ShowModeless();
    dialog->FocusSearchText();
}

void TEditor::SetReplaceMatchesFound(TInkory* AEditor)
{
    if (!FReplaceDialog || !AEditor)
        return;
    const TInkorySearch* search = AEditor->Search();
    const qsizetype count = qsizetype(search->Items.size());
    QString text;
    if (count == 1)
        text = Constant("MatchFound");
    else if (count > 1)
        text
            = FillMessage(Constant("MatchesFound"), { QString::number(search->ItemIndex + 1), QString::number(count) });
    FReplaceDialog->SetStatusText(text);
}

void TEditor::ReplaceDialogSearch()
{
    TInkory* editor = GetActiveEditor();
    if (!editor || !FReplaceDialog)
        return;
    editor->MoveCaretToBeginning();
    // The caret and the options are set before the text, because setting the text produces the
    // match list that SetReplaceMatchesFound reads right after.
    FReplaceDialog->ApplySearchOptions(editor);
    editor->Search()->SetSearchText(FReplaceDialog->SearchText());
    SetReplaceMatchesFound(editor);
}

void TEditor::ReplaceDialogFindNext()
{
    TInkory* editor = GetActiveEditor();
    if (!editor || !FReplaceDialog)
        return;
    // An unchanged text keeps the matches already found and goes straight to the step below.
    if (editor->Search()->SearchText() != FReplaceDialog->SearchText()) {
        FReplaceDialog->ApplySearchOptions(editor);
        editor->Search()->SetSearchText(FReplaceDialog->SearchText());
    }
    if (FReplaceDialog->Forward())
        editor->FindNext(true);
    else
        editor->FindPrevious(true);
    SetReplaceMatchesFound(editor);
}

void TEditor::ReplaceDialogReplace()
{
    if (!FReplaceDialog)
        return;
    {
        // The inner block ends the busy state before PostUpdateActions is called.
        TEditorBusy busy(this, -1, false);
        if (TInkory* editor = GetActiveEditor()) {
            FReplaceDialog->ApplyReplaceOptions(editor);
            editor->ReplaceSelectedText(
                FReplaceDialog->ReplaceText(), FReplaceDialog->SearchText(), editor->Replace()->Action());
            SetActivePageCaptionModified(editor->Modified());
            // Moving on in the dialog's direction selects the next candidate, so repeated clicks
            // walk through the matches.
            if (FReplaceDialog->Forward())
                editor->FindNext(true);
            else
                editor->FindPrevious(true);
            SetReplaceMatchesFound(editor);
        }
        UpdateModifiedEditors();
    }
    PostUpdateActions();
}

// Replaces in the active document or, one after another, in the open documents that have an
// editor. Both texts are read once at the start, so each document gets the same pair.
void TEditor::ReplaceDialogReplaceAll()
{
    if (!FReplaceDialog)
        return;
    {
        TEditorBusy busy(this, -1);
        const QString searchText = FReplaceDialog->SearchText();
        const QString replaceText = FReplaceDialog->ReplaceText();
        if (FReplaceDialog->ReplaceInActiveFile()) {
            if (TInkory* editor = GetActiveEditor()) {
                FReplaceDialog->ApplyReplaceOptions(editor);
                editor->ReplaceText(searchText, replaceText, -1, true);
                SetActivePageCaptionModified(editor->Modified());
            }
        } else {
            TEditorBusy progress(this, DocumentCount(), false);
            for (int i = 0; i < DocumentCount(); ++i) {
                // Counted before the editor test, so pages without an editor also use up their
                // share of the DocumentCount() steps announced to the progress.
                progress.Step();
                TsTabSheet* page = Document(i);
                TInkory* editor = page ? page->FEditor : nullptr;
                if (!editor)
                    continue;
                FReplaceDialog->ApplyReplaceOptions(editor);
                editor->ReplaceText(searchText, replaceText, i, true);
                // A cancel ends only the loop; the status text, modified marks and highlighting
                // below are still brought up to date.
                if (editor->ReplaceCanceled())
                    break; // what earlier tabs got stays
                page->SetCaption(page->BaseCaption(), editor->Modified());
            }
        }
        FReplaceDialog->SetStatusText(QString());
        UpdateModifiedEditors();
        HighlightActiveTabSheet();
    }
    PostUpdateActions();
}
