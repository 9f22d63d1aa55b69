/*
 * Checks which background colour wins when a cell has several states at once, and the shapes of
 * the caret and the characters shown for byte values. Each role gets its own colour in an editor
 * of 64 equal bytes. A test sets caret, selection or edits first, grabs the viewport and then
 * reads single pixels from cells or the gaps between them, so the picture must be taken anew after
 * each change of state.
 */
#include "HexEditorTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {
// The values all differ, so one sampled pixel tells which colour role was applied.
constexpr TColor Back = 0xFFFFFF, Field = 0xF0F0F0, Row = 0xE0E0E0, Sel = 0x00AA00, Selected = 0x0000AA,
                 ChangedBack = 0x00CCCC, Margin = 0x999999;

std::unique_ptr<THexEditor> PaintEditor()
{
    auto e = MakeEditor(QByteArray(64, 'a'));
    THexEditorColors c;
    c.Background = Back;
    c.ActiveFieldBackground = Field;
    c.ActiveRowBackground = Row;
    c.SelectionBackground = Sel;
    c.SelectedBackground = Selected;
    c.ChangedBackground = ChangedBack;
    c.LeftMarginBackground = Margin;
    c.LeftMarginActiveBackground = Margin;
    e->SetColors(c);
    e->show();
    return e;
}

// The colour of a cell's character box (its top-left pixel, above any glyph).
TColor BoxColor(THexEditor* AEditor, const QImage& AImage, qint64 APosition, bool AChars, bool ASecondCell = false)
{
    const TGridCoord c = AEditor->GetCursorAtPos(APosition, AChars);
    // A byte takes two cells in the hex field, one per digit. ASecondCell picks the second
    // digit's.
    const QRect r = AEditor->CellRect(c.X + (ASecondCell ? 1 : 0), c.Y);
    return QColorToTColor(AImage.pixelColor(r.topLeft()));
}

// The colour of the gap right of a byte's second hex cell.
TColor GapColor(THexEditor* AEditor, const QImage& AImage, qint64 APosition)
{
    const TGridCoord c = AEditor->GetCursorAtPos(APosition, false);
    const QRect r = AEditor->CellRect(c.X + 1, c.Y);
    // The digit's box is one character wide from the cell's left, so one and a half widths in is
    // past the box and inside the gap.
    return QColorToTColor(AImage.pixelColor(r.x() + AEditor->CharWidth() + AEditor->CharWidth() / 2, r.y()));
}
} // namespace

TEST(HexEditorPaint, TheCaretsByteIsMirroredInTheOtherField)
{
    auto e = PaintEditor();
    // The caret is in the character field, so both hex digits of byte 5 must take the mirror
    // colour. Byte 21 is 5 + 16, the same column one row down, which shows the field colours
    // without the row colour.
    TGridCoord c = e->GetCursorAtPos(5, true);
    e->DoMoveColRow(c.X, c.Y, true, true);
    QImage img = Shot(e.get());
    EXPECT_EQ(BoxColor(e.get(), img, 5, false), Selected);
    EXPECT_EQ(BoxColor(e.get(), img, 5, false, true), Selected);
    EXPECT_EQ(BoxColor(e.get(), img, 6, false), Row) << "the caret's row";
    EXPECT_EQ(BoxColor(e.get(), img, 21, false), Back) << "the field without the caret";
    EXPECT_EQ(BoxColor(e.get(), img, 21, true), Field) << "the field with the caret";

    // Now the other way round: the character cell is the mirror, and the hex cell under the caret
    // does not have the mirror colour.
    c = e->GetCursorAtPos(5, false);
    e->DoMoveColRow(c.X, c.Y, true, true);
    img = Shot(e.get());
    EXPECT_EQ(BoxColor(e.get(), img, 5, true), Selected);
    EXPECT_NE(BoxColor(e.get(), img, 5, false), Selected);
}

TEST(HexEditorPaint, SelectionColoursItsInnerGapsOnly)
{
    auto e = PaintEditor();
    // Position 40 is in the third data row, clear of bytes 2 to 4 in the first.
    const TGridCoord c = e->GetCursorAtPos(40, false);
    e->DoMoveColRow(c.X, c.Y, true, true); // caret on another row
    // Both ends are inclusive, so bytes 2, 3 and 4 are selected. The gaps after 2 and 3 lie
    // between selected bytes, the one after 4 does not.
    e->SetSelection(2, 2, 4);
    const QImage img = Shot(e.get());
    EXPECT_EQ(BoxColor(e.get(), img, 3, false), Sel);
    EXPECT_EQ(GapColor(e.get(), img, 2), Sel);
    EXPECT_EQ(GapColor(e.get(), img, 3), Sel);
    EXPECT_NE(GapColor(e.get(), img, 4), Sel);
    EXPECT_NE(BoxColor(e.get(), img, 5, false), Sel);
}

