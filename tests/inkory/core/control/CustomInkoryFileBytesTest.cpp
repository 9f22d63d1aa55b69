// What a file holds after a user opens it, edits it with keys and saves it: the bytes
// on disk are compared with what the user typed.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryUndo.h"

#include "platform/encoding/Encoding.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory and an editor in a shown parent window. Tests write a
// file, open it, send key events, save, and compare the bytes on disk.
class FileBytes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without a
        // directory.
        ASSERT_TRUE(FDir.isValid());
        FParent.resize(640, 400);
        FEditor = new TInkory(&FParent);
        FEditor->resize(640, 400);
        FParent.show();
    }

    QString Write(const QString& AName, const QByteArray& AContent) { return WriteTestFile(FDir, AName, AContent); }

    static QByteArray Read(const QString& APath) { return ReadTestFile(APath); }

    // Opens the file with the caret at the end of its text.
    void Open(const QString& APath)
    {
        // No encoding is passed, so the control picks one from the bytes. Loading replaces the
        // previous document, which lets one editor serve all cases of a test.
        FEditor->LoadFromFile(APath);
        FEditor->MoveCaretToEnd();
    }

    // Sends a press and a release synchronously, so the edit is done when this returns. AText is
    // the character the key produces; Return passes "\r", Delete and Backspace pass nothing.
    void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}, const QString& AText = {})
    {
        QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
        QApplication::sendEvent(FEditor, &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
        QApplication::sendEvent(FEditor, &release);
    }

    // One key event per character, as a keyboard or an input method delivers them.
    void Type(const QString& AText)
    {
        for (qsizetype i = 0; i < AText.size(); ++i) {
            // A surrogate pair goes out as one event with two units; sent singly, the halves would
            // not be characters. The bounds check lets a high surrogate at the very end go alone.
            // For "a" plus a pair, the events start at 0 and 1, and the index then skips 2.
            const qsizetype length = AText[i].isHighSurrogate() && i + 1 < AText.size() ? 2 : 1;
            Key(Qt::Key_unknown, {}, AText.mid(i, length));
            i += length - 1;
        }
    }

    // Comparing hex text keeps breaks and NULs visible in a failure message: "a\r\n" shows as "61
    // 0d 0a".
    static std::string Hex(const QByteArray& ABytes) { return ABytes.toHex(' ').toStdString(); }

    // Members are destroyed in reverse order, so the parent window and its editor are gone before
    // the directory is removed.
    QTemporaryDir FDir;
    QWidget FParent;
    TInkory* FEditor = nullptr;
};

TEST_F(FileBytes, NewLinesOfADocumentWithoutBreaksAreLF)
{
    struct Case {
        const char* Name;
        QByteArray Input, Expected;
    };
    // The Return key carries "\r" in every case, yet the new break follows the breaks the file
    // already has and is LF where it has none.
    const Case cases[] = {
        { "empty file", "", "x\ny" },
        { "one line", "a", "ax\ny" },
        { "CRLF file keeps CRLF", "a\r\nb", "a\r\nbx\r\ny" },
        { "CR file keeps CR", "a\rb", "a\rbx\ry" },
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("doc.txt"), c.Input);
        Open(path);
        Type(QStringLiteral("x"));
        Key(Qt::Key_Return, {}, QStringLiteral("\r"));
        Type(QStringLiteral("y"));
        ASSERT_TRUE(FEditor->SaveToFile(path));
        EXPECT_EQ(Hex(Read(path)), Hex(c.Expected)) << c.Name;
    }
}

TEST_F(FileBytes, TrailingLineBreakOptionKeepsAFileThatEndsWithOne)
{
    // Added to the present options, so the other defaults stay in force.
    FEditor->SetOptions(FEditor->Options() + eoTrailingLineBreak);
    struct Case {
        QByteArray Input;
        QString Typed;
        QByteArray Expected;
    };
    // A file that ends with a break gets no second one, and an empty file stays empty. Typing "y"
    // after "x\r\n" makes a new last line, which then gets a CRLF like the one above it.
    const Case cases[] = {
        { "x\r\n", {}, "x\r\n" },
        { "x\n\n", {}, "x\n\n" },
        { "x\r\n", QStringLiteral("y"), "x\r\ny\r\n" },
        { "x", {}, "x\n" }, // the option's purpose: a missing final break is added
        { "", {}, "" },
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("doc.txt"), c.Input);
        for (int save = 0; save < 2; ++save) { // open and save twice
            Open(path);
            // Only the first round types. The second opens the saved result and must write the
            // same bytes, so the option cannot add another break with each save.
            if (save == 0)
                Type(c.Typed);
            ASSERT_TRUE(FEditor->SaveToFile(path));
            EXPECT_EQ(Hex(Read(path)), Hex(c.Expected)) << Hex(c.Input) << " save " << save;
        }
    }
}

