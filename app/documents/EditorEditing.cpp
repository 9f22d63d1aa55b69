// The editing commands of the document manager: forwards of one command code or one
// control operation to the active document, undo and redo, the clipboard, the insert
// commands, dropped files, the list of open files and the sorting of the tabs.

#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/EditorPrefetch.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTabBar>
#include <QUuid>

#include <algorithm>

namespace {

// The hourglass for the length of one command, restored on every path.
class THourglass {
public:
    // Qt keeps override cursors on a stack, so instances may nest as long as each set is matched
    // by one restore.
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    // A copy would restore twice for a single set and pop a cursor that belongs to somebody else.
    Q_DISABLE_COPY(THourglass)
};

// "#RRGGBB" with upper-case digits.
QString HexColorText(const QColor& AColor)
{
    // Two digits per channel, padded with zeros: red 10, green 0, blue 255 gives "#0a00ff" and
    // then "#0A00FF". An invalid QColor reads as zero in these channels and comes out as
    // "#000000".
    return QStringLiteral("#%1%2%3")
        .arg(AColor.red(), 2, 16, QLatin1Char('0'))
        .arg(AColor.green(), 2, 16, QLatin1Char('0'))
        .arg(AColor.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

// The common route of the plain forwards below. Without a focused editor the command is dropped
// silently. The null third argument means that no position goes along; commands that need one, as
// in MoveCaretX, call CommandProcessor themselves.
void TEditor::ExecuteEditorCommand(TInkoryCommand ACommand, QChar AChar)
{
    if (TInkory* editor = GetFocusedEditor())
        editor->CommandProcessor(ACommand, AChar, nullptr);
}

// clang-format off
void TEditor::MoveCaretLeft() { ExecuteEditorCommand(TKeyCommands::Left); }
// The forwards down to FoldingPrevious do not touch the caption mark. A command that has to renew
// it here needs a body of its own, as InsertLine has.
void TEditor::MoveCaretRight() { ExecuteEditorCommand(TKeyCommands::Right); }
void TEditor::MoveCaretUp() { ExecuteEditorCommand(TKeyCommands::Up); }
void TEditor::MoveCaretDown() { ExecuteEditorCommand(TKeyCommands::Down); }
void TEditor::MoveCaretLineBegin() { ExecuteEditorCommand(TKeyCommands::LineBegin); }
void TEditor::MoveCaretLineEnd() { ExecuteEditorCommand(TKeyCommands::LineEnd); }
void TEditor::MoveCaretPageUp() { ExecuteEditorCommand(TKeyCommands::PageUp); }
void TEditor::MoveCaretPageDown() { ExecuteEditorCommand(TKeyCommands::PageDown); }
void TEditor::MoveCaretPageLeft() { ExecuteEditorCommand(TKeyCommands::PageLeft); }
void TEditor::MoveCaretPageRight() { ExecuteEditorCommand(TKeyCommands::PageRight); }
void TEditor::MoveCaretPageTop() { ExecuteEditorCommand(TKeyCommands::PageTop); }
void TEditor::MoveCaretPageBottom() { ExecuteEditorCommand(TKeyCommands::PageBottom); }
void TEditor::MoveCaretTop() { ExecuteEditorCommand(TKeyCommands::EditorTop); }
void TEditor::MoveCaretBottom() { ExecuteEditorCommand(TKeyCommands::EditorBottom); }
void TEditor::SelectionLeft() { ExecuteEditorCommand(TKeyCommands::SelectionLeft); }
void TEditor::SelectionRight() { ExecuteEditorCommand(TKeyCommands::SelectionRight); }
void TEditor::SelectionUp() { ExecuteEditorCommand(TKeyCommands::SelectionUp); }
void TEditor::SelectionDown() { ExecuteEditorCommand(TKeyCommands::SelectionDown); }
void TEditor::SelectionWordLeft() { ExecuteEditorCommand(TKeyCommands::SelectionWordLeft); }
void TEditor::SelectionWordRight() { ExecuteEditorCommand(TKeyCommands::SelectionWordRight); }
void TEditor::SelectionLineBegin() { ExecuteEditorCommand(TKeyCommands::SelectionLineBegin); }
void TEditor::SelectionLineEnd() { ExecuteEditorCommand(TKeyCommands::SelectionLineEnd); }
void TEditor::SelectionPageUp() { ExecuteEditorCommand(TKeyCommands::SelectionPageUp); }
void TEditor::SelectionPageDown() { ExecuteEditorCommand(TKeyCommands::SelectionPageDown); }
void TEditor::SelectionPageLeft() { ExecuteEditorCommand(TKeyCommands::SelectionPageLeft); }
void TEditor::SelectionPageRight() { ExecuteEditorCommand(TKeyCommands::SelectionPageRight); }
void TEditor::SelectionPageTop() { ExecuteEditorCommand(TKeyCommands::SelectionPageTop); }
void TEditor::SelectionPageBottom() { ExecuteEditorCommand(TKeyCommands::SelectionPageBottom); }
void TEditor::SelectionEditorTop() { ExecuteEditorCommand(TKeyCommands::SelectionEditorTop); }
void TEditor::SelectionEditorBottom() { ExecuteEditorCommand(TKeyCommands::SelectionEditorBottom); }
void TEditor::SelectionWord() { ExecuteEditorCommand(TKeyCommands::SelectionWord); }
void TEditor::ScrollUp() { ExecuteEditorCommand(TKeyCommands::ScrollUp); }
void TEditor::ScrollDown() { ExecuteEditorCommand(TKeyCommands::ScrollDown); }
void TEditor::ScrollLeft() { ExecuteEditorCommand(TKeyCommands::ScrollLeft); }
void TEditor::ScrollRight() { ExecuteEditorCommand(TKeyCommands::ScrollRight); }
void TEditor::InsertMode() { ExecuteEditorCommand(TKeyCommands::InsertMode); }
void TEditor::OverwriteMode() { ExecuteEditorCommand(TKeyCommands::OverwriteMode); }
void TEditor::Clear() { ExecuteEditorCommand(TKeyCommands::Clear); }
// Several deleting commands hand a character on to CommandProcessor, here a letter, and 8 or 127
// for the backward and forward variants. The others rely on the default of AChar.
void TEditor::DeleteBeginningOfLine() { ExecuteEditorCommand(TKeyCommands::DeleteBeginningOfLine, u'T'); }
void TEditor::DeleteCharForward() { ExecuteEditorCommand(TKeyCommands::DeleteChar); }
void TEditor::DeleteEndOfLine() { ExecuteEditorCommand(TKeyCommands::DeleteEndOfLine, u'Y'); }
void TEditor::DeleteLine() { ExecuteEditorCommand(TKeyCommands::DeleteLine, u'Y'); }
void TEditor::DeleteWhitespaceBackward() { ExecuteEditorCommand(TKeyCommands::DeleteWhitespaceBackward, QChar(8)); }
void TEditor::DeleteWhitespaceForward() { ExecuteEditorCommand(TKeyCommands::DeleteWhitespaceForward, QChar(127)); }
void TEditor::DeleteWord() { ExecuteEditorCommand(TKeyCommands::DeleteWord, u'W'); }
void TEditor::DeleteWordBackward() { ExecuteEditorCommand(TKeyCommands::DeleteWordBackward, QChar(8)); }
void TEditor::DeleteWordForward() { ExecuteEditorCommand(TKeyCommands::DeleteWordForward, QChar(127)); }
void TEditor::InsertLineBreak() { ExecuteEditorCommand(TKeyCommands::LineBreak); }
void TEditor::InsertTab() { ExecuteEditorCommand(TKeyCommands::Tab); }
void TEditor::ToggleLineComment() { ExecuteEditorCommand(TKeyCommands::LineComment); }
void TEditor::ToggleBlockComment() { ExecuteEditorCommand(TKeyCommands::BlockComment); }
void TEditor::CollapseLine() { ExecuteEditorCommand(TKeyCommands::FoldingCollapseLine); }
void TEditor::ExpandLine() { ExecuteEditorCommand(TKeyCommands::FoldingExpandLine); }
void TEditor::FoldingNext() { ExecuteEditorCommand(TKeyCommands::FoldingGoToNext); }
void TEditor::FoldingPrevious() { ExecuteEditorCommand(TKeyCommands::FoldingGoToPrevious); }
// clang-format on

void TEditor::InsertLine()
{
    // The editor is fetched here rather than through ExecuteEditorCommand because its modified
    // state is needed once the command has run.
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    editor->CommandProcessor(TKeyCommands::InsertLine, u'N', nullptr);
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::CollapseAll()
{
    // With -1 for both bounds no range is given; the variants for one direction pass a first and a
    // last row instead.
    if (TInkory* editor = GetFocusedEditor())
        editor->CollapseAll(-1, -1);
}

void TEditor::ExpandAll()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->ExpandAll(-1, -1);
}

void TEditor::CollapseAllDownFromSelectedLine()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->CollapseAll(editor->ViewPosition().Row, editor->Lines()->Count());
}

void TEditor::ExpandAllDownFromSelectedLine()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->ExpandAll(editor->ViewPosition().Row, editor->Lines()->Count());
}

void TEditor::CollapseAllUpFromSelectedLine()
{
    // The upward range starts at 1 because rows count from 1. With nothing folded or wrapped and
    // the caret on row 40 of 200 lines, this passes 1 and 40, while the downward variant passes 40
    // and 200.
    if (TInkory* editor = GetFocusedEditor())
        editor->CollapseAll(1, editor->ViewPosition().Row);
}

void TEditor::ExpandAllUpFromSelectedLine()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->ExpandAll(1, editor->ViewPosition().Row);
}

