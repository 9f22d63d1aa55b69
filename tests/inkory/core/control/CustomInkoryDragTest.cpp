#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"

#include "tests/support/InkoryUserInput.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TPos = TInkoryTextPosition;

struct TEditor {
    TInkory* Control;

    TEditor(QWidget* AParent, const QString& AText, int ATop)
    {
        Control = new TInkory(AParent);
        Control->setGeometry(0, ATop, 640, 180);
        Control->SetText(AText);
        Control->SetTextPosition({ 1, 0 });
    }
    TInkory* operator->() const { return Control; }
    void Select(TPos AFrom, TPos ATo) { Control->SetTextPositionAndSelection(ATo, AFrom, ATo); }
    QPoint PointOf(TPos APosition) const
    {
        // The middle of the row, at the left edge of the character's cell.
        const QPoint corner = Control->ViewPositionToPixels(Control->TextToViewPosition(APosition));
        return corner + QPoint(1, Control->LineHeight() / 2);
    }
};

// Drags AData onto ATarget at a text position and drops it there, as Qt delivers a drag:
// the drop reaches only a control that accepted the drag entering it.
bool DropData(TEditor& ATarget, QMimeData* AData, TPos AAt, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    const QPoint point = ATarget.PointOf(AAt);
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, AData, Qt::LeftButton, AModifiers);
    QApplication::sendEvent(ATarget->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, AData, Qt::LeftButton, AModifiers);
    QApplication::sendEvent(ATarget->viewport(), &drop);
    return true;
}

void Drop(TEditor& ASource, TEditor& ATarget, TPos AAt, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    std::unique_ptr<QMimeData> data(ASource->CreateDragData());
    EXPECT_TRUE(DropData(ATarget, data.get(), AAt, AModifiers));
}

class CustomInkoryDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWindow.resize(640, 400);
        FWindow.show();
    }
    QWidget FWindow;
};

} // namespace

TEST_F(CustomInkoryDrag, BetweenTwoControlsShiftMovesOtherwiseCopies)
{
    TEditor a(&FWindow, QStringLiteral("hello world"), 0);
    TEditor b(&FWindow, QStringLiteral("say: "), 200);
    a.Select({ 7, 0 }, { 12, 0 });
    Drop(a, b, { 6, 0 });
    EXPECT_EQ(b->Text(), QStringLiteral("say: world"));
    EXPECT_EQ(a->Text(), QStringLiteral("hello world"));
    EXPECT_EQ(b->SelectedText(), QStringLiteral("world")); // the dropped text is selected

    Drop(a, b, { 1, 0 }, Qt::ShiftModifier);
    EXPECT_EQ(b->Text(), QStringLiteral("worldsay: world"));
    EXPECT_EQ(a->Text(), QStringLiteral("hello "));
    // Each control undoes its own half of the move.
    a->DoUndo();
    EXPECT_EQ(a->Text(), QStringLiteral("hello world"));
}

TEST_F(CustomInkoryDrag, WithinOneControlCtrlCopiesOtherwiseMoves)
{
    TEditor editor(&FWindow, QStringLiteral("abc def"), 0);
    editor.Select({ 1, 0 }, { 4, 0 });
    Drop(editor, editor, { 4, 0 }); // onto its own end while moving: nothing
    EXPECT_EQ(editor->Text(), QStringLiteral("abc def"));
    Drop(editor, editor, { 2, 0 }); // inside the selection: nothing
    EXPECT_EQ(editor->Text(), QStringLiteral("abc def"));
    Drop(editor, editor, { 4, 0 }, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), QStringLiteral("abcabc def"));
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("abc def"));

    editor.Select({ 1, 0 }, { 4, 0 });
    Drop(editor, editor, { 8, 0 });
    EXPECT_EQ(editor->Text(), QStringLiteral(" defabc"));
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("abc"));
}

// The drop point lies after a selection of two lines: once they are removed it still
// names the same text.
TEST_F(CustomInkoryDrag, MovingSeveralLinesDownLandsOnTheTextDroppedOn)
{
    TEditor editor(&FWindow, QStringLiteral("one\ntwo\nthree\nfour"), 0);
    editor.Select({ 1, 0 }, { 4, 1 }); // "one\ntwo"
    Drop(editor, editor, { 3, 3 }); // between "fo" and "ur"
    EXPECT_EQ(editor->Text(), QStringLiteral("\nthree\nfoone\ntwour"));
    editor.Select({ 1, 1 }, { 3, 1 }); // "th"
    Drop(editor, editor, { 5, 1 }); // later on the selection's own line
    EXPECT_EQ(editor->Lines()->Strings(1), QStringLiteral("rethe"));
}

TEST_F(CustomInkoryDrag, ReadOnlyRefusesAndForeignTextIsCopiedIn)
{
    TEditor a(&FWindow, QStringLiteral("abc"), 0);
    TEditor b(&FWindow, QStringLiteral("xyz"), 200);
    a.Select({ 1, 0 }, { 4, 0 });
    b->SetReadOnly(true);
    std::unique_ptr<QMimeData> data(a->CreateDragData());
    EXPECT_FALSE(DropData(b, data.get(), { 1, 0 }));
    b->SetReadOnly(false);

    // Plain text from another program, and drag data naming no control of ours.
    QMimeData foreign;
    foreign.setText(QStringLiteral("!"));
    foreign.setData(QStringLiteral("application/x-scrivelle-inkory-drag"), "1:dead");
    EXPECT_TRUE(DropData(b, &foreign, { 4, 0 }));
    EXPECT_EQ(b->Text(), QStringLiteral("xyz!"));
    EXPECT_EQ(a->Text(), QStringLiteral("abc"));
}

// Pressing in a selection and moving past the drag distance starts a drag: the
// selection stays as it was instead of following the mouse.
TEST_F(CustomInkoryDrag, MouseStopsAtTheDragStart)
{
    TEditor editor(&FWindow, QStringLiteral("abcdef ghijkl"), 0);
    editor.Select({ 1, 0 }, { 7, 0 });
    const QPoint press = editor.PointOf({ 3, 0 });
    SendMouse(editor.Control, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(
        editor.Control, QEvent::MouseMove, editor.PointOf({ 12, 0 }), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("abcdef"));
}
