/*
 * Checks the character map's grid on its own and then the form around it. In the grid a character
 * code is simply row times column count plus column, so layout, keys and selection all depend on
 * the column count that Layout works out from the width. The form tests follow a selected code
 * into the status text, the editor and the enlarged preview, and check that selection and font
 * survive closing. Those tests keep their settings in a temporary folder.
 */
#include "app/dialogs/toolwindows/CharacterMap.h"
#include "app/dialogs/toolwindows/CharacterMapForm.h"
#include "app/foundation/FileUtils.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A grid of a given size, laid out as on screen.
std::unique_ptr<TMyCharacterMap> Grid(int AWidth, int AHeight)
{
    // A hidden widget gets its resize event only when shown, so Layout is called by hand.
    auto grid = std::make_unique<TMyCharacterMap>();
    grid->resize(AWidth, AHeight);
    grid->Layout();
    return grid;
}

void Select(TMyCharacterMap& AGrid, int ACode)
{
    // With 9 columns, code 65 becomes row 7, column 2. The grid must be laid out already, as a
    // column count of 0 would divide by zero.
    AGrid.SetRow(ACode / AGrid.ColCount());
    AGrid.SetCol(ACode % AGrid.ColCount());
}

} // namespace

TEST(CharacterMap, LayoutRoundsHalvesToEven)
{
    // Halves go to the even neighbour: 7.5 and 8 give 8, but 2.5 gives 2 and 10.5 gives 10. A
    // divisor of 0 gives 0.
    const struct {
        int A, B, Result;
    } divisions[] = { { 15, 2, 8 }, { 5, 2, 2 }, { 7, 2, 4 }, { 65535, 9, 7282 }, { 200, 20, 10 }, { 210, 20, 10 },
        { 230, 20, 12 }, { 1, 0, 0 } };
    for (const auto& d : divisions)
        EXPECT_EQ(TMyCharacterMap::DivRound(d.A, d.B), d.Result) << d.A << "/" << d.B;

    // The numbers agree with DivRound over cells of 20: widths 200 and 210 both round to 10, less
    // one is 9 columns, while 230 rounds up to 12 and gives 11. Rows are 65535 divided by the
    // columns, so 9 columns make 7282.
    const struct {
        int Width, Height, ColCount, RowCount, Visible;
    } layouts[]
        = { { 200, 150, 9, 7282, 8 }, { 210, 140, 9, 7282, 7 }, { 230, 150, 11, 5958, 8 }, { 400, 400, 19, 3449, 20 } };
    for (const auto& l : layouts) {
        auto grid = Grid(l.Width, l.Height);
        EXPECT_EQ(grid->ColCount(), l.ColCount) << l.Width;
        EXPECT_EQ(grid->RowCount(), l.RowCount) << l.Width;
        EXPECT_EQ(grid->VisibleRowCount(), l.Visible) << l.Height;
    }
}

