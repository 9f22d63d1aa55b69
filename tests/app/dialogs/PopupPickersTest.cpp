/*
 * Exercises the popup lists for encodings, highlighters, colors and files. A popup asks for its
 * current entry through one callback when Execute opens it and reports the choice through another;
 * Execute returns while the popup is still open, so the tests go on to type, press keys and choose
 * rows. The last two tests cover the height limits, the reason given on closing and the placing on
 * the screen.
 */
#include "app/dialogs/PopupPickers.h"
#include "app/foundation/encodings/Encodings.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>

namespace {

class PopupPickers : public DialogsFixture { };

// Uses sendEvent, which handles the key before it returns, so callers can check the effect in the
// next line. That also allows the event to live on the stack.
void Key(QWidget* AWidget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

} // namespace

TEST_F(PopupPickers, EncodingSelectsCurrentAndFiresListIndex)
{
    TPopupEncodingDialog popup;
    // The callback fills in the reference it is given; entry 3 must become the current row on
    // opening.
    popup.OnGetSelectedEncoding = [](TEncoding*& AEncoding) { AEncoding = Encodings()->Encoding(3); };
    int fired = -1;
    popup.OnSelectEncoding = [&fired](int AIndex) { fired = AIndex; };
    popup.Execute(QPoint(0, 0));
    ASSERT_EQ(popup.Tree()->topLevelItemCount(), TEncodings::Count);
    EXPECT_EQ(popup.Tree()->indexOfTopLevelItem(popup.Tree()->currentItem()), 3);
    EXPECT_EQ(popup.Tree()->topLevelItem(6)->text(0), Encodings()->Name(6));
    popup.Tree()->setCurrentItem(popup.Tree()->topLevelItem(6));
    Key(popup.Tree(), Qt::Key_Return);
    // Starts at -1, so a callback that never ran could not pass for row 6.
    EXPECT_EQ(fired, 6);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupPickers, HighlighterSearchAndUpDown)
{
    OptionsContainer()->HighlighterStrings = { "Python", "C++", "Cython", "Text", "pyx" };
    TPopupHighlighterDialog popup;
    popup.OnGetSelectedHighlighter = [](QString& AName) { AName = QStringLiteral("Text"); };
    QString fired;
    popup.OnSelectHighlighter = [&fired](const QString& AName) { fired = AName; };
    popup.Execute(QPoint(0, 0));
    // Sorted without regard to case: "pyx" stands between "Python" and "Text", whereas a plain
    // character order would put it last.
    EXPECT_EQ(popup.VisibleTexts(), (QStringList { "C++", "Cython", "Python", "pyx", "Text" }));
    EXPECT_EQ(popup.Tree()->currentItem()->text(0), QStringLiteral("Text"));

    popup.ButtonedEdit()->setText(QStringLiteral("py"));
    // The search ignores case too: "py" finds "Python". "Cython" has no "py" in it and drops out.
    EXPECT_EQ(popup.VisibleTexts(), (QStringList { "Python", "pyx" }));
    popup.ButtonedEdit()->setText(QStringLiteral(" P"));
    EXPECT_EQ(popup.VisibleTexts(), QStringList()); // the blank is part of the search
    popup.ButtonedEdit()->clear();
    EXPECT_EQ(popup.VisibleTexts().size(), 5);

    // The arrows step over rows the search hid.
    popup.ButtonedEdit()->setText(QStringLiteral("y"));
    // Typing "y" leaves Cython, Python and pyx and makes Cython current, so the first Down arrives
    // at Python.
    Key(popup.ButtonedEdit(), Qt::Key_Down);
    EXPECT_EQ(popup.Tree()->currentItem()->text(0), QStringLiteral("Python"));
    Key(popup.ButtonedEdit(), Qt::Key_Down);
    EXPECT_EQ(popup.Tree()->currentItem()->text(0), QStringLiteral("pyx"));
    Key(popup.ButtonedEdit(), Qt::Key_Up);
    EXPECT_EQ(popup.Tree()->currentItem()->text(0), QStringLiteral("Python"));
    // ChooseRow is given the index in the tree, not a position in the list of visible texts.
    popup.ChooseRow(popup.Tree()->indexOfTopLevelItem(popup.Tree()->currentItem()));
    EXPECT_EQ(fired, QStringLiteral("Python"));
}

// Chosen by keyboard from the search box: what is typed makes its first match current
// (never a row the search hid), Enter in the box takes it, Down then Enter the next one.
TEST_F(PopupPickers, TheKeyboardChoosesAmongTheShownRowsOnly)
{
    OptionsContainer()->HighlighterStrings = { "Python", "C++", "Cython", "Text", "pyx" };
    TPopupHighlighterDialog popup;
    popup.OnGetSelectedHighlighter = [](QString& AName) { AName = QStringLiteral("Text"); };
    QString fired;
    popup.OnSelectHighlighter = [&fired](const QString& AName) { fired = AName; };
    // "yth" shows Cython and Python, so one Down moves from the first to the second. "++" has a
    // single match, where Down has nowhere to go and C++ stays. "zz" matches nothing, so Enter
    // must not fire.
    const struct {
        const char* Typed;
        int Down;
        const char* Chosen;
    } cases[] = { { "py", 0, "Python" }, { "yth", 1, "Python" }, { "++", 1, "C++" }, { "zz", 0, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The popup and this string are shared by the cases; without clearing, "zz" would still
        // show the "C++" of the case before it.
        fired.clear();
        popup.Execute(QPoint(0, 0));
        popup.ButtonedEdit()->setText(QString::fromLatin1(c.Typed));
        QWidget* focus = popup.ButtonedEdit();
        for (int i = 0; i < c.Down; ++i) {
            Key(popup.ButtonedEdit(), Qt::Key_Down);
            // After Down the Enter goes to the tree, as it would once the keyboard focus had moved
            // there.
            focus = popup.Tree();
        }
        Key(focus, Qt::Key_Return);
        EXPECT_EQ(fired, QString::fromLatin1(c.Chosen));
        popup.hide();
    }

    TPopupFilesDialog files;
    files.OnGetFiles = [](TListEntries& AFiles) { AFiles = { { "/p/zeta.txt", 0 }, { "/q/alpha.c", 1 } }; };
    files.OnGetSelectedFile = [](QString& AFile) { AFile = QStringLiteral("/q/alpha.c"); };
    int page = -1;
    files.OnSelectFile = [&page](int APage) { page = APage; };
    files.Execute(QPoint(0, 0));
    // Hides the current file alpha.c. Enter must take zeta.txt with page 0, not the hidden row
    // with page 1.
    files.ButtonedEdit()->setText(QStringLiteral("ze"));
    Key(files.ButtonedEdit(), Qt::Key_Return);
    EXPECT_EQ(page, 0);
    EXPECT_FALSE(files.isVisible());
}

TEST_F(PopupPickers, FilesSortedByNameFirePageIndex)
{
    TPopupFilesDialog popup;
    popup.OnGetFiles = [](TListEntries& AFiles) {
        // The last entry has "alpha" only in its folder, which lets the search below prove that
        // folders are not searched.
        AFiles = { { "/p/zeta.txt", 0 }, { "/q/alpha.c", 1 }, { "Untitled", 2 }, { "/alpha/Mid.h", 3 } };
    };
    popup.OnGetSelectedFile = [](QString& AFile) { AFile = QStringLiteral("/p/zeta.txt"); };
    int fired = -1;
    popup.OnSelectFile = [&fired](int APage) { fired = APage; };
    popup.Execute(QPoint(0, 0));
    EXPECT_EQ(popup.VisibleTexts(), (QStringList { "alpha.c", "Mid.h", "Untitled", "zeta.txt" }));
    // The row shows just the file name; the full path is in its tooltip and tells files apart.
    EXPECT_EQ(popup.Tree()->currentItem()->toolTip(0), QStringLiteral("/p/zeta.txt"));
    // grab paints the widget into a pixmap, so the painting code of the rows really runs.
    EXPECT_FALSE(popup.grab().isNull()); // the rows paint, folder after the name
    popup.ButtonedEdit()->setText(QStringLiteral("ALPHA")); // the file name only, not the folder
    EXPECT_EQ(popup.VisibleTexts(), QStringList { "alpha.c" });
    popup.ChooseRow(0);
    // The choice reports the page number stored with the entry: alpha.c is at row 0 after sorting
    // but belongs to page 1.
    EXPECT_EQ(fired, 1);
}

TEST_F(PopupPickers, HeightLimitsAndCloseReason)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    OptionsContainer()->HighlighterStrings.clear();
    // A hundred rows want more height than is allowed, so the limits and not the row count decide
    // the size.
    for (int i = 0; i < 100; ++i)
        OptionsContainer()->HighlighterStrings.append(QStringLiteral("H%1").arg(i));
    OptionsContainer()->HighlighterColorStrings = OptionsContainer()->HighlighterStrings;

    TPopupHighlighterDialog highlighters(&parent);
    highlighters.Execute(QPoint(0, 0));
    // The highlighter list stays below its parent's 300 pixels; 270 is nine tenths of them.
    EXPECT_LE(highlighters.height(), 270);

    TPopupHighlighterColorDialog colors(&parent);
    colors.Execute(QPoint(0, 0));
    // The color list may grow taller than its parent, but has an upper limit and must also fit the
    // screen.
    EXPECT_GT(colors.height(), 300);
    EXPECT_LE(colors.height(), 810);
    EXPECT_LE(colors.height(), colors.screen()->availableGeometry().height());

    QList<bool> closes;
    // Receives true when Escape closed the popup and false for any other hiding. The two closings
    // must arrive in this order, one call for each.
    colors.OnPopupClose = [&closes](bool AEsc) { closes.append(AEsc); };
    Key(colors.Tree(), Qt::Key_Escape);
    colors.Execute(QPoint(0, 0));
    colors.hide(); // a click outside
    EXPECT_EQ(closes, (QList<bool> { true, false }));
}

// Opened under a button near a screen edge, a picker moves in as far as needed and
// no further: it never runs off the screen it opens on.
TEST_F(PopupPickers, PlacedWithinTheScreenItOpensOn)
{
    // A fixed rectangle makes the results independent of the real screen. In the second case 1500
    // + 300 passes 1600 by 200, so x becomes 1300; in the third 900 + 400 passes 1000 by 300, so y
    // becomes 600.
    const QRect screen(0, 0, 1600, 1000);
    const struct {
        QRect Wanted;
        QPoint Expected;
    } cases[] = {
        { QRect(100, 50, 300, 400), QPoint(100, 50) }, // fits: unchanged
        { QRect(1500, 50, 300, 400), QPoint(1300, 50) }, // past the right edge
        { QRect(100, 900, 300, 400), QPoint(100, 600) }, // past the bottom
        { QRect(-40, -10, 300, 400), QPoint(0, 0) }, // left of and above it
        { QRect(1500, 50, 2000, 400), QPoint(0, 50) }, // wider than the screen: its left part shows
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceWithin(c.Wanted, screen), c.Expected) << c.Wanted.x() << "," << c.Wanted.y();

    TPopupEncodingDialog popup;
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary->availableGeometry();
    // Asks for a place 10 pixels from the bottom right corner, where the popup cannot fit without
    // being moved.
    popup.Execute(available.bottomRight() - QPoint(10, 10));
    EXPECT_TRUE(available.contains(popup.geometry())) << popup.x() << "," << popup.y();
    popup.hide();
}
