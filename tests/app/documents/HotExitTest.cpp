/*
 * Checks how unsaved work passes from one session to the next. SaveAll(true) writes modified
 * documents to copies in the hot-save folder, and each control then names its copy in HotFilename.
 * A restart is played by destroying the manager, deleting its pages and opening the stored name
 * pairs with a new manager. The other cases cover a folder that cannot be created, text its
 * encoding cannot hold, and the bytes of a copy.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "inkory/core/buffer/InkoryLines.h"

using THotExitTest = TDocumentsTest;

namespace {

// The pair a restart needs for one document. An unnamed document has only HotFilename, an
// unmodified one only Filename.
struct TStoredDocument {
    QString Filename;
    QString HotFilename;
};

} // namespace

TEST_F(THotExitTest, UnsavedWorkSurvivesARestartNamedAndUnnamed)
{
    // Equal file names in two folders would collide if a copy were named after the file name
    // alone.
    QDir().mkpath(Dir.filePath("one"));
    QDir().mkpath(Dir.filePath("two"));
    const QString a = File("one/same.txt", "first"), b = File("two/same.txt", "second");
    const QString clean = File("clean.txt", "clean");
    Editor->Open(a);
    Editor->Open(b);
    Editor->Open(clean);
    TsTabSheet* unnamed = Editor->New();
    Edit(Text(0), "1");
    Edit(Text(1), "2");
    Edit(unnamed->FEditor, "new text");

    Editor->SaveAll(true);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(ReadTestFile(a), "first"); // the files themselves are untouched
    EXPECT_EQ(ReadTestFile(b), "second");

    QString hotSaves;
    GetHotSavesPath(hotSaves);
    // Copies hold the user's text, so neither the folder nor a copy may grant group or others
    // anything.
    const auto othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(hotSaves) & othersMay);
    // The names must be collected now, because the controls go away with their pages below.
    QList<TStoredDocument> stored;
    QStringList hotNames;
    for (int i = 0; i < Editor->DocumentCount(); ++i) {
        TInkory* editor = Text(i);
        stored.append({ editor->FullFilename(), editor->HotFilename() });
        if (!editor->HotFilename().isEmpty()) {
            hotNames.append(editor->HotFilename());
            EXPECT_TRUE(editor->HotFilename().startsWith(hotSaves));
            EXPECT_FALSE(QFile::permissions(editor->HotFilename()) & othersMay);
        }
    }
    ASSERT_EQ(hotNames.size(), 3);
    EXPECT_EQ(hotNames.removeDuplicates(), 0); // two "same.txt" documents, two copies
    EXPECT_TRUE(stored[2].HotFilename.isEmpty()); // unmodified: no copy

    // The next start.
    Editor.reset();
    // Deleting a page takes it out of the tab widget, so index 0 is the next document each time
    // until only the new-file tab is left.
    while (Pages->count() > 1)
        delete Pages->widget(0);
    Editor = MakeEditor(Pages);
    for (const TStoredDocument& document : stored) {
        TEditorOpenParams params = TEditorOpenParams::New();
        params.Filename = document.Filename;
        params.HotFilename = document.HotFilename;
        params.StartUp = true;
        Editor->Open(params);
    }
    ASSERT_EQ(Editor->DocumentCount(), 4);
    // Text comes from the copy while the name stays that of the original file, and the document
    // still counts as modified.
    EXPECT_EQ(Text(0)->Text(), "1first");
    EXPECT_EQ(Text(0)->FullFilename(), a);
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_EQ(Text(1)->Text(), "2second");
    EXPECT_EQ(Text(1)->FullFilename(), b);
    EXPECT_FALSE(Text(2)->Modified());
    EXPECT_EQ(Text(3)->Text(), "new text");
    EXPECT_TRUE(Text(3)->FullFilename().isEmpty());
    EXPECT_TRUE(Text(3)->Modified());
    EXPECT_EQ(Captions()[3], "Untitled1~");
    // Kept until a state that no longer needs them is written.
    EXPECT_EQ(QDir(hotSaves).entryList(QDir::Files).size(), 3);
}

TEST_F(THotExitTest, AFailedCopyIsReportedAndNotHandedOn)
{
    Editor->Open(File("a.txt", "a"));
    Edit(Text(0));
    QString hotSaves;
    GetHotSavesPath(hotSaves);
    // The order matters: mkpath ensures the parent folders, then any file or empty folder of that
    // name is cleared, so that a plain file can take the place of the folder and block it.
    QDir().mkpath(hotSaves.chopped(1));
    QFile::remove(hotSaves.chopped(1));
    QDir().rmdir(hotSaves);
    WriteTestFile(Dir, "settings/HotSaves", "a file where the folder should be");
    Editor->SaveAll(true);
    EXPECT_EQ(Errors.size(), 1);
    // An empty name keeps a restart from being sent to a copy that was never written.
    EXPECT_TRUE(Text(0)->HotFilename().isEmpty());
    EXPECT_TRUE(Text(0)->Modified());
}

TEST_F(THotExitTest, TextItsEncodingCannotHoldIsKeptInUTF8)
{
    Editor->Open(File("latin.txt", "caf\xe9\n")); // not UTF-8: read by the ANSI code page
    Edit(Text(0), QStringLiteral("\u03b1"));
    Editor->SaveAll(true);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QByteArray copy = ReadTestFile(Text(0)->HotFilename());
    // The copy starts with the UTF-8 byte order mark, then the alpha, and the single byte e9 has
    // become c3 a9. The literal is split because the hex escape before "caf" would otherwise
    // swallow those letters as digits.
    EXPECT_TRUE(copy.startsWith("\xef\xbb\xbf\xce\xb1"
                                "caf\xc3\xa9"))
        << copy.toStdString();
}

// A copy holds the bytes a save would write (trailing blanks trimmed, the final line
// break) and leaves the document itself as it was.
TEST_F(THotExitTest, ACopyIsWhatASaveWouldWriteWithoutTouchingTheDocument)
{
    Editor->Open(File("blanks.txt", "one  \ntwo\t\nthree"));
    TInkory* editor = Text(0);
    TInkoryOptions options = editor->Options();
    options.Include(eoTrimTrailingSpaces);
    options.Include(eoTrailingLineBreak);
    editor->SetOptions(options);
    editor->SetTextPosition({ 4, 2 });
    Edit(editor, "!");
    Editor->SaveAll(true);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(ReadTestFile(editor->HotFilename()), "one\ntwo\nthr!ee\n");
    // Reads the lines from the buffer itself, where the blanks that the copy lost must still be
    // present.
    const auto lines = [editor] {
        QStringList all;
        for (int i = 0; i < editor->Lines()->Count(); ++i)
            all.append(editor->Lines()->Strings(i));
        return all;
    };
    EXPECT_EQ(lines(), QStringList({ "one  ", "two\t", "thr!ee" }));
    EXPECT_TRUE(editor->Modified());
}