// This command and the next four leave the work entirely to the control and do not renew the
// caption mark themselves.
void TEditor::DeleteEmptyLines()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->DeleteEmptyLines();
}

void TEditor::DeleteWhitespace()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->DeleteWhitespace();
}

void TEditor::DeleteComments()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->DeleteComments();
}

void TEditor::Sort(TInkorySortOptions AOptions)
{
    if (TInkory* editor = GetFocusedEditor())
        editor->Sort(AOptions);
}

void TEditor::Trim(TInkoryTrimStyle ATrimStyle)
{
    if (TInkory* editor = GetFocusedEditor())
        editor->TrimText(ATrimStyle);
}

void TEditor::ToggleCase(TInkoryCase ACase)
{
    if (TInkory* editor = GetFocusedEditor()) {
        // Lives to the end of the if block, so the cursor comes back even if the conversion
        // throws.
        THourglass hourglass;
        editor->ToggleSelectedCase(ACase);
    }
}

void TEditor::Encode(TInkoryCoding ACoding)
{
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    {
        // The inner block ends the hourglass before the caption is renewed. The modified state is
        // read after the conversion, since that is what may change it.
        THourglass hourglass;
        editor->Encode(ACoding);
    }
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::Decode(TInkoryCoding ACoding)
{
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    {
        // Same order as in Encode: convert under the hourglass, restore the cursor, then renew the
        // caption.
        THourglass hourglass;
        editor->Decode(ACoding);
    }
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::MoveSelection(TInkoryMoveDirection ADirection)
{
    if (TInkory* editor = GetFocusedEditor())
        editor->MoveSelection(ADirection);
}

void TEditor::MoveCaretX(int AX)
{
    if (TInkory* editor = GetFocusedEditor()) {
        TInkoryTextPosition position = editor->TextPosition();
        position.Char = AX;
        editor->CommandProcessor(TKeyCommands::GoToXY, QChar(), &position);
    }
}

// The counterpart of MoveCaretX: the line is replaced and the character kept, even where the new
// line may be shorter.
void TEditor::MoveCaretY(int AY)
{
    if (TInkory* editor = GetFocusedEditor()) {
        TInkoryTextPosition position = editor->TextPosition();
        position.Line = AY;
        editor->CommandProcessor(TKeyCommands::GoToXY, QChar(), &position);
    }
}

// Works like MoveCaretX but sends SelectionGoToXY, so the selection goes along to the new
// position.
void TEditor::SelectionCaretX(int AX)
{
    if (TInkory* editor = GetFocusedEditor()) {
        TInkoryTextPosition position = editor->TextPosition();
        position.Char = AX;
        editor->CommandProcessor(TKeyCommands::SelectionGoToXY, QChar(), &position);
    }
}

void TEditor::SelectionCaretY(int AY)
{
    if (TInkory* editor = GetFocusedEditor()) {
        TInkoryTextPosition position = editor->TextPosition();
        position.Line = AY;
        editor->CommandProcessor(TKeyCommands::SelectionGoToXY, QChar(), &position);
    }
}

// Starts from the active editor rather than the focused one and gives a split view the same
// percentage, so both halves of a tab stay at one size whichever of them has the focus.
void TEditor::Zoom(int APercentage)
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    editor->Zoom(APercentage);
    if (TInkory* split = GetActiveSplitEditor())
        split->Zoom(APercentage);
}

void TEditor::ToggleSyncEdit()
{
    if (TInkory* editor = GetActiveEditor())
        editor->SyncEdit()->SetVisible(!editor->SyncEdit()->Visible());
}

// A text control that is hidden does not count; the command then goes to the focused hex view, if
// there is one. One of the two is cleared at most, and it is asked to repaint so that the marks
// vanish from the screen.
void TEditor::ClearBookmarks()
{
    TInkory* editor = GetFocusedEditor();
    if (editor && editor->isVisible()) {
        editor->ClearBookmarks();
        editor->Invalidate();
    } else if (THexEditor* hex = GetFocusedHexEditor()) {
        hex->ClearBookmarks();
        hex->update();
    }
}

// Callers must expect nullptr, both without a focused editor and when that editor is hidden. The
// list of a hex view is not offered here.
TInkoryMarkList* TEditor::GetActiveBookmarkList() const
{
    TInkory* editor = GetFocusedEditor();
    return editor && editor->isVisible() ? editor->Bookmarks() : nullptr;
}

void TEditor::InsertControlCharacter(QChar AChar)
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    // The character as a string that ends at the first NUL: a NUL inserts nothing.
    if (!AChar.isNull())
        editor->InsertText(QString(AChar));
    // Reached for a NUL as well; the caption then simply shows the state the text already had.
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::InsertNull()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    // The text gets a placeholder character in place of a real NUL, which InsertControlCharacter
    // would drop.
    editor->InsertText(QString(QChar(InkoryNulPlaceholder)));
    SetActivePageCaptionModified(editor->Modified());
}

