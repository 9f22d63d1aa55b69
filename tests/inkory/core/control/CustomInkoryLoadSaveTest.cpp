// Loading, saving and text access.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/InkoryLinesPrefetch.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "tests/inkory/core/buffer/LoadCases.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh editor and a temporary folder that is deleted with the fixture. FDir is
// declared before FEditor, so the editor is destroyed first, while the folder still exists.
class LoadSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // A fixed size and a shown widget give the tests a real viewport, which those counting
        // visible lines or rendering the text rely on.
        FEditor.resize(400, 300);
        FEditor.show();
    }

    QString Write(const QString& AName, const QByteArray& AContent) { return WriteTestFile(FDir, AName, AContent); }

    static QByteArray Read(const QString& APath) { return ReadTestFile(APath); }

    QTemporaryDir FDir;
    TInkory FEditor;
};

TEST_F(LoadSave, EmptyFileGivesOneEmptyLine)
{
    FEditor.LoadFromFile(Write("empty.txt", {}));
    EXPECT_EQ(FEditor.Lines()->Count(), 1);
    EXPECT_TRUE(FEditor.IsEmpty());
    EXPECT_TRUE(FEditor.Text().isEmpty());
    EXPECT_FALSE(FEditor.ReadOnly());
}

// The old text may be dropped only once the file has been opened, so a failed load leaves the
// editor as it was.
TEST_F(LoadSave, MissingFileRaisesAndKeepsTheText)
{
    FEditor.SetText(QStringLiteral("kept"));
    EXPECT_THROW(FEditor.LoadFromFile(FDir.filePath("missing.txt")), Exception);
    EXPECT_EQ(FEditor.Text(), QStringLiteral("kept"));
}

TEST_F(LoadSave, ProgressTurnsWordWrapOffForLargeFiles)
{
    // The threshold lies between the two files: 1000 bytes load without progress and keep word
    // wrap, 20000 bytes load with it and switch word wrap off.
    FEditor.SetFileMinShowProgressSize(2048);
    FEditor.WordWrap()->SetActive(true);
    FEditor.LoadFromFile(Write("small.txt", QByteArray(1000, 'a')));
    EXPECT_TRUE(FEditor.WordWrap()->Active());
    int progressCalls = 0;
    FEditor.Events().OnLoadingProgress = [&progressCalls](QObject*, bool&) { ++progressCalls; };
    FEditor.SetFileMaxReadBufferSize(1024);
    // Replacing the byte at index 50 with a line break gives two lines, of 50 and 19949
    // characters.
    FEditor.LoadFromFile(Write("large.txt", QByteArray(20000, 'b').replace(50, 1, "\n")));
    EXPECT_FALSE(FEditor.WordWrap()->Active());
    EXPECT_FALSE(FEditor.Lines()->ShowProgress()) << "progress ends with the load";
}

// A large text opened in simple mode and switched out of it gets the colours and the
// folding column of a text opened without it, also past the lines scanned at once.
TEST_F(LoadSave, LeavingSimpleModeAfterALargeLoadHighlightsTheText)
{
    QByteArray content;
    // The number makes each line different, so a picture taken at the wrong scroll position would
    // not match.
    for (int i = 0; i < 30000; ++i)
        content += "/* block " + QByteArray::number(i) + " */ int f(int x) { return x; } // tail\n";
    const QString path = Write("large.cpp", content);
    // Renders the viewport into an image, so that colours and the folding column are compared
    // pixel by pixel.
    const auto frame = [this] {
        QImage image(FEditor.viewport()->size(), QImage::Format_RGB32);
        FEditor.viewport()->render(&image);
        return image;
    };
    // A blinking caret could make two otherwise equal frames differ.
    FEditor.Caret()->SetVisible(false);
    FEditor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    FEditor.LoadFromFile(path);
    FEditor.GoToLineAndSetPosition(25000, 1, rpMiddle);
    const QImage highlighted = frame();

    // The handler runs as part of the load, so the editor is already in simple mode when
    // LoadFromFile returns.
    FEditor.Events().OnAfterLoadFromStream = [this](QObject*, QIODevice*, TEncoding*) { FEditor.SetSimpleMode(true); };
    FEditor.LoadFromFile(path);
    FEditor.GoToLineAndSetPosition(25000, 1, rpMiddle);
    const QImage plain = frame();
    // Without a visible difference here, the final comparison would pass even if leaving simple
    // mode did nothing.
    ASSERT_NE(plain, highlighted) << "simple mode kept the colours";
    FEditor.SetSimpleMode(false);
    EXPECT_EQ(frame(), highlighted) << "leaving simple mode does not paint as an open without it";
}