TEST(CharacterMap, KeysWrapScrollAndStopAtTheEnd)
{
    auto grid = Grid(200, 150); // 9 columns, 8 rows in view
    // With 9 columns and 8 visible rows, a page is 72 codes: 4 becomes 76. Code 65530 is in row
    // 7281, the last one counted, so Down reaches 65539 and is brought back to 65535.
    const struct {
        int Code;
        int Key;
        int Expected;
        const char* Why;
    } cases[] = {
        { 9, Qt::Key_Left, 8, "first column of row 1 -> last column of row 0" },
        { 0, Qt::Key_Left, 0, "very first cell stays" },
        { 8, Qt::Key_Right, 9, "past the last column -> next row" },
        { 4, Qt::Key_Up, 4, "not above row 0" },
        { 4, Qt::Key_Down, 13, "one row down" },
        { 20, Qt::Key_PageUp, 2, "not above row 0, same column" },
        { 4, Qt::Key_PageDown, 76, "a page down" },
        { 65535, Qt::Key_Right, 65535, "nothing past the last character" },
        { 65530, Qt::Key_Down, 65535, "the extra row: back to the last character" },
        { 65500, Qt::Key_PageDown, 65535, "page past the end" },
    };
    for (const auto& c : cases) {
        Select(*grid, c.Code);
        // Starts with the selected row at the top of the view, or as near to it as the end of the
        // grid allows.
        grid->SetTopRow(grid->Row());
        grid->HandleKey(c.Key);
        EXPECT_EQ(grid->Code(), c.Expected) << c.Why;
        EXPECT_GE(grid->Col(), 0) << c.Why;
        EXPECT_GE(grid->Row(), grid->TopRow()) << c.Why;
        EXPECT_LT(grid->Row(), grid->TopRow() + grid->VisibleRowCount()) << c.Why; // shown
    }
    // The view follows a selection that leaves it.
    Select(*grid, 9 * 10);
    // Row 10 is the top of the view, so Up to row 9 has to scroll by one.
    grid->SetTopRow(10);
    grid->HandleKey(Qt::Key_Up);
    EXPECT_EQ(grid->TopRow(), 9);
    // Code 71 is the last cell in view, row 7 and column 8. Right wraps to row 8, which is visible
    // only once the top row is 1.
    grid->SetTopRow(0);
    Select(*grid, 9 * 7 + 8);
    grid->HandleKey(Qt::Key_Right);
    EXPECT_EQ(grid->TopRow(), 1);
    // The limit leaves room for one row past the counted ones: 7282 - 8 + 1 = 7275, so rows 7275
    // to 7282 are in view.
    grid->SetTopRow(1000000);
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount() + 1);
}

TEST(CharacterMap, CellsShowOnlyTheFontsOwnGlyphs)
{
    const QString family = QStringLiteral("DejaVu Sans");
    // The glyph checks below hold only for this font, so a substitute would make them meaningless.
    if (!QFontDatabase::families().contains(family))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    auto grid = Grid(200, 150);
    grid->SetFontName(family);
    ASSERT_EQ(grid->FontName(), family);
    ASSERT_TRUE(grid->HasGlyph('A'));
    ASSERT_FALSE(grid->HasGlyph(0x4E00)); // no CJK in this font; another font would have it
    const QColor base = grid->palette().color(QPalette::Base);
    auto inked = [&](int ACode) {
        // Scrolls the character's row to the top, which leaves only the column to work out. The
        // loops stay inside the cell's edges so that grid lines don't count as ink.
        grid->SetTopRow(ACode / grid->ColCount());
        Select(*grid, 0); // the selection's colour elsewhere
        const QImage image = grid->viewport()->grab().toImage();
        const int col = ACode % grid->ColCount();
        int count = 0;
        for (int y = 2; y < grid->DefaultRowHeight() - 1; ++y)
            for (int x = col * grid->DefaultColWidth() + 2; x < (col + 1) * grid->DefaultColWidth() - 1; ++x)
                count += image.pixelColor(x, y) != base;
        return count;
    };
    EXPECT_GT(inked('A'), 5);
    // Must be exactly blank: a glyph borrowed from another font would leave ink here.
    EXPECT_EQ(inked(0x4E00), 0);
}

namespace {

class CharacterMapFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved as a whole and put back in TearDown, since AppParams is global and shared with
        // other tests.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
    }
    void TearDown() override
    {
        // The form is deleted before AppParams is restored, so that settings it may still write
        // stay in the test's folder.
        delete CharacterMapForm();
        AppParams = FSaved;
    }
    QTemporaryDir FDir;
    TAppParams FSaved;
};

} // namespace

