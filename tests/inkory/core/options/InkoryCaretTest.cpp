/*
 * Pins down the defaults of the caret and active line options and how a change inside a nested
 * option object reaches the handler set on its owner. The owner passes its handler on to its
 * sub-objects, and the sender tells which of them changed. A SenderLog records those senders in
 * order, so the tests check sequence as well as count. Assign copies values into sub-objects that
 * the target already owns, which keeps pointers to them valid.
 */
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryGlyph.h"

#include "OptionTestSupport.h"

TEST(TInkoryCaretTest, Defaults)
{
    TInkoryCaret caret;
    TInkoryActiveLine activeLine;
    // A row holds a label, the actual value and the expected one. Option sets are compared through
    // their bits, so an unexpected extra option fails too.
    ExpectSettings({
        { "Caret.Options", qint64(caret.Options().ToBits()), 0 },
        { "Caret.Visible", caret.Visible(), 1 },
        { "Styles.Insert", caret.Styles()->Insert(), csThinVerticalLine },
        { "Styles.Overwrite", caret.Styles()->Overwrite(), csThinVerticalLine },
        { "MultiEdit.Active", caret.MultiEdit()->Active(), 1 },
        { "MultiEdit.Options", qint64(caret.MultiEdit()->Options().ToBits()),
            qint64(TInkoryCaretMultiEditOptions { meoShowActiveLine, meoShowGhost }.ToBits()) },
        { "MultiEdit.Style", caret.MultiEdit()->Style(), csThinVerticalLine },
        { "NonBlinking.Active", caret.NonBlinking()->Active(), 0 },
        { "Offsets.Left", caret.Offsets()->Left(), 0 },
        { "Offsets.Top", caret.Offsets()->Top(), 0 },
        { "ActiveLine.Visible", activeLine.Visible(), 1 },
        { "ActiveLine.Indicator.Visible", activeLine.Indicator()->Visible(), 0 },
        { "ActiveLine.Indicator.Width", activeLine.Indicator()->Width(), 16 },
        { "ActiveLine.Indicator.InternalMaskColor", activeLine.Indicator()->InternalMaskColor(), 0xFF00FF },
    });
}

// The handler is set only on the caret, yet the sender is the sub-object that changed. Only
// SetVisible reports the caret itself.
TEST(TInkoryCaretTest, SubObjectChangesReachTheCaretHandlerWithTheirSender)
{
    TInkoryCaret caret;
    SenderLog log;
    caret.SetOnChange(log.Handler());
    caret.Styles()->SetInsert(csBlock);
    caret.MultiEdit()->SetStyle(csBlock);
    caret.NonBlinking()->SetActive(true);
    caret.Offsets()->SetTop(3);
    caret.SetVisible(false);
    caret.SetVisible(false); // unchanged: silent
    EXPECT_EQ(log.Senders,
        (std::vector<QObject*> { caret.Styles(), caret.MultiEdit(), caret.NonBlinking(), caret.Offsets(), &caret }));

    // Cleared so that the next checks see only what the option writers report.
    log.Senders.clear();
    caret.SetOption(coRightMouseClickMove, true); // switches without notification
    caret.MultiEdit()->SetOption(meoShowGhost, false);
    EXPECT_TRUE(caret.Options().Contains(coRightMouseClickMove));
    EXPECT_TRUE(log.Senders.empty());
    // Writing the whole set does notify, unlike switching a single option. It also empties the
    // set, which the last check relies on.
    caret.SetOptions({});
    EXPECT_EQ(log.Senders, std::vector<QObject*> { &caret });
    // A one-byte set has room for the ordinals 0 to 7, so 8 is the first one that is ignored.
    caret.SetOption(TInkoryCaretOption(8), true); // beyond the one-byte set: nothing changes
    EXPECT_TRUE(caret.Options().Empty());
}

// The sub-objects report first, in the order styles, multi-edit, non-blinking, offsets, and the
// caret follows last.
TEST(TInkoryCaretTest, AssignCopiesIntoTheSameInstancesAndNotifiesFiveTimes)
{
    TInkoryCaret source;
    source.Styles()->SetOverwrite(csHalfBlock);
    source.MultiEdit()->SetActive(false);
    source.NonBlinking()->SetActive(true);
    source.Offsets()->SetLeft(-2);
    source.SetOption(coRightMouseClickMove, true);
    source.SetVisible(false);

    TInkoryCaret target;
    // Taken before Assign to show later that the instance was filled, not replaced.
    TInkoryCaretStyles* styles = target.Styles();
    SenderLog log;
    target.SetOnChange(log.Handler());
    target.Assign(&source);
    EXPECT_EQ(log.Senders,
        (std::vector<QObject*> {
            target.Styles(), target.MultiEdit(), target.NonBlinking(), target.Offsets(), &target }));
    EXPECT_EQ(target.Styles(), styles);
    EXPECT_EQ(target.Styles()->Overwrite(), csHalfBlock);
    EXPECT_FALSE(target.MultiEdit()->Active());
    EXPECT_TRUE(target.NonBlinking()->Active());
    EXPECT_EQ(target.Offsets()->Left(), -2);
    EXPECT_TRUE(target.Options().Contains(coRightMouseClickMove));
    EXPECT_FALSE(target.Visible());

    // Writing a sub-object property copies into the owned instance.
    TInkoryCaretStyles other;
    other.SetInsert(csHorizontalLine);
    // The argument is a local object that stays with the caller; the target only reads its values.
    target.SetStyles(&other);
    EXPECT_EQ(target.Styles(), styles);
    EXPECT_EQ(target.Styles()->Insert(), csHorizontalLine);
}

TEST(TInkoryCaretTest, ActiveLineHandsItsHandlerToTheIndicator)
{
    TInkoryActiveLine activeLine;
    SenderLog log;
    activeLine.SetOnChange(log.Handler());
    activeLine.Indicator()->SetVisible(true);
    activeLine.SetVisible(false);
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { activeLine.Indicator(), &activeLine }));

    TInkoryActiveLine target;
    SenderLog targetLog;
    target.SetOnChange(targetLog.Handler());
    // The indicator is copied before the active line reports itself, so its notification comes
    // first.
    target.Assign(&activeLine);
    EXPECT_FALSE(target.Visible());
    EXPECT_TRUE(target.Indicator()->Visible());
    EXPECT_EQ(targetLog.Senders, (std::vector<QObject*> { target.Indicator(), &target }));
}
