/*
 * Checks that edits can be taken back and repeated with data, caret, selection, bookmarks and
 * change marks in step. Each test edits through typing or the buffer methods, then walks back with
 * Undo and compares the editor's state. Undo can go back several steps, but Redo repeats just the
 * step undone last. One test does the same on a file larger than 2 GiB, where positions no longer
 * fit in 32 bits.
 */
#include "HexEditorTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HexEditorUndo, OverwriteUndoRedo)
{
    auto e = MakeEditor(Bytes({ 0x41, 0x41, 0x41 }));
    EXPECT_EQ(e->UndoDescription(), QStringLiteral("No undo"));
    // Grid row 2 is the first data row. The caret goes to the character field, so typing B writes
    // 42h rather than a hex digit.
    e->DoMoveColRow(e->GetCursorAtPos(1, true).X, 2, true, true);
    TypeText(e.get(), QStringLiteral("B"));
    EXPECT_EQ(e->UndoDescription(), QStringLiteral("Change byte(s)"));
    EXPECT_TRUE(e->ByteChanged(1));
    ASSERT_TRUE(e->Undo());
    EXPECT_EQ(e->DataAt(1), 0x41);
    EXPECT_FALSE(e->ByteChanged(1));
    EXPECT_EQ(e->CaretPosition(), 1);
    EXPECT_TRUE(e->InCharField());
    EXPECT_FALSE(e->Modified());
    ASSERT_TRUE(e->CanRedo());
    ASSERT_TRUE(e->Redo());
    EXPECT_EQ(e->DataAt(1), 0x42);
    EXPECT_TRUE(e->ByteChanged(1));
    EXPECT_TRUE(e->Modified());
    // The one step has been repeated already, so there is nothing further to redo.
    EXPECT_FALSE(e->Redo());
}

TEST(HexEditorUndo, OnlyTheLastUndoneStepComesBack)
{
    auto e = MakeEditor(QByteArray(4, '\0'));
    e->SetInsertMode(true);
    e->InsertBuffer("a", 1, 0);
    // Both inserts go to position 0, so the data starts with "ba". Two undos take out b, then a,
    // and the redo brings back a, the step undone last.
    e->InsertBuffer("b", 1, 0);
    e->Undo();
    e->Undo();
    EXPECT_EQ(e->AsText(), QByteArray(4, '\0'));
    EXPECT_TRUE(e->Redo());
    EXPECT_EQ(e->AsText(), "a" + QByteArray(4, '\0'));
    EXPECT_FALSE(e->Redo());
    // Undoing again makes a redo step available, so the check below shows that the new insert
    // removes it.
    e->Undo();
    e->InsertBuffer("c", 1, 0);
    EXPECT_FALSE(e->CanRedo()) << "a new edit drops the redo step";
}