// Text that is given goes straight in. An empty string asks for the dialog instead, which receives
// the editor to work on; if no dialog callback is set, nothing happens.
void TEditor::InsertText(const QString& AText)
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    if (!AText.isEmpty())
        editor->InsertText(AText);
    else if (ShowTextInsertDialog)
        ShowTextInsertDialog(editor);
}

void TEditor::InsertDateTime()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    // The clock is read once for both parts. Two readings around midnight could join the old date
    // with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    // The user's system locale decides the look of both parts: a short date, one blank and a long
    // time.
    editor->InsertText(locale.toString(now.date(), QLocale::ShortFormat) + u' '
        + locale.toString(now.time(), QLocale::LongFormat));
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::InsertGUID()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    const QUuid guid = QUuid::createUuid();
    // A null identifier means that none could be created, so nothing is inserted and the caption
    // stays untouched.
    if (guid.isNull())
        return;
    // Braces and upper-case digits make 38 characters: 32 digits, four hyphens and the two braces.
    editor->InsertText(guid.toString(QUuid::WithBraces).toUpper());
    SetActivePageCaptionModified(editor->Modified());
}

// Text control and hex view are tried one after the other, not as alternatives, and each renews
// the caption from its own state after its undo. The update of the modified editors and the
// clearing of the status hint follow in either case, even when neither view was there.
void TEditor::Undo()
{
    TInkory* editor = GetFocusedEditor();
    if (editor && editor->isVisible()) {
        editor->DoUndo();
        SetActivePageCaptionModified(editor->Modified());
    }
    if (THexEditor* hex = GetFocusedHexEditor()) {
        hex->Undo();
        SetActivePageCaptionModified(hex->Modified());
    }
    UpdateModifiedEditors();
    if (ClearStatusPanelHint)
        ClearStatusPanelHint();
}

