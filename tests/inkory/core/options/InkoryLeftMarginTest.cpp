/*
 * Checks the left margin option, a parent object with sub-objects for bookmarks, border, line
 * numbers, line state, marks and the marks panel. One handler set on the margin also receives the
 * changes of these parts, with the changed part as the sender, so the order of entries in
 * SenderLog shows who notified and when. The tests cover defaults, clamping, number formatting,
 * the width computed from the visible parts, copying and scaling. Several of them rely on the
 * exact defaults listed in the first test.
 */
#include "inkory/core/options/InkoryLeftMargin.h"

#include "OptionTestSupport.h"

TEST(TInkoryLeftMarginTest, Defaults)
{
    // Declared before the margin so that it outlives it. The margin passes the same owner on to
    // its bookmarks.
    QObject control;
    TInkoryLeftMargin margin(&control);
    ExpectSettings({
        { "Autosize", margin.Autosize(), 1 },
        { "Cursor", margin.Cursor(), crDefault },
        { "Visible", margin.Visible(), 1 },
        { "Width", margin.Width(), 50 },
        { "Bookmarks.Images", margin.Bookmarks()->Images() != nullptr, 0 },
        { "Bookmarks.LeftMargin", margin.Bookmarks()->LeftMargin(), 2 },
        { "Bookmarks.Scaled", margin.Bookmarks()->Scaled(), 1 },
        { "Bookmarks.ShortCuts", margin.Bookmarks()->ShortCuts(), 1 },
        { "Bookmarks.Visible", margin.Bookmarks()->Visible(), 1 },
        { "Bookmarks.Owner", margin.Bookmarks()->Owner() == &control, 1 },
        { "Border.Style", margin.Border()->Style(), mbsNone },
        { "LineNumbers.AutosizeDigitCount", margin.LineNumbers()->AutosizeDigitCount(), 4 },
        { "LineNumbers.DigitCount", margin.LineNumbers()->DigitCount(), 4 },
        { "LineNumbers.Options", qint64(margin.LineNumbers()->Options().ToBits()), 1 << lnoIntens },
        { "LineNumbers.StartFrom", margin.LineNumbers()->StartFrom(), 1 },
        { "LineNumbers.Visible", margin.LineNumbers()->Visible(), 1 },
        { "LineState.Align", margin.LineState()->Align(), lsLeft },
        { "LineState.Offset", margin.LineState()->Offset(), 0 },
        { "LineState.ShowOnlyModified", margin.LineState()->ShowOnlyModified(), 1 },
        { "LineState.Visible", margin.LineState()->Visible(), 1 },
        { "LineState.Width", margin.LineState()->Width(), 2 },
        { "Marks.DefaultImageIndex", margin.Marks()->DefaultImageIndex(), -1 },
        { "Marks.LeftMargin", margin.Marks()->LeftMargin(), 2 },
        { "Marks.OverlappingOffset", margin.Marks()->OverlappingOffset(), 4 },
        { "Marks.ShortCuts", margin.Marks()->ShortCuts(), 1 },
        { "Marks.Visible", margin.Marks()->Visible(), 1 },
        { "MarksPanel.Options", qint64(margin.MarksPanel()->Options().ToBits()), 1 << bpoToggleBookmarkByClick },
        { "MarksPanel.Visible", margin.MarksPanel()->Visible(), 1 },
        { "MarksPanel.Width", margin.MarksPanel()->Width(), 20 },
    });
}

// DigitCount is held within 2 to 12, and StartFrom and the widths can't go below 0. A clamped
// write still notifies when the stored value changes, as with Width going from 50 to 0.
TEST(TInkoryLeftMarginTest, ClampsAndWhichWritesNotify)
{
    TInkoryLeftMargin margin;
    SenderLog log;
    margin.SetOnChange(log.Handler());
    auto* numbers = margin.LineNumbers();

    // Sets a count that differs from the default, so that the reset done by SetDigitCount shows:
    // writing 1 stores 2 and takes the autosize count from 7 to 2 as well.
    numbers->SetAutosizeDigitCount(7);
    numbers->SetDigitCount(1);
    ExpectSettings(
        { { "DigitCount 1", numbers->DigitCount(), 2 }, { "Autosize reset", numbers->AutosizeDigitCount(), 2 } });
    numbers->SetDigitCount(20);
    ExpectSettings(
        { { "DigitCount 20", numbers->DigitCount(), 12 }, { "Autosize", numbers->AutosizeDigitCount(), 12 } });
    numbers->SetStartFrom(-3);
    EXPECT_EQ(numbers->StartFrom(), 0);
    margin.SetWidth(-1);
    EXPECT_EQ(margin.Width(), 0);
    margin.MarksPanel()->SetWidth(-1);
    EXPECT_EQ(margin.MarksPanel()->Width(), 0);
    margin.Border()->SetStyle(mbsNone); // notifies without comparing
    margin.Marks()->SetVisible(false);
    margin.LineState()->SetWidth(3);
    margin.Bookmarks()->SetVisible(false);
    // The four writes to the line numbers account for only three entries, so one of them is
    // silent. Each of the other parts, and the margin itself, appears once, in the order of the
    // calls.
    EXPECT_EQ(log.Senders,
        (std::vector<QObject*> { numbers, numbers, numbers, &margin, margin.MarksPanel(), margin.Border(),
            margin.Marks(), margin.LineState(), margin.Bookmarks() }));

    // Plain stores and SetOption: silent.
    log.Senders.clear();
    margin.SetCursor(Qt::IBeamCursor);
    margin.LineState()->SetOffset(1);
    margin.LineState()->SetAlign(lsRight);
    margin.Marks()->SetLeftMargin(1);
    margin.Bookmarks()->SetShortCuts(false);
    margin.MarksPanel()->SetOptions({});
    numbers->SetOption(lnoLeadingZeros, true);
    margin.MarksPanel()->SetOption(bpoToggleMarkByClick, true);
    // Visible is already true here, so this covers an unchanged write, unlike the calls above,
    // which store new values.
    margin.SetVisible(true);
    EXPECT_TRUE(log.Senders.empty());
}

