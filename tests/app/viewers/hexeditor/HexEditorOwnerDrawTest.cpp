/*
 * Drives a hex editor off a test framework loop and checks its painting by sampling pixels from a
 * grab of the viewport. The helpers load bytes, set flat background colours and turn a data
 * position into the rectangle where its cell is drawn, so a test can go from position to pixel or
 * to a mouse click. Images taken before and after a change are also compared whole, which works
 * when caret and selection are in the same state for both.
 */
#include "HexEditorTestSupport.h"

#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

// The owner's cell hook, bookmark images, the drop marker, wide characters and the
// right-to-left layout.

namespace {
// Both values have equal channels, so they read the same whichever order the colour type stores
// red, green and blue in.
constexpr TColor Back = 0xFFFFFF, Margin = 0x999999;

// The three data backgrounds are made equal, as are the two margin colours, so the caret's row or
// field cannot change a sampled background pixel.
std::unique_ptr<THexEditor> ShownEditor(const QByteArray& AData)
{
    auto e = MakeEditor(AData);
    THexEditorColors c;
    c.Background = Back;
    c.ActiveFieldBackground = Back;
    c.ActiveRowBackground = Back;
    c.LeftMarginBackground = Margin;
    c.LeftMarginActiveBackground = Margin;
    e->SetColors(c);
    e->show();
    return e;
}

// Viewport rectangle of a data position's cell, as drawn.
QRect ViewCell(THexEditor* AEditor, qint64 APosition, bool AChars, int AExtraColumn = 0)
{
    // GetCursorAtPos gives the grid cell of a byte in either field. In the hex field this is its
    // first digit, and AExtraColumn steps to the cells after it. MirrorRect then turns the layout
    // rectangle into the one on screen, which matters in right-to-left mode.
    const TGridCoord c = AEditor->GetCursorAtPos(APosition, AChars);
    return AEditor->MirrorRect(AEditor->CellRect(c.X + AExtraColumn, c.Y));
}

// Sends a press and its release straight to the viewport. The release reports no button held, as
// Qt does for a real one.
void Click(THexEditor* AEditor, QPoint APoint)
{
    QWidget* v = AEditor->viewport();
    QMouseEvent press(
        QEvent::MouseButtonPress, APoint, v->mapToGlobal(APoint), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, APoint, v->mapToGlobal(APoint), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &release);
}
} // namespace

TEST(HexEditorOwnerDraw, TheHookSeesEveryCellAndMayChangeOrTakeIt)
{
    auto e = ShownEditor(QByteArray("ABCDEFGH"));
    std::set<std::pair<int, qint64>> seen;
    // Starts at a value that is neither the expected 2 nor the -1 reported outside painting, so a
    // hook that was not called for the cell shows up.
    qint64 positionSeen = -2;
    e->OnDrawCell = [&](QObject*, QPainter& ACanvas, int ACol, qint64 ARow, QString& AText, const QRect& ARect,
                        bool& ADefaultDraw) {
        seen.insert({ ACol, ARow });
        const TGridCoord c2 = e->GetCursorAtPos(2, true);
        if (ACol == c2.X && ARow == c2.Y) {
            positionSeen = e->DrawDataPosition();
            EXPECT_EQ(AText, "C");
            AText = QStringLiteral("#");
        }
        const TGridCoord c3 = e->GetCursorAtPos(3, true);
        if (ACol == c3.X && ARow == c3.Y) {
            ACanvas.fillRect(ARect, QColor(0, 0xCC, 0)); // drawn by the owner
            // Clearing the flag keeps the default drawing from covering the green fill, which is
            // sampled at the cell's centre below.
            ADefaultDraw = false;
        }
        // Column 0 holds the offsets. Grid row 2 is the first data row, so its offset is 0.
        if (ACol == 0 && ARow == 2) {
            EXPECT_EQ(AText, "0x0") << "the offset column's text";
        }
    };
    const QImage img = Shot(e.get());
    EXPECT_TRUE(seen.count({ 0, 2 })) << "offset cell";
    EXPECT_TRUE(seen.count({ 2, 2 })) << "hex cell";
    EXPECT_EQ(positionSeen, 2);
    EXPECT_EQ(e->DrawDataPosition(), -1) << "outside painting";
    EXPECT_EQ(QColorToTColor(img.pixelColor(ViewCell(e.get(), 3, true).center())), QColorToTColor(QColor(0, 0xCC, 0)));

    // The changed text is what is drawn: the cell looks like an unhooked "#".
    e->OnDrawCell = nullptr;
    // Reference picture: the third byte really is "#" and no hook is set. The caret goes to byte 0
    // in the character field for both pictures, so cell 2 differs in nothing but where its text
    // comes from.
    e->SetAsText(QByteArray("AB#DEFGH"));
    e->ResetSelection(true);
    e->DoMoveColRow(e->GetCursorAtPos(0, true).X, 2, true, true);
    QImage plain = Shot(e.get()).copy(ViewCell(e.get(), 2, true));
    e->SetAsText(QByteArray("ABCDEFGH"));
    e->ResetSelection(true);
    e->DoMoveColRow(e->GetCursorAtPos(0, true).X, 2, true, true);
    // This hook goes by text, not by position. The bytes 41h to 48h have no hex digit C, so among
    // the data cells it matches just the character cell of byte 2.
    e->OnDrawCell = [](QObject*, QPainter&, int, qint64, QString& AText, const QRect&, bool&) {
        if (AText == "C")
            AText = QStringLiteral("#");
    };
    EXPECT_EQ(Shot(e.get()).copy(ViewCell(e.get(), 2, true)), plain);
}

