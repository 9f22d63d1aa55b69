// The hex view of a document: switching to it and back, its options and colours, and
// the document commands that show information about the file or encrypt its text.
#include "app/dialogs/AESDialog.h"
#include "app/dialogs/InformationDialog.h"
#include "app/documents/Backup.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Font.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QSplitter>

#include <memory>

namespace {

// Puts AView where AEditor sits in its parent (a splitter or a box layout).
void PlaceBeside(QWidget* AEditor, QWidget* AView)
{
    // The parent widget decides how the view is placed. With a parent that is neither a splitter
    // nor laid out by a box layout, neither branch applies and the view gets no place of its own.
    QWidget* parent = AEditor->parentWidget();
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        // Inserting at the editor's own index pushes the editor one place along. As the caller
        // hides the editor afterwards, the view takes over its spot.
        splitter->insertWidget(splitter->indexOf(AEditor), AView);
        return;
    }
    if (auto* layout = qobject_cast<QBoxLayout*>(parent ? parent->layout() : nullptr)) {
        const int at = layout->indexOf(AEditor);
        // An editor that is not in the layout gives index -1, and then the view goes to the end.
        // The stretch of 1 lets it take the free space.
        layout->insertWidget(at >= 0 ? at : layout->count(), AView, 1);
    }
}

constexpr int CodePageUTF16LE = 1200;
constexpr int CodePageUTF16BE = 1201;

} // namespace

// Copies the user's hex options into one view. A null view is ignored.
void TEditor::SetHexEditorOptions(THexEditor* AHexEditor)
{
    if (!AHexEditor)
        return;
    const TOptionsContainer* o = OptionsContainer();
    AHexEditor->SetHexLowerCase(o->HexEditorHexLowerCase());
    // Style 0 is the left caret and 1 the bottom one; any other stored number falls back to the
    // full caret.
    switch (o->HexEditorCaretStyle()) {
    case 0:
        AHexEditor->SetCaretKind(ckLeft);
        break;
    case 1:
        AHexEditor->SetCaretKind(ckBottom);
        break;
    default:
        AHexEditor->SetCaretKind(ckFull);
        break;
    }
    AHexEditor->SetShowRuler(o->HexEditorShowRuler());
    AHexEditor->SetAutoBytesPerRow(o->HexEditorAutosize());
    AHexEditor->SetInsertMode(o->HexEditorInsertMode());
}

// Derives the hex view's colours from those of a text editor, so both look alike. If either
// pointer is null, nothing changes.
void TEditor::SetHexEditorColors(TInkory* AFromInkory, THexEditor* AToHexEditor)
{
    if (!AFromInkory || !AToHexEditor)
        return;
    const TInkoryColors* from = AFromInkory->Colors();
    // This is a reference into the view, so each assignment below changes its colours directly.
    // Nothing repaints by itself, which is why the viewport update comes last.
    THexEditorColors& to = AToHexEditor->Colors();
    const TColor background = from->EditorBackground();
    to.Grid = from->CodeFoldingFoldingLine();
    to.Foreground = from->EditorForeground();
    to.ActiveFieldBackground = background;
    to.Background = background;
    to.LeftMarginBackground = background;
    // clNone means that no colour is set for the active line, so the plain background stands in
    // for it. The margin's active line is handled the same way below.
    to.ActiveRowBackground = from->ActiveLineBackground() == clNone ? background : from->ActiveLineBackground();
    to.ChangedBackground = from->LeftMarginLineStateModified();
    // Changed bytes are drawn on the modified-line colour. A dark theme reuses its dark background
    // as their text colour, a light one takes the selection's text colour.
    to.ChangedForeground = IsColorDark(background) ? background : from->SelectionForeground();
    to.EvenColumn = from->EditorReservedWordForeground();
    to.OddColumn = from->EditorReservedWordForeground();
    to.LeftMarginActiveBackground
        = from->LeftMarginActiveLineBackground() == clNone ? background : from->LeftMarginActiveLineBackground();
    to.LeftMarginActiveForeground = from->LeftMarginLineNumbers();
    to.LeftMarginForeground = from->LeftMarginLineNumbers();
    to.SelectedBackground = from->SelectionBackground();
    to.SelectionBackground = from->SelectionBackground();
    to.SelectedForeground = from->SelectionForeground();
    to.SelectionForeground = from->SelectionForeground();
    AToHexEditor->viewport()->update();
}

void TEditor::HexEditorBookmarkChanged(QObject*)
{
    if (SetBookmarks)
        SetBookmarks();
}

