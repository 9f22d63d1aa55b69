/*
 * Shifts data by half bytes, converts ranges between character translations and copies one
 * editor's view to another. The edits are undone, and many redone, with the bytes compared as hex
 * text so that a failure shows the digits. The view test ends with two editors whose scroll events
 * call SyncView on each other, which must come to rest.
 */
#include "HexEditorTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Half-byte insertion and removal, re-encoding between translations, and two views
// kept in step.

TEST(HexEditorNibbles, InsertAndDeleteShiftEveryLaterNibbleAndUndoRestoresBytesAndCaret)
{
    const QByteArray data = Bytes({ 0x12, 0x34, 0x56 });
    // Read the data as the digits 123456. An insertion puts a 0 at the chosen digit, and a final 0
    // fills the last byte: in front of the 1 this gives 01 23 45 60. Deleting the low half of byte
    // 0 drops the 2, which leaves 13456 and becomes 13 45 60.
    struct Case {
        bool Insert;
        qint64 Position;
        bool High;
        QByteArray Expected;
    } cases[] = {
        { true, 0, true, Bytes({ 0x01, 0x23, 0x45, 0x60 }) },
        { true, 0, false, Bytes({ 0x10, 0x23, 0x45, 0x60 }) },
        { true, 1, true, Bytes({ 0x12, 0x03, 0x45, 0x60 }) },
        { true, 2, false, Bytes({ 0x12, 0x34, 0x50, 0x60 }) },
        { false, 0, true, Bytes({ 0x23, 0x45, 0x60 }) },
        { false, 0, false, Bytes({ 0x13, 0x45, 0x60 }) },
        { false, 1, false, Bytes({ 0x12, 0x35, 0x60 }) },
        { false, 2, true, Bytes({ 0x12, 0x34, 0x60 }) },
        { false, 2, false, Bytes({ 0x12, 0x34, 0x50 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << (c.Insert ? "insert " : "delete ") << c.Position << (c.High ? " high" : " low"));
        auto e = MakeEditor(data);
        const TGridCoord caret = e->GetCursorAtPos(1, false);
        // The low nibble is chosen on purpose: an undo that restored just the byte position would
        // land one cell too far left.
        e->DoMoveColRow(caret.X + 1, caret.Y, true, true); // the second nibble of byte 1
        c.Insert ? e->InsertNibble(c.Position, c.High) : e->DeleteNibble(c.Position, c.High);
        EXPECT_EQ(e->AsText().toHex(), c.Expected.toHex());
        EXPECT_TRUE(e->Modified());
        EXPECT_EQ(e->UndoDescription(), c.Insert ? "Insert nibble" : "Delete nibble");

        // Moves the caret away, so that finding it in the old cell proves the undo put it back.
        e->DoMoveColRow(2, 2, true, true);
        ASSERT_TRUE(e->Undo());
        EXPECT_EQ(e->AsText().toHex(), data.toHex());
        EXPECT_EQ(e->Col(), caret.X + 1) << "back on the second nibble";
        EXPECT_EQ(e->Row(), caret.Y);
        EXPECT_FALSE(e->Modified());

        ASSERT_TRUE(e->Redo());
        EXPECT_EQ(e->AsText().toHex(), c.Expected.toHex());
    }
}

TEST(HexEditorNibbles, AcrossScratchBlocksMarksAndRefusals)
{
    // Longer than one scratch block: every byte after the position moves.
    QByteArray data;
    for (int i = 0; i < 1500; ++i)
        data.append(char(i * 7));
    auto e = MakeEditor(data);
    e->InsertNibble(100, true);
    e->DeleteNibble(100, true);
    // The insertion adds a byte to hold the digit pushed out at the end. The deletion then moves
    // the digits back but keeps that byte, now 0, so 1500 bytes become 1501.
    EXPECT_EQ(e->DataSize(), data.size() + 1);
    EXPECT_EQ(e->AsText().left(data.size()), data) << "insert then delete at one place is no change";
    EXPECT_EQ(uint8_t(e->AsText().back()), 0);
    e->Undo();
    e->Undo();
    EXPECT_EQ(e->AsText(), data);

    // An overwritten byte's mark comes back with the undo; later marks are dropped.
    auto m = MakeEditor(Bytes({ 1, 2, 3, 4 }));
    m->DoMoveColRow(4, 2, true, true); // byte 1
    TypeText(m.get(), "ff");
    ASSERT_TRUE(m->ByteChanged(1));
    // Drops the mark on byte 1, since from here on the bytes are shifted rather than overwritten.
    m->DeleteNibble(1, true);
    EXPECT_FALSE(m->ByteChanged(1));
    m->Undo();
    EXPECT_TRUE(m->ByteChanged(1));
    EXPECT_EQ(m->AsText(), Bytes({ 1, 0xFF, 3, 4 }));

    // Out of the data, a fixed size and empty data change nothing.
    EXPECT_THROW(m->InsertNibble(4, true), EHexEditor);
    EXPECT_THROW(m->DeleteNibble(-1, true), EHexEditor);
    m->SetFixedFileSize(true);
    EXPECT_THROW(m->InsertNibble(0, true), EHexEditor);
    EXPECT_EQ(m->AsText(), Bytes({ 1, 0xFF, 3, 4 }));
    // Empty data has no byte to shift, so even position 0 is refused.
    auto empty = MakeEditor(QByteArray());
    EXPECT_THROW(empty->InsertNibble(0, true), EHexEditor);
}

TEST(HexEditorNibbles, ScratchFilesAreFreshAndRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A null result means that the variable was not set, which the last line needs in order to
    // unset it again instead of leaving it empty.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Sends scratch files to a folder of this test's own, so the listing below sees no others. Use
    // EXPECT from here to the restoring line: a failed ASSERT would return early and leave the
    // variable changed for later tests.
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    const QString name = GetHexEditorTempFileName();
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(name.endsWith(".QRXT"));
    EXPECT_EQ(QFileInfo(name).completeBaseName().size(), 8);

    auto e = MakeEditor(Bytes({ 0xAB, 0xCD }));
    e->InsertNibble(0, true);
    e->Undo();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "no scratch file stays";
    oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
}

TEST(HexEditorConvert, RangesRoundTripBetweenTranslations)
{
    // Bytes whose characters both code pages hold come back unchanged.
    const QByteArray ansi("Az\x09\xE4\xFC\xE9\xC4", 7);
    const QByteArray oem("Az\x09\x84\x81\x82\x8E", 7);
    // ASCII has no character for 0xE4, so it becomes "?" and the original cannot be regained by
    // converting back. The tkCustom case expects unchanged bytes.
    struct Case {
        THexEditorTranslationKind From, To;
        QByteArray Before, After;
    } cases[] = {
        { tkAsIs, tkDos8, ansi, oem },
        { tkDos8, tkAsIs, oem, ansi },
        { tkAsIs, tkASCII, QByteArray("a\xE4", 2), QByteArray("a?") },
        { tkCustom, tkAsIs, ansi, ansi },
    };
    for (const Case& c : cases) {
        // The brackets lie just outside the converted range and must come through unchanged.
        auto e = MakeEditor(QByteArray("<") + c.Before + ">");
        e->ConvertRange(1, c.Before.size(), c.From, c.To);
        EXPECT_EQ(e->AsText().toHex(), (QByteArray("<") + c.After + ">").toHex()) << int(c.From) << "->" << int(c.To);
        e->ConvertRange(1, c.Before.size(), c.To, c.From);
        if (c.To != tkASCII) {
            EXPECT_EQ(e->AsText().toHex(), (QByteArray("<") + c.Before + ">").toHex()) << "round trip";
        }
        // Each conversion is one undo step that brings the bytes back.
        e->Undo();
        // The first undo takes back the second conversion, which leaves the result of the first
        // one.
        EXPECT_EQ(e->AsText().toHex(), (QByteArray("<") + c.After + ">").toHex());
        EXPECT_EQ(e->UndoDescription(), "Convert");
        e->Undo();
        EXPECT_EQ(e->AsText().toHex(), (QByteArray("<") + c.Before + ">").toHex());
    }
    auto e = MakeEditor(ansi);
    // Seven bytes from 2 would end at 9, past the seven available. The refusal must also leave no
    // undo step behind.
    EXPECT_THROW(e->ConvertRange(2, 7, tkAsIs, tkDos8), EHexEditor);
    EXPECT_EQ(e->AsText(), ansi);
    EXPECT_FALSE(e->CanUndo());
}

TEST(HexEditorSyncView, TheOtherViewFollowsTopRowCaretAndSelection)
{
    const QByteArray data(16 * 200, 'x');
    auto a = MakeEditor(data, 900, 300);
    auto b = MakeEditor(data, 900, 300);
    a->show();
    b->show();
    a->SetTopRow(50);
    // Position 16 * 55 + 3 = 883 is the fourth character of data row 55, in the character field so
    // that the field is seen to be copied too.
    const TGridCoord caret = a->GetCursorAtPos(16 * 55 + 3, true);
    a->DoMoveColRow(caret.X, caret.Y, true, true);
    // Both ends are included: 883 to 889 are seven bytes.
    a->SetSelection(16 * 55 + 3, 16 * 55 + 3, 16 * 55 + 9);
    b->SyncView(a.get());
    EXPECT_EQ(b->TopRow(), a->TopRow());
    EXPECT_EQ(b->Col(), a->Col());
    EXPECT_EQ(b->Row(), a->Row());
    EXPECT_TRUE(b->InCharField());
    EXPECT_EQ(b->SelectionStart(), a->SelectionStart());
    EXPECT_EQ(b->SelectedCount(), 7);

    // Shifted by an offset of two rows.
    b->SyncView(a.get(), 32);
    // 32 bytes are two rows of 16, so the top row moves by 2 while caret and selection move by 32.
    EXPECT_EQ(b->TopRow(), a->TopRow() + 2);
    EXPECT_EQ(b->CaretPosition(), a->CaretPosition() + 32);
    EXPECT_EQ(b->SelectionStart(), a->SelectionStart() + 32);

    // Views that sync each other on every scroll settle instead of recursing.
    b->SyncView(a.get());
    int calls = 0;
    // Each handler syncs the other view, whose own handler syncs back. The chain ends once a sync
    // finds nothing left to change.
    a->OnTopLeftChanged = [&](QObject*) {
        ++calls;
        b->SyncView(a.get());
    };
    b->OnTopLeftChanged = [&](QObject*) {
        ++calls;
        a->SyncView(b.get());
    };
    a->SetTopRow(120);
    EXPECT_EQ(b->TopRow(), 120);
    // Leaves some room for extra reports, but a chain that kept going would exceed it.
    EXPECT_LT(calls, 5);
    // Scrolling the second view must move the first one as well, so the link works both ways.
    b->SetTopRow(30);
    EXPECT_EQ(a->TopRow(), 30);
}