TEST(HexEditorOwnerDraw, CustomBookmarkStripItsTransparencyAndItsSize)
{
    auto e = ShownEditor(QByteArray(64, 'a'));
    // Position 20 is in the second row of 16 bytes, and the two grid rows above the data make that
    // row 3. Bookmark 2 counts from zero, hence the third image.
    e->SetBookmarkValues(2, 20, false); // row 3, image 3
    const QRect row = e->MirrorRect(e->CellRect(0, 3));
    // The 14 pixel image starts 3 pixels into the offset column and is centred in the row's
    // height. Adding 7 lands inside the square drawn at 4 to 9 in each image, while adding 1 lands
    // on the key colour around it.
    const QPoint inImage(row.x() + 3 + 7, row.y() + (e->RowHeight() - 14) / 2 + 7);
    const QPoint keyed(row.x() + 3 + 1, row.y() + (e->RowHeight() - 14) / 2 + 1);

    // Nine images of 14 by 14 pixels side by side give the width of 126.
    QPixmap strip(126, 14);
    strip.fill(QColor(255, 0, 255)); // the top-left pixel: transparent
    {
        QPainter p(&strip);
        // Each image gets its own shade of blue, so the sampled pixel tells which one was drawn:
        // index 2 gives 20 * 2 + 40 = 80.
        for (int i = 0; i < 9; ++i)
            p.fillRect(i * 14 + 4, 4, 6, 6, QColor(0, 0, 20 * i + 40));
    }
    e->SetBookmarkBitmap(strip);
    EXPECT_TRUE(e->HasCustomBookmarkBitmap());
    QImage img = Shot(e.get());
    EXPECT_EQ(img.pixelColor(inImage), QColor(0, 0, 80)) << "the third image";
    EXPECT_EQ(QColorToTColor(img.pixelColor(keyed)), Margin) << "key colour shows the margin";

    // A pixmap of one image's size is refused by an exception, and the strip set before must
    // survive it.
    EXPECT_THROW(e->SetBookmarkBitmap(QPixmap(14, 14)), EHexEditor);
    EXPECT_TRUE(e->HasCustomBookmarkBitmap()) << "the old strip stays";
    EXPECT_EQ(e->BookmarkBitmap().size(), QSize(126, 14));

    // A null pixmap drops the custom strip. BookmarkBitmap still returns a full strip afterwards,
    // but the blue of the custom one is gone from the margin.
    e->SetBookmarkBitmap(QPixmap());
    EXPECT_FALSE(e->HasCustomBookmarkBitmap());
    EXPECT_EQ(e->BookmarkBitmap().size(), QSize(126, 14));
    EXPECT_NE(Shot(e.get()).pixelColor(inImage), QColor(0, 0, 80));
}

