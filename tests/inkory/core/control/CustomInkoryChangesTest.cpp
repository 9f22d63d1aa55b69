// What the control does when its buffer changes: range rescans and shared views.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Block comments between (* and *).
const QByteArray Definition = R"json({ "Highlighter": { "MainRules": {
    "Attributes": { "Element": "Editor" },
    "SubRules": { "Range": [ { "Type": "BlockComment", "Attributes": { "Element": "Comment" },
        "TokenRange": { "Open": "(*", "Close": "*)" } } ] } } } })json";

// A shown editor with a block comment rule and 1000 plain lines. Ranges(i) is the highlighter
// state at the end of line i: the main rules outside a comment, another range where a comment is
// still open. The tests read it to see how far a rescan went.
class Changes : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEditor.resize(400, 300);
        FEditor.show();
        QBuffer buffer;
        buffer.setData(Definition);
        buffer.open(QIODevice::ReadOnly);
        FEditor.Highlighter()->LoadFromStream(&buffer, QStringLiteral("Comments"));
        QStringList lines;
        for (int i = 0; i < 1000; ++i)
            lines << QStringLiteral("plain %1").arg(i);
        // Loaded after the highlighter definition, so that the lines are scanned with the comment
        // rule already in place.
        Lines()->LoadFromStrings(lines);
    }

    TInkoryLines* Lines() { return FEditor.Lines(); }
    // The address that marks a line as outside any comment; it is only compared with Ranges(),
    // never followed.
    void* Main() { return FEditor.Highlighter()->MainRules(); }

    TInkory FEditor;
};

TEST_F(Changes, PlainEditRescansOneLineAndACommentRescansToTheEnd)
{
    ASSERT_EQ(Lines()->Ranges(999), Main());
    // A line the rescan touches gets its range again; one it never reaches keeps this mark.
    Lines()->SetRanges(11, nullptr);
    Lines()->SetStrings(10, QStringLiteral("typing here"));
    EXPECT_EQ(Lines()->Ranges(10), Main());
    EXPECT_EQ(Lines()->Ranges(11), nullptr) << "a plain edit stops at its own line";

    Lines()->SetRanges(11, Main());
    Lines()->SetStrings(10, QStringLiteral("open (* comment"));
    EXPECT_NE(Lines()->Ranges(10), Main());
    EXPECT_NE(Lines()->Ranges(999), Main()) << "an opened comment runs to the end";
    EXPECT_EQ(Lines()->Ranges(9), Main());

    Lines()->SetStrings(10, QStringLiteral("closed"));
    EXPECT_EQ(Lines()->Ranges(999), Main()) << "closing it rescans them back";
}

TEST_F(Changes, DeletionInsideAnUpdateBracketRescansAtTheEnd)
{
    Lines()->SetStrings(5, QStringLiteral("(* open"));
    Lines()->SetStrings(6, QStringLiteral("*) close"));
    int deleted = 0;
    FEditor.Events().OnLinesDeleted = [&deleted](QObject*, int, int) { ++deleted; };
    // Inside the bracket the deletion event still comes at once; only the rescan waits for
    // EndUpdate.
    FEditor.BeginUpdate();
    Lines()->Delete(6);
    EXPECT_EQ(deleted, 1);
    // One of the 1000 lines is gone, so 998 is now the last index.
    EXPECT_EQ(Lines()->Ranges(999 - 1), Main()) << "no rescan inside the bracket";
    FEditor.EndUpdate();
    EXPECT_NE(Lines()->Ranges(999 - 1), Main()) << "the comment now runs to the end";
}

TEST_F(Changes, CancelledRescanKeepsTheOldRanges)
{
    // Progress is on only around the edit, so that its rescan calls OnLoadingProgress and can be
    // stopped through ACancelled.
    Lines()->SetShowProgress(true);
    int steps = 0;
    FEditor.Events().OnLoadingProgress = [&steps](QObject*, bool& ACancelled) {
        ++steps;
        ACancelled = true;
    };
    Lines()->SetStrings(0, QStringLiteral("(* open"));
    Lines()->SetShowProgress(false);
    EXPECT_EQ(steps, 1);
    EXPECT_NE(Lines()->Ranges(0), Main());
    EXPECT_EQ(Lines()->Ranges(999), Main()) << "lines after the cancel keep their state";
}

TEST_F(Changes, ChainedViewsRepaintTogetherAndSurviveEitherOrder)
{
    // The first pass also covers the scroll bar; both passes edit and undo through the view before
    // one side is destroyed.
    for (bool ownerFirst : { true, false }) {
        SCOPED_TRACE(ownerFirst ? "owner destroyed first" : "view destroyed first");
        auto owner = std::make_unique<TInkory>();
        auto view = std::make_unique<TInkory>();
        owner->resize(300, 200);
        view->resize(300, 200);
        owner->show();
        view->show();
        owner->Lines()->SetText(QStringLiteral("one\ntwo"));
        view->ChainEditor(owner.get());
        // Works off the events queued by showing and chaining, so that they are not counted as
        // repaints later.
        QCoreApplication::processEvents();
        if (ownerFirst) {
            // The view's scroll bar follows the buffer it now shows.
            QStringList many;
            for (int i = 0; i < 300; ++i)
                many << QStringLiteral("row");
            owner->Lines()->LoadFromStrings(many);
            // On its own empty buffer the view has nothing to scroll, so the maximum drops to 0;
            // chained again, it must take up the owner's 300 rows at once, without any edit.
            view->RemoveChainedEditor();
            EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
            view->ChainEditor(owner.get());
            EXPECT_GT(view->verticalScrollBar()->maximum(), 200);
            owner->Lines()->SetText(QStringLiteral("one\ntwo"));
        }
        int ownerPaints = 0, viewPaints = 0;
        owner->Events().OnPaint = [&ownerPaints](QObject*, QPainter*) { ++ownerPaints; };
        view->Events().OnPaint = [&viewPaints](QObject*, QPainter*) { ++viewPaints; };
        view->Lines()->SetStrings(0, QStringLiteral("typed in the view"));
        // Repaints are queued, not immediate, so the events have to run before the counters are
        // read.
        QCoreApplication::processEvents();
        EXPECT_GT(ownerPaints, 0);
        EXPECT_GT(viewPaints, 0);
        EXPECT_EQ(owner->Lines()->Strings(0), QStringLiteral("typed in the view"));
        // An undoable edit in the view marks both modified; undo in the view undoes it for both.
        view->SetTextPosition({ 1, 1 });
        view->InsertText(QStringLiteral("new "));
        EXPECT_TRUE(owner->Modified());
        EXPECT_TRUE(view->Modified());
        EXPECT_EQ(owner->Lines()->Strings(1), QStringLiteral("new two"));
        view->DoUndo();
        EXPECT_EQ(owner->Lines()->Strings(1), QStringLiteral("two"));
        if (ownerFirst) {
            // The view is now on its own buffer, so the line written next is its whole text, with
            // nothing left of the owner's.
            owner.reset();
            view->Lines()->SetStrings(0, QStringLiteral("own buffer"));
            EXPECT_EQ(view->Text(), QStringLiteral("own buffer"));
        } else {
            view.reset();
            owner->Lines()->SetStrings(1, QStringLiteral("still fine"));
            EXPECT_EQ(owner->Lines()->Strings(1), QStringLiteral("still fine"));
        }
        // Lets paints still queued for the survivor run while the other control is gone; a link
        // left to it would be used here.
        QCoreApplication::processEvents();
    }
}

} // namespace