// A text read ahead is taken over as the load of the file would give it; the file is
// still opened, and a text read with another buffer size is not taken but read again.
TEST_F(LoadSave, ATextReadAheadIsTakenOverAsTheLoadWouldGiveIt)
{
    // A UTF-8 byte order mark, a two-byte character and CRLF breaks, so that encoding and line
    // break both have to be carried over. The literal is split after \xBF because a hex escape
    // takes in as many hex digits as follow, and "caf" consists of them.
    const QString path = Write("ahead.txt",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9\r\nsecond\r\n");
    const QString other = Write("other.txt", "other\n");
    TInkoryPrefetchLimits limits;
    // A text read ahead is accepted only if its buffer size equals the editor's, so the limits
    // take the value from the editor.
    limits.BufferSize = FEditor.FileMaxReadBufferSize();
    TInkoryLinesPrefetch prefetch({ path, other }, limits);
    ASSERT_TRUE(LoadedSoon(prefetch, 2));
    // Loads the same file the ordinary way, as the reference for text and encoding.
    TInkory inPlace;
    inPlace.LoadFromFile(path);
    // Gives the takeover something to replace: neither this text nor an undo step leading back to
    // it may remain.
    FEditor.SetText(QStringLiteral("earlier"));
    int afterLoad = 0;
    FEditor.Events().OnAfterLoadFromStream = [&afterLoad](QObject*, QIODevice*, TEncoding*) { ++afterLoad; };
    std::optional<TInkoryLoadedText> text = prefetch.Take(path);
    ASSERT_TRUE(text.has_value());
    FEditor.LoadFromFile(path, std::move(*text));
    EXPECT_EQ(afterLoad, 1);
    EXPECT_EQ(FEditor.Text(), inPlace.Text());
    EXPECT_EQ(FEditor.Lines()->Encoding(), inPlace.Lines()->Encoding());
    EXPECT_EQ(FEditor.Lines()->LineBreak(), lbCRLF);
    EXPECT_FALSE(FEditor.Modified());
    EXPECT_FALSE(FEditor.CanUndo());
    EXPECT_FALSE(FEditor.LoadIncomplete());

    text = prefetch.Take(other);
    ASSERT_TRUE(text.has_value());
    // The size no longer matches the editor's, so the text of the other file is refused although
    // it was handed over, and the file at path is read instead.
    text->BufferSize = 1024;
    FEditor.LoadFromFile(path, std::move(*text)); // not other's text: the file is read
    EXPECT_EQ(FEditor.Text(), inPlace.Text());

    ASSERT_TRUE(QFile::remove(path));
    TInkoryLoadedText stale;
    // The matching size makes this text acceptable in itself, so the exception can only come from
    // opening the removed file.
    stale.BufferSize = FEditor.FileMaxReadBufferSize();
    try {
        FEditor.LoadFromFile(path, std::move(stale));
        ADD_FAILURE() << "a file gone raises";
    } catch (const Exception& AError) {
        EXPECT_TRUE(AError.Message().startsWith(QStringLiteral("Cannot open file \"%1\".").arg(path)));
    }
}

TEST_F(LoadSave, CancelledLoadIsReadOnlyAndNeverSavedOverItsFile)
{
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += "line " + QByteArray::number(i) + "\n";
    const QString path = Write("big.txt", content);
    // Both sizes are far below that of the file, so progress is shown and the load takes several
    // reads, which leaves room to cancel part way.
    FEditor.SetFileMinShowProgressSize(1024);
    FEditor.SetFileMaxReadBufferSize(1024);
    // Painting the progress serves as the hook into the running load: the first call already
    // cancels it.
    FEditor.Lines()->PaintProgress = [this](QObject*) { FEditor.Lines()->SetLoadingCancelled(true); };
    int afterLoad = 0;
    FEditor.Events().OnAfterLoadFromStream = [&afterLoad](QObject*, QIODevice*, TEncoding*) { ++afterLoad; };
    FEditor.LoadFromFile(path);
    EXPECT_EQ(afterLoad, 1) << "the host hears of the load";
    EXPECT_TRUE(FEditor.LoadIncomplete());
    EXPECT_TRUE(FEditor.ReadOnly());
    EXPECT_LT(FEditor.Lines()->Count(), 5000);
    // Saving the partial text over its own file would destroy the lines that were not loaded, so
    // it raises and the file keeps its content.
    EXPECT_THROW(FEditor.SaveToFile(path), Exception);
    EXPECT_EQ(Read(path), content);
    // The partial text may still go to another file.
    EXPECT_TRUE(FEditor.SaveToFile(FDir.filePath("part.txt")));
}

TEST_F(LoadSave, SaveFailureLeavesTheOldFile)
{
    const QString path = Write("doc.txt", "old text\n");
    FEditor.SetText(QString(200000, u'x'));
    FEditor.SetModified(true);
    // The write runs into the file-size limit half way; the old file stays as it was.
    bool raised = false;
    {
        // The limit of 65536 bytes is well below the 200000 characters to be written. It lasts
        // only for this block, so the checks afterwards run without it.
        const TFileSizeLimit limit(65536);
        try {
            FEditor.SaveToFile(path);
        } catch (const Exception&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(Read(path), QByteArray("old text\n"));
    EXPECT_TRUE(FEditor.Modified());
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList { "doc.txt" }) << "no temporary left";

    // A folder that cannot exist (its parent is a file) fails to open.
    EXPECT_THROW(FEditor.SaveToFile(path + "/inside.txt"), Exception);
}

TEST_F(LoadSave, SaveCancelledByTheHostWritesNothing)
{
    FEditor.SetText(QStringLiteral("text"));
    FEditor.SetModified(true);
    // A cancel by the host is not an error: SaveToFile returns false instead of raising, creates
    // no file and leaves the text modified.
    FEditor.Events().OnBeforeSaveToFile = [](QObject*, const QString&, TEncoding*&, bool& ACancel) { ACancel = true; };
    const QString path = FDir.filePath("none.txt");
    EXPECT_FALSE(FEditor.SaveToFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(FEditor.Modified());
    FEditor.Events().OnBeforeSaveToFile = nullptr;
    EXPECT_TRUE(FEditor.SaveToFile(path));
    EXPECT_FALSE(FEditor.Modified());
    EXPECT_EQ(Read(path), QByteArray("text"));
}

TEST_F(LoadSave, SelectionOffsetsAndText)
{
    FEditor.SetText(QStringLiteral("ab\r\ncd\r\nef"));
    FEditor.SetSelectionStartPosition({ 2, 0 });
    FEditor.SetSelectionEndPosition({ 2, 2 });
    EXPECT_EQ(FEditor.SelectedText(), QStringLiteral("b\r\ncd\r\ne"));
    // Offsets count both characters of a CRLF. The 'b' is at 1, and the selection takes 1 + 2 + 2
    // + 2 + 1 = 8 characters: "b", a break, "cd", a break and "e".
    EXPECT_EQ(FEditor.SelectionStart(), 1);
    EXPECT_EQ(FEditor.SelectionLength(), 8);
    EXPECT_EQ(FEditor.SelectionLineCount(), 3);
    // Start and length, set in this order, must give back the same two positions as before.
    FEditor.SetSelectionStart(FEditor.SelectionStart());
    FEditor.SetSelectionLength(8);
    EXPECT_EQ(FEditor.SelectionStartPosition(), (TInkoryTextPosition { 2, 0 }));
    EXPECT_EQ(FEditor.SelectionEndPosition(), (TInkoryTextPosition { 2, 2 }));
    FEditor.MoveCaretToEnd();
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 3, 2 }));
    EXPECT_EQ(FEditor.CaretIndex(), 10);
    // Offset 4 comes after "ab" and its two-character break, so it is the first character of the
    // second line.
    FEditor.SetCaretIndex(4);
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 1, 1 }));
}

