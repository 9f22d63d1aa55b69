/*
 * Switches documents between the text editor and the hex view and checks which bytes and which
 * text survive each switch. ToggleHexEditor goes both ways, and on the way it may ask whether to
 * save the text, save the hex edits or reload the text. Each test fills Answers, YesNoAnswers and
 * SaveNames before the call that will ask, so their order has to follow the order of the
 * questions. Results are read from three places: the bytes in the view, the file on disk and the
 * text editor. The last tests cover how the view takes its caret, selection, encoding and colours
 * from the document.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "platform/encoding/Encoding.h"

#include <QFile>
#include <QScopeGuard>

namespace {

class TEditorHexViewTest : public TDocumentsTest {
protected:
    // Null while the active document shows as text, which the tests use to see which view is up.
    THexEditor* Hex() const { return Editor->GetActiveHexEditor(); }
    // Collects what the view holds now, including edits that have not been saved.
    static QByteArray Bytes(THexEditor* AHex)
    {
        QByteArray bytes;
        for (qint64 i = 0; i < AHex->DataSize(); ++i)
            bytes.append(char(AHex->DataAt(i)));
        return bytes;
    }
    // A file that cannot be opened gives the same empty result as an empty file.
    static QByteArray Disk(const QString& APath)
    {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TEditorHexViewTest, AModifiedDocumentKeepsItsTextAndUndoThroughTheHexView)
{
    const QString path = File("a.txt", "abc\n");
    Editor->Open(path);
    TInkory* text = Text(0);
    Edit(text, "XY");
    const QString typed = text->Text();
    Answers = { mrNo }; // not saved: the hex view shows the file as stored
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    EXPECT_TRUE(text->isHidden());
    // The typed "XY" is missing here because the view was loaded from the stored file, not from
    // the unsaved text.
    EXPECT_EQ(Bytes(Hex()), QByteArray("abc\n"));
    Editor->ToggleHexEditor(); // nothing changed in hex: no question, no reload
    EXPECT_EQ(Hex(), nullptr);
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(text->Text(), typed);
    EXPECT_TRUE(text->Modified());
    EXPECT_TRUE(text->CanUndo());
    // Counts over both toggles: the one question came from going to hex with unsaved text.
    EXPECT_EQ(Questions, 1);
}

TEST_F(TEditorHexViewTest, SavedHexEditsComeBackAsTextAndUnsavedOnesAreDropped)
{
    const QString path = File("a.txt", "abc\n");
    Editor->Open(path);
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    Hex()->SetDataAt(0, 'z');
    // The test sets the modified flag itself after writing the byte, so the toggle below has an
    // edit to ask about.
    Hex()->SetModified(true);
    Answers = { mrYes };
    Editor->ToggleHexEditor();
    EXPECT_EQ(Disk(path), QByteArray("zbc\n"));
    // Trimmed, so only the letters are compared and the final line break does not matter.
    EXPECT_EQ(Text(0)->Text().trimmed(), "zbc");
    EXPECT_FALSE(Text(0)->Modified());

    Editor->ToggleHexEditor();
    Hex()->SetDataAt(1, 'q');
    Hex()->SetModified(true);
    Answers = { mrCancel }; // Cancel keeps the hex view
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    // Cancel left the 'q' edit pending, so the next toggle asks again; No then drops it, and both
    // file and text stay at "zbc".
    Answers = { mrNo };
    Editor->ToggleHexEditor();
    EXPECT_EQ(Hex(), nullptr);
    EXPECT_EQ(Disk(path), QByteArray("zbc\n"));
    EXPECT_EQ(Text(0)->Text().trimmed(), "zbc");
}

TEST_F(TEditorHexViewTest, WrittenHexBytesReplaceUnsavedTextOnlyWhenTheUserSaysSo)
{
    const QString path = File("a.txt", "abc\n");
    Editor->Open(path);
    Edit(Text(0), "T");
    const QString typed = Text(0)->Text();
    // The refusal has to come first: it leaves the text unsaved, so the second pass again has
    // typed text that a reload would replace. The first pass stores "abk" and keeps the typed
    // text; the second stores "abr" and loads it.
    for (const bool reload : { false, true }) {
        Answers = { mrNo, mrYes }; // leave the text unsaved; save the hex edit
        Editor->ToggleHexEditor();
        Hex()->SetDataAt(2, reload ? 'r' : 'k');
        Hex()->SetModified(true);
        YesNoAnswers = { reload };
        Editor->ToggleHexEditor();
        // The messages add up over the loop, one reload question per pass, hence 1 and then 2.
        EXPECT_EQ(YesNoMessages.size(), reload ? 2 : 1);
        if (reload)
            EXPECT_EQ(Text(0)->Text().trimmed(), "abr");
        else {
            EXPECT_EQ(Text(0)->Text(), typed);
            EXPECT_TRUE(Text(0)->Modified());
        }
    }
}

// A byte typed in hex that is not valid in the text's encoding comes back into the text
// as the file's byte, so the next save of the text writes it again, not U+FFFD.
TEST_F(TEditorHexViewTest, AByteSavedFromHexSurvivesTheNextTextSave)
{
    const QString path = File("a.txt", "abc\n");
    Editor->Open(path);
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    // 0xA5 is a UTF-8 continuation byte with no lead byte before it, so it cannot be decoded as
    // UTF-8 on its own.
    Hex()->SetDataAt(1, 0xa5);
    Hex()->SetModified(true);
    Answers = { mrYes };
    Editor->ToggleHexEditor();
    ASSERT_EQ(Hex(), nullptr);
    // The literal is split because a hex escape takes every hex digit that follows, and the 'c'
    // would become part of it.
    EXPECT_EQ(Disk(path), QByteArray("a\xa5" "c\n"));
    EXPECT_FALSE(Text(0)->Text().contains(QChar(0xFFFD))) << Text(0)->Text().toStdString();
    Text(0)->SetTextPosition({ 0, 0 });
    Edit(Text(0), "X");
    Editor->Save();
    EXPECT_EQ(Disk(path), QByteArray("Xa\xa5" "c\n"));
}

TEST_F(TEditorHexViewTest, HexSavesKeepABackupAndReloadTheText)
{
    OptionsContainer()->SetBackupActive(true);
    // The backup option is global, so the guard switches it off again even when an ASSERT leaves
    // the test early.
    const auto restore = qScopeGuard([] { OptionsContainer()->SetBackupActive(false); });
    const QString path = File("a.txt", "abc\n");
    Editor->Open(path);
    Editor->ToggleHexEditor();
    Hex()->SetDataAt(0, 'z');
    Hex()->SetModified(true);
    Editor->Save(); // while the hex view shows, Save writes its bytes
    EXPECT_EQ(Disk(path), QByteArray("zbc\n"));
    EXPECT_EQ(Disk(Dir.filePath("a.bak")), QByteArray("abc\n"));
    Editor->ToggleHexEditor();
    // Save already wrote the edit, so going back to text has nothing left to ask, yet the text
    // must still show the new bytes.
    EXPECT_EQ(Questions, 0);
    EXPECT_EQ(Text(0)->Text().trimmed(), "zbc");
    Editor->ToggleHexEditor();
    Hex()->SetDataAt(1, 'y');
    Hex()->SetModified(true);
    Answers = { mrYes };
    Editor->ToggleHexEditor(); // saved on the way back, after a backup of the last version
    // The backup holds just the previous version: "abc" has been replaced by "zbc", the content
    // before this save.
    EXPECT_EQ(Disk(Dir.filePath("a.bak")), QByteArray("zbc\n"));
    EXPECT_EQ(Text(0)->Text().trimmed(), "zyc");
}

TEST_F(TEditorHexViewTest, AnUnnamedDocumentShowsItsEncodedTextAndAsksForANameToSave)
{
    Editor->New();
    Edit(Text(0), QString::fromUtf8("h\xc3\xa9"));
    Answers = { mrNo };
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    // With no file to read, the bytes come from the text, encoded with the document's own
    // encoding.
    EXPECT_EQ(Bytes(Hex()), Text(0)->Lines()->Encoding()->GetBytes(Text(0)->Text()));
    Hex()->SetDataAt(0, 'H');
    Hex()->SetModified(true);
    // Yes to saving leads to the file dialog, and an empty name stands for cancelling it. The edit
    // is then still unsaved, so the next toggle asks again and needs a fresh Yes and a name.
    Answers = { mrYes };
    SaveNames = { QString() }; // the dialog cancelled: the hex view stays
    Editor->ToggleHexEditor();
    EXPECT_NE(Hex(), nullptr);
    EXPECT_EQ(SaveDialogs, 1);
    const QString target = Dir.filePath("named.txt");
    Answers = { mrYes };
    SaveNames = { target };
    YesNoAnswers = { true };
    Editor->ToggleHexEditor();
    EXPECT_EQ(Hex(), nullptr);
    // Only the first byte is compared, which leaves open how the accented letter is encoded.
    EXPECT_EQ(Disk(target).left(1), QByteArray("H"));
    EXPECT_EQ(Text(0)->FullFilename(), target);
    EXPECT_TRUE(Text(0)->Text().startsWith('H'));
}

TEST_F(TEditorHexViewTest, OptionsEncodingAndSelectionSetUpTheView)
{
    // The length is given because the data contains zero bytes, where a plain C string would end.
    const QByteArray utf16be("\xFE\xFF\x00\x61\x00\x62", 6);
    Editor->Open(File("be.txt", utf16be));
    const struct {
        int Style;
        THexEditorCaretKind Kind;
    } carets[] = { { 0, ckLeft }, { 1, ckBottom }, { 2, ckFull }, { 7, ckFull } };
    // Style 7 is outside the known values and falls back to the full caret. Each pass closes the
    // view again, so the next one opens a view that picks up the new option.
    for (const auto& c : carets) {
        OptionsContainer()->SetHexEditorCaretStyle(c.Style);
        Text(0)->SetSelectionStart(2);
        Text(0)->SetSelectionLength(1);
        Editor->ToggleHexEditor();
        ASSERT_NE(Hex(), nullptr);
        EXPECT_EQ(Hex()->CaretKind(), c.Kind) << c.Style;
        EXPECT_TRUE(Hex()->UnicodeChars());
        EXPECT_TRUE(Hex()->UnicodeBigEndian());
        EXPECT_EQ(Hex()->BytesPerColumn(), 2);
        EXPECT_EQ(Hex()->SelectionEnd() - Hex()->SelectionStart(), 1); // one two-byte unit
        Editor->ToggleHexEditor();
    }
    Editor->Open(File("plain.txt", "abcdef"));
    const struct {
        int Start, Length;
        qint64 HexStart, HexEnd;
    } selections[] = { { 2, 1, 2, 2 }, { 1, 3, 1, 3 }, { 4, 2, 4, 5 } };
    for (const auto& c : selections) {
        // The plain file is the second document opened, so its editor has index 1.
        Text(1)->SetSelectionStart(c.Start);
        Text(1)->SetSelectionLength(c.Length);
        Editor->ToggleHexEditor();
        ASSERT_NE(Hex(), nullptr);
        EXPECT_EQ(Hex()->SelectionStart(), c.HexStart) << c.Start;
        EXPECT_EQ(Hex()->SelectionEnd(), c.HexEnd) << c.Start;
        Editor->ToggleHexEditor();
    }
}

// The character column reads the bytes as the document does: in a windows-1252 text
// 0x80 to 0x9F are letters and signs (as the control characters of their own codes they
// showed as boxes), and a character typed there is written in that code page.
TEST_F(TEditorHexViewTest, TheCharacterColumnReadsBytesInTheDocumentsEncoding)
{
    Editor->Open(File("ansi.txt", "\x80 \x93q\x94 \x9f\xe9"));
    ASSERT_EQ(Text(0)->Text(), QStringLiteral("\u20ac \u201cq\u201d \u0178\u00e9"));
    Editor->ToggleHexEditor();
    ASSERT_NE(Hex(), nullptr);
    QString shown;
    // In windows-1252 one byte is one character, so decoding the bytes singly must give the
    // document's text.
    for (qint64 i = 0; i < Hex()->DataSize(); ++i)
        shown += Hex()->ByteToChar(Hex()->DataAt(i));
    EXPECT_EQ(shown, Text(0)->Text());

    const TGridCoord cell = Hex()->GetCursorAtPos(0, true);
    Hex()->DoMoveColRow(cell.X, cell.Y, true, true);
    // The trade mark sign is U+2122 in Unicode but 0x99 in windows-1252, so one typed character
    // must become that one byte.
    TypeText(Hex(), QStringLiteral("\u2122"));
    EXPECT_EQ(Bytes(Hex()).left(1), QByteArray("\x99"));
}

TEST_F(TEditorHexViewTest, HexColoursComeFromTheTextEditor)
{
    Editor->New();
    TInkoryColors* colors = Text(0)->Colors();
    colors->SetEditorBackground(0x202020);
    colors->SetActiveLineBackground(clNone);
    colors->SetLeftMarginActiveLineBackground(0x111111);
    colors->SetSelectionForeground(0x00FF00);
    colors->SetEditorReservedWordForeground(0x0000AA);
    // A view of its own, in no tab, is enough here because the colours are copied by a static
    // function.
    THexEditor hex;
    TEditor::SetHexEditorColors(Text(0), &hex);
    const THexEditorColors& c = hex.Colors();
    EXPECT_EQ(c.ActiveRowBackground, TColor(0x202020)); // "none" gives the background
    EXPECT_EQ(c.LeftMarginActiveBackground, TColor(0x111111));
    EXPECT_EQ(c.ChangedForeground, TColor(0x202020)); // a dark background
    EXPECT_EQ(c.EvenColumn, TColor(0x0000AA));
    EXPECT_EQ(c.OddColumn, TColor(0x0000AA));
    EXPECT_EQ(c.SelectedForeground, TColor(0x00FF00));
    EXPECT_EQ(c.CursorFrame, THexEditorColors().CursorFrame); // left as it was
    // Only the background changes before the second call, so the new ChangedForeground can come
    // from nothing else.
    colors->SetEditorBackground(0xFFFFFF);
    TEditor::SetHexEditorColors(Text(0), &hex);
    EXPECT_EQ(hex.Colors().ChangedForeground, TColor(0x00FF00)); // a light one: the selection's
    TEditor::SetHexEditorColors(Text(0), nullptr); // no view: nothing happens
}

} // namespace
