// What the main window does when the user picks an encoding, highlighter or colour theme,
// and its reactions to the document tabs (middle and double clicks, drops from another
// column) and to output tabs being closed.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TitleBar.h"

#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

void TMainForm::SelectedEncodingClick(int AIndex)
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    if (!editor || AIndex < 0 || AIndex >= TEncodings::Count)
        return;
    TEncoding* oldEncoding = editor->Lines()->Encoding();
    TEncoding* newEncoding = Encodings()->Encoding(AIndex);
    if (newEncoding && newEncoding == oldEncoding)
        return;
    TEditorPrompts& prompts = FEditor->Prompts();
    const QString name = Encodings()->Name(AIndex);
    try {
        if (!editor->FullFilename().isEmpty()) {
            // Asked before anything changes: No keeps the text and its encoding.
            const QString question = LanguageDataModule()
                                         ->GetYesOrNoMessage(QStringLiteral("ReopenFileWithEncoding"))
                                         .replace(QLatin1String("%s"), name);
            if (!prompts.AskYesOrNo(question))
                return;
            if (editor->Modified()) {
                const int answer = prompts.AskSaveChanges(QString());
                if (answer == mrCancel)
                    return;
                if (answer == mrYes)
                    FEditor->Save();
            }
            SetEncoding(editor, AIndex);
            // The user asked for this encoding: the file is read in it, whatever it holds.
            FEditor->Reload(true);
        } else {
            // Text the new encoding cannot hold could not be saved in it: warn first.
            try {
                if (newEncoding)
                    editor->Lines()->CheckEncoding(newEncoding);
            } catch (const EInkoryEncodingException&) {
                const QString warning = tr("The text has characters that the encoding \"%1\" cannot hold. Use "
                                           "this encoding anyway?")
                                            .arg(name);
                if (!prompts.AskYesOrNo(warning))
                    return;
            }
            SetEncoding(editor, AIndex);
        }
    } catch (const Exception& AError) {
        prompts.ShowError(AError.Message());
        return;
    }
    // Text read again from the file is the file's: only an unnamed document, which keeps
    // its text, has changes to save in the new encoding. A reload that failed left the
    // document as it was, marked as it was.
    if (editor->FullFilename().isEmpty())
        FEditor->SetEditorModified(editor, true);
    if (TInkory* split = FEditor->GetActiveSplitEditor())
        split->Lines()->SetEncoding(editor->Lines()->Encoding());
    SetTitleBarMenuCaptions();
    ApplyStatusBarOptions(false);
}

void TMainForm::SelectedHighlighterClick(const QString& AName)
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    if (!editor || AName.isEmpty())
        return;
    SetHighlighter(editor, AName);
    if (TInkory* split = FEditor->GetActiveSplitEditor())
        SetHighlighter(split, AName);
    FEditor->SetActivePageOptions();
    SetTitleBarMenuCaptions();
    ApplyStatusBarOptions(false);
}

void TMainForm::SelectedHighlighterColorClick(const QString& AName)
{
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    if (!editor || AName.isEmpty())
        return;
    for (TInkory* control : { editor, FEditor->GetActiveSplitEditor() })
        if (control) {
            SetHighlighterColors(control, AName);
            control->viewport()->update();
        }
    SetTitleBarMenuCaptions();
    ApplyStatusBarOptions(false);
}

void TMainForm::ConnectPageControlEvents(TEditor* AEditor, TMyPageControl* APageControl)
{
    APageControl->OnTabMouseDown = [this, AEditor, APageControl](Qt::MouseButton AButton, int AIndex) {
        EditorPageMouseDown(AEditor, APageControl, AButton, AIndex);
    };
    connect(APageControl, &QTabWidget::tabBarDoubleClicked, this, [this, AEditor](int AIndex) {
        SetActiveEditor(AEditor);
        if (OptionsContainer()->DocCloseTabByDblClick() && AIndex >= 0)
            AEditor->Close(-1);
    });
    // A tab dropped here from another column: this column becomes the active one and the
    // moved document's control reports to this column's manager from now on.
    APageControl->OnAfterDragDrop = [this, AEditor](QObject*) {
        SetActiveEditor(AEditor);
        if (TInkory* editor = AEditor->GetFocusedEditor())
            AEditor->AssignEvents(editor);
        SetTitleBarMenuCaptions();
        if (TInkory* editor = AEditor->GetActiveEditor())
            EditorCaretChanged(editor);
        PostUpdateActions();
    };
}