TEST_F(LoadSave, ColumnSelectionPadsShortLines)
{
    FEditor.SetText(QStringLiteral("abcdef\nab\nabcdef\nx"));
    FEditor.Selection()->SetMode(smColumn);
    // The block covers Char 2 to 4 of the first three lines. "ab" reaches into it with one
    // character and is padded to "b  ", so the rows keep equal width.
    FEditor.SetSelectionStartPosition({ 2, 0 });
    FEditor.SetSelectionEndPosition({ 5, 2 });
    EXPECT_EQ(FEditor.SelectedText(), QStringLiteral("bcd\nb  \nbcd\n"));
    // Now the block is Char 3 and 4 of the last three lines. "ab" ends before it and gives an
    // empty row without padding, and so does "x".
    FEditor.SetSelectionStartPosition({ 3, 1 });
    FEditor.SetSelectionEndPosition({ 5, 3 });
    EXPECT_EQ(FEditor.SelectedText(), QStringLiteral("\ncd\n")) << "a line that does not reach the block stays empty";
}

TEST_F(LoadSave, EmptinessAndCounts)
{
    FEditor.SetText(QStringLiteral("  \nx"));
    EXPECT_FALSE(FEditor.IsEmpty());
    FEditor.SetText(QStringLiteral("one two3 three, four\n\u00e4hnlich"));
    EXPECT_EQ(FEditor.WordCount(), 4) << "two3 holds a digit";
    // Blanks and the line break are not counted: 3 + 4 + 6 + 4 for the first line, with its comma,
    // and 7 for the second make 24.
    EXPECT_EQ(FEditor.CharacterCount(), 24);
}