void TEditor::Redo()
{
    // The control's change event renews the caption mark.
    TInkory* editor = GetFocusedEditor();
    if (editor && editor->isVisible())
        editor->DoRedo();
    if (THexEditor* hex = GetFocusedHexEditor())
        hex->Redo();
    UpdateModifiedEditors();
    if (ClearStatusPanelHint)
        ClearStatusPanelHint();
}

// Runs one clipboard action and turns its failure into a message, so that these exceptions do not
// leave the command. Cut, Copy and Paste go through here. Exceptions of other types still pass
// through to the caller.
void TEditor::RunClipboardCommand(const std::function<void(TInkory*)>& ACommand, TInkory* AEditor)
{
    try {
        ACommand(AEditor);
    } catch (const EInkoryOpenClipboardException& AError) {
        // Handlers are tried from top to bottom, so this one must stay ahead of the general one to
        // keep its option. With the option off, a clipboard that cannot be opened makes the
        // command end without a word.
        if (OptionsContainer()->ShowOpenClipboardErrorMessage())
            ShowError(AError.Message());
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
}

void TEditor::Cut()
{
    if (TInkory* editor = GetFocusedEditor())
        RunClipboardCommand([](TInkory* AEditor) { AEditor->CutToClipboard(); }, editor);
}

void TEditor::Copy(bool AWithLineNumbers)
{
    if (TInkory* editor = GetFocusedEditor())
        RunClipboardCommand(
            [AWithLineNumbers](TInkory* AEditor) { AEditor->CopyToClipboard(AWithLineNumbers); }, editor);
}

// Looks for a receiver in three steps: the document that really has the keyboard focus, then a
// focused text box, and last the search of the active document. The first match ends the command,
// apart from the last step, which may fill several places with the same text.
void TEditor::Paste()
{
    TInkory* editor = GetFocusedEditor();
    // Being returned by GetFocusedEditor is not enough: without the hasFocus test, a paste meant
    // for a text box could land in the document.
    if (editor && editor->hasFocus()) {
        RunClipboardCommand([](TInkory* AEditor) { AEditor->PasteFromClipboard(); }, editor);
        return;
    }
    // A text box that holds the focus (the search box, a filter) takes the paste itself.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        box->paste();
        return;
    }
    TInkory* active = GetActiveEditor();
    if (!active)
        return;
    // A clipboard without text yields an empty string, which then empties the search text below.
    const QString text = QApplication::clipboard()->text();
    if (active->Search()->Enabled() && active->Search()->Visible()) {
        active->Search()->SetSearchText(text);
        // Unless searches are kept per file, the text is also stored in the shared options, so
        // that it is not tied to this document.
        if (!OptionsContainer()->FileSpecificSearch())
            OptionsContainer()->FileSpecificSearchText = text;
        if (QComboBox* box = GetActiveComboBoxSearchText())
            box->setEditText(text);
    }
    TInkory* split = GetActiveSplitEditor();
    if (split && split->Search()->Enabled())
        split->Search()->SetSearchText(text);
}

