// Machine translation of the focused document's selection (or whole text) between the two
// languages last chosen in the translator window.

#include "app/dialogs/toolwindows/Translate.h"
#include "app/dialogs/toolwindows/TranslateForm.h"
#include "app/documents/Editor.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

// Both indexes are read from this section of the dialog settings.
const QString TranslateSection = QStringLiteral("Translate");

} // namespace

// Without a settings file the two indexes keep the values they had. A missing entry reads as -1,
// which stands for a language not chosen yet and keeps the translate actions hidden.
void TMainForm::ReadTranslateIndexes()
{
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    FTranslateLeftIndex = ini->ReadInteger(TranslateSection, QStringLiteral("LeftIndex"), -1);
    FTranslateRightIndex = ini->ReadInteger(TranslateSection, QStringLiteral("RightIndex"), -1);
}

void TMainForm::RegisterTranslateCommands()
{
    // The callback stores the pair chosen in the window and then asks for an update of the
    // actions, whose captions and visibility depend on it.
    FDispatcher.SetHandler(ecTranslate, [this](const TCommandData&) {
        TranslateForm([this](int ALeft, int ARight) {
            FTranslateLeftIndex = ALeft;
            FTranslateRightIndex = ARight;
            PostUpdateActions();
        })->Open();
    });
    // The indexes are read when the action runs, so the latest pair counts. The second action
    // passes the same two in reverse order.
    FActions->SetHandler(QStringLiteral("ActionEditTranslateFromTo"),
        [this](QAction*) { TranslateSelection(FTranslateLeftIndex, FTranslateRightIndex); });
    FActions->SetHandler(QStringLiteral("ActionEditTranslateToFrom"),
        [this](QAction*) { TranslateSelection(FTranslateRightIndex, FTranslateLeftIndex); });
}

// Shows the translate menu only when both languages are known; a pair such as 3 and -1 hides it.
void TMainForm::UpdateTranslateActions()
{
    const bool known = FTranslateLeftIndex != -1 && FTranslateRightIndex != -1;
    if (QAction* parent = FActions->Action(QStringLiteral("ActionEditTranslate")))
        parent->setVisible(known);
    // Leaving here keeps -1 from being looked up as a language index.
    if (!known)
        return;
    const QString left = LanguageDataModule()->GetGoogleLanguageNameByIndex(FTranslateLeftIndex);
    const QString right = LanguageDataModule()->GetGoogleLanguageNameByIndex(FTranslateRightIndex);
    if (QAction* action = FActions->Action(QStringLiteral("ActionEditTranslateFromTo")))
        action->setText(left + QStringLiteral(" => ") + right);
    if (QAction* action = FActions->Action(QStringLiteral("ActionEditTranslateToFrom")))
        action->setText(right + QStringLiteral(" => ") + left);
}

// Starts a translation and returns before the answer arrives. It silently does nothing without a
// writable focused editor, while another request is running, or with empty text or an unknown
// language.
void TMainForm::TranslateSelection(int AFromIndex, int AToIndex)
{
    TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    if (!editor || editor->ReadOnly() || FTranslationRunning)
        return;
    const bool selection = editor->SelectionAvailable();
    const QString text = selection ? editor->SelectedText() : editor->Text();
    if (text.isEmpty())
        return;
    const QString from = LanguageDataModule()->GetGoogleLanguageByIndex(AFromIndex);
    const QString to = LanguageDataModule()->GetGoogleLanguageByIndex(AToIndex);
    if (from.isEmpty() || to.isEmpty())
        return;

    // The request runs in the background: the hourglass shows until its answer, and a
    // second translation waits for the first.
    FTranslationRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // QPointer turns null when the editor is destroyed, so the answer can tell that its document
    // has been closed.
    QPointer<TInkory> target(editor);
    TranslateText(text, from, to, this,
        [this, target, selection, text](const QString& ATranslation, const QString& AError) {
            // Both resets come before any return, so a failed or discarded answer also frees the
            // next translation and removes the hourglass; each override cursor needs exactly one
            // restore.
            FTranslationRunning = false;
            QApplication::restoreOverrideCursor();
            if (!AError.isEmpty()) {
                ReportError(AError);
                return;
            }
            // The answer replaces only the text it was made from: an edit meanwhile, or a
            // closed document, leaves everything as it is.
            if (!target || target->ReadOnly() || (selection ? target->SelectedText() : target->Text()) != text)
                return;
            target->BeginUndoBlock();
            const TInkoryTextPosition caret = target->TextPosition();
            // Recorded before the selection changes, so the undo block also holds the caret's
            // earlier position.
            target->UndoList()->AddChange(crCaret, caret, caret, caret, QString(), smNormal, 0);
            // SetSelectedText replaces a selection, so a whole-text translation has to select
            // everything first.
            if (!selection)
                target->SelectAll();
            target->SetSelectedText(ATranslation);
            target->EndUndoBlock();
            // The caption belongs to the active page, so it is updated only if the focus is still
            // on the translated editor.
            if (FEditor && FEditor->GetFocusedEditor() == target)
                FEditor->SetActivePageCaptionModified(target->Modified());
        });
}