TEST(HexEditorPaint, ColourPrecedence)
{
    auto e = PaintEditor();
    TGridCoord c = e->GetCursorAtPos(18, false);
    e->DoMoveColRow(c.X, c.Y, true, true);
    TypeText(e.get(), QStringLiteral("00")); // byte 18 changed, caret now on byte 19 (same row)
    c = e->GetCursorAtPos(33, false);
    e->DoMoveColRow(c.X, c.Y, true, true);
    TypeText(e.get(), QStringLiteral("00")); // byte 33 changed
    e->SetSelection(33, 33, 34);
    // Byte 20 shares the row of bytes 16 to 31 with the changed byte 18, so that byte has two
    // competing colours. The selection is set again afterwards, so it is in force whatever the
    // caret move does to it.
    c = e->GetCursorAtPos(20, false);
    e->DoMoveColRow(c.X, c.Y, true, true);
    e->SetSelection(33, 33, 34);
    const QImage img = Shot(e.get());
    EXPECT_EQ(BoxColor(e.get(), img, 18, false), ChangedBack) << "changed wins over the caret's row";
    EXPECT_EQ(BoxColor(e.get(), img, 33, false), Sel) << "selection wins over changed";
}

TEST(HexEditorPaint, SelectionWhileUnfocused)
{
    auto e = PaintEditor();
    e->SetSelection(2, 2, 4);
    e->SetHideSelection(true);
    QImage img = Shot(e.get());
    // Both halves of the test are about an editor without focus, so they mean nothing if it has
    // it.
    ASSERT_FALSE(e->hasFocus());
    EXPECT_NE(BoxColor(e.get(), img, 3, false), Sel);
    // Hiding is switched off again, otherwise there would be no selection to see in gray.
    e->SetHideSelection(false);
    e->SetGraySelectionIfNotFocused(true);
    img = Shot(e.get());
    // The gray is a weighted sum of the channels, with weights adding up to 256. The selection
    // colour has only green: 170 * 146 = 24820, shifted right by 8 gives 96.
    const int g = (0 * 74 + 0xAA * 146 + 0 * 36) >> 8;
    EXPECT_EQ(BoxColor(e.get(), img, 3, false), RGBToColor(g, g, g));
}

TEST(HexEditorPaint, CaretShapes)
{
    auto e = PaintEditor();
    const int w = e->CharWidth();
    // Counts the white pixels in one pixel row of the caret image, which is enough to tell a block
    // from a bar.
    auto whiteColumns = [&](const QImage& AImage, int ARow) {
        int n = 0;
        for (int x = 0; x < AImage.width(); ++x)
            n += AImage.pixelColor(x, ARow) == Qt::white;
        return n;
    };
    QImage img = e->CaretImage();
    EXPECT_EQ(whiteColumns(img, 0), w) << "full block in overwrite mode";
    e->SetInsertMode(true);
    img = e->CaretImage();
    EXPECT_EQ(whiteColumns(img, 0), 2) << "left bar in insert mode";
    // Insert mode is still on here, so this also shows that the read-only shape takes precedence
    // over the insert bar.
    e->SetReadOnlyView(true);
    img = e->CaretImage();
    EXPECT_EQ(whiteColumns(img, 0), 0);
    EXPECT_EQ(whiteColumns(img, img.height() - 1), w) << "bottom bar when read-only";
}

TEST(HexEditorPaint, CharactersByTranslation)
{
    auto e = PaintEditor();
    struct Case {
        THexEditorTranslationKind Kind;
        uint8_t Byte;
        QChar Shown;
    };
    // Characters that a translation cannot show become a dot, such as the control code 05h, or E9h
    // in ASCII. The DOS byte 82h gives the same character as E9h does untranslated.
    const Case cases[] = {
        { tkAsIs, 0xE9, QChar(0xE9) },
        { tkAsIs, 0x05, QLatin1Char('.') },
        { tkASCII, 0xE9, QLatin1Char('.') },
        { tkASCII, 0x41, QLatin1Char('A') },
        { tkDos8, 0x82, QChar(0xE9) },
    };
    for (const Case& c : cases) {
        // ByteToChar takes no translation argument and uses the one set on the editor.
        e->SetTranslation(c.Kind);
        EXPECT_EQ(e->ByteToChar(c.Byte), c.Shown) << int(c.Kind) << " " << int(c.Byte);
    }
}
