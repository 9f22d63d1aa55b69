/*
 * Checks how a THexEditor maps bytes to grid rows, columns, offset texts and ruler digits, and
 * which property values it refuses. The grid has two leading rows and two leading columns, so byte
 * 0 sits in cell (2, 2) and the expected coordinates build on that. Several settings depend on
 * others, such as unicode mode on the data size, so the order of the setter calls matters in these
 * tests.
 */
#include "HexEditorTestSupport.h"

#include <gtest/gtest.h>

TEST(HexEditorLayout, RowCounts)
{
    struct Case {
        qint64 Size;
        bool Insert;
        qint64 Rows;
    };
    // Two fixed rows plus the data rows, with at least one of those even for empty data. Insert
    // mode needs a cell after the last byte: 16 bytes then take a second data row, 2 + 2 = 4,
    // while 17 bytes have space left in theirs and stay at 4.
    const Case cases[]
        = { { 0, false, 3 }, { 16, false, 3 }, { 16, true, 4 }, { 17, false, 4 }, { 17, true, 4 }, { 32, true, 5 } };
    for (const Case& c : cases) {
        auto e = MakeEditor(QByteArray(c.Size, 'x'));
        e->SetInsertMode(c.Insert);
        EXPECT_EQ(e->RowCount(), c.Rows) << c.Size << " insert " << c.Insert;
    }
}

TEST(HexEditorLayout, EmptyDataShowsOffsetZeroAndCaretAtFirstCell)
{
    THexEditor e;
    EXPECT_EQ(e.Filename(), QStringLiteral("Untitled"));
    EXPECT_EQ(e.RowCount(), 3);
    EXPECT_EQ(e.GetOffsetString(0), QStringLiteral("0x0"));
    EXPECT_EQ(e.Col(), 2);
    EXPECT_EQ(e.Row(), 2);
    EXPECT_FALSE(e.Modified());
}

TEST(HexEditorLayout, OffsetColumnFollowsTheWidestOffset)
{
    // The data is 0x100000 bytes long, so its last row starts at 0xFFFF0.
    auto e = MakeEditor(QByteArray(1048576, '\0'));
    EXPECT_EQ(e->GetOffsetString(0xFFFF0), QStringLiteral("0xFFFF0"));
    EXPECT_EQ(e->ColWidth(0), 8 * e->CharWidth() + 21);
    e->SetHexLowerCase(true);
    EXPECT_EQ(e->GetOffsetString(0xFFFF0), QStringLiteral("0xffff0"));
    // An explicit width replaces the one calculated from the offsets.
    e->SetGutterWidth(40);
    EXPECT_EQ(e->ColWidth(0), 40);
}

TEST(HexEditorLayout, ColumnGroupOffsetsAndFormatErrorsKeepThePreviousFormat)
{
    auto e = MakeEditor(QByteArray(64, '\0'));
    e->SetBytesPerColumn(2);
    // With two bytes per column, offset 32 is column group 16, which is 10 in hex, padded to four
    // digits.
    e->SetOffsetFormat(QStringLiteral("c%4!10:|"));
    EXPECT_EQ(e->GetOffsetString(32), QStringLiteral("0010"));
    EXPECT_THROW(e->SetOffsetFormat(QStringLiteral("-!10:0x")), EHexEditor);
    EXPECT_EQ(e->OffsetFormat(), QStringLiteral("c%4!10:|"));
    EXPECT_EQ(e->GetOffsetString(32), QStringLiteral("0010"));
    // The format text accepted for two bytes per column is refused for three, so its validity
    // depends on the column size.
    e->SetBytesPerColumn(3);
    EXPECT_THROW(e->SetOffsetFormat(QStringLiteral("c%4!10:|")), EHexEditor);
}

TEST(HexEditorLayout, RulerDigits)
{
    auto e = MakeEditor(QByteArray(32, '\0'));
    // A base above 16 is lowered to 16 instead of being refused.
    e->SetRulerNumberBase(20);
    EXPECT_EQ(e->RulerNumberBase(), 16);
    EXPECT_TRUE(e->RulerString().startsWith(QStringLiteral("000102")));
    e->SetRulerNumberBase(10);
    e->SetRulerBytesPerUnit(2);
    // With two-byte units a ruler number is four digits wide, so this reads 0000, 0001, 0002.
    EXPECT_TRUE(e->RulerString().startsWith(QStringLiteral("000000010002")));
    e->SetRulerNumberBase(16);
    e->SetRulerBytesPerUnit(1);
    e->SetHexLowerCase(true);
    EXPECT_TRUE(e->RulerString().endsWith(QStringLiteral("0e0f")));
}