void TMainForm::EditorPageMouseDown(TEditor* AEditor, TMyPageControl* APageControl, Qt::MouseButton AButton, int AIndex)
{
    SetActiveEditor(AEditor);
    // The last page is the "new file" tab: a middle click there closes nothing.
    if (AButton != Qt::MiddleButton || !OptionsContainer()->DocCloseTabByMiddleClick() || AIndex < 0
        || AIndex > APageControl->count() - 2)
        return;
    APageControl->setCurrentIndex(AIndex);
    AEditor->Close(-1);
    PostUpdateActions();
}

namespace {

constexpr int SuggestionTag = 998; // items of the editor popup that the next popup removes

// Opens the main window's editor popup for right clicks on its text controls.
class TEditorPopupWatcher : public QObject {
public:
    explicit TEditorPopupWatcher(TMainForm* AForm)
        : QObject(AForm)
        , FForm(AForm)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::ContextMenu)
            return false;
        auto* widget = qobject_cast<QWidget*>(AWatched);
        if (!widget || widget->window() != FForm)
            return false;
        auto* editor = qobject_cast<TCustomInkory*>(widget);
        if (!editor)
            editor = qobject_cast<TCustomInkory*>(widget->parentWidget());
        if (!editor || (editor != widget && editor->viewport() != widget))
            return false;
        auto* event = static_cast<QContextMenuEvent*>(AEvent);
        FForm->ShowEditorPopup(editor, editor->viewport()->mapFromGlobal(event->globalPos()), event->globalPos());
        return true;
    }

private:
    TMainForm* FForm;
};

} // namespace

void TMainForm::CreateEditorPopup()
{
    FPopupMenuEditor = new QMenu(this);
    FPopupMenuEditor->setObjectName(QStringLiteral("PopupMenuEditor"));
    for (const char* name : { "ActionEditUndo", "ActionEditRedo", "-", "ActionEditCut", "ActionEditCopy",
             "ActionEditPaste", "-", "ActionEditSelectAll", "-", "ActionSearchToggleBookmark" }) {
        if (qstrcmp(name, "-") == 0)
            FPopupMenuEditor->addSeparator();
        else if (QAction* action = FActions->Action(QLatin1String(name)))
            FPopupMenuEditor->addAction(action);
    }
    AddEditorPopupEntries();
    qApp->installEventFilter(new TEditorPopupWatcher(this));
}

void TMainForm::PrepareEditorPopup(TCustomInkory* AEditor, QPoint AViewportPos)
{
    for (QAction* item : FPopupMenuEditor->actions())
        if (item->parent() == FPopupMenuEditor && item->data().toInt() == SuggestionTag) {
            FPopupMenuEditor->removeAction(item);
            delete item;
        }
    PrepareEditorPopupSnippets(AEditor);
    if (!AEditor || !AEditor->Options().Contains(eoSpellCheck) || !AEditor->SpellCheck())
        return;
    const TInkoryTextPosition position = AEditor->PixelsToTextPosition(AViewportPos.x(), AViewportPos.y());
    const QString word = AEditor->WordAtTextPosition(position, true);
    TInkorySpellCheck* checker = AEditor->SpellCheck();
    if (word.isEmpty() || checker->IsCorrectlyWritten(word))
        return;
    QStringList suggestions;
    try {
        suggestions = checker->GetSuggestions(word);
    } catch (const Exception&) {
        return; // no dictionary: nothing to offer
    }
    if (suggestions.isEmpty())
        return;
    QAction* first = FPopupMenuEditor->actions().value(0);
    for (const QString& suggestion : std::as_const(suggestions)) {
        auto* item = new QAction(EscapeAmpersands(suggestion), FPopupMenuEditor);
        item->setData(SuggestionTag);
        connect(item, &QAction::triggered, this, [AEditor, suggestion] { ReplaceWithSuggestion(AEditor, suggestion); });
        FPopupMenuEditor->insertAction(first, item);
    }
    auto* divider = new QAction(FPopupMenuEditor);
    divider->setSeparator(true);
    divider->setData(SuggestionTag);
    FPopupMenuEditor->insertAction(first, divider);
}

void TMainForm::ShowEditorPopup(TCustomInkory* AEditor, QPoint AViewportPos, QPoint AGlobalPos)
{
    PrepareEditorPopup(AEditor, AViewportPos);
    UpdateActionStates();
    FPopupMenuEditor->popup(AGlobalPos);
}

void TMainForm::ReplaceWithSuggestion(TCustomInkory* AEditor, const QString& ASuggestion)
{
    if (!AEditor || !AEditor->SelectionAvailable())
        return;
    // One undo step that puts the caret back where it was.
    AEditor->BeginUndoBlock();
    try {
        AEditor->SetSelectedText(ASuggestion);
    } catch (...) {
        AEditor->EndUndoBlock();
        throw;
    }
    AEditor->EndUndoBlock();
}