// Whether the focused editor is hidden tells the direction: a visible editor switches to hex, a
// hidden one comes back to text. Each switch to hex builds a new view, and each way back destroys
// it.
void TEditor::ToggleHexEditor()
{
    TsTabSheet* page = GetActivePage();
    TInkory* editor = GetFocusedEditor();
    if (!page || !editor)
        return;
    if (!editor->isHidden()) {
        // To the hex view. The hidden editor keeps its text, caret and undo meanwhile.
        if (editor->Modified() && FPrompts.AskSaveChanges) {
            // Cancel stops the switch and Yes saves first; any other answer goes on without
            // saving. A document with a file is then shown as it is on disk, because the view
            // loads the file and not the editor's text.
            const int answer = FPrompts.AskSaveChanges(LanguageConstant("SaveChanges", "Save changes?"));
            if (answer == mrCancel)
                return;
            if (answer == mrYes)
                Save();
        }
        auto* hex = new THexEditor(editor->parentWidget());
        hex->setObjectName(QStringLiteral("HexEditor"));
        // The view stays hidden until it is set up and loaded, and only then replaces the editor.
        hex->hide();
        if (page->FSplit) {
            // A split tab keeps the view in a separate pointer, and the way back must clear
            // whichever of the two holds it.
            page->FSplitHexEditor = hex;
            hex->SetSplit(true);
        } else
            page->FHexEditor = hex;
        PlaceBeside(editor, hex);
        hex->SetEditorFont(
            editor->Fonts() && editor->Fonts()->Text() ? editor->Fonts()->Text()->Font() : editor->font());
        hex->OnChange = [this](QObject* ASender) { HexEditorChange(ASender); };
        hex->OnBookmarkChanged = [this](QObject* ASender) { HexEditorBookmarkChanged(ASender); };
        hex->SetDrawGutter3D(true);
        SetHexEditorColors(editor, hex);
        hex->SetReadOnlyView(editor->ReadOnly());
        hex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SetHexEditorOptions(hex);
        const TEncoding* encoding = editor->Lines()->Encoding();
        // A missing encoding counts as code page 0, so it takes the single-byte branch below and
        // not the two-byte one.
        const int codePage = encoding ? encoding->CodePage() : 0;
        if (codePage == CodePageUTF16LE || codePage == CodePageUTF16BE) {
            hex->SetBytesPerColumn(2);
            hex->SetUnicodeChars(true);
            hex->SetUnicodeBigEndian(codePage == CodePageUTF16BE);
        } else
            hex->SetCharEncoding(encoding); // the bytes read as the document's characters
        const QString filename = editor->FullFilename();
        // Cleared before loading, so a flag found set on the way back stands for bytes written
        // since this view was opened.
        page->FHexWritten = false;
        try {
            if (!filename.isEmpty() && QFileInfo(filename).isFile())
                hex->LoadFromFile(filename);
            else {
                // An unnamed document shows its text as its encoding stores it.
                QByteArray bytes = encoding ? encoding->GetBytes(editor->Text()) : editor->Text().toUtf8();
                // QBuffer reads straight from the byte array without owning it, so the array must
                // stay alive until loading is done.
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                hex->LoadFromStream(buffer);
            }
        } catch (const Exception& AError) {
            // A failed load is reported but does not stop the switch. The view is still shown, and
            // the size check below skips the selection if it holds no data.
            ShowError(AError.Message());
        }
        hex->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        editor->hide();
        hex->show();
        if (!filename.isEmpty() && hex->DataSize() > 0) {
            // The start is held to the last byte: position 120 in 100 bytes becomes 99. The end is
            // inclusive, so 5 selected characters from 10 give 14, and an empty selection gives an
            // end equal to the start.
            const qint64 start = std::min<qint64>(editor->SelectionStart(), hex->DataSize() - 1);
            hex->SetSelectionStart(start);
            // Character counts are not byte counts: the end stays inside the data.
            hex->SetSelectionEnd(
                std::min<qint64>(start + std::max(editor->SelectionLength() - 1, 0), hex->DataSize() - 1));
        }
        hex->setFocus();
        return;
    }

    // Back to the text.
    THexEditor* hex = GetFocusedHexEditor();
    // With the editor hidden but no hex view in focus there is nothing to leave, so the tab stays
    // as it is.
    if (!hex)
        return;
    if (hex->Modified() && FPrompts.AskSaveChanges) {
        // Any answer other than Cancel or Yes drops the hex edits, since the view is destroyed
        // further down.
        const int answer = FPrompts.AskSaveChanges(LanguageConstant("SaveChanges", "Save changes?"));
        if (answer == mrCancel)
            return;
        if (answer == mrYes) {
            QString target = editor->FullFilename();
            // A document without a name, or whose file is gone from disk, needs a target from the
            // user first. Without a save prompt the target stays empty and the switch is given up.
            if (target.isEmpty() || !QFileInfo(target).isFile()) {
                const TOptionsContainer* o = OptionsContainer();
                const QString highlighter = editor->Highlighter() ? editor->Highlighter()->Name() : QString();
                target = FPrompts.SaveFile ? FPrompts.SaveFile(LanguageConstant("SaveAs", "Save As"), QString(),
                             SaveDialogInitialDir(editor->FilePath(), QString()), o->Filters(),
                             o->GetFilterIndex(QStringLiteral(".txt"), highlighter))
                                           : QString();
                if (target.isEmpty())
                    return; // the hex view stays
                // Made absolute because it is compared with the editor's full file name and may
                // become that name.
                target = QFileInfo(target).absoluteFilePath();
            }
            try {
                // The backup has to come before the write, while the target still holds its old
                // content. An exception from it also skips the write.
                Backup(target, TBackupSettings::FromOptions());
                hex->SaveToFile(target, true);
            } catch (const Exception& AError) {
                ShowError(AError.Message());
                return; // nothing written: the hex view stays with its edits
            }
            // The editor takes the new name only after the write has succeeded, so a failed save
            // leaves the document's name alone.
            if (editor->FullFilename() != target)
                editor->SetFullFilename(target);
            page->FHexWritten = true;
        }
    }
    editor->show();
    // From here the view is owned locally. The tab's pointers to it are cleared before it is
    // deleted, so nothing can reach a destroyed view through the tab.
    std::unique_ptr<THexEditor> gone(hex);
    if (page->FSplitHexEditor == hex)
        page->FSplitHexEditor = nullptr;
    if (page->FHexEditor == hex)
        page->FHexEditor = nullptr;
    gone.reset();
    // Bytes written from the hex view come into the text; unsaved text edits are not
    // dropped for them without the user's word.
    if (std::exchange(page->FHexWritten, false)) {
        const QString question = QObject::tr("The file now holds the bytes saved from the hex view. Reload it and "
                                             "discard the unsaved changes of the text?");
        // Text without unsaved edits is reloaded without asking. Edited text is reloaded only
        // after a yes, and stays if no prompt is installed. The flag is already cleared by then,
        // so a refusal is not asked about again on the next toggle.
        if (!editor->Modified() || (FPrompts.AskYesOrNo && FPrompts.AskYesOrNo(question)))
            Refresh(page->PageIndex(), true);
    }
    // The modified marks and the caption come after the possible reload, since that can change
    // whether the document counts as modified.
    UpdateModifiedEditors();
    ApplyCaption(page, IsDocumentModified(page));
    editor->setFocus();
}