TEST(HexEditorLayout, PropertyErrors)
{
    // The odd size is what the unicode check below needs; 16 bytes later pass the same call.
    auto e = MakeEditor(QByteArray(15, '\0'));
    e->SetBytesPerColumn(2);
    EXPECT_THROW(e->SetBytesPerRow(0), EHexEditor);
    EXPECT_THROW(e->SetBytesPerRow(257), EHexEditor);
    EXPECT_THROW(e->SetBytesPerColumn(0), EHexEditor);
    EXPECT_THROW(e->SetBytesPerUnit(3), EHexEditor);
    EXPECT_THROW(e->SetRulerBytesPerUnit(3), EHexEditor);
    try {
        e->SetUnicodeChars(true);
        ADD_FAILURE();
    } catch (const EHexEditor& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Cannot use unicode mode with odd-sized files"));
    }
    auto even = MakeEditor(QByteArray(16, 'a'));
    even->SetBytesPerColumn(2);
    const int cols = even->ColCount();
    even->SetUnicodeChars(true);
    EXPECT_EQ(even->BytesPerUnit(), 2);
    // In unicode mode a character takes two bytes, so the 16 character cells of a row become 8.
    EXPECT_EQ(cols - even->ColCount(), 8);
    // While unicode mode is on, another translation or one-byte units would contradict it, so both
    // are refused.
    EXPECT_THROW(even->SetTranslation(tkASCII), EHexEditor);
    EXPECT_THROW(even->SetBytesPerUnit(1), EHexEditor);
}

TEST(HexEditorLayout, PositionsAndCells)
{
    auto e = MakeEditor(QByteArray(100, '\0'));
    struct Case {
        qint64 Position;
        bool Chars;
        int Col;
        qint64 Row;
    };
    // Position 17 is the second byte of the second row. Its hex cell is 2 + 1 * 2 = 4, as a byte
    // has two nibble cells, while a character takes one cell. A negative position falls back to
    // the first byte.
    const Case cases[] = { { 0, false, 2, 2 }, { 17, false, 4, 3 }, { 17, true, 36, 3 }, { -5, false, 2, 2 } };
    for (const Case& c : cases) {
        const TGridCoord cell = e->GetCursorAtPos(c.Position, c.Chars);
        EXPECT_EQ(cell.X, c.Col) << c.Position;
        EXPECT_EQ(cell.Y, c.Row) << c.Position;
        // The -5 case was moved to byte 0, so it cannot be converted back to itself.
        if (c.Position >= 0) {
            EXPECT_EQ(e->GetPosAtCursor(cell.X, cell.Y), c.Position);
            // Takes no cell of its own, so it has to follow the lookup it belongs to directly.
            EXPECT_EQ(e->PosInCharField(), c.Chars);
            // In the hex field the next cell is the low nibble of the same byte; a character has
            // one cell, so nothing is added there.
            EXPECT_EQ(e->GetPosAtCursor(cell.X + (c.Chars ? 0 : 1), cell.Y), c.Position) << "second nibble cell";
        }
    }
}

TEST(HexEditorLayout, AutoBytesPerRowStaysInBounds)
{
    // Far too narrow for 16 bytes, so the automatic width goes down to 2; the 30000 pixels below
    // run into the upper limit of 256.
    auto narrow = MakeEditor(QByteArray(100, '\0'), 60, 200);
    narrow->SetAutoBytesPerRow(true);
    EXPECT_EQ(narrow->BytesPerRow(), 2);
    narrow->SetBytesPerRow(16); // ignored while automatic
    EXPECT_EQ(narrow->BytesPerRow(), 2);
    auto wide = MakeEditor(QByteArray(100, '\0'), 30000, 200);
    wide->SetAutoBytesPerRow(true);
    EXPECT_EQ(wide->BytesPerRow(), 256);
}

TEST(HexEditorLayout, BookmarksToggleAndCheckTheirIndex)
{
    auto e = MakeEditor(QByteArray(100, '\0'));
    int changes = 0;
    e->OnBookmarkChanged = [&](QObject*) { ++changes; };
    e->SetBookmarkValues(3, 40, false);
    EXPECT_EQ(e->GetBookmark(3).Position, 40);
    EXPECT_TRUE(e->BookmarksFound());
    e->SetBookmarkValues(3, 40, true); // other field replaces
    EXPECT_EQ(e->GetBookmark(3).Position, 40);
    e->SetBookmarkValues(3, 40, true); // same again clears
    EXPECT_EQ(e->GetBookmark(3).Position, -1);
    // Setting, replacing and clearing each notify once. A cleared bookmark has position -1.
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(e->GetBookmark(10), EHexEditor);
    EXPECT_THROW(e->SetBookmarkValues(-1, 0, false), EHexEditor);
}
