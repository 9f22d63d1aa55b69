/*
 * Drives the editor with synthetic input and checks the caret, selection, scroll position and
 * cursor shape that result. Most tests call the mouse handlers directly with pixel coordinates
 * that the fixture computes from a column and a row; others send Qt events to the viewport or the
 * editor, so that the routing is covered too. Steps within a test build on the state left by
 * earlier ones, so their order matters, while GoogleTest creates a fresh fixture for each test.
 * Text positions count characters from 1 and lines from 0, but the rows given to the helpers count
 * from 1.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/input/InkoryLinks.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TPos = TInkoryTextPosition;

class TInkoryMouseTest : public ::testing::Test {
protected:
    TInkoryMouseTest()
    {
        FParent.resize(640, 400);
        // FParent owns the editor as its child and deletes it, so the fixture needs no destructor.
        FEditor = new TInkory(&FParent);
        // No layout sizes the child, and the number of visible rows that some tests rely on
        // follows from this height.
        FEditor->resize(640, 400);
    }
    void SetLines(const QStringList& ALines)
    {
        // There is no break after the last line, so the list's size is the line count. The CRLF
        // also appears in selected text that spans lines.
        FEditor->SetText(ALines.join(QStringLiteral("\r\n")));
        FEditor->SetTextPosition({ 1, 0 });
    }
    // The middle of the cell of Char on a visible row (from 1).
    int X(int AChar) const { return FEditor->LeftMarginWidth() + int((AChar - 1 + 0.3) * FEditor->CharWidth()); }
    // With a line height of 16, row 2 gives 16 + 8 = 24. Rows are counted from the top of the
    // view, so row n is text line n - 1 only while nothing is scrolled.
    int Y(int ARow) const { return (ARow - 1) * FEditor->LineHeight() + FEditor->LineHeight() / 2; }
    // AShift applies to the press alone; the release comes at the same point with no button held,
    // so a click never becomes a drag.
    void Click(int AChar, int ARow, TShiftState AShift = { ssLeft })
    {
        FEditor->MouseDown(mbLeft, AShift, X(AChar), Y(ARow));
        FEditor->MouseUp(mbLeft, {}, X(AChar), Y(ARow));
    }

    QWidget FParent;
    TInkory* FEditor;
};

} // namespace

TEST_F(TInkoryMouseTest, WheelDeltasAccumulateToWholeNotches)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QString::number(i));
    SetLines(lines);
    // Far enough from both ends of the 200 lines that no step is cut short by the scroll range.
    FEditor->SetTopLine(50);
    // The desktop setting decides how many lines a notch scrolls, so the expected values are built
    // from it, with 3 when it is not positive.
    const int notch = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
    struct Step {
        int Delta;
        int TopLine;
    };
    // TopLine is the absolute position after the step, not the change. With 3 lines per notch the
    // sequence is 50, 50, 47, 47, 50, 53.
    const Step steps[] = {
        { 40, 50 }, { 40, 50 }, { 40, 50 - notch }, // three parts make one notch up, nothing left over
        { 40, 50 - notch }, { -200, 50 }, // -160: one notch down, -40 kept
        { -80, 50 + notch }, // -120: one more
    };
    for (const Step& s : steps) {
        FEditor->DoMouseWheel({}, s.Delta);
        EXPECT_EQ(FEditor->TopLine(), s.TopLine) << s.Delta;
    }
}

TEST_F(TInkoryMouseTest, DoubleClickSelectsTheWordAndATripleClickTheRow)
{
    SetLines({ QStringLiteral("alpha beta gamma"), QStringLiteral("next") });
    // The third click selects the row only with this option, so the test does not depend on the
    // default.
    FEditor->Selection()->SetOption(soTripleClickRowSelect, true);
    // Column 8 is the "e" of "beta", which spans columns 7 to 10.
    Click(8, 1);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 8, 0 }));
    // A double click arrives as a second press marked ssDouble, then DblClick, then the release.
    // The word must still be selected after that release.
    FEditor->MouseDown(mbLeft, { ssLeft, ssDouble }, X(8), Y(1));
    FEditor->DblClick(X(8));
    FEditor->MouseUp(mbLeft, {}, X(8), Y(1));
    EXPECT_EQ(FEditor->SelectedText(), "beta");
    // A plain press right after the double click, on the same row, counts as the third click.
    Click(8, 1);
    EXPECT_EQ(FEditor->SelectedText(), "alpha beta gamma");

    // A third press on another row is an ordinary click.
    FEditor->MouseDown(mbLeft, { ssLeft, ssDouble }, X(8), Y(1));
    FEditor->DblClick(X(8));
    FEditor->MouseUp(mbLeft, {}, X(8), Y(1));
    Click(2, 2);
    EXPECT_FALSE(FEditor->SelectionAvailable());
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 2, 1 }));
}

TEST_F(TInkoryMouseTest, ClickBelowTheLastRowGoesAfterTheLastCharacter)
{
    SetLines({ QStringLiteral("one"), QStringLiteral("three") });
    // Starts with a selection so that the click is also seen to clear it.
    FEditor->SetTextPositionAndSelection({ 2, 0 }, { 1, 0 }, { 2, 0 });
    // Row 10 lies below the two rows of text, so column 2 is disregarded: "three" has five
    // characters and the caret goes to column 6.
    Click(2, 10);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 6, 1 }));
    EXPECT_FALSE(FEditor->SelectionAvailable());
}

TEST_F(TInkoryMouseTest, DraggingSelectsAndShiftClickExtends)
{
    SetLines({ QStringLiteral("abcdefgh"), QStringLiteral("ijklmnop") });
    FEditor->MouseDown(mbLeft, { ssLeft }, X(2), Y(1));
    // From before "b" on the first row to before "m" on the second: the rest of row 1, the line
    // break and "ijkl".
    FEditor->MouseMove({ ssLeft }, X(5), Y(2));
    FEditor->MouseUp(mbLeft, {}, X(5), Y(2));
    EXPECT_EQ(FEditor->SelectedText(), QStringLiteral("bcdefgh\r\nijkl"));
    // Drops the dragged selection and sets the anchor at column 3. The Shift press at column 6
    // extends from there over columns 3 to 5.
    Click(3, 1);
    Click(6, 1, { ssLeft, ssShift });
    EXPECT_EQ(FEditor->SelectedText(), "cde");
}

TEST_F(TInkoryMouseTest, PressInTheSelectionBecomesADragOnlyPastTheThreshold)
{
    SetLines({ QStringLiteral("abcdefghijkl") });
    // With this option a press inside the selection cannot move the caret at once, because it may
    // turn into a drag; the move or the release decides.
    FEditor->SetOption(eoDragDropEditing, true);
    // Released without moving: the selection collapses where it was released.
    FEditor->SetTextPositionAndSelection({ 9, 0 }, { 2, 0 }, { 9, 0 });
    FEditor->MouseDown(mbLeft, { ssLeft }, X(4), Y(1));
    FEditor->MouseMove({ ssLeft }, X(4) + 1, Y(1));
    EXPECT_EQ(FEditor->SelectedText(), "bcdefgh"); // within the threshold nothing happens
    FEditor->MouseUp(mbLeft, {}, X(4) + 1, Y(1));
    EXPECT_FALSE(FEditor->SelectionAvailable());
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 4, 0 }));

    // Moved past the threshold: a drag starts and the release leaves the selection.
    FEditor->SetTextPositionAndSelection({ 9, 0 }, { 2, 0 }, { 9, 0 });
    FEditor->MouseDown(mbLeft, { ssLeft }, X(4), Y(1));
    // Two pixels beyond Qt's own drag distance, so the test holds whatever the platform sets it
    // to.
    FEditor->MouseMove({ ssLeft }, X(4) + QApplication::startDragDistance() + 2, Y(1));
    FEditor->MouseUp(mbLeft, {}, X(7), Y(1));
    EXPECT_EQ(FEditor->SelectedText(), "bcdefgh");
}

TEST_F(TInkoryMouseTest, MiddlePressLeavesTheCaret)
{
    SetLines({ QStringLiteral("abcdefgh") });
    FEditor->SetTextPosition({ 3, 0 });
    // Column 7 is away from the caret at column 3, so a press that moved the caret would show.
    FEditor->MouseDown(mbMiddle, { ssMiddle }, X(7), Y(1));
    FEditor->MouseUp(mbMiddle, {}, X(7), Y(1));
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 3, 0 }));
}

TEST(InkoryLinks, OnlyStrictWebAndMailLinksOpen)
{
    struct Case {
        const char* Link;
        bool Openable;
    };
    // The accepted rows use http, https or mailto. The refused ones have another scheme, a space
    // in the host, no host, no scheme or no text at all.
    const Case cases[] = {
        { "https://example.org/a?b=c", true },
        { "http://example.org", true },
        { "mailto:someone@example.org", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org", false },
        { "https://exa mple.org", false },
        { "http://", false },
        { "relative/path", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableLink(QString::fromLatin1(c.Link)), c.Openable) << c.Link;
}

TEST_F(TInkoryMouseTest, QtEventsOfTheViewportReachTheHandlers)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    SetLines(lines);
    const QPointF at(X(3), Y(2));
    // As in real Qt input, the press counts its own button among those held, and the release below
    // no longer does.
    QMouseEvent press(QEvent::MouseButtonPress, at, FEditor->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FEditor->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, FEditor->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(FEditor->viewport(), &release);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 3, 1 }));

    // An angle delta of -120 is one notch towards the user, with no pixel delta given.
    QWheelEvent wheel(at, FEditor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(FEditor->viewport(), &wheel);
    // The distance depends on the desktop's wheel setting, so only the direction is checked.
    EXPECT_GT(FEditor->TopLine(), 1);
}

TEST_F(TInkoryMouseTest, SearchMapClicksMapToLinesOfTheText)
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(QString::number(i));
    SetLines(lines);
    const int height = FEditor->viewport()->height();
    FEditor->SearchMapClick(height / 2);
    EXPECT_EQ(FEditor->TextPosition().Line, 500);
    // Together with the next check this says that row 501 is in view, without fixing where.
    EXPECT_LE(FEditor->TopLine(), 501);
    EXPECT_GT(FEditor->TopLine() + FEditor->VisibleLineCount(), 501);
    FEditor->SearchMapClick(height); // the very bottom: the last line, not one past it
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 1, 999 }));
}

TEST_F(TInkoryMouseTest, DraggingTheRightMarginSetsItsColumn)
{
    SetLines({ QStringLiteral("text") });
    FEditor->RightMargin()->SetPosition(40);
    int released = 0;
    FEditor->Events().OnRightMarginMouseUp = [&released](QObject*) { ++released; };
    // The press has to hit the margin's line, which is 40 character widths right of the left
    // margin; anywhere else it would be a click in the text.
    const int from = FEditor->LeftMarginWidth() + int(std::lround(40 * FEditor->CharWidth()));
    // At 80.4 character widths the nearest column is 80, so the drop need not be exact to the
    // pixel.
    const int to = FEditor->LeftMarginWidth() + int(80.4 * FEditor->CharWidth());
    FEditor->MouseDown(mbLeft, { ssLeft }, from, Y(1));
    FEditor->MouseMove({ ssLeft }, to, Y(1));
    FEditor->MouseUp(mbLeft, {}, to, Y(1));
    EXPECT_EQ(FEditor->RightMargin()->Position(), 80);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 1, 0 })); // the caret stayed
}

TEST_F(TInkoryMouseTest, MinimapClickFarAwayCentresThatRow)
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines.append(QString::number(i));
    SetLines(lines);
    FEditor->Minimap()->SetVisible(true);
    // At 2 pixels a row, y = 1000 is 500 rows down, which is row 501. Half the visible rows above
    // it gives the expected top line.
    FEditor->Minimap()->CharHeight = 2;
    // The minimap sits at the right edge here, so this is the middle of its width.
    const int x = FEditor->viewport()->width() - FEditor->Minimap()->GetWidth() / 2;
    FEditor->MouseDown(mbLeft, { ssLeft }, x, 1000);
    FEditor->MouseUp(mbLeft, {}, x, 1000);
    EXPECT_EQ(FEditor->TopLine(), 501 - FEditor->VisibleLineCount() / 2);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 1, 0 })); // the caret stays
}

TEST_F(TInkoryMouseTest, WheelClickScrollingStartsAndEndsWithAPress)
{
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines.append(QString::number(i));
    SetLines(lines);
    FEditor->Scroll()->SetOption(soWheelClickMove, true);
    FEditor->MouseDown(mbMiddle, { ssMiddle }, X(5), Y(5));
    EXPECT_TRUE(FEditor->IsMouseScrolling());
    // The press at row 5 stays the origin; no button is held during the move, since scrolling goes
    // on after the middle press.
    FEditor->MouseMove({}, X(5), Y(15)); // below the origin: downwards
    EXPECT_EQ(FEditor->viewport()->cursor().shape(), FEditor->MouseScrollCursors(4));
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 1, 0 })); // the middle press left the caret
    FEditor->MouseDown(mbLeft, { ssLeft }, X(5), Y(15));
    EXPECT_FALSE(FEditor->IsMouseScrolling());
}

TEST_F(TInkoryMouseTest, CursorShowsWhatAPressWouldDo)
{
    SetLines({ QStringLiteral("abcdefgh") });
    FEditor->SetOption(eoDragDropEditing, true);
    // Columns 2 to 5 are selected, so the hover at column 3 is inside the selection and the one at
    // column 8 is outside.
    FEditor->SetTextPositionAndSelection({ 6, 0 }, { 2, 0 }, { 6, 0 });
    FEditor->MouseMove({}, X(3), Y(1));
    EXPECT_EQ(FEditor->viewport()->cursor().shape(), Qt::ArrowCursor); // a drag would start
    FEditor->MouseMove({}, X(8), Y(1));
    EXPECT_EQ(FEditor->viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TInkoryMouseTest, ARulerDragPutsTheCaretInTheColumnOfTheRelease)
{
    SetLines({ QStringLiteral("abcdefghijkl") });
    FEditor->Ruler()->SetVisible(true);
    // A y within the ruler's height makes the press a ruler drag instead of a click in the text.
    const int inRuler = FEditor->Ruler()->Height() / 2;
    FEditor->MouseDown(mbLeft, { ssLeft }, X(3), inRuler);
    EXPECT_TRUE(FEditor->Ruler()->Moving);
    FEditor->MouseMove({ ssLeft }, X(7), inRuler);
    FEditor->MouseUp(mbLeft, {}, X(7), inRuler);
    EXPECT_FALSE(FEditor->Ruler()->Moving);
    EXPECT_EQ(FEditor->TextPosition(), (TPos { 7, 0 }));
}

TEST_F(TInkoryMouseTest, CtrlShortcutKeysAreKnownWhileHeld)
{
    SetLines({ QStringLiteral("first line") });
    auto key = [&](QEvent::Type AType, int AKey, Qt::KeyboardModifiers AModifiers, bool AAutoRepeat = false) {
        QKeyEvent event(AType, AKey, AModifiers, QString(), AAutoRepeat);
        QApplication::sendEvent(FEditor, &event);
    };
    key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier); // Ctrl+C is bound
    EXPECT_TRUE(FEditor->IsCtrlShortcutKeyDown());
    key(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, true); // auto-repeat: still held
    EXPECT_TRUE(FEditor->IsCtrlShortcutKeyDown());
    key(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(FEditor->IsCtrlShortcutKeyDown());
    key(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier); // bound to no Ctrl shortcut
    EXPECT_FALSE(FEditor->IsCtrlShortcutKeyDown());
    // Holds the key again, so that losing the focus has something to clear.
    key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(FEditor, &focusOut); // its release goes elsewhere
    EXPECT_FALSE(FEditor->IsCtrlShortcutKeyDown());
}

TEST_F(TInkoryMouseTest, TouchPanningScrollsByRowsOnlyWithAVerticalScrollBar)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    SetLines(lines);
    FParent.show();
    EXPECT_TRUE(FEditor->DoGetGestureOptions());
    QScrollPrepareEvent prepare(QPointF(10, 10));
    // Qt events start out accepted, so this makes the check below show that the handler accepted
    // it. The refused case further down does the reverse.
    prepare.ignore();
    QApplication::sendEvent(FEditor->viewport(), &prepare);
    EXPECT_TRUE(prepare.isAccepted());
    EXPECT_EQ(prepare.contentPos(), QPointF(0, 0));
    // Of 200 rows all but about one view's worth can be scrolled past, and the range is in pixels.
    EXPECT_GT(prepare.contentPosRange().height(), 150.0 * FEditor->LineHeight());

    // 10.6 rows are cut to 10 whole rows, and as top lines count from 1 the result is 11.
    QScrollEvent scroll(QPointF(0, 10.6 * FEditor->LineHeight()), QPointF(), QScrollEvent::ScrollUpdated);
    QApplication::sendEvent(FEditor->viewport(), &scroll);
    EXPECT_EQ(FEditor->TopLine(), 11);

    // The two settings that have no vertical bar.
    for (TScrollStyle bars : { ssNone, ssHorizontal }) {
        FEditor->Scroll()->SetBars(bars);
        EXPECT_FALSE(FEditor->DoGetGestureOptions());
        QScrollPrepareEvent refused(QPointF(10, 10));
        refused.accept();
        QApplication::sendEvent(FEditor->viewport(), &refused);
        EXPECT_FALSE(refused.isAccepted());
    }
}