// The caption is marked as modified only when the dialog reports success; without a focused editor
// no dialog opens.
void TEditor::EncryptAES()
{
    if (TInkory* editor = GetFocusedEditor(); editor && TAESDialog::Execute(etEncrypt, editor))
        SetActivePageCaptionModified(true);
}

void TEditor::DecryptAES()
{
    if (TInkory* editor = GetFocusedEditor(); editor && TAESDialog::Execute(etDecrypt, editor))
        SetActivePageCaptionModified(true);
}

void TEditor::ShowInfo()
{
    // Uses the tab's main editor, even if the other half of a split has the focus.
    TsTabSheet* page = GetActivePage();
    TInkory* editor = page ? page->FEditor : nullptr;
    if (!editor)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the dialog restores it
    // A document without a file is shown under its tab caption.
    const QString filename = editor->FullFilename().isEmpty() ? page->BaseCaption() : editor->FullFilename();
    const QString text = editor->Text();
    // The last figure is the length of the whole text in UTF-16 units, so a character outside the
    // basic plane counts as two.
    TInformationDialog::ClassShowModal(MainWindow, filename, editor->Lines()->Count(), editor->WordCount(),
        editor->CharacterCount(), int(text.size()));
}

void TEditor::FileProperties()
{
    TInkory* editor = GetActiveEditor();
    // A document that has no file name yet has no properties to show, so the command does nothing.
    if (editor && !editor->FullFilename().isEmpty())
        ShowFileProperties(editor->FullFilename());
}