TEST_F(FileBytes, TypedCharactersAreSavedOrTheSaveStopsBeforeWriting)
{
    // A file of only ASCII bytes takes the system's encoding, UTF-8 without mark.
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>";
    const QString xml = Write(QStringLiteral("doc.xml"), header);
    Open(xml);
    Type(QStringLiteral("\u00e9\u20ac\u03bb\u2192\u4e2d"));
    ASSERT_TRUE(FEditor->SaveToFile(xml));
    // The five characters take 2, 3, 2, 3 and 3 bytes in UTF-8, appended to an otherwise unchanged
    // file.
    EXPECT_EQ(Hex(Read(xml)), Hex(header + "\xc3\xa9\xe2\x82\xac\xce\xbb\xe2\x86\x92\xe4\xb8\xad"));

    // Bytes that are not UTF-8 read by the ANSI code page, which has no place for the
    // typed characters but the first two: the save stops and names the first other.
    const QByteArray latin = "caf\xe9\nline";
    const QString path = Write(QStringLiteral("latin.txt"), latin);
    Open(path);
    Type(QStringLiteral("\u00e9\u20ac\u03bb\u2192\u4e2d"));
    try {
        FEditor->SaveToFile(path);
        // Reached only if the save did not throw.
        FAIL() << "saved";
    } catch (const EInkoryEncodingException& AError) {
        EXPECT_EQ(AError.EncodingName, QStringLiteral("windows-1252"));
        EXPECT_EQ(AError.Character, QStringLiteral("\u03bb"));
        EXPECT_EQ(AError.Line, 1);
        EXPECT_TRUE(AError.Message().contains(QStringLiteral("windows-1252"))) << AError.what();
        EXPECT_TRUE(AError.Message().contains(QStringLiteral("\"\u03bb\""))) << AError.what();
        EXPECT_TRUE(AError.Message().contains(QStringLiteral("line 2"))) << AError.what();
    }
    // The failed save must leave the old file byte for byte, and the typed text must still be in
    // the editor for another attempt.
    EXPECT_EQ(Hex(Read(path)), Hex(latin));
    // The two files are doc.xml and latin.txt.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 2) << "no temporary left";
    EXPECT_EQ(FEditor->Lines()->Strings(1), QStringLiteral("line\u00e9\u20ac\u03bb\u2192\u4e2d"));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Saving to a stream fails by the same rule: it throws before the first byte is written.
    EXPECT_THROW(FEditor->SaveToStream(&stream), EInkoryEncodingException);
    EXPECT_TRUE(stream.data().isEmpty());

    // The host answers with another encoding.
    ASSERT_TRUE(FEditor->SaveToFile(path, TEncoding::UTF8()));
    // The whole text is converted, so the old E9 becomes C3 A9 too, and a UTF-8 mark is put in
    // front. The literal is split after the mark because "c", "a" and "f" are hex digits and would
    // be read as part of the last escape.
    EXPECT_EQ(Hex(Read(path)), Hex("\xef\xbb\xbf" "caf\xc3\xa9\nline\xc3\xa9\xe2\x82\xac\xce\xbb\xe2\x86\x92\xe4\xb8\xad"));
}

TEST_F(FileBytes, ANulStaysANulWhereverEditingTakesIt)
{
    struct Case {
        const char* Name;
        QByteArray Input;
        TInkoryTextPosition Caret;
        int Key;
        QByteArray Expected;
    };
    // The byte counts are needed because a plain literal would end at its first NUL. Caret { 3, 1
    // } is behind "ab" on the second line, { 3, 0 } is behind "ab" on the first, and { 1, 1 } is
    // the start of the line with the NUL. The last case guards against SUB and NUL being confused
    // on the way through the editor.
    const Case cases[] = {
        { "Enter before a NUL", QByteArray("x\r\nab\0c", 7), { 3, 1 }, Qt::Key_Return, QByteArray("x\r\nab\r\n\0c", 9) },
        { "Delete joins the line with a NUL", QByteArray("ab\r\n\0c\r\n\0", 9), { 3, 0 }, Qt::Key_Delete,
            QByteArray("ab\0c\r\n\0", 7) },
        { "Backspace joins it", QByteArray("ab\r\n\0c", 6), { 1, 1 }, Qt::Key_Backspace, QByteArray("ab\0c", 4) },
        { "a genuine SUB stays SUB", "x\r\nab\x1a" "c", { 3, 1 }, Qt::Key_Return, "x\r\nab\r\n\x1a" "c" },
    };
    // The cases save before they undo, so undoing past a save has to be allowed.
    FEditor->Undo()->SetOptions(FEditor->Undo()->Options() + uoUndoAfterSave);
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("nul.bin"), c.Input);
        Open(path);
        FEditor->SetTextPosition(c.Caret);
        Key(c.Key, {}, c.Key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        ASSERT_TRUE(FEditor->SaveToFile(path));
        EXPECT_EQ(Hex(Read(path)), Hex(c.Expected)) << c.Name;
        // Undo and redo carry the text back and forth between lines.
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(FEditor->SaveToFile(path));
        EXPECT_EQ(Hex(Read(path)), Hex(c.Input)) << c.Name << ", undone";
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(FEditor->SaveToFile(path));
        EXPECT_EQ(Hex(Read(path)), Hex(c.Expected)) << c.Name << ", redone";
    }
}

} // namespace
