/*
 * Searches and replaces bytes in a THexEditor, checks how those edits are undone, and drags a
 * selection past the viewport's edge. The Find helper fills in the search range, and results are
 * positions of the first match, or -1. Replacements are followed through Undo and Redo to show
 * where one step ends and the next begins. The drag test sends mouse events straight to the
 * viewport and then runs the event loop, because scrolling continues without further mouse input.
 */
#include "HexEditorTestSupport.h"

#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A negative AEnd stands for the last byte, since the range end is inclusive. The length comes
// from qstrlen, so a pattern ends at its first zero byte and "" is passed with length 0.
qint64 Find(THexEditor& AEditor, const char* APattern, qint64 AStart = 0, qint64 AEnd = -1, bool AIgnoreCase = false)
{
    return AEditor.Find(
        APattern, qint64(qstrlen(APattern)), AStart, AEnd < 0 ? AEditor.DataSize() - 1 : AEnd, AIgnoreCase);
}

// AButtons is the set of buttons held after the event, so a release passes NoButton while the left
// button remains the one that caused it. sendEvent returns after the handler has run, so results
// can be checked right away.
void SendMouse(QWidget* AViewport, QEvent::Type AType, QPoint APoint, Qt::MouseButtons AButtons)
{
    QMouseEvent event(AType, APoint, AViewport->mapToGlobal(APoint), Qt::LeftButton, AButtons, Qt::NoModifier);
    QCoreApplication::sendEvent(AViewport, &event);
}

} // namespace

TEST(HexEditorFind, CharactersThroughTheTablesWithinTheRange)
{
    auto e = MakeEditor(QByteArray("abcABCabc\xE4x"));
    // The three groups start at 0, 3 and 6, and 0xE4 is at 9. Ignoring case, "abc" from 1
    // therefore finds the capitals at 3 instead of 6. "ABCa" also starts at 3 but needs byte 6,
    // beyond the end of 5. An empty pattern never matches.
    struct Case {
        const char* Pattern;
        qint64 Start, End;
        bool IgnoreCase;
        qint64 Expected;
    } cases[] = {
        { "abc", 0, -1, false, 0 },
        { "abc", 1, -1, false, 6 },
        { "ABC", 0, -1, false, 3 },
        { "abc", 1, -1, true, 3 }, // case ignored on both sides
        { "cab", 0, -1, false, -1 },
        { "abc", 7, -1, false, -1 }, // would start inside, but runs past the end
        { "ABCa", 0, 5, false, -1 }, // the match would end after AEnd
        { "\xE4x", 0, -1, false, 9 },
        { "", 0, -1, false, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(*e, c.Pattern, c.Start, c.End, c.IgnoreCase), c.Expected) << c.Pattern << " from " << c.Start;

    // A custom table: "z" stands for every digit.
    auto digits = MakeEditor(QByteArray("ab19c"));
    // The table changes what a byte counts as in a search, not the data: "19" at position 2 now
    // reads as "zz" until the tables are reset.
    for (char d = '0'; d <= '9'; ++d)
        digits->FindTable()[uint8_t(d)] = QLatin1Char('z');
    EXPECT_EQ(Find(*digits, "zz"), 2);
    digits->ResetFindTables();
    EXPECT_EQ(Find(*digits, "zz"), -1);
}

TEST(HexEditorFind, LargeDataAcrossBlocksProgressAndTheEvent)
{
    QByteArray data(200000, 'a');
    // The match covers 65535 to 65537, so a search that looked at each block separately would miss
    // it.
    data.replace(65535, 3, "xyz"); // straddles the first block's end
    auto e = MakeEditor(data);
    EXPECT_EQ(Find(*e, "xyz"), 65535);

    int reports = 0;
    e->OnProgress = [&](QObject*, THexEditorProgressKind AKind, const QString&, uint8_t, bool& ACancel) {
        EXPECT_EQ(AKind, pkFind);
        // Sets the cancel flag at the third report and not before, so a count of exactly three
        // shows that the search stopped there.
        ACancel = ++reports == 3;
    };
    EXPECT_EQ(Find(*e, "xyz"), 65535); // progress only when asked for
    EXPECT_EQ(reports, 0);
    e->SetFindProgress(true);
    EXPECT_EQ(Find(*e, "nothere"), -1);
    EXPECT_EQ(reports, 3); // stopped by the cancel

    // The handler's return value becomes the result: 10 + 2 = 12, although the data holds no "b"
    // at all.
    e->OnFind = [](QObject*, const char*, qint64 ACount, qint64 AStart, qint64, bool) { return AStart + ACount; };
    EXPECT_EQ(Find(*e, "ab", 10), 12);
}

TEST(HexEditorFind, ReplaceChangesLengthAsOneUndoStep)
{
    auto e = MakeEditor(QByteArray("0123456789"));
    // Three bytes at position 2 give way to four, so the size goes from 10 to 11 and the last new
    // byte is at 2 + 4 - 1 = 5.
    e->Replace("abcd", 2, 3, 4);
    EXPECT_EQ(e->AsText(), QByteArray("01abcd56789"));
    EXPECT_EQ(e->SelectedCount(), 4); // the new bytes, caret on the last one
    EXPECT_EQ(e->CaretPosition(), 5);
    // An empty replacement is a plain removal, here of "01".
    e->Replace("", 0, 2, 0, QString(), false);
    EXPECT_EQ(e->AsText(), QByteArray("abcd56789"));
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->AsText(), QByteArray("01abcd56789"));
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->AsText(), QByteArray("0123456789"));
    EXPECT_TRUE(e->Redo());
    EXPECT_EQ(e->AsText(), QByteArray("01abcd56789"));
    // Position 99 lies outside the data and is refused.
    EXPECT_THROW(e->Replace("x", 99, 1, 1), EHexEditor);
}