TEST_F(CharacterMapFormTest, StatusAndInsert)
{
    TInkory editor;
    TCustomInkory* active = nullptr;
    TCharacterMapForm* form = CharacterMapForm();
    // The form is given a function, not an editor, and asks it at insertion time. That is why
    // changing active later is enough to redirect Insert.
    form->Open([&] { return active; });
    TMyCharacterMap* grid = form->CharacterMap();
    ASSERT_GT(grid->ColCount(), 0);
    Select(*grid, 65);
    EXPECT_EQ(form->StatusText(), QStringLiteral("U+0041"));
    form->Insert(); // no document: nothing, no error
    active = &editor;
    form->Insert();
    Select(*grid, 0xE9);
    form->ActionInsert()->trigger();
    EXPECT_EQ(editor.Text(), QStringLiteral("Aé"));
    // A lone surrogate is half of a UTF-16 pair and no character by itself, so the editor's text
    // must stay as it was.
    Select(*grid, 0xD800); // shown and selectable, never inserted
    EXPECT_EQ(form->StatusText(), QStringLiteral("U+D800"));
    form->Insert();
    EXPECT_EQ(editor.Text(), QStringLiteral("Aé"));
    Select(*grid, 0xFFFF);
    EXPECT_EQ(form->StatusText(), QStringLiteral("U+FFFF"));
    // One column past U+FFFF is a cell without a character, and its status text is empty.
    grid->SetCol(grid->Col() + 1);
    EXPECT_TRUE(form->StatusText().isEmpty());
}

TEST_F(CharacterMapFormTest, SelectionAndFontRemembered)
{
    TCharacterMapForm* form = CharacterMapForm();
    form->Open({});
    form->CharacterMap()->SetRow(12);
    form->CharacterMap()->SetCol(3);
    const int last = form->ComboBoxFont()->count() - 1;
    form->ComboBoxFont()->setCurrentIndex(last);
    const QString font = form->ComboBoxFont()->currentText();
    EXPECT_EQ(form->CharacterMap()->FontName(), form->ComboBoxFont()->currentFont().family());
    QPointer<TCharacterMapForm> watch(form);
    form->close();
    // Closing deletes the form through a deferred delete, which needs the event loop. None runs
    // here, so the event is delivered by hand; otherwise the old form would still exist and prove
    // nothing about stored settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watch.isNull());

    form = CharacterMapForm();
    form->Open({});
    EXPECT_EQ(form->CharacterMap()->Row(), 12);
    EXPECT_EQ(form->CharacterMap()->Col(), 3);
    EXPECT_EQ(form->ComboBoxFont()->currentText(), font);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CharacterMapFormTest, PreviewWhileTheButtonIsDown)
{
    TCharacterMapForm* form = CharacterMapForm();
    form->resize(387, 402);
    form->Open({});
    TMyCharacterMap* grid = form->CharacterMap();
    QWidget* viewport = grid->viewport();
    // Five pixels into the third cell of the top row, which is code 2.
    const QPoint cell(grid->DefaultColWidth() * 2 + 5, 5); // row 0, column 2
    QMouseEvent press(
        QEvent::MouseButtonPress, cell, viewport->mapToGlobal(cell), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    EXPECT_EQ(grid->Code(), 2);
    ASSERT_TRUE(form->PanelImage()->isVisible());
    // Compares in global coordinates, because the panel and the viewport need not have the same
    // parent.
    auto placed = [&] { return form->PanelImage()->mapToGlobal(QPoint()) - viewport->mapToGlobal(QPoint()); };
    EXPECT_EQ(placed(), cell + QPoint(20, 20));
    // Near the bottom right corner the panel has no room on its usual side, so it moves to the
    // other side of the pointer, 20 + 127 pixels left and up instead of 20 right and down.
    const QPoint corner(viewport->width() - 5, viewport->height() - 5); // turned left and up
    QMouseEvent late(QEvent::MouseButtonPress, corner, viewport->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(viewport, &late);
    EXPECT_EQ(placed(), corner - QPoint(20 + 127, 20 + 127));
    QMouseEvent release(QEvent::MouseButtonRelease, corner, viewport->mapToGlobal(corner), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    EXPECT_FALSE(form->PanelImage()->isVisible());

    // The preview draws the font's own glyph, in black on white.
    const QImage letter = grid->Preview('W', 125);
    EXPECT_EQ(letter.size(), QSize(125, 125));
    EXPECT_NE(letter.pixelColor(62, 0), QColor(Qt::black)); // aligned to the top, not covering it
    // Counts dark pixels against a low bound, as the exact number varies with font and
    // antialiasing.
    int black = 0;
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 125; ++x)
            black += letter.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(black, 100);
}
