/*
 * Tests the dialogs that edit one record, a snippet or a highlighted line. LoadRecord puts a
 * record into the controls and StoreRecord reads it back, so many tests make that round trip and
 * compare. EditSnippet and EditHighlightLine run the whole dialog on a caller's record: an empty
 * required field keeps the dialog open with a message, Cancel leaves the record as it was, and OK
 * writes it.
 */
#include "app/dialogs/HighlightLineEditDialog.h"
#include "app/dialogs/SnippetEditDialog.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/forms/Messages.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryKeys.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

namespace {

class RecordEditDialogs : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The options are shared by the whole program, so the list is kept and put back before the
        // base fixture is torn down. The dialogs offer these three names; a name not among them
        // counts as removed.
        FSavedHighlighters = OptionsContainer()->HighlighterStrings;
        OptionsContainer()->HighlighterStrings
            = { QStringLiteral("C++"), QStringLiteral("Pascal"), QStringLiteral("Text") };
    }
    void TearDown() override
    {
        OptionsContainer()->HighlighterStrings = FSavedHighlighters;
        DialogsFixture::TearDown();
    }
    QStringList FSavedHighlighters;
};

// Gives the fields values other than empty ones, so that a field lost in the round trip shows.
// Only the selection is active, because the dialog does not let both boxes be ticked; the position
// is filled in all the same and must survive while inactive.
TSnippetRecord FullSnippet()
{
    TSnippetRecord r;
    r.Description = QStringLiteral("for loop");
    r.ExecuteWith = 1;
    r.GroupName = QStringLiteral("Loops");
    r.HighlighterName = QStringLiteral("Pascal");
    r.Keyword = QStringLiteral("for");
    r.SelectionActive = true;
    r.Position = { 3, 2 };
    r.SelectionFrom = { 5, 1 };
    r.SelectionTo = { 6, 2 };
    r.ShortCut = TextToShortCut(QStringLiteral("Ctrl+Alt+F"));
    r.Snippet = { QStringLiteral("for i := 0 to n do"), QStringLiteral("begin"), QStringLiteral("end;") };
    return r;
}

// Compares field by field. A field added to the record must be added here too, or its loss would
// go unnoticed.
bool SameSnippet(const TSnippetRecord& A, const TSnippetRecord& B)
{
    return A.Description == B.Description && A.ExecuteWith == B.ExecuteWith && A.GroupName == B.GroupName
        && A.HighlighterName == B.HighlighterName && A.Keyword == B.Keyword && A.PositionActive == B.PositionActive
        && A.Position == B.Position && A.SelectionActive == B.SelectionActive && A.SelectionFrom == B.SelectionFrom
        && A.SelectionTo == B.SelectionTo && A.ShortCut == B.ShortCut && A.Snippet == B.Snippet;
}

// Queues an answer for the next message box: it copies the text out and closes the box. AText is
// held by reference and must live until the box has been shown.
void CatchMessageLater(QString& AText)
{
    AnswerLater([&AText](QWidget* ABox) {
        auto* box = qobject_cast<QMessageBox*>(ABox);
        ASSERT_NE(box, nullptr);
        AText = box->text();
        box->done(QMessageBox::Ok);
    });
}

} // namespace

TEST_F(RecordEditDialogs, SnippetLoadsAndStoresEveryField)
{
    const TSnippetRecord original = FullSnippet();
    // A shortcut text that could not be read would give 0, and the round trip would then prove
    // nothing about shortcuts.
    ASSERT_NE(original.ShortCut, 0);
    TSnippetEditDialog dialog;
    dialog.LoadRecord(original, { QStringLiteral("Blocks"), QStringLiteral("Loops") });
    // "Loops" is the second of the two groups passed in, hence index 1.
    EXPECT_EQ(dialog.ComboBoxGroupName()->currentIndex(), 1);
    EXPECT_EQ(dialog.ComboBoxHighlighter()->currentText(), QStringLiteral("Pascal"));
    EXPECT_EQ(dialog.ComboBoxShortcut()->count(), 112);
    EXPECT_EQ(dialog.ComboBoxShortcut()->currentText(), QStringLiteral("Ctrl+Alt+F"));
    EXPECT_EQ(dialog.Editor()->Text(), QStringLiteral("for i := 0 to n do\nbegin\nend;"));
    // The spin boxes follow their active box: the position is inactive in this record and the
    // selection active.
    EXPECT_FALSE(dialog.SpinEditCursorRow()->isEnabled());
    EXPECT_TRUE(dialog.SpinEditSelectionToColumn()->isEnabled());
    TSnippetRecord back;
    dialog.StoreRecord(back);
    EXPECT_TRUE(SameSnippet(back, original));

    // A group that is not in the list can be typed and is stored as typed.
    dialog.ComboBoxGroupName()->setEditText(QStringLiteral("Typed group"));
    // The first entry stands for no shortcut and is stored as 0.
    dialog.ComboBoxShortcut()->setCurrentIndex(0);
    dialog.Editor()->SetText(QString());
    dialog.StoreRecord(back);
    EXPECT_EQ(back.GroupName, QStringLiteral("Typed group"));
    EXPECT_EQ(back.ShortCut, 0);
    // An empty editor must give an empty list, not a list holding one empty line.
    EXPECT_TRUE(back.Snippet.isEmpty());
}