TEST(HexEditorFind, CombinedAndSelectionUndoSteps)
{
    auto e = MakeEditor(QByteArray("0123456789"));
    e->Replace("a", 0, 1, 1);
    e->Replace("b", 1, 1, 1);
    // Merges the two latest steps into one that carries the given description.
    e->CombineUndo(2, QStringLiteral("Both"));
    EXPECT_EQ(e->UndoDescription(), QStringLiteral("Both"));
    EXPECT_TRUE(e->Undo()); // both replacements at once
    EXPECT_EQ(e->AsText(), QByteArray("0123456789"));

    // Stores a selection of three bytes from 4, so undo must give an end of 4 + 3 - 1 = 6. The
    // selection is changed first, otherwise the checks would pass without any undo.
    e->AddSelectionUndo(4, 3);
    e->ResetSelection(false);
    e->SetSelection(0, 0, 0);
    EXPECT_TRUE(e->Undo());
    EXPECT_EQ(e->SelectionStart(), 4);
    EXPECT_EQ(e->SelectionEnd(), 6);
    EXPECT_EQ(e->AsText(), QByteArray("0123456789"));
}

TEST(HexEditorAutoScroll, AHeldDragPastAnEdgeScrollsAndExtendsTheSelection)
{
    // 64 KiB are 4096 rows of 16 bytes, far more than a window 200 pixels high can show, so there
    // is room to scroll.
    auto e = MakeEditor(QByteArray(64 * 1024, 'q'), 700, 200);
    e->show();
    QWidget* view = e->viewport();
    const QPoint start = e->CellRect(3, e->TopRow() + 1).center();
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    const qint64 top = e->TopRow();
    SendMouse(view, QEvent::MouseMove, QPoint(start.x(), view->height() + 20), Qt::LeftButton);
    EXPECT_TRUE(e->IsDragAutoScrolling());
    // Events must be processed for the scrolling to go on. The loop ends as soon as three rows
    // have passed, and its 100 rounds keep a broken scroll from hanging the test.
    for (int i = 0; i < 100 && e->TopRow() < top + 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_GE(e->TopRow(), top + 3); // scrolled with no further mouse move
    EXPECT_GT(e->SelectionEnd(), e->SelectionStart() + 16 * 3); // the selection followed

    SendMouse(view, QEvent::MouseMove, start, Qt::LeftButton); // back inside: stops
    EXPECT_FALSE(e->IsDragAutoScrolling());
    SendMouse(view, QEvent::MouseMove, QPoint(start.x(), -10), Qt::LeftButton); // above
    EXPECT_TRUE(e->IsDragAutoScrolling());
    // Releasing the button must end the scrolling even while the pointer is still outside.
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(start.x(), -10), Qt::NoButton);
    EXPECT_FALSE(e->IsDragAutoScrolling());
}