// The margin's parts refer to an image list they don't own, so their pointers must turn null when
// the list is destroyed. Otherwise Images() would return a dangling pointer.
TEST(TInkoryLeftMarginTest, ImageListsDropOutWhenDestroyed)
{
    TInkoryLeftMargin margin;
    SenderLog log;
    margin.SetOnChange(log.Handler());
    auto list = std::make_unique<TCustomImageList>();
    margin.Bookmarks()->SetImages(list.get());
    margin.Marks()->SetImages(list.get());
    margin.Marks()->SetImages(list.get()); // unchanged: silent
    // Counted before the list is destroyed, so the test leaves open whether the destruction itself
    // notifies.
    EXPECT_EQ(log.Senders.size(), 2u);
    list.reset();
    EXPECT_EQ(margin.Bookmarks()->Images(), nullptr);
    EXPECT_EQ(margin.Marks()->Images(), nullptr);
}

TEST(TInkoryLeftMarginTest, AutosizeDigitCountAndFormatLineNumber)
{
    struct Case {
        int StartFrom, DigitCount, Lines;
        bool LeadingZeros;
        int Line;
        int ExpectedDigits;
        const char* Expected;
    };
    const Case cases[] = {
        { 1, 4, 100, false, 7, 4, "   7" }, { 1, 4, 100, true, 7, 4, "0007" },
        { 0, 4, 1000, false, 1, 4, "   0" }, // numbering from 0: 999 is the last number
        { 0, 2, 1000, false, 1000, 3, "999" }, { 1, 2, 1000, false, 1000, 4, "1000" },
        { 10, 2, 95, true, 1, 3, "010" }, // starts from 10: the last number is 104
        { 1, 2, 5, true, 0, 2, "00" }, // zeros stop one short of the last position
        { 0, 2, 0, false, 0, 2, "-1" }, // a minus sign counts as a character
        { 1, 2, 5, true, -3, 2, "-3" }, { 1, 2, 9, false, 123456, 2, "123456" }, // a longer number is not cut
    };
    for (const auto& c : cases) {
        TInkoryLeftMargin margin;
        // Both setters must run before AutosizeDigitCount: the start value enters the calculation,
        // and SetDigitCount would overwrite a count computed earlier.
        margin.LineNumbers()->SetStartFrom(c.StartFrom);
        margin.LineNumbers()->SetDigitCount(c.DigitCount);
        margin.LineNumbers()->SetOption(lnoLeadingZeros, c.LeadingZeros);
        margin.AutosizeDigitCount(c.Lines);
        EXPECT_EQ(margin.LineNumbers()->AutosizeDigitCount(), c.ExpectedDigits) << c.Expected;
        EXPECT_EQ(margin.FormatLineNumber(c.Line), QString::fromLatin1(c.Expected));
    }
}

TEST(TInkoryLeftMarginTest, AutosizeNotifiesOnlyWhenTheCountChanges)
{
    TInkoryLeftMargin margin;
    SenderLog log;
    margin.SetOnChange(log.Handler());
    margin.AutosizeDigitCount(100); // 3 digits < DigitCount 4: unchanged
    EXPECT_TRUE(log.Senders.empty());
    margin.AutosizeDigitCount(123456);
    EXPECT_EQ(margin.LineNumbers()->AutosizeDigitCount(), 6);
    // The sender is the margin, not its LineNumbers object, although the new count is stored
    // there.
    EXPECT_EQ(log.Senders, std::vector<QObject*> { &margin });
    margin.SetAutosize(false);
    // Cleared after SetAutosize, so that the check below concerns AutosizeDigitCount alone.
    log.Senders.clear();
    margin.AutosizeDigitCount(123456); // autosize off: back to DigitCount, silently
    EXPECT_EQ(margin.LineNumbers()->AutosizeDigitCount(), 4);
    EXPECT_TRUE(log.Senders.empty());
}