TEST_F(RecordEditDialogs, SnippetOddStoredValues)
{
    const struct {
        int ExecuteWith;
        int Index;
    } executeCases[] = { { -1, -1 }, { 0, 0 }, { 1, 1 }, { 255, -1 }, { 7, -1 } };
    // Only 0 and 1 have an entry in the box. Any other stored number gives -1, which selects
    // nothing, so 7 and 255 end up the same.
    for (const auto& c : executeCases)
        EXPECT_EQ(TSnippetEditDialog::ExecuteWithIndex(c.ExecuteWith), c.Index) << c.ExecuteWith;

    TSnippetRecord record = FullSnippet();
    record.HighlighterName = QStringLiteral("Removed highlighter");
    record.GroupName = QStringLiteral("Unknown group");
    record.ExecuteWith = 255; // the older files' "none"
    TSnippetEditDialog dialog;
    dialog.LoadRecord(record, { QStringLiteral("Loops") });
    // A highlighter that no longer exists selects nothing, rather than falling on some other entry
    // that would then be saved.
    EXPECT_EQ(dialog.ComboBoxHighlighter()->currentIndex(), -1);
    EXPECT_EQ(dialog.ComboBoxExecuteWith()->currentIndex(), -1);
    TSnippetRecord back;
    dialog.StoreRecord(back);
    EXPECT_TRUE(back.HighlighterName.isEmpty()); // saved as "all highlighters"
    // The stored 255 comes back as -1, so saving an old record changes it to the present form of
    // "none".
    EXPECT_EQ(back.ExecuteWith, -1);
}

TEST_F(RecordEditDialogs, SnippetActiveBoxesExcludeEachOther)
{
    TSnippetEditDialog dialog;
    dialog.LoadRecord(TSnippetRecord(), {});
    dialog.CheckBoxCursorPositionActive()->setChecked(true);
    EXPECT_TRUE(dialog.SpinEditCursorRow()->isEnabled());
    // Ticking one box unticks the other, and the spin boxes of the unticked one are disabled with
    // it.
    dialog.CheckBoxSelectionActive()->setChecked(true);
    EXPECT_FALSE(dialog.CheckBoxCursorPositionActive()->isChecked());
    EXPECT_FALSE(dialog.SpinEditCursorRow()->isEnabled());
    EXPECT_FALSE(dialog.SpinEditCursorColumn()->isEnabled());
    EXPECT_TRUE(dialog.SpinEditSelectionFromRow()->isEnabled());
    // Unticking does not bring the other box back; both may be off at once.
    dialog.CheckBoxSelectionActive()->setChecked(false);
    EXPECT_FALSE(dialog.CheckBoxCursorPositionActive()->isChecked());
    EXPECT_FALSE(dialog.SpinEditSelectionFromRow()->isEnabled());
}

TEST_F(RecordEditDialogs, SnippetMarginActions)
{
    TSnippetEditDialog dialog;
    dialog.LoadRecord(TSnippetRecord(), {});
    TInkory* editor = dialog.Editor();
    editor->SetText(QStringLiteral("alpha\nbeta gamma"));
    // Selects from character 6 to 10 in the second line, which is "gamm" with the caret after it.
    editor->SetTextPositionAndSelection(
        TInkoryTextPosition { 10, 1 }, TInkoryTextPosition { 6, 1 }, TInkoryTextPosition { 10, 1 });
    dialog.ActionSetSelection()->trigger();
    EXPECT_TRUE(dialog.CheckBoxSelectionActive()->isChecked());
    EXPECT_EQ(dialog.SpinEditSelectionFromRow()->value(), 2); // lines shown from 1
    EXPECT_EQ(dialog.SpinEditSelectionFromColumn()->value(), 6);
    EXPECT_EQ(dialog.SpinEditSelectionToRow()->value(), 2);
    EXPECT_EQ(dialog.SpinEditSelectionToColumn()->value(), 10);

    editor->ClearSelection();
    // Character 4 of the first line is between "alp" and "ha", where the tags below go in.
    editor->SetTextPosition(TInkoryTextPosition { 4, 0 });
    dialog.ActionSetCursorPosition()->trigger();
    EXPECT_TRUE(dialog.CheckBoxCursorPositionActive()->isChecked());
    // Setting the position by the action also unticks the selection, just as ticking the box by
    // hand does.
    EXPECT_FALSE(dialog.CheckBoxSelectionActive()->isChecked());
    EXPECT_EQ(dialog.SpinEditCursorRow()->value(), 1);
    EXPECT_EQ(dialog.SpinEditCursorColumn()->value(), 4);

    // An inserted tag leaves the caret behind itself, so the three tags line up in the order of
    // the calls.
    dialog.ActionAddCurrentWordTag()->trigger();
    dialog.ActionAddSelectedTextTag()->trigger();
    dialog.ActionAddTextTag()->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("alp{CurrentWord}{SelectedText}{Text}ha\nbeta gamma"));
}