void TEditor::InsertTag()
{
    QString name;
    // The dialog writes into name. Leaving it in any way other than OK ends the command before an
    // editor is even looked up, so no editor pointer is held while the dialog is open.
    if (TInputQueryDialog::ClassShowModal(
            MainWindow, LanguageDataModule()->GetConstant(QStringLiteral("InsertTags")), name, 186, false)
        != TInputQueryDialog::mrOk)
        return;
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    editor->InsertText(QStringLiteral("<%1></%1>").arg(name));
    // Between the tags, counted in the text rather than the view, so that a wrapped row
    // cannot throw it off; never left of the line's start.
    TInkoryTextPosition position = editor->TextPosition();
    // Steps back over the closing tag, which is the name plus the three characters "</" and ">".
    // For "div" typed at character 1, the caret stands at 12 behind "<div></div>"; 12 - 3 - 3 = 6
    // is the place right behind "<div>".
    position.Char = std::max(1, position.Char - int(name.size()) - 3);
    editor->SetTextPosition(position);
    SetActivePageCaptionModified(editor->Modified());
}

// Looks for a colour word at the caret to preset the picker, then puts the chosen colour in as
// "#RRGGBB". The target is the selection if there is one after the lookup, otherwise the caret.
void TEditor::InsertHexColor()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    editor->BeginUndoBlock();
    // Closes the undo block on each way out, including the early return when no colour is chosen.
    // An open block would swallow the edits that follow into the same undo step.
    const auto closing = qScopeGuard([editor] { editor->EndUndoBlock(); });
    TInkoryTextPosition position = editor->TextPosition();
    TInkoryCharSet hash;
    hash.Include(u'#');
    QString word = editor->WordAtTextPosition(position, true, hash);
    // A caret right behind a word may find nothing, so the character to its left is tried as well.
    // Behind "#FF0000" at the start of a line the caret is at 8 and the second try looks at 7.
    // Characters count from 1, so at 1 there is nothing to the left.
    if (word.isEmpty() && position.Char > 1) {
        --position.Char;
        word = editor->WordAtTextPosition(position, true, hash);
    }
    const TColor preset = HTMLColorToColor(word);
    QColor color;
    // TColor holds red in its lowest byte and blue in the third, the reverse of "#RRGGBB". A
    // preset of 0x3366FF gives red 255, green 102, blue 51, which HexColorText writes as
    // "#FF6633". If the word was no colour, the picker starts with an invalid QColor.
    if (preset != clNone)
        color = QColor(int(preset & 0xFF), int((preset >> 8) & 0xFF), int((preset >> 16) & 0xFF));
    // The picker receives the preset and leaves its choice in the same variable. A missing picker
    // counts like a cancelled one: the text stays as it is.
    if (!FPrompts.PickColor || !FPrompts.PickColor(color))
        return;
    const QString text = HexColorText(color);
    if (editor->SelectionAvailable())
        editor->SetSelectedText(text);
    else
        editor->InsertText(text);
    SetActivePageCaptionModified(editor->Modified());
    editor->ClearSelection();
}