// The argument is the width of one digit. With 5 digits the sum is 20 for the panel, 2 for the
// line state, 8 * 5 for the numbers and 5 more, 67 in all. The panel's 20 drops out only when the
// panel, the bookmarks and the marks are all hidden, which leaves 47.
TEST(TInkoryLeftMarginTest, RealLeftMarginWidth)
{
    TInkoryLeftMargin margin;
    margin.LineNumbers()->SetAutosizeDigitCount(5);
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 20 + 2 + 8 * 5 + 5);
    margin.LineState()->SetVisible(false); // the strip's width counts all the same
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 67);
    margin.MarksPanel()->SetVisible(false);
    margin.Bookmarks()->SetVisible(false);
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 67); // marks still visible: the panel counts
    margin.Marks()->SetVisible(false);
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 47);
    margin.LineNumbers()->SetVisible(false);
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 50); // Width, without the panel
    margin.SetVisible(false);
    // Line numbers are shown again so that the 0 can come only from the hidden margin, not from a
    // hidden part.
    margin.LineNumbers()->SetVisible(true);
    EXPECT_EQ(margin.RealLeftMarginWidth(8), 0);
    EXPECT_EQ(margin.GetWidth(), 0);
}

// Assign skips the whole line state, the panel's options and the bookmarks' Scaled. The source
// gets a value other than the default in each of them, so a field copied by mistake would show up
// in the target.
TEST(TInkoryLeftMarginTest, AssignLeavesLineStateAndPanelOptions)
{
    TInkoryLeftMargin source;
    source.SetAutosize(false);
    source.SetCursor(Qt::IBeamCursor);
    source.SetWidth(33);
    source.Bookmarks()->SetScaled(false);
    source.Bookmarks()->SetLeftMargin(7);
    source.Border()->SetStyle(mbsRight);
    source.LineNumbers()->SetStartFrom(0);
    // Differs from the source's DigitCount, which stays 4. The 9 must reach the target as it is,
    // without being reset by the copying of DigitCount.
    source.LineNumbers()->SetAutosizeDigitCount(9);
    source.LineState()->SetWidth(9);
    source.Marks()->SetOverlappingOffset(1);
    source.MarksPanel()->SetWidth(11);
    source.MarksPanel()->SetOptions({});

    TInkoryLeftMargin target;
    SenderLog log;
    target.SetOnChange(log.Handler());
    target.Assign(&source);
    ExpectSettings({
        { "Autosize", target.Autosize(), 0 },
        { "Cursor", target.Cursor(), Qt::IBeamCursor },
        { "Width", target.Width(), 33 },
        { "Bookmarks.Scaled (kept)", target.Bookmarks()->Scaled(), 1 },
        { "Bookmarks.LeftMargin", target.Bookmarks()->LeftMargin(), 7 },
        { "Border.Style", target.Border()->Style(), mbsRight },
        { "LineNumbers.StartFrom", target.LineNumbers()->StartFrom(), 0 },
        { "LineNumbers.AutosizeDigitCount", target.LineNumbers()->AutosizeDigitCount(), 9 },
        { "LineState.Width (kept)", target.LineState()->Width(), 2 },
        { "Marks.OverlappingOffset", target.Marks()->OverlappingOffset(), 1 },
        { "MarksPanel.Width", target.MarksPanel()->Width(), 11 },
        { "MarksPanel.Options (kept)", qint64(target.MarksPanel()->Options().ToBits()), 1 },
    });
    // Each copied part notifies once, and the margin comes last, when its parts already hold their
    // new values. The line state has no entry because it isn't assigned.
    EXPECT_EQ(log.Senders,
        (std::vector<QObject*> {
            target.Bookmarks(), target.Marks(), target.Border(), target.LineNumbers(), target.MarksPanel(), &target }));
}

// The widths follow the exact ratio: at 144/96, 50 becomes 75, 20 becomes 30 and 2 becomes 3. The
// left margins and the overlapping offset move only by its whole part, so 2 and 4 stay as they are
// at 144/96 and double at 192/96.
TEST(TInkoryLeftMarginTest, ChangeScale)
{
    struct Case {
        int Multiplier, Width, BookmarkLeft, MarksLeft, Overlapping, StateWidth, PanelWidth;
    };
    for (const Case& c : { Case { 144, 75, 2, 2, 4, 3, 30 }, Case { 192, 100, 4, 4, 8, 4, 40 } }) {
        TInkoryLeftMargin margin;
        SenderLog log;
        margin.SetOnChange(log.Handler());
        margin.ChangeScale(c.Multiplier, 96);
        ExpectSettings({
            { "Width", margin.Width(), c.Width },
            { "Bookmarks.LeftMargin", margin.Bookmarks()->LeftMargin(), c.BookmarkLeft },
            { "Marks.LeftMargin", margin.Marks()->LeftMargin(), c.MarksLeft },
            { "Marks.OverlappingOffset", margin.Marks()->OverlappingOffset(), c.Overlapping },
            { "LineState.Width", margin.LineState()->Width(), c.StateWidth },
            { "MarksPanel.Width", margin.MarksPanel()->Width(), c.PanelWidth },
        });
        // Rescaling the parts is silent; one notification from the margin stands for the whole
        // change.
        EXPECT_EQ(log.Senders, std::vector<QObject*> { &margin });
    }
}