TEST_F(RecordEditDialogs, SnippetNeedsKeywordAndCancelKeepsRecord)
{
    TSnippetRecord record = FullSnippet();
    // A keyword made only of blanks counts as missing.
    record.Keyword = QStringLiteral("   ");
    QString message;
    AnswerLater([&message](QWidget* ADialog) {
        // Must be queued before done, because done shows the message box and does not return until
        // that box is closed.
        CatchMessageLater(message);
        auto* dialog = qobject_cast<TSnippetEditDialog*>(ADialog);
        ASSERT_NE(dialog, nullptr);
        dialog->EditDescription()->setText(QStringLiteral("changed"));
        dialog->done(mrOk); // refused: the error box comes and goes, the dialog stays
        EXPECT_TRUE(dialog->isVisible());
        // After the refusal the focus is on the field that has to be filled in.
        EXPECT_EQ(dialog->focusWidget(), dialog->EditKeyword());
        dialog->done(mrCancel);
    });
    EXPECT_FALSE(EditSnippet(record, {}));
    EXPECT_EQ(message, QStringLiteral("Enter keyword."));
    // The description typed above must not reach the caller's record. A fresh copy is built for
    // comparison, as record itself is what is being checked.
    TSnippetRecord expected = FullSnippet();
    expected.Keyword = QStringLiteral("   ");
    EXPECT_TRUE(SameSnippet(record, expected));

    AnswerLater([](QWidget* ADialog) {
        auto* dialog = qobject_cast<TSnippetEditDialog*>(ADialog);
        dialog->EditKeyword()->setText(QStringLiteral("fr"));
        dialog->done(mrOk);
    });
    EXPECT_TRUE(EditSnippet(record, {}));
    // This time OK is accepted, EditSnippet returns true and the new keyword is written to the
    // caller's record.
    EXPECT_EQ(record.Keyword, QStringLiteral("fr"));
}

TEST_F(RecordEditDialogs, HighlightLineRecord)
{
    // One color is a name and the other a number in text form; both must come back in exactly the
    // same spelling.
    const THighlightLineRecord original { QStringLiteral("clYellow"), QStringLiteral("$00112233"),
        QStringLiteral("C++"), false, QStringLiteral("^// TODO") };
    THighlightLineEditDialog dialog;
    dialog.LoadRecord(original);
    THighlightLineRecord back;
    dialog.StoreRecord(back);
    EXPECT_EQ(back.Background, original.Background);
    EXPECT_EQ(back.Foreground, original.Foreground);
    EXPECT_EQ(back.HighlighterName, original.HighlighterName);
    EXPECT_EQ(back.IgnoreCase, original.IgnoreCase);
    EXPECT_EQ(back.Pattern, original.Pattern);

    THighlightLineRecord gone = original;
    gone.HighlighterName = QStringLiteral("Removed");
    // Loads into the dialog that still shows "C++". The unknown name must clear that choice,
    // otherwise the line would be saved for the wrong highlighter.
    dialog.LoadRecord(gone);
    dialog.StoreRecord(back);
    EXPECT_TRUE(back.HighlighterName.isEmpty());
}

TEST_F(RecordEditDialogs, HighlightLineNeedsPatternAndCancelKeepsRecord)
{
    THighlightLineRecord record { QStringLiteral("clRed"), QStringLiteral("clWhite"), QString(), true, QString() };
    QString message;
    AnswerLater([&message](QWidget* ADialog) {
        auto* dialog = qobject_cast<THighlightLineEditDialog*>(ADialog);
        ASSERT_NE(dialog, nullptr);
        // The dialog opens with the focus in the pattern box, the one field that is required.
        EXPECT_EQ(dialog->focusWidget(), dialog->EditPattern());
        // A blank and a tab are no pattern: white space of either kind is refused like an empty
        // text.
        dialog->EditPattern()->setText(QStringLiteral(" \t"));
        CatchMessageLater(message);
        dialog->done(mrOk);
        EXPECT_TRUE(dialog->isVisible());
        dialog->done(mrCancel);
    });
    EXPECT_FALSE(EditHighlightLine(nullptr, record));
    EXPECT_EQ(message, QStringLiteral("Enter pattern."));
    // The white space typed before the cancel has not reached the record.
    EXPECT_TRUE(record.Pattern.isEmpty());
    EXPECT_EQ(record.Background, QStringLiteral("clRed"));

    AnswerLater([](QWidget* ADialog) {
        auto* dialog = qobject_cast<THighlightLineEditDialog*>(ADialog);
        dialog->EditPattern()->setText(QStringLiteral("ERROR"));
        // The record came in with true, so the false below can only come from this box.
        dialog->CheckBoxIgnoreCase()->setChecked(false);
        dialog->done(mrOk);
    });
    EXPECT_TRUE(EditHighlightLine(nullptr, record));
    EXPECT_EQ(record.Pattern, QStringLiteral("ERROR"));
    EXPECT_FALSE(record.IgnoreCase);
}
