/*
 * Drives a THexEditor through keys, clipboard, resizing, loading and saving, and compares its
 * bytes, caret and error texts with fixed expectations. The key tables run one pattern: build a
 * fresh editor, choose the settings, place the caret by turning a byte position into a grid cell,
 * send the keys, compare. File tests work inside a QTemporaryDir, so their files disappear with
 * the test. Failure tests check the state left behind as well as the exception, because a refused
 * or cancelled operation has a defined outcome here.
 */
#include "HexEditorTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Every byte equals its own offset, so a lost, doubled or shifted byte shows up at once in a
// comparison.
const QByteArray Ten = Bytes({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
}

TEST(HexEditorEditing, TypingInBothModes)
{
    struct Case {
        const char* Name;
        bool Insert;
        bool CharField;
        qint64 Caret;
        const char* Typed;
        QByteArray Expected;
        qint64 CaretAfter;
    };
    // In the hex field two digits make one byte: "A5" at 3 replaces byte 3 and leaves the caret on
    // 4, while "71" in insert mode adds a single byte, giving eleven. In the character field one
    // key is one byte, so "AB" at 1 ends at 3. The append case starts at 10, one past the last
    // byte, a place the caret can hold only in insert mode.
    const Case cases[] = {
        { "overwrite two digits", false, false, 3, "A5", Bytes({ 0, 1, 2, 0xA5, 4, 5, 6, 7, 8, 9 }), 4 },
        { "insert nibble then low", true, false, 3, "71", Bytes({ 0, 1, 2, 0x71, 3, 4, 5, 6, 7, 8, 9 }), 4 },
        { "overwrite a character", false, true, 1, "AB", Bytes({ 0, 'A', 'B', 3, 4, 5, 6, 7, 8, 9 }), 3 },
        { "append a character", true, true, 10, "z", Ten + "z", 11 },
        { "insert characters", true, true, 0, "ab", "ab" + Ten, 2 },
        { "control characters are masked", false, true, 0, "\t\r", Ten, 0 },
        { "a non-digit in the hex field", false, false, 0, "x", Ten, 0 },
    };
    for (const Case& c : cases) {
        auto e = MakeEditor(Ten);
        // The mode comes before the caret is placed, because position 10 of ten bytes does not
        // exist in overwrite mode.
        e->SetInsertMode(c.Insert);
        const TGridCoord cell = e->GetCursorAtPos(c.Caret, c.CharField);
        e->DoMoveColRow(cell.X, cell.Y, true, true);
        // A misplaced caret would make the byte comparison meaningless, so this assertion ends the
        // test instead of going on.
        ASSERT_EQ(e->CaretPosition(), c.Caret) << c.Name;
        TypeText(e.get(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(e->AsText(), c.Expected) << c.Name;
        EXPECT_EQ(e->CaretPosition(), c.CaretAfter) << c.Name;
    }
}

TEST(HexEditorEditing, OverwriteMarksChangedBytesAndInvalidKeysAreReported)
{
    auto e = MakeEditor(Ten);
    int invalid = 0;
    e->OnInvalidKey = [&](QObject*) { ++invalid; };
    // Byte 3 lies in the first data row, which is grid row 2, so only the column has to be looked
    // up.
    e->DoMoveColRow(e->GetCursorAtPos(3, false).X, 2, true, true);
    // The digits complete byte 3 and move the caret to byte 4. The "x" is no hex digit, so it
    // reaches OnInvalidKey once and leaves byte 4 unmarked.
    TypeText(e.get(), QStringLiteral("A5x"));
    EXPECT_TRUE(e->ByteChanged(3));
    EXPECT_FALSE(e->ByteChanged(4));
    EXPECT_EQ(invalid, 1);
    EXPECT_TRUE(e->Modified());
    e->SetInsertMode(true);
    EXPECT_FALSE(e->ByteChanged(3)) << "switching mode clears the marks";
}

TEST(HexEditorEditing, DeleteAndBackspaceKeys)
{
    struct Case {
        const char* Name;
        bool Insert;
        int Unit;
        QByteArray Data;
        qint64 Caret;
        int Key;
        Qt::KeyboardModifiers Mods;
        QByteArray Expected;
    };
    // Plain Delete and Backspace take bytes away only in insert mode; in overwrite mode removal
    // needs Ctrl+Delete. With unit 2 and five bytes the last unit holds just byte 4, so Backspace
    // from position 5 removes that one byte and leaves four, not three.
    const Case cases[] = {
        { "delete in overwrite does nothing", false, 1, Ten, 2, Qt::Key_Delete, Qt::NoModifier, Ten },
        { "ctrl+delete removes the byte", false, 1, Ten, 2, Qt::Key_Delete, Qt::ControlModifier,
            Bytes({ 0, 1, 3, 4, 5, 6, 7, 8, 9 }) },
        { "delete in insert mode", true, 1, Ten, 0, Qt::Key_Delete, Qt::NoModifier, Ten.mid(1) },
        { "backspace after the last byte", true, 1, Ten, 10, Qt::Key_Backspace, Qt::NoModifier, Ten.left(9) },
        { "backspace, unit 2, odd size", true, 2, Ten.left(5), 5, Qt::Key_Backspace, Qt::NoModifier, Ten.left(4) },
        { "backspace in overwrite moves only", false, 1, Ten, 5, Qt::Key_Backspace, Qt::NoModifier, Ten },
    };
    for (const Case& c : cases) {
        auto e = MakeEditor(c.Data);
        e->SetInsertMode(c.Insert);
        // The unit size must be set before the caret is placed, since the key then acts on units
        // of this size.
        e->SetBytesPerUnit(c.Unit);
        const TGridCoord cell = e->GetCursorAtPos(c.Caret, false);
        e->DoMoveColRow(cell.X, cell.Y, true, true);
        ASSERT_EQ(e->CaretPosition(), c.Caret) << c.Name;
        PressKey(e.get(), c.Key, c.Mods);
        EXPECT_EQ(e->AsText(), c.Expected) << c.Name;
    }
}

TEST(HexEditorEditing, MovementKeys)
{
    struct Case {
        const char* Name;
        qint64 Caret;
        int Key;
        Qt::KeyboardModifiers Mods;
        qint64 Expected;
        bool CharField;
    };
    // With 16 bytes per row, 100 bytes fill six rows and leave a short one holding 96 to 99.
    const QByteArray data(100, 'x');
    // Down adds a row, 3 + 16 = 19, and Home goes back to the row start, 20 to 16. From 90, Down
    // would reach 106, which is past the data, so the caret stops on 99. Tab and Ctrl+T change the
    // field but keep the byte position.
    const Case cases[] = {
        { "down", 3, Qt::Key_Down, Qt::NoModifier, 19, false },
        { "up at the top", 3, Qt::Key_Up, Qt::NoModifier, 3, false },
        { "home", 20, Qt::Key_Home, Qt::NoModifier, 16, false },
        { "ctrl+home", 40, Qt::Key_Home, Qt::ControlModifier, 0, false },
        { "ctrl+end", 4, Qt::Key_End, Qt::ControlModifier, 99, false },
        { "end of the last short row", 97, Qt::Key_End, Qt::NoModifier, 99, false },
        { "tab to the character field", 7, Qt::Key_Tab, Qt::NoModifier, 7, true },
        { "ctrl+t", 7, Qt::Key_T, Qt::ControlModifier, 7, true },
        { "down past the data stops at the last byte", 90, Qt::Key_Down, Qt::NoModifier, 99, false },
    };
    for (const Case& c : cases) {
        auto e = MakeEditor(data);
        const TGridCoord cell = e->GetCursorAtPos(c.Caret, false);
        e->DoMoveColRow(cell.X, cell.Y, true, true);
        PressKey(e.get(), c.Key, c.Mods);
        EXPECT_EQ(e->CaretPosition(), c.Expected) << c.Name;
        EXPECT_EQ(e->InCharField(), c.CharField) << c.Name;
    }
}

TEST(HexEditorEditing, ShiftArrowsSelectWholeUnits)
{
    auto e = MakeEditor(QByteArray(32, 'x'));
    e->SetBytesPerUnit(2);
    e->DoMoveColRow(e->GetCursorAtPos(4, false).X, 2, true, true);
    // With two-byte units the shifted presses go from the unit at 4 to the one at 8. That unit
    // ends at 9, hence 9 - 4 + 1 = 6 selected bytes.
    PressKey(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    PressKey(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e->SelectionStart(), 4);
    EXPECT_EQ(e->SelectedCount(), 6); // 4..9, the end widened to the unit
    // An arrow without Shift drops the selection.
    PressKey(e.get(), Qt::Key_Right);
    EXPECT_EQ(e->SelectedCount(), 0);
}

TEST(HexEditorEditing, ClipboardAsHexText)
{
    auto e = MakeEditor(Bytes({ 0x12, 0xAB, 0x00 }));
    e->DoMoveColRow(2, 2, true, true);
    // The selection end is inclusive: from the caret on byte 0 to 1 covers two bytes, so the 0x00
    // stays out of the copied text.
    e->SetSelectionEnd(1);
    e->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12AB"));
    // Swapping changes the order of the digits within each byte of the text, 12 to 21 and AB to
    // BA, not the order of the bytes.
    e->SetSwapNibbles(true);
    e->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("21BA"));
    e->SetSwapNibbles(false);

    auto p = MakeEditor(Bytes({ 0xFF }));
    p->SetInsertMode(true);
    // Blanks and dashes between digits are skipped and both letter cases are accepted, so this
    // text yields three bytes, inserted at the caret before 0xFF.
    QGuiApplication::clipboard()->setText(QStringLiteral("12 ab-Cd"));
    p->Paste();
    EXPECT_EQ(p->AsText(), Bytes({ 0x12, 0xAB, 0xCD, 0xFF }));
    // Text without a single hex digit inserts nothing, so the size stays at 1 + 3 = 4.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    p->Paste();
    EXPECT_EQ(p->AsText().size(), 4);

    auto c = MakeEditor(Ten);
    c->DoMoveColRow(c->GetCursorAtPos(2, false).X, 2, true, true);
    // Bytes 2 and 3 are selected; Cut has to put them on the clipboard as well as remove them.
    c->SetSelectionEnd(3);
    c->Cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0203"));
    EXPECT_EQ(c->AsText(), Bytes({ 0, 1, 4, 5, 6, 7, 8, 9 }));
}

TEST(HexEditorEditing, SelectionEndLimitsAndLeavingInsertMode)
{
    auto e = MakeEditor(Ten);
    // The end may equal the data size, here 10, although the last byte is 9. The first refused
    // value is 11.
    EXPECT_NO_THROW(e->SetSelectionEnd(e->DataSize()));
    try {
        e->SetSelectionEnd(e->DataSize() + 1);
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message is compared too.
        ADD_FAILURE();
    } catch (const EHexEditor& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Invalid selection end"));
    }
    e->SetInsertMode(true);
    e->SeekToEOF();
    EXPECT_EQ(e->CaretPosition(), 10);
    // Position 10 exists for appending only, so leaving insert mode has to pull the caret back
    // onto the last byte, 9.
    e->SetInsertMode(false);
    EXPECT_EQ(e->CaretPosition(), 9);
}

TEST(HexEditorEditing, FixedSizeRefusesSizeChanges)
{
    auto e = MakeEditor(Ten);
    // Fixing the size also rules out insert mode, since typing there would make the data grow.
    e->SetFixedFileSize(true);
    EXPECT_FALSE(e->InsertMode());
    try {
        // The message shows that the insertion is refused at the point where its undo step would
        // be stored; the data is compared below and must be untouched.
        e->InsertBuffer("ab", 2, 0);
        ADD_FAILURE();
    } catch (const EHexEditor& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Cannot update undo storage"));
    }
    EXPECT_THROW(e->SetDataSize(5), EHexEditor);
    EXPECT_EQ(e->AsText(), Ten);
    // With no bytes there is nothing to remove or change, so those undo kinds are refused even
    // without a fixed size.
    THexEditor empty;
    EXPECT_FALSE(empty.CanCreateUndo(ufKindByteRemoved, 1, 0)) << "nothing but insert or append on empty data";
    EXPECT_FALSE(empty.CanCreateUndo(ufKindBytesChanged, 1, 0));
    EXPECT_TRUE(empty.CanCreateUndo(ufKindAppendBuffer, 1, 0));
}

TEST(HexEditorEditing, DataSizeGrowsWithTheFillByteAndShrinks)
{
    auto e = MakeEditor(Ten);
    // The fill byte must be set before growing: going from 10 to 12 adds two bytes of this value.
    e->SetSetDataSizeFillByte(0xEE);
    e->SetDataSize(12);
    EXPECT_EQ(e->AsText(), Ten + Bytes({ 0xEE, 0xEE }));
    // Puts the caret on byte 11, which the shrink to 4 removes, so the caret has to move to the
    // new last byte, 3.
    e->SeekToEOF();
    e->SetDataSize(4);
    EXPECT_EQ(e->AsText(), Ten.left(4));
    EXPECT_EQ(e->CaretPosition(), 3);
    // Undoing the shrink must bring back the eight cut bytes, the two fill bytes among them.
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->AsText(), Ten + Bytes({ 0xEE, 0xEE }));
}

TEST(HexEditorFiles, LoadProgressIsReportedPerChunk)
{
    auto e = std::make_unique<THexEditor>();
    std::vector<int> seen;
    e->OnProgress = [&](QObject*, THexEditorProgressKind AKind, const QString&, uint8_t APercent, bool&) {
        EXPECT_EQ(AKind, pkLoad);
        seen.push_back(APercent);
    };
    QByteArray data(100000, 'x');
    // QBuffer works on the array it is given without taking ownership, so the array has to outlive
    // it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    e->LoadFromStream(buffer);
    // Comparing the whole list fixes the order and number of reports too: one extra call between 0
    // and 100 would fail.
    EXPECT_EQ(seen, (std::vector<int> { 0, 100 }));

    QByteArray nothing;
    QBuffer empty(&nothing);
    empty.open(QIODevice::ReadOnly);
    // Without this the values of the first load would still stand in front of the new one.
    seen.clear();
    e->LoadFromStream(empty); // no division by the empty size
    EXPECT_EQ(seen, (std::vector<int> { 100 }));
}

TEST(HexEditorFiles, CancelledLoadLeavesAnEmptyControl)
{
    auto e = MakeEditor(Ten);
    // Asks for cancellation at the first report, while the load is still under way.
    e->OnProgress = [](QObject*, THexEditorProgressKind, const QString&, uint8_t, bool& ACancel) { ACancel = true; };
    QByteArray data(200000, 'x');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        e->LoadFromStream(buffer);
        ADD_FAILURE();
    } catch (const EHexEditor& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Operation cancelled"));
    }
    // The ten earlier bytes are not restored after a cancel: the control ends up empty and without
    // a file.
    EXPECT_EQ(e->DataSize(), 0);
    EXPECT_FALSE(e->HasFile());
}

TEST(HexEditorFiles, SaveOverTheLoadedFileAndReadOnlyFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(200000, 'a'));
    }
    THexEditor e;
    e.LoadFromFile(path);
    EXPECT_FALSE(e.ReadOnlyFile());
    e.SetInsertMode(true);
    // Inserting in the middle leaves original bytes on both sides, and those after position 100000
    // must move by three in the saved file.
    e.InsertBuffer("XYZ", 3, 100000);
    e.SaveToFile(path);
    EXPECT_FALSE(e.Modified());
    EXPECT_FALSE(e.CanUndo());
    QFile saved(path);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes.size(), 200003);
    // Five bytes from 99999 cover the last "a" before the insertion, the three new bytes and the
    // first "a" after them.
    EXPECT_EQ(bytes.mid(99999, 5), QByteArray("aXYZa"));
    EXPECT_EQ(e.AsText(), bytes) << "the control reads the saved file";

    // A file marked read-only refuses to be saved over, and saves under another name.
    e.SetReadOnlyFile(true);
    try {
        e.SaveToFile(path);
        ADD_FAILURE();
    } catch (const EFOpenError& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Cannot save readonly file %1.").arg(path));
    }
    const QString other = dir.filePath(QStringLiteral("b.bin"));
    // Saving under a new name clears the read-only mark and makes that name the current one.
    e.SaveToFile(other);
    EXPECT_FALSE(e.ReadOnlyFile());
    EXPECT_EQ(e.Filename(), other);

    QFile::setPermissions(path, QFile::ReadOwner);
    // An account such as root can write in spite of the permission bits, so the check below would
    // prove nothing. GTEST_SKIP leaves the test, which is why this part comes last.
    if (QFileInfo(path).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    e.LoadFromFile(path);
    EXPECT_TRUE(e.ReadOnlyFile()) << "a file that cannot be written loads read-only";
}