void TEditor::DropFiles(QObject* ASender, const QPoint& APos, const QStringList& AFiles)
{
    Q_UNUSED(ASender)
    Q_UNUSED(APos)
    {
        // More than five files pass their number, fewer pass -1: six files give 6, five give -1.
        // The inner block ends the busy state before the actions and the active tab are refreshed
        // below.
        TEditorBusy busy(this, AFiles.size() > 5 ? int(AFiles.size()) : -1);
        // Built before the first Open and kept until the last one is done. Being declared after
        // busy, it is also destroyed before it.
        const TEditorPrefetch prefetch(this, AFiles);
        for (qsizetype i = 0; i < AFiles.size(); ++i) {
            busy.Step();
            // The two flags mark the first and the last file of the batch; with a single file both
            // are true. An empty list skips the loop, but the refresh after it still runs.
            Open(AFiles[i], i == 0, i == AFiles.size() - 1, true);
        }
    }
    PostUpdateActions();
    HighlightActiveTabSheet();
}

QStringList TEditor::GetOpenFilesList() const
{
    QStringList files;
    for (int i = 0; i < DocumentCount(); ++i) {
        const TsTabSheet* page = Document(i);
        // Tabs without a text control and documents without a file name are left out, so the list
        // can be shorter than DocumentCount and its indexes do not match the tabs.
        if (page && page->FEditor && !page->FEditor->FullFilename().isEmpty())
            files.append(page->FEditor->FullFilename());
    }
    return files;
}

// Sorts a list of the pages first and moves the tabs afterwards. Option 0 keeps the present order,
// 1 puts the newest file first, 2 sorts by Filename and other values by FullFilename.
void TEditor::SortFileTabs()
{
    const int by = OptionsContainer()->SortFilesBy();
    if (by == 0 || !FPageControl)
        return;
    QList<TsTabSheet*> pages;
    for (int i = 0; i < DocumentCount(); ++i)
        if (TsTabSheet* page = Document(i); page && page->FEditor)
            pages.append(page);
    // QString compares by character code, so upper-case letters come before lower-case ones:
    // "B.txt" stands ahead of "a.txt".
    const auto key = [by](const TsTabSheet* APage) {
        const TInkory* editor = APage->FEditor;
        return by == 2 ? editor->Filename() : editor->FullFilename();
    };
    if (by == 1)
        std::sort(pages.begin(), pages.end(), [](const TsTabSheet* A, const TsTabSheet* B) {
            // Greater than, so later dates come first. std::sort does not keep the order of equal
            // elements, so files with the same time may swap places.
            return A->FEditor->FileDateTime() > B->FEditor->FileDateTime();
        });
    else
        std::sort(pages.begin(), pages.end(),
            [&key](const TsTabSheet* A, const TsTabSheet* B) { return key(A) < key(B); });
    FPageControl->setUpdatesEnabled(false);
    // Drawing is off while the tabs move, to avoid a repaint per step. The guard turns it on again
    // however the function ends and asks for one fresh paint.
    const auto restore = qScopeGuard([this] {
        FPageControl->setUpdatesEnabled(true);
        FPageControl->update();
    });
    // Into place from the first on, through the tab bar so that each page keeps its
    // caption, icon and visibility; pages without an editor end up behind.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The index is looked up anew in each round because earlier moves shift the pages behind
        // them. For tabs C, A, B the first round moves A from 1 to 0, giving A, C, B; the second
        // moves B from 2 to 1; C is then in place and is not moved.
        const int from = FPageControl->indexOf(pages[i]);
        if (from >= 0 && from != int(i))
            FPageControl->tabBar()->moveTab(from, int(i));
    }
}