TEST(HexEditorUndo, OldestStepsAreDroppedAtTheLimit)
{
    auto e = MakeEditor(QByteArray(8, '\0'));
    e->InsertBuffer("a", 1, 0);
    // A step's size in the storage is measured, not assumed: it is what the second insert adds to
    // the first.
    const qint64 first = e->UndoStorage().Size();
    e->InsertBuffer("a", 1, 0);
    const qint64 step = e->UndoStorage().Size() - first;
    e->ResetUndo();
    // Room for two and a half steps: the limit applies before a step is added, so the
    // storage holds three steps just after adding and the fourth drops the first.
    e->SetMaxUndo(int(step * 5 / 2));
    for (int i = 0; i < 3; ++i)
        e->InsertBuffer("a", 1, 0);
    EXPECT_EQ(e->UndoStorage().Count(), 3);
    e->InsertBuffer("a", 1, 0);
    EXPECT_EQ(e->UndoStorage().Count(), 3);
    int undone = 0;
    while (e->Undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    // The data had 8 bytes, grew by 2 while measuring and by 4 after the reset, which makes 14.
    // Three undone inserts leave 11, as the dropped step can no longer be taken back.
    EXPECT_EQ(e->DataSize(), 11);
}

TEST(HexEditorUndo, BookmarksFollowInsertsAndRemovals)
{
    auto e = MakeEditor(QByteArray(40, '\0'));
    e->SetBookmarkValues(0, 5, false);
    e->SetBookmarkValues(1, 20, false);
    // Four bytes inserted at 10 push the bookmark at 20 to 24, while the one at 5 lies before them
    // and stays.
    e->InsertBuffer("abcd", 4, 10);
    EXPECT_EQ(e->GetBookmark(0).Position, 5);
    EXPECT_EQ(e->GetBookmark(1).Position, 24);
    e->Undo();
    EXPECT_EQ(e->GetBookmark(0).Position, 5);
    EXPECT_EQ(e->GetBookmark(1).Position, 20);

    // Removing 10..13 moves the later bookmark back; undoing leaves the earlier one.
    e->SetSelection(10, 10, 13);
    e->DeleteSelection();
    EXPECT_EQ(e->GetBookmark(1).Position, 16);
    e->Undo();
    EXPECT_EQ(e->GetBookmark(0).Position, 5);
    EXPECT_EQ(e->GetBookmark(1).Position, 20);

    // Replacing 10..11 by five bytes moves bookmarks after the replaced bytes by three.
    e->SetSelection(10, 10, 11);
    e->ReplaceSelection("vwxyz", 5);
    EXPECT_EQ(e->GetBookmark(0).Position, 5);
    EXPECT_EQ(e->GetBookmark(1).Position, 23);
    e->Undo();
    EXPECT_EQ(e->GetBookmark(1).Position, 20);
}

TEST(HexEditorUndo, DeletingEverythingCanBeUndone)
{
    const QByteArray data = Bytes({ 1, 2, 3, 4, 5 });
    auto e = MakeEditor(data);
    e->SelectAll();
    e->DeleteSelection();
    EXPECT_EQ(e->DataSize(), 0);
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->AsText(), data);
    EXPECT_EQ(e->SelectedCount(), 5) << "the selection comes back";
    // One step covers the whole deletion, so a second undo finds nothing and leaves the data
    // alone.
    EXPECT_FALSE(e->Undo());
    EXPECT_EQ(e->AsText(), data);
}

TEST(HexEditorUndo, ReplaceAndAppendRoundTrip)
{
    const QByteArray data = Bytes({ 1, 2, 3, 4, 5 });
    auto e = MakeEditor(data);
    // Bytes 1 to 3 hold the values 2, 3 and 4, which two characters replace. The data shrinks by
    // one byte.
    e->SetSelection(1, 1, 3);
    e->ReplaceSelection("xy", 2);
    EXPECT_EQ(e->AsText(), Bytes({ 1, 'x', 'y', 5 }));
    e->AppendBuffer("zz", 2);
    EXPECT_EQ(e->AsText(), Bytes({ 1, 'x', 'y', 5, 'z', 'z' }));
    e->Undo();
    e->Undo();
    EXPECT_EQ(e->AsText(), data);
    // The replacement was undone last, so it is what comes back, without the appended bytes.
    e->Redo();
    EXPECT_EQ(e->AsText(), Bytes({ 1, 'x', 'y', 5 }));
}

TEST(HexEditorUndo, UpdateBracketsSuppressRecording)
{
    auto e = MakeEditor(QByteArray(4, '\0'));
    e->UndoBeginUpdate();
    e->InsertBuffer("a", 1, 0);
    // An edit inside the bracket still changes the data and marks it modified, but leaves no step,
    // and closing the bracket does not add one later.
    EXPECT_FALSE(e->CanUndo());
    EXPECT_TRUE(e->Modified());
    e->UndoEndUpdate();
    EXPECT_FALSE(e->CanUndo());
}