TEST(HexEditorFiles, FailedSaveKeepsTheOriginalAndReports)
{
    QTemporaryDir dir;
    auto e = MakeEditor(Ten);
    // The folder "missing" does not exist, so the target cannot be opened.
    EXPECT_THROW(e->SaveToFile(dir.filePath(QStringLiteral("missing/x.bin"))), EFOpenError);
    const QString path = dir.filePath(QStringLiteral("keep.bin"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("original");
    }
    e->OnProgress = [](QObject*, THexEditorProgressKind, const QString&, uint8_t, bool& ACancel) { ACancel = true; };
    // The save is cancelled at its first progress report, and the target must still hold its old
    // content afterwards, so new bytes must not go straight into it.
    EXPECT_THROW(e->SaveToFile(path), EHexEditor);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), QByteArray("original"));
}

TEST(HexEditorFiles, OpenErrorNamesTheFile)
{
    THexEditor e;
    try {
        e.LoadFromFile(QStringLiteral("/nonexistent/file.bin"));
        ADD_FAILURE();
    } catch (const EFOpenError& ex) {
        // Only the start is compared; the text after the parenthesis is left open.
        EXPECT_TRUE(ex.Message().startsWith(QStringLiteral("Cannot open /nonexistent/file.bin.\r\n(")));
    }
}

TEST(HexEditorFiles, AFailedWriteKeepsTheOldFileAndTheModifiedMark)
{
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, QStringLiteral("a.bin"), QByteArray("old bytes"));
    THexEditor e;
    e.LoadFromFile(path);
    e.SetInsertMode(true);
    // Together with the nine old bytes the data to save is 200009 long, one more than the limit
    // set below allows.
    e.InsertBuffer(QByteArray(200000, 'x').constData(), 200000, 0);
    // Only the very last bytes run into the limit, which they reach in the save file's
    // own buffer: a commit that did not check that write would put a cut-short file in
    // place of the old one.
    bool raised = false;
    {
        // The limit object lives only in this block, around the save, so the checks that follow
        // run after its destruction.
        const TFileSizeLimit limit(200009 - 1);
        try {
            e.SaveToFile(path);
        } catch (const Exception&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadTestFile(path), QByteArray("old bytes"));
    EXPECT_TRUE(e.Modified());
    // The listing must hold the old file alone: a failed save may not leave a partly written file
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("a.bin") });
}