TEST_F(LoadSave, GoToLinesByIndexAndByTheNumberALineHadWhenLoaded)
{
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content += "line " + QByteArray::number(i) + "\n";
    const QString path = Write("lines.txt", content);
    FEditor.LoadFromFile(path);
    FEditor.SetFullFilename(path);
    const int visible = FEditor.VisibleLineCount();
    // The argument is an index from 0 while TopLine is a number from 1, so index 50 at the top
    // gives 51.
    FEditor.GoToLineAndSetPosition(50, 3, rpTop);
    EXPECT_EQ(FEditor.TopLine(), 51);
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 3, 50 }));
    FEditor.GoToLineAndSetPosition(50, 1, rpBottom);
    // The target is the last visible row. With 10 visible lines, for example, the top would be 42
    // and the window would show 42 to 51.
    EXPECT_EQ(FEditor.TopLine(), 51 - visible + 1);

    // Lines inserted above keep the loaded numbers of the lines below.
    FEditor.Lines()->Insert(0, QStringLiteral("inserted"));
    // The line loaded at index 60 now stands at 61, because of the line inserted above it.
    FEditor.GoToOriginalLineAndSetPosition(60, 1, rpMiddle);
    EXPECT_EQ(FEditor.TextPosition().Line, 61);
    // A file whose line no longer reads as expected is loaded again first.
    content.replace("line 60\n", "changed\n");
    Write("lines.txt", content);
    FEditor.GoToOriginalLineAndSetPosition(60, 1, rpMiddle, QStringLiteral("changed"));
    EXPECT_EQ(FEditor.TextPosition().Line, 60);
    EXPECT_EQ(FEditor.Lines()->Strings(60), QStringLiteral("changed"));
    FEditor.GoToOriginalLineAndSetPosition(5000, 1, rpMiddle);
    EXPECT_EQ(FEditor.TextPosition().Line, 60) << "a number no line has changes nothing";
}

TEST_F(LoadSave, SavingClearsUndoButKeepsRedo)
{
    FEditor.InsertText(QStringLiteral("a"));
    FEditor.InsertText(QStringLiteral("b"));
    // Two inserts and one undo leave one step on each side, so the effect of saving on undo and on
    // redo can be told apart.
    FEditor.DoUndo();
    ASSERT_TRUE(FEditor.CanUndo());
    ASSERT_TRUE(FEditor.CanRedo());
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    FEditor.SaveToStream(&stream, nullptr, true);
    EXPECT_EQ(stream.data(), QByteArray("a"));
    EXPECT_FALSE(FEditor.CanUndo());
    EXPECT_TRUE(FEditor.CanRedo());
    EXPECT_FALSE(FEditor.Modified());
}

TEST_F(LoadSave, TrimmingOnSaveTrimsTheTextThroughUndo)
{
    FEditor.SetText(QStringLiteral("ab  \ncd \t\nef"));
    FEditor.SetOptions(FEditor.Options() + eoTrimTrailingSpaces);
    // Without this option saving clears the undo steps, as the test before this one shows, and the
    // trimming could not be taken back.
    FEditor.Undo()->SetOptions(FEditor.Undo()->Options() + uoUndoAfterSave);
    const QString path = FDir.filePath("trimmed.txt");
    ASSERT_TRUE(FEditor.SaveToFile(path));
    EXPECT_EQ(Read(path), QByteArray("ab\ncd\nef"));
    EXPECT_EQ(FEditor.Text(), QStringLiteral("ab\ncd\nef")) << "the text shows what was saved";
    // The trimming of both lines is one undo step, and it is still there after the save.
    FEditor.DoUndo();
    EXPECT_EQ(FEditor.Text(), QStringLiteral("ab  \ncd \t\nef"));
}

} // namespace
