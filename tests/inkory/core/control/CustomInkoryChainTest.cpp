/*
 * Checks controls that share one line buffer: a view chained to an owner, a view chained through
 * another view, and a free-standing buffer hooked into a view. Counting handlers set by Watch show
 * which controls heard a change, while Lines(), Document() and ChainedEditor() show which buffer a
 * control is on. A control that loses its shared buffer, by unchaining or because the other side
 * was destroyed, has to end up on a buffer it owns itself. Undo history and the modified state go
 * with the shared document, but the caret stays with the control.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/document/InkoryDocumentWatcher.h"
#include "tests/support/InkoryUserInput.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct TCounts {
    int Owner = 0;
    int View = 0;
};

// Replaces the control's OnLinesInserted handler, so a second call on the same control drops the
// first counter. It adds one per event, not per line, and captures the counter by reference, so
// the counter must outlive any insertion the control still hears.
void Watch(TCustomInkory& AControl, int& ACounter)
{
    AControl.Events().OnLinesInserted = [&ACounter](QObject*, int, int) { ++ACounter; };
}

} // namespace

TEST(CustomInkoryChainTest, BothControlsSeeChangesOfTheSharedBuffer)
{
    TInkory owner;
    TInkory view;
    TCounts counts;
    Watch(owner, counts.Owner);
    Watch(view, counts.View);
    owner.Lines()->SetText(QStringLiteral("one\ntwo"));
    view.ChainEditor(&owner);
    // Zeroed here so that whatever SetText and the chaining raised stays out of the exact counts
    // below.
    counts = {};
    EXPECT_EQ(view.Lines(), owner.Lines());
    EXPECT_EQ(view.ChainedEditor(), &owner);
    view.Lines()->Insert(1, QStringLiteral("inserted"));
    EXPECT_EQ(counts.Owner, 1);
    EXPECT_EQ(counts.View, 1);
    EXPECT_EQ(owner.Lines()->Strings(1), QStringLiteral("inserted"));

    view.RemoveChainedEditor();
    EXPECT_NE(view.Lines(), owner.Lines());
    // The owner goes from 1 to 2, while the view keeps the 1 it got from the shared insertion.
    owner.Lines()->Insert(0, QStringLiteral("again"));
    EXPECT_EQ(counts.Owner, 2);
    EXPECT_EQ(counts.View, 1) << "an unchained view no longer hears the owner's buffer";
}

// Either control may go first; the survivor never touches freed memory (run under
// AddressSanitizer to see it).
TEST(CustomInkoryChainTest, OwnerDestroyedFirst)
{
    auto owner = std::make_unique<TInkory>();
    TInkory view;
    int viewCount = 0;
    Watch(view, viewCount);
    view.ChainEditor(owner.get());
    // The view is still chained at this point, so the owner's teardown has to clear the view's
    // link and move it off the dying buffer.
    owner.reset();
    EXPECT_EQ(view.ChainedEditor(), nullptr);
    ASSERT_NE(view.Lines(), nullptr);
    EXPECT_EQ(view.Lines()->Owner(), &view) << "back on its own buffer";
    view.Lines()->Insert(0, QStringLiteral("still works"));
    EXPECT_EQ(viewCount, 1);
}

// A view whose buffer went away is back on its own buffer as it was: caret at the start,
// nothing to undo, and edits go where the caret is.
TEST(CustomInkoryChainTest, ViewLeftByItsOwnerStartsAfresh)
{
    QWidget window;
    // The window deletes the view as its child; the owner is held separately so that it can be
    // destroyed early, which also takes it out of the window's children.
    auto owner = std::make_unique<TInkory>(&window);
    auto* view = new TInkory(&window);
    owner->SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    view->ChainEditor(owner.get());
    PressKey(view, Qt::Key_Down);
    PressKey(view, Qt::Key_End);
    TypeText(view, u"!");
    PressKey(view, Qt::Key_Return);
    ASSERT_EQ(view->TextPosition(), (TInkoryTextPosition { 1, 2 }));
    ASSERT_TRUE(view->Modified());

    owner.reset();
    // The view never had text of its own, and an empty buffer still counts one line.
    EXPECT_EQ(view->Lines()->Count(), 1);
    EXPECT_EQ(view->TextPosition(), (TInkoryTextPosition { 1, 0 }));
    EXPECT_FALSE(view->SelectionAvailable());
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(view->CanRedo());
    EXPECT_FALSE(view->Modified());

    // Joins the lines with a bar so that one comparison covers both their number and their
    // content.
    const auto lines = [view] {
        QStringList result;
        for (int i = 0; i < view->Lines()->Count(); ++i)
            result.append(view->Lines()->Strings(i));
        return result.join(u'|');
    };
    TypeText(view, u"ab");
    PressKey(view, Qt::Key_Return);
    TypeText(view, u"c");
    EXPECT_EQ(lines(), QStringLiteral("ab|c"));
    // Two undos take back the "c" and the line break. The third, below, removes "ab" whole, as the
    // two characters were typed in one run, and then the history is empty.
    PressKey(view, Qt::Key_Z, Qt::ControlModifier);
    PressKey(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines(), QStringLiteral("ab"));
    PressKey(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines(), QString());
    EXPECT_FALSE(view->CanUndo());
}

TEST(CustomInkoryChainTest, ViewDestroyedFirst)
{
    TInkory owner;
    int ownerCount = 0;
    Watch(owner, ownerCount);
    {
        // The view dies at the end of this block while still chained, so its destructor has to
        // detach from the owner's buffer; otherwise the insertion below would be reported to a
        // dead control.
        TInkory view;
        view.ChainEditor(&owner);
    }
    owner.Lines()->Insert(0, QStringLiteral("after the view"));
    EXPECT_EQ(ownerCount, 1);
}

TEST(CustomInkoryChainTest, SeveralViewsInAnyOrder)
{
    TInkory owner;
    auto first = std::make_unique<TInkory>();
    auto second = std::make_unique<TInkory>();
    int secondCount = 0;
    Watch(*second, secondCount);
    first->ChainEditor(&owner);
    second->ChainEditor(first.get()); // shows the owner's buffer through the first view
    EXPECT_EQ(second->Lines(), owner.Lines());
    // Destroying the middle control unchains second, even though the buffer it was showing belongs
    // to owner and lives on. That is why the next insertion leaves its count at 0.
    first.reset();
    EXPECT_EQ(second->ChainedEditor(), nullptr);
    owner.Lines()->Insert(0, QStringLiteral("x"));
    EXPECT_EQ(secondCount, 0);
    // Chained straight to the owner, second hears the buffer again, and the count of 1 covers "y"
    // alone.
    second->ChainEditor(&owner);
    owner.Lines()->Insert(0, QStringLiteral("y"));
    EXPECT_EQ(secondCount, 1);
}

TEST(CustomInkoryChainTest, BufferWithoutAnOwningControl)
{
    TInkoryLines lines(nullptr);
    int bufferHandler = 0;
    // Set before the view hooks in, so the hook finds a handler already in place and has to keep
    // it working both during and after the view's life.
    lines.OnInserted = [&](QObject*, int, int) { ++bufferHandler; };
    {
        TInkory view;
        int viewCount = 0;
        Watch(view, viewCount);
        view.HookEditorLines(&lines, nullptr, nullptr);
        lines.Insert(0, QStringLiteral("a"));
        EXPECT_EQ(bufferHandler, 1) << "the buffer's own handler runs first";
        EXPECT_EQ(viewCount, 1);
    }
    lines.Insert(0, QStringLiteral("b"));
    EXPECT_EQ(bufferHandler, 2) << "the handler is given back when the view goes";

    auto owned = std::make_unique<TInkoryLines>(nullptr);
    TInkory view;
    view.HookEditorLines(owned.get(), nullptr, nullptr);
    // The reverse order of the block above: the buffer goes while the view is still showing it,
    // and the view has to move to one it owns.
    owned.reset();
    EXPECT_EQ(view.Lines()->Owner(), &view);
}

// Three controls on one document, the third chained through the second: typing, a line
// break and undo in any of them reach every other one straight from the document.
TEST(CustomInkoryChainTest, ViewsOfOneDocumentFollowEachOther)
{
    QWidget window;
    auto* owner = new TInkory(&window);
    auto* view = new TInkory(&window);
    auto* third = new TInkory(&window);
    owner->SetText(QStringLiteral("one\r\ntwo"));
    view->ChainEditor(owner);
    third->ChainEditor(view);
    ASSERT_EQ(third->Document(), owner->Document());
    // One watcher per control: the third registers with the document itself, not with the view it
    // was chained through.
    EXPECT_EQ(owner->Document()->WatcherCount(), 3);
    std::array<int, 3> inserted {};
    Watch(*owner, inserted[0]);
    Watch(*view, inserted[1]);
    Watch(*third, inserted[2]);

    // Character 4 is just behind "two", so the "!" ends that line and moves only this control's
    // caret, to 5.
    third->SetTextPosition({ 4, 1 });
    TypeText(third, u"!");
    EXPECT_EQ(third->TextPosition(), (TInkoryTextPosition { 5, 1 }));
    EXPECT_EQ(owner->TextPosition(), (TInkoryTextPosition { 1, 0 })) << "each view keeps its own caret";
    view->SetTextPosition({ 4, 0 });
    // Return behind "one" leaves an empty line in between: "one", "", "two!". It is the only
    // insertion so far, since typing "!" changed a line without adding one, so each counter stands
    // at 1.
    PressKey(view, Qt::Key_Return);
    EXPECT_EQ(owner->Text(), QStringLiteral("one\r\n\r\ntwo!"));
    EXPECT_EQ(inserted[0], 1);
    EXPECT_EQ(inserted[1], 1);
    EXPECT_EQ(inserted[2], 1);
    for (TInkory* control : { owner, view, third })
        EXPECT_TRUE(control->Modified());

    // The history is shared: the owner takes back a line break typed in view, and third can redo
    // it.
    PressKey(owner, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(third->Text(), QStringLiteral("one\r\ntwo!"));
    EXPECT_TRUE(third->CanRedo());
    // Taken after the owner's undo, so that the comparison below shows only what the undo in third
    // does to this caret.
    const TInkoryTextPosition viewCaret = view->TextPosition();
    PressKey(third, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(third->TextPosition(), (TInkoryTextPosition { 4, 1 })) << "the caret of the view that undid moves";
    EXPECT_EQ(view->TextPosition(), viewCaret);
    // Redo restores the step undone last, the "!", and leaves the line break undone.
    PressKey(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(owner->Text(), QStringLiteral("one\r\ntwo!"));

    // Only the middle control moves to a document of its own. Unlike in SeveralViewsInAnyOrder,
    // where it is destroyed, unchaining it does not cut off the control behind it.
    view->RemoveChainedEditor();
    EXPECT_EQ(view->Document()->Lines()->Owner(), view);
    EXPECT_EQ(third->Document(), owner->Document()) << "the third view stays until its chained control goes";
}

// Trimming trailing blanks changes lines through the document like any other edit:
// whatever watches the document hears which lines changed.
TEST(CustomInkoryChainTest, TrimmedLinesReachTheOtherViews)
{
    // Keeps the index of each notice in order of arrival, so the test sees which lines were
    // reported and not just how many.
    struct TPutted : TInkoryDocumentWatcher {
        std::vector<int> Lines;
        void DocumentLinesPutted(int AIndex, int) override { Lines.push_back(AIndex); }
    } putted;
    TInkory owner;
    TInkory view;
    owner.Lines()->SetText(QStringLiteral("a  \nb\nc\t"));
    view.ChainEditor(&owner);
    owner.Document()->AddWatcher(&putted);
    owner.TrimTrailingSpaces();
    EXPECT_EQ(view.Text(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(putted.Lines, (std::vector<int> { 0, 2 }));
    owner.Document()->RemoveWatcher(&putted);
    // One undo brings both lines back, so the whole trim is a single undo step.
    owner.DoUndo();
    EXPECT_EQ(view.Text(), QStringLiteral("a  \nb\nc\t"));
}

// Trimming, sorting and the compare view's placeholders change lines inside the buffer;
// a second view of the document hears of each as of any other edit.
TEST(CustomInkoryChainTest, ChangesTheBufferMakesOnItsOwnReachTheOtherViews)
{
    // Pairs a change made directly on the buffer with the lines expected per kind of notice. Lines
    // are summed rather than events, so a change may be split into several events without failing
    // the case.
    struct TCase {
        const char* Name;
        std::function<void(TInkoryLines*)> Change;
        int Putted; // lines told, per kind
        int Inserted;
        int Deleted;
    } cases[] = {
        { "trim", [](TInkoryLines* ALines) { ALines->Trim(tsRight, 0, 2); }, 1, 0, 0 },
        { "sort", [](TInkoryLines* ALines) { ALines->Sort(0, 2); }, 3, 0, 0 },
        { "placeholder", [](TInkoryLines* ALines) { ALines->InsertLine(1, sfEmptyLine); }, 0, 1, 0 },
        { "placeholders out",
            [](TInkoryLines* ALines) {
                // From b, a, c the first call gives b, _, a, c, and the next two give b, _, a, _,
                // _, c. Clearing therefore has to remove a single placeholder and an adjacent
                // pair: 3 lines in, 3 lines out.
                ALines->InsertLine(1, sfEmptyLine);
                ALines->InsertLine(3, sfEmptyLine);
                ALines->InsertLine(4, sfEmptyLine);
                ALines->ClearCompareFlags();
            },
            0, 3, 3 },
    };
    for (const TCase& c : cases) {
        TInkory owner;
        TInkory view;
        owner.Lines()->SetText(QStringLiteral("b  \na\nc"));
        view.ChainEditor(&owner);
        std::array<int, 3> told {};
        // The handlers are set after the text is loaded and the view chained, so setup adds
        // nothing to the sums.
        TInkoryEvents& events = view.Events();
        events.OnLinesPutted = [&told](QObject*, int, int ACount) { told[0] += ACount; };
        events.OnLinesInserted = [&told](QObject*, int, int ACount) { told[1] += ACount; };
        events.OnLinesDeleted = [&told](QObject*, int, int ACount) { told[2] += ACount; };
        c.Change(owner.Lines());
        EXPECT_EQ(told, (std::array<int, 3> { c.Putted, c.Inserted, c.Deleted })) << c.Name;
    }
}

// A buffer hooked in without lists gets lists of its own, so editing it records undo
// instead of failing on the first keystroke.
TEST(CustomInkoryChainTest, BufferWithoutListsCanBeEditedAndUndone)
{
    QWidget window;
    // Locals go in reverse order, so this buffer is destroyed before the window that deletes the
    // view, and the view has to let go of it once more at the end of the test.
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("ab"));
    auto* view = new TInkory(&window);
    view->HookEditorLines(&lines, nullptr, nullptr);
    view->SetTextPosition({ 3, 0 });
    TypeText(view, u"c");
    EXPECT_EQ(lines.Strings(0), QStringLiteral("abc"));
    ASSERT_TRUE(view->CanUndo());
    PressKey(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lines.Strings(0), QStringLiteral("ab"));
}