TEST(HexEditorOwnerDraw, DropMarkerBarUntilRelease)
{
    auto e = ShownEditor(QByteArray(64, '\0'));
    const QRect cell = ViewCell(e.get(), 5, false);
    // Taken before any marker is shown, to prove at the end that hiding it restores the cell
    // exactly.
    const QImage without = Shot(e.get()).copy(cell);
    // A quarter of the width left of the centre is in the cell's left half. The call returns the
    // data position that the marker stands before.
    EXPECT_EQ(e->ShowDropMarker(cell.center() - QPoint(cell.width() / 4, 0)), 5);
    EXPECT_TRUE(e->DropMarkerShown());
    const QImage img = Shot(e.get());
    // A bar in the cell's text colour (byte 5 is in an even column group).
    EXPECT_EQ(QColorToTColor(img.pixelColor(cell.x() + 1, cell.center().y())), e->Colors().EvenColumn);
    // At the cell's top edge the marker covers x + 2 but has ended by x + 4, where the background
    // shows again.
    EXPECT_EQ(QColorToTColor(img.pixelColor(cell.x() + 2, cell.y())), e->Colors().EvenColumn);
    EXPECT_EQ(QColorToTColor(img.pixelColor(cell.x() + 4, cell.y())), Back);
    EXPECT_EQ(e->ShowDropMarker(QPoint(2, 2)), -1) << "over the offsets";
    EXPECT_FALSE(e->DropMarkerShown());

    // The call over the offsets has hidden the marker, so it must be shown again before the
    // release can be tested.
    e->ShowDropMarker(cell.center());
    QWidget* v = e->viewport();
    QMouseEvent release(
        QEvent::MouseButtonRelease, cell.center(), v->mapToGlobal(cell.center()), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(v, &release);
    EXPECT_FALSE(e->DropMarkerShown()) << "a release hides it";
    EXPECT_EQ(Shot(e.get()).copy(cell), without);
}

TEST(HexEditorOwnerDraw, WideCharactersShrinkToTheirCellInUnicodeModeOnly)
{
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end.
    auto e = ShownEditor(QByteArray("W\0i\0", 4));
    QFont proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    proportional.setPointSize(14);
    e->SetEditorFont(proportional);
    const QChar wide(u'W');
    // Fitting has work to do only if W is wider than a cell. With a font where it is not, the
    // checks below would prove nothing, so the test stops here.
    ASSERT_GT(QFontMetrics(proportional).horizontalAdvance(wide), e->CharWidth()) << "the font's W is wider than its w";
    EXPECT_EQ(e->CellFont(wide), proportional) << "not in Unicode mode";

    e->SetBytesPerColumn(2);
    e->SetUnicodeChars(true);
    // The fitted font must be smaller than 14 points, yet not below 2, and its W must fit the
    // cell's width.
    const QFont fitted = e->CellFont(wide);
    EXPECT_LT(fitted.pointSize(), proportional.pointSize());
    EXPECT_GE(fitted.pointSize(), 2);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(wide), e->CharWidth());
    EXPECT_EQ(e->CellFont(QChar(u'i')), proportional) << "a narrow character keeps the font";
}

TEST(HexEditorRightToLeft, LayoutAndHitTestingAreMirrored)
{
    auto e = ShownEditor(QByteArray(64, 'a'));
    const int width = e->viewport()->width();
    e->setLayoutDirection(Qt::RightToLeft);
    // The offset column is on the right now, the character field on the left.
    const QRect offsets = e->MirrorRect(e->CellRect(0, 2));
    // QRect::right() is x + width - 1, so a column flush with the right edge ends at width - 1.
    EXPECT_EQ(offsets.right(), width - 1);
    EXPECT_LT(ViewCell(e.get(), 0, true).x(), ViewCell(e.get(), 0, false).x());
    const QImage img = Shot(e.get());
    EXPECT_EQ(QColorToTColor(img.pixelColor(width - 2, offsets.center().y())), Margin);
    EXPECT_EQ(QColorToTColor(img.pixelColor(1, offsets.center().y())), Back);

    // The positions cover both fields and two rows. Position 17 is the second byte of the second
    // row, and 31 is that row's last.
    struct Case {
        qint64 Position;
        bool Chars;
    } cases[] = { { 0, false }, { 17, false }, { 5, true }, { 31, true } };
    for (const Case& c : cases) {
        const QRect r = ViewCell(e.get(), c.Position, c.Chars);
        // The click uses the mirrored rectangle, so the caret lands on the right byte only if hit
        // testing undoes the same mirroring that painting applies.
        Click(e.get(), r.center());
        EXPECT_EQ(e->CaretPosition(), c.Position) << c.Position << (c.Chars ? " chars" : " hex");
        EXPECT_EQ(e->InCharField(), c.Chars);
    }

    e->setLayoutDirection(Qt::LeftToRight);
    // Back in left-to-right mode MirrorRect leaves the offset column at the left edge.
    EXPECT_EQ(e->MirrorRect(e->CellRect(0, 2)).x(), 0);
}