// A sparse file beyond 2 GiB, made at test time: shown and edited past the 32-bit limit.
TEST(HexEditorLargeFile, EditsPastTwoGiB)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    const qint64 size = 3LL * 1024 * 1024 * 1024;
    // This is 2^31 + 12345, just beyond what a signed 32-bit number holds. In hex it is 80003039,
    // the offset text expected below.
    const qint64 far = 2LL * 1024 * 1024 * 1024 + 12345;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the bytes, so the file takes little space where
        // sparse files work. Where it fails the test is skipped.
        if (!f.resize(size))
            GTEST_SKIP() << "no sparse files here";
        f.seek(far);
        f.write("\x5A", 1);
    }
    THexEditor e;
    e.resize(900, 300);
    e.LoadFromFile(path);
    ASSERT_EQ(e.DataSize(), size);
    // The two extra rows are those above the data, as the first data row is grid row 2.
    EXPECT_EQ(e.RowCount(), size / 16 + 2);
    EXPECT_EQ(e.DataAt(far), 0x5A);
    e.SetSelectionStart(far);
    EXPECT_EQ(e.CaretPosition(), far);
    // Setting the position must also have scrolled it into view, otherwise the grab below would
    // not paint rows that far down.
    EXPECT_GE(e.DisplayEnd(), far);
    e.grab(); // paints rows past 2 GiB
    TypeText(&e, QStringLiteral("C3"));
    EXPECT_EQ(e.DataAt(far), 0xC3);
    EXPECT_EQ(e.CaretPosition(), far + 1);
    e.SetInsertMode(true);
    e.InsertBuffer("ab", 2, far);
    EXPECT_EQ(e.DataSize(), size + 2);
    // The two bytes inserted at this position push the typed byte two places on.
    EXPECT_EQ(e.DataAt(far + 2), 0xC3);
    EXPECT_EQ(e.GetOffsetString(far), QStringLiteral("0x80003039"));
    // Steps come back in reverse order, so the insert has to go before the typed byte can be
    // restored at its old position.
    ASSERT_TRUE(e.Undo()); // the insert
    ASSERT_TRUE(e.Undo()); // the typed byte
    EXPECT_EQ(e.DataAt(far), 0x5A);
    EXPECT_EQ(e.DataSize(), size);
}

// A byte typed in hex is one undo step: undone, the data is as before and the caret is
// back on the byte's first digit, so typing again replaces the same byte.
TEST(HexEditorUndo, ATypedByteIsOneStepAndUndoReturnsToItsFirstDigit)
{
    // In overwrite mode the two digits replace the first byte, and in insert mode they make a new
    // byte before it. Both must count as a single step.
    for (const bool insert : { false, true }) {
        auto e = MakeEditor(Bytes({ 0x41, 0x42, 0x43 }));
        e->SetInsertMode(insert);
        e->DoMoveColRow(e->GetCursorAtPos(0, false).X, 2, true, true);
        TypeText(e.get(), QStringLiteral("a5"));
        ASSERT_TRUE(e->Undo());
        EXPECT_EQ(e->AsText(), Bytes({ 0x41, 0x42, 0x43 })) << insert;
        EXPECT_EQ(e->CaretPosition(), 0) << insert;
        EXPECT_FALSE(e->Modified()) << insert;
        // Typing again shows that the caret is on the first digit: from the second digit, "4a"
        // would not give one byte 4Ah at the front.
        TypeText(e.get(), QStringLiteral("4a"));
        EXPECT_EQ(e->AsText(), insert ? Bytes({ 0x4a, 0x41, 0x42, 0x43 }) : Bytes({ 0x4a, 0x42, 0x43 })) << insert;
        ASSERT_TRUE(e->Undo());
        EXPECT_EQ(e->AsText(), Bytes({ 0x41, 0x42, 0x43 })) << insert;
        // Both typed bytes have been undone, so a step left over here would mean that a digit was
        // recorded by itself.
        EXPECT_FALSE(e->CanUndo()) << insert;
    }
}
