/*
 * Tests the editing commands the manager passes on to the active document, and its work on several
 * tabs: the list of open files, tab sorting and dropped files. The commands depend on the keyboard
 * focus, so SetUp() shows the window and OpenText() focuses the new editor before a test uses it.
 * Answers come from the runner of the text query and from the PickColor prompt. Besides the text,
 * many tests check the caption, where a trailing "~" marks a modified document. Character
 * positions count from 1 and lines from 0.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/controls/MyProgressBar.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

namespace {

class TEditorEditingTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        // A widget in a hidden window cannot hold the focus that paste and other commands go by.
        Window.show();
    }
    void TearDown() override
    {
        // The runner is static, so an answer left in it would reach the dialogs of later tests.
        TInputQueryDialog::Runner() = {};
        TDocumentsTest::TearDown();
    }

    // A text document with AText, active and focused.
    TInkory* OpenText(const QString& AName, const QString& AText)
    {
        Editor->Open(File(AName, AText.toUtf8()));
        TInkory* editor = Editor->GetActiveEditor();
        editor->setFocus();
        QApplication::processEvents();
        return editor;
    }
    // Writes a real PNG, encoded in memory, so that the file can be opened as an image.
    QString ImageFile(const QString& AName)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return File(AName, png);
    }
    // The text query answered with AValue (OK), or cancelled.
    static void AnswerText(const QString& AValue, bool AOk = true)
    {
        // Runs in place of the dialog: it fills in the edit field and returns the result of the
        // button. The values are captured by copy because the runner is called after this function
        // has returned.
        TInputQueryDialog::Runner() = [AValue, AOk](TInputQueryDialog* ADialog) {
            ADialog->EditValue()->setText(AValue);
            return AOk ? int(TInputQueryDialog::mrOk) : int(TInputQueryDialog::mrCancel);
        };
    }
};

TEST_F(TEditorEditingTest, TextCommandsDoNothingOnAnImageTabOrWithoutATab)
{
    // Kept as a list so the same commands run twice: with no tab open, then with an image tab
    // active.
    const std::vector<std::function<void()>> commands = { [this] { Editor->DeleteLine(); },
        [this] { Editor->InsertLine(); }, [this] { Editor->InsertGUID(); }, [this] { Editor->InsertNull(); },
        [this] { Editor->Undo(); }, [this] { Editor->Redo(); }, [this] { Editor->Paste(); },
        [this] { Editor->Cut(); }, [this] { Editor->Zoom(150); }, [this] { Editor->MoveCaretX(3); },
        [this] { Editor->Sort({ soAsc }); }, [this] { Editor->ClearBookmarks(); }, [this] { Editor->InsertTag(); },
        [this] { Editor->InsertHexColor(); }, [this] { Editor->SpacesToTabs(); },
        [this] { Editor->DeleteDuplicateLines(); }, [this] { Editor->SplitText(","); },
        [this] { Editor->JoinText(","); }, [this] { Editor->LineWrap(4); } };
    // Commands that ask for a text get an answer at once instead of waiting in a dialog.
    AnswerText("b");
    for (const auto& command : commands)
        command(); // no tab at all
    OptionsContainer()->SetImageViewEnabled(true);
    OpenText("a.txt", "one\ntwo");
    Editor->Open(ImageFile("picture.png"));
    ASSERT_NE(Editor->GetImageView(), nullptr);
    ASSERT_EQ(Editor->GetActiveEditor(), nullptr);
    for (const auto& command : commands)
        command();
    // The text document lies in the background tab; a command that finds no active editor must not
    // fall back to it.
    EXPECT_EQ(Text(0)->Text(), "one\ntwo");
    EXPECT_FALSE(Text(0)->Modified());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TEditorEditingTest, ForwardsReachTheFocusedDocumentAndInsertLineMarksTheCaption)
{
    TInkory* editor = OpenText("a.txt", "alpha beta\nsecond\nthird");
    Editor->MoveCaretY(1);
    // The argument is a column, not a distance: the caret ends at character 3, before the "c" of
    // "second". Selecting up to column 7, behind the "d", then gives "cond".
    Editor->MoveCaretX(3);
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 3, 1 }));
    Editor->SelectionCaretX(7);
    EXPECT_EQ(editor->SelectedText(), "cond");
    Editor->DeleteLine();
    EXPECT_EQ(editor->Text(), "alpha beta\nthird");
    Editor->MoveCaretTop();
    Editor->InsertLine();
    EXPECT_EQ(editor->Lines()->Count(), 3);
    EXPECT_EQ(Captions().first(), "a.txt~");
}

TEST_F(TEditorEditingTest, UndoMarksTheCaptionAtOnceAndRedoLeavesItToTheChangeEvent)
{
    TInkory* editor = OpenText("a.txt", "text");
    Edit(editor);
    ASSERT_EQ(Captions().first(), "a.txt~");
    // Brings the text back to its saved state, so the mark has to go without waiting for another
    // edit.
    Editor->Undo();
    EXPECT_EQ(editor->Text(), "text");
    EXPECT_EQ(Captions().first(), "a.txt");
    EXPECT_FALSE(Editor->ModifiedEditors());
    Editor->Redo();
    EXPECT_EQ(editor->Text(), "xtext");
    EXPECT_EQ(Captions().first(), "a.txt~");
    EXPECT_TRUE(Editor->ModifiedEditors());
}

TEST_F(TEditorEditingTest, InsertTagPutsTheCaretBetweenTheTags)
{
    // Char is the caret behind the opening tag. The tag starts at character 2 and is two longer
    // than its name, so "section" gives 2 + 9 = 11 and an empty name 2 + 2 = 4.
    struct {
        QString Name;
        QString Text;
        int Char;
    } cases[] = { { "b", "x<b></b>", 5 }, { "", "x<></>", 4 }, { "section", "x<section></section>", 11 } };
    for (const auto& c : cases) {
        TInkory* editor = OpenText(QStringLiteral("t%1.txt").arg(c.Name), "x");
        editor->SetTextPosition({ 2, 0 });
        AnswerText(c.Name);
        Editor->InsertTag();
        EXPECT_EQ(editor->Text(), c.Text);
        EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { c.Char, 0 })) << c.Name.toStdString();
        EXPECT_TRUE(Captions()[Pages->currentIndex()].endsWith(u'~'));
    }
    // The name is filled in here as well, so only the cancelled result can keep the text
    // unchanged.
    AnswerText("b", false);
    TInkory* editor = Editor->GetActiveEditor();
    const QString before = editor->Text();
    Editor->InsertTag();
    EXPECT_EQ(editor->Text(), before); // cancelled
}

TEST_F(TEditorEditingTest, InsertHexColorReadsTheColourAtTheCaretAndWritesItInUpperCase)
{
    // In "c: #ff8000;" the colour takes characters 4 to 10, so 11 is the place right behind it. In
    // "color red" character 8 lies inside "red". Preset tells whether a colour should be found
    // there and offered to the picker.
    struct {
        QString Text;
        int Char;
        bool Preset;
        QString Result;
    } cases[] = {
        { "c: #ff8000;", 11, true, "c: #FF8000;" }, // just behind the colour
        { "c: #ff8000;", 6, true, "c: #FF8000;" }, // inside it
        { "color red", 8, false, "color #FF8000" }, // a plain word is replaced
        { "a  b", 3, false, "a #FF8000 b" }, // between blanks: inserted
    };
    for (const auto& c : cases) {
        TInkory* editor = OpenText(QStringLiteral("c%1.css").arg(c.Char) + c.Text.left(1), c.Text);
        editor->SetTextPosition({ c.Char, 0 });
        // A default QColor is invalid and shows that no colour was found at the caret. The picker
        // always returns 255, 128, 0, which is written as #FF8000.
        QColor offered;
        Editor->Prompts().PickColor = [&offered](QColor& AColor) {
            offered = AColor;
            AColor = QColor(255, 128, 0);
            return true;
        };
        Editor->InsertHexColor();
        EXPECT_EQ(offered.isValid(), c.Preset) << c.Text.toStdString();
        if (c.Preset) {
            EXPECT_EQ(offered, QColor(255, 128, 0));
        }
        EXPECT_EQ(editor->Text(), c.Result);
        EXPECT_FALSE(editor->SelectionAvailable());
        // Replacing the old colour removes and inserts text, yet one undo has to restore the line.
        editor->DoUndo();
        EXPECT_EQ(editor->Text(), c.Text) << "one undo step";
    }
    TInkory* editor = Editor->GetActiveEditor();
    Editor->Prompts().PickColor = [](QColor&) { return false; };
    const QString before = editor->Text();
    Editor->InsertHexColor();
    EXPECT_EQ(editor->Text(), before);
}

TEST_F(TEditorEditingTest, PasteGoesToTheFocusedBoxAndNotIntoTheDocument)
{
    TInkory* editor = OpenText("a.txt", "document");
    auto* box = new QLineEdit(&Window);
    box->show();
    box->setFocus();
    QApplication::processEvents();
    // The document is still the active one, so only the focus can send the paste to the box.
    ASSERT_FALSE(editor->hasFocus());
    QApplication::clipboard()->setText("pasted");
    Editor->Paste();
    EXPECT_EQ(box->text(), "pasted");
    EXPECT_EQ(editor->Text(), "document");
    editor->setFocus();
    QApplication::processEvents();
    // Puts the caret at the start, so the pasted text lands before "document".
    editor->SetTextPosition({ 1, 0 });
    Editor->Paste();
    EXPECT_EQ(editor->Text(), "pasteddocument");
}

TEST_F(TEditorEditingTest, InsertGUIDWritesABracedUpperCaseGUID)
{
    TInkory* editor = OpenText("a.txt", "");
    Editor->InsertGUID();
    // Braces around groups of 8, 4, 4, 4 and 12 hexadecimal digits; lower-case letters would not
    // match.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$").match(editor->Text()).hasMatch())
        << editor->Text().toStdString();
    EXPECT_EQ(Captions().first(), "a.txt~");
}

TEST_F(TEditorEditingTest, OpenFilesListsNamedTextDocumentsAndTabsSortTextTabsFirst)
{
    OptionsContainer()->SetImageViewEnabled(true);
    const QString c = File("c.txt", "c"), a = File("a.txt", "a"), b = File("b.txt", "b");
    Editor->Open(c);
    Editor->Open(ImageFile("picture.png"));
    Editor->Open(a);
    Editor->New();
    Editor->Open(b);
    // The image and the unnamed document are left out, and the others keep the order in which they
    // were opened.
    EXPECT_EQ(Editor->GetOpenFilesList(), QStringList({ c, a, b }));

    OptionsContainer()->SetSortFilesBy(0);
    Editor->SortFileTabs();
    // With 0 c.txt stays first, where sorting by name would not leave it ahead of a.txt.
    EXPECT_EQ(Captions().at(0), "c.txt");
    OptionsContainer()->SetSortFilesBy(2);
    Editor->SortFileTabs();
    // The unnamed document takes the first place here, so the named ones start at 1. The image
    // follows the text tabs, and the "+" tab stays last.
    EXPECT_EQ(Captions().mid(1, 3), QStringList({ "a.txt", "b.txt", "c.txt" }));
    EXPECT_EQ(Captions().mid(4), QStringList({ "picture.png", "+" }));
    // By date, newest first.
    Text(1)->SetFileDateTime(QDateTime::currentDateTime().addDays(1)); // a.txt
    // a.txt is dated a day ahead, which makes it newer than the files just written.
    OptionsContainer()->SetSortFilesBy(1);
    Editor->SortFileTabs();
    EXPECT_EQ(Captions().first(), "a.txt");
    EXPECT_EQ(Captions().mid(4), QStringList({ "picture.png", "+" }));
}

TEST_F(TEditorEditingTest, DroppingMoreThanFiveFilesShowsProgressAndOnlyTheFirstBecomesActive)
{
    TMyProgressBar bar;
    Editor->ProgressBar = &bar;
    int shown = 0;
    bar.OnShow = [&shown](QObject*) { ++shown; };
    int reopenLists = 0;
    Editor->CreateFileReopenList = [&reopenLists] { ++reopenLists; };
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files.append(File(QStringLiteral("f%1.txt").arg(i), "x"));
    // Five files stay below the limit, so no progress bar is shown. The first dropped file is
    // active at the end, not the last one opened, and the reopen list is built once for the whole
    // drop.
    Editor->DropFiles(nullptr, {}, files.mid(0, 5));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Editor->GetActiveEditor()->FullFilename(), files[0]);
    EXPECT_EQ(reopenLists, 1);
    Editor->CloseAll();
    shown = 0;
    // The sixth file crosses the limit, and the bar is shown once, not per file.
    Editor->DropFiles(nullptr, {}, files);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Editor->DocumentCount(), 6);
    EXPECT_EQ(Editor->GetActiveEditor()->FullFilename(), files[0]);
    EXPECT_FALSE(Editor->Processing());
    // The bar is a local and dies before TearDown() destroys the manager, which must not keep a
    // pointer to it.
    Editor->ProgressBar = nullptr;
}

} // namespace
