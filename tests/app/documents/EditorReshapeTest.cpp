/*
 * Checks the commands that reshape text: converting blanks and tabs, dropping duplicate lines,
 * splitting, joining and hard wrapping. Most tests open a small text, select a part of it, run one
 * command and compare the whole text, then undo once to see that the change was a single step.
 * Where a command needs a value it was not given, the input dialog is answered by a replaceable
 * runner instead of a user. The last test also looks at how each line is stored, which must
 * survive a command that does not touch the line, and an undo.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <vector>

namespace {

class TEditorReshapeTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        Window.show();
    }
    void TearDown() override
    {
        // The runner belongs to the dialog class, not to this fixture, and the one set by
        // AnswerTexts captures this. Left in place, it would point at a destroyed test.
        TInputQueryDialog::Runner() = {};
        TDocumentsTest::TearDown();
    }
    TInkory* OpenText(const QString& AText)
    {
        // The counter gives each opened text a file of its own (r1.txt, r2.txt), so a second call
        // does not meet a document that is already open.
        Editor->Open(File(QStringLiteral("r%1.txt").arg(++Files), AText.toUtf8()));
        TInkory* editor = Editor->GetActiveEditor();
        editor->setFocus();
        return editor;
    }
    // Positions are { Char, Line } with Char counted from 1 and Line from 0. In "head\na , b,,c",
    // { 1, 1 } to { 9, 1 } is the whole second line: it has 8 characters, and 9 is the place
    // behind the last.
    void Select(TInkory* AEditor, TInkoryTextPosition AStart, TInkoryTextPosition AEnd)
    {
        AEditor->SetSelectionStartPosition(AStart);
        AEditor->SetSelectionEndPosition(AEnd);
    }
    // Every command here is one undo step that gives the text back.
    static void ExpectOneUndoStep(TInkory* AEditor, const QString& AOriginal)
    {
        // One undo has to be enough. A command that left two steps would stop halfway here, and
        // the comparison would fail.
        AEditor->DoUndo();
        EXPECT_EQ(AEditor->Text(), AOriginal);
    }
    // Text queries answered from AAnswers in turn (a null string cancels); counts them.
    void AnswerTexts(QStringList AAnswers)
    {
        // The lambda owns its copy of the answers and, being mutable, uses them up from one dialog
        // to the next. Once the list is empty, further dialogs are cancelled, so a command that
        // keeps asking still ends.
        TInputQueryDialog::Runner() = [this, AAnswers](TInputQueryDialog* ADialog) mutable {
            ++Asked;
            const QString answer = AAnswers.isEmpty() ? QString() : AAnswers.takeFirst();
            // Null and empty are different answers: QString() cancels, while "" is accepted as an
            // empty input.
            if (answer.isNull())
                return int(TInputQueryDialog::mrCancel);
            // The same dialog serves text and numbers. The editor that is not hidden tells which
            // one is being asked for.
            if (!ADialog->EditValue()->isHidden())
                ADialog->EditValue()->setText(answer);
            else
                ADialog->SpinEdit()->setValue(answer.toInt());
            return int(TInputQueryDialog::mrOk);
        };
    }
    int Files = 0;
    // Runs on over the whole test; AnswerTexts does not set it back to zero.
    int Asked = 0;
};

TEST_F(TEditorReshapeTest, SpacesAndTabsConvertByTheOptionsTabWidth)
{
    // With a width of 4, ten blanks become two tabs and two left-over blanks, while a run of three
    // stays. In the other direction a tab becomes four blanks whatever its column: in "\tx\ty\t"
    // the second tab follows x and still yields four, not the three that would reach the next tab
    // stop.
    OptionsContainer()->SetTabWidth(4);
    struct {
        QString Text;
        bool ToTabs;
        QString Expected;
    } cases[] = {
        { "          x\nkeep", true, "\t\t  x\nkeep" }, // ten blanks
        { "a   b\n\n", true, "a   b\n\n" }, // a shorter run stays
        { "\tx\ty\t", false, "    x    y    " },
        { "\tx\n\n\ty", false, "    x\n\n    y" },
    };
    for (const auto& c : cases) {
        TInkory* editor = OpenText(c.Text);
        // The caret is put at a known place away from the start, so that its return after the undo
        // can be told from a reset to the first column.
        editor->SetTextPosition({ 2, 0 });
        c.ToTabs ? Editor->SpacesToTabs() : Editor->TabsToSpaces();
        EXPECT_EQ(editor->Text(), c.Expected) << c.Text.toStdString();
        if (c.Text != c.Expected) {
            EXPECT_TRUE(editor->Modified());
            ExpectOneUndoStep(editor, c.Text);
            EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 2, 0 })) << "the caret comes back";
        } else
            EXPECT_FALSE(editor->CanUndo());
    }
}

TEST_F(TEditorReshapeTest, DeleteDuplicateLinesKeepsTheFirstOfEach)
{
    // Empty lines count as duplicates of one another, so of the two in the first row just one
    // remains. The exception is the empty line after a final break: in "a\n\nb\n\na\n" it is kept
    // although an empty line came before, and the text still ends with a break.
    struct {
        QString Text;
        QString Expected;
    } cases[] = {
        { "a\nb\na\n\nb\n\nc", "a\nb\n\nc" },
        { "x\nx\nx", "x" },
        { "A\na", "A\na" }, // case counts
        { "a\n\nb\n\na\n", "a\n\nb\n" }, // the final break stays
        { "one\ntwo", "one\ntwo" },
    };
    for (const auto& c : cases) {
        TInkory* editor = OpenText(c.Text);
        Editor->DeleteDuplicateLines();
        EXPECT_EQ(editor->Text(), c.Expected);
        if (c.Text != c.Expected)
            ExpectOneUndoStep(editor, c.Text);
    }
}

TEST_F(TEditorReshapeTest, SplitTextSplitsTheSelectionIntoTrimmedLines)
{
    TInkory* editor = OpenText("head\na , b,,c\ntail");
    Select(editor, { 1, 1 }, { 9, 1 });
    Editor->SplitText(",");
    // The parts "a ", " b", "" and "c" are trimmed, and the empty one between the two commas stays
    // as an empty line.
    EXPECT_EQ(editor->Text(), "head\na\nb\n\nc\ntail");
    EXPECT_EQ(Captions()[Pages->currentIndex()], "r1.txt~");
    ExpectOneUndoStep(editor, "head\na , b,,c\ntail");

    // Whole lines selected up to the next line's start keep that line apart.
    Select(editor, { 1, 0 }, { 1, 2 });
    // The break already inside the selection also holds: "head" remains a line of its own and does
    // not merge with "a".
    Editor->SplitText(",");
    EXPECT_EQ(editor->Text(), "head\na\nb\n\nc\ntail");

    // Asked for: an empty answer asks again, Cancel ends without change.
    TInkory* other = OpenText("p;q");
    AnswerTexts({ "", ";" });
    Editor->SplitText();
    // The empty answer was refused and the question asked a second time, which makes two dialogs
    // for one command.
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(other->Text(), "p\nq");
    AnswerTexts({ "", QString() });
    Editor->SplitText();
    EXPECT_EQ(other->Text(), "p\nq");
}

TEST_F(TEditorReshapeTest, JoinTextJoinsTheWholeLinesOfTheSelection)
{
    const QString text = "l0\nl1\nl2\nl3\nl4\nl5";
    struct {
        TInkoryTextPosition Start;
        TInkoryTextPosition End;
        QString Expected;
    } cases[] = {
        { { 1, 1 }, { 1, 3 }, "l0\nl1, l2, l3\nl4\nl5" }, // the start of line 3 takes all of it
        { { 2, 4 }, { 2, 5 }, "l0\nl1\nl2\nl3\nl4, l5" }, { { 1, 2 }, { 3, 2 }, text }, // inside one line: as it was
    };
    // Unlike SplitText and LineWrap, JoinText takes in the last line even when the selection stops
    // at its first column: { 1, 1 } to { 1, 3 } joins l1, l2 and l3. A partly selected line is
    // also joined whole.
    for (const auto& c : cases) {
        TInkory* editor = OpenText(text);
        Select(editor, c.Start, c.End);
        Editor->JoinText(", ");
        EXPECT_EQ(editor->Text(), c.Expected);
        if (c.Expected != text)
            ExpectOneUndoStep(editor, text);
        else
            EXPECT_FALSE(editor->Modified());
    }
    TInkory* editor = OpenText("a\nb\nc");
    // With nothing selected the command works on the whole text.
    Editor->JoinText("+");
    EXPECT_EQ(editor->Text(), "a+b+c");
}

TEST_F(TEditorReshapeTest, LineWrapWrapsOnlyTheSelectedLines)
{
    // The trailing blanks of "keep  " and "last  " act as markers: a wrap that strayed beyond the
    // selection would trim them.
    TInkory* editor = OpenText("keep  \nabc def ghi\nabcdefg\nlast  ");
    Select(editor, { 1, 1 }, { 8, 2 });
    Editor->LineWrap(4);
    // At width 4, "abc def ghi" breaks at its blanks, which are dropped, because no two words fit
    // together. "abcdefg" has no blank and is cut after four characters.
    EXPECT_EQ(editor->Text(), "keep  \nabc\ndef\nghi\nabcd\nefg\nlast  ");
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 0 }));
    EXPECT_EQ(Captions()[Pages->currentIndex()], "r1.txt~");
    ExpectOneUndoStep(editor, "keep  \nabc def ghi\nabcdefg\nlast  ");

    // Whole lines up to the next line's start: the line after stays a line of its own.
    Select(editor, { 1, 1 }, { 1, 3 });
    Editor->LineWrap(3);
    EXPECT_EQ(editor->Text().toStdString(), "keep  \nabc\ndef\nghi\nabc\ndef\ng\nlast  ");

    // The text before the selection on its first line and after it on its last stays.
    struct {
        TInkoryTextPosition Start, End;
        QString Expected;
    } partial[] = {
        { { 3, 1 }, { 4, 2 }, "keep  \nabc\ndef\nghi\nabcdefg\nlast  " },
        { { 2, 1 }, { 8, 1 }, "keep  \nabc\ndef ghi\nabcdefg\nlast  " }, // "bc def" wraps, " ghi" follows it
    };
    // The width is measured over the selected part alone. From { 3, 1 } to { 4, 2 } the selection
    // reads "c def ghi\nabc", which wraps to c, def, ghi and abc. Then "ab" goes back in front of
    // "c" and "defg" behind "abc", so the last line may be longer than the width of 3.
    for (const auto& c : partial) {
        TInkory* part = OpenText("keep  \nabc def ghi\nabcdefg\nlast  ");
        Select(part, c.Start, c.End);
        Editor->LineWrap(3);
        EXPECT_EQ(part->Text().toStdString(), c.Expected.toStdString());
        ExpectOneUndoStep(part, "keep  \nabc def ghi\nabcdefg\nlast  ");
    }

    TInkory* narrow = OpenText("a b");
    // Without a selection the whole text is wrapped, and 1 is a valid width.
    Editor->LineWrap(1);
    EXPECT_EQ(narrow->Text(), "a\nb");
    Editor->LineWrap(-3); // refused
    EXPECT_EQ(narrow->Text(), "a\nb");
}

TEST_F(TEditorReshapeTest, LineWrapAsksForTheWidthAndRemembersIt)
{
    OptionsContainer()->SetRightMarginPosition(6);
    TInkory* editor = OpenText("aaa bbb ccc");
    int offered = 0;
    TInputQueryDialog::Runner() = [&offered](TInputQueryDialog* ADialog) {
        offered = ADialog->SpinEdit()->value();
        // The spin box must not offer a width below 1, in line with the refusal of -3 when the
        // width is passed directly.
        EXPECT_GE(ADialog->SpinEdit()->minimum(), 1);
        ADialog->SpinEdit()->setValue(4);
        return int(TInputQueryDialog::mrOk);
    };
    Editor->LineWrap();
    EXPECT_EQ(offered, 6); // no stored width yet: the right margin
    EXPECT_EQ(editor->Text(), "aaa\nbbb\nccc");
    Editor->LineWrap();
    // The 4 accepted in the first dialog is now the proposal, in place of the right margin of 6.
    EXPECT_EQ(offered, 4);

    TInputQueryDialog::Runner() = [](TInputQueryDialog*) { return int(TInputQueryDialog::mrCancel); };
    // The text has to be on one line again before the cancelled run. Otherwise a wrap carried out
    // in spite of Cancel would not show.
    editor->DoUndo();
    editor->DoUndo();
    Editor->LineWrap();
    EXPECT_EQ(editor->Text(), "aaa bbb ccc");
}

} // namespace

// The commands over a loaded text leave the lines they do not change as they were (one byte
// a character), and undo puts every line back as it was loaded.
TEST_F(TEditorReshapeTest, CommandsKeepLoadedLinesAsTheyWereThroughUndo)
{
    OptionsContainer()->SetTabWidth(4);
    const QString text = QStringLiteral("caf\u00e9\n\tcaf\u00e9\ncaf\u00e9\n\u6f22\tx\nplain words here\n");
    // Takes a snapshot of the storage flag of each line, in order, so that lines added or removed
    // by a command show up as a different length too.
    const auto compactLines = [](TInkory* AEditor) {
        std::vector<bool> result;
        for (int i = 0; i < AEditor->Lines()->Count(); ++i)
            result.push_back(AEditor->Lines()->Items()[i].IsCompact());
        return result;
    };
    struct {
        const char* Name;
        std::function<void()> Command;
        QString Expected;
        std::vector<bool> Compact; // after the command
    } cases[] = {
        { "tabs to spaces", [this] { Editor->TabsToSpaces(); },
            QStringLiteral("caf\u00e9\n    caf\u00e9\ncaf\u00e9\n\u6f22    x\nplain words here\n"),
            { true, false, true, false, true, false } },
        { "duplicate lines", [this] { Editor->DeleteDuplicateLines(); },
            QStringLiteral("caf\u00e9\n\tcaf\u00e9\n\u6f22\tx\nplain words here\n"),
            { true, true, false, true, false } },
        { "hard wrap", [this] { Editor->LineWrap(6); },
            QStringLiteral("caf\u00e9\n\tcaf\u00e9\ncaf\u00e9\n\u6f22\tx\nplain\nwords\nhere\n"),
            { true, true, true, false, false, false, false, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TInkory* editor = OpenText(text);
        const std::vector<bool> loaded = compactLines(editor);
        ASSERT_EQ(loaded, (std::vector<bool> { true, true, true, false, true, false }));
        c.Command();
        EXPECT_EQ(editor->Text(), c.Expected);
        EXPECT_EQ(compactLines(editor), c.Compact);
        ExpectOneUndoStep(editor, text);
        // Equal text is not enough: the undo must also bring back the stored form of the lines.
        EXPECT_EQ(compactLines(editor), loaded);
        editor->DoRedo();
        EXPECT_EQ(editor->Text(), c.Expected);
    }
}
