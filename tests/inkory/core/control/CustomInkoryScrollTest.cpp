// Update brackets, metrics, scrolling and zoom.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "platform/runtime/Controls.h"
#include "platform/runtime/Font.h"

#include <QScrollBar>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Each test gets its own editor, shown at a fixed 500 by 300 so that page metrics come from a real
// layout. The row count per page still depends on the font, so expectations are written in terms
// of VisibleLineCount instead of fixed numbers.
class Scrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEditor.resize(500, 300);
        FEditor.show();
    }

    // Replaces the whole text with ACount equal lines. Metrics and bars are then brought up to
    // date by explicit calls, in that order, so a test can read them at once without waiting for
    // events or painting.
    void SetLines(int ACount, const QString& AText = QStringLiteral("line"))
    {
        QStringList lines;
        lines.reserve(ACount);
        for (int i = 0; i < ACount; ++i)
            lines << AText;
        FEditor.Lines()->LoadFromStrings(lines);
        FEditor.SizeOrFontChanged(false);
        FEditor.UpdateScrollBars();
    }

    void SetScrollOption(TInkoryScrollOption AOption, bool AOn)
    {
        // The set is changed in a local variable and handed back through SetOptions, so the change
        // passes through the setter.
        TInkoryScrollOptions options = FEditor.Scroll()->Options();
        options.Set(AOption, AOn);
        FEditor.Scroll()->SetOptions(options);
    }

    TInkory FEditor;
};

// The columns the horizontal bar lets a control scroll through: its longest line.
int ScrolledColumns(TInkory& AEditor)
{
    // The option is switched off on the editor that was passed in and stays off afterwards. With
    // it on, the range would not stand for the longest line alone.
    TInkoryScrollOptions options = AEditor.Scroll()->Options();
    options.Set(soPastEndOfLine, false);
    AEditor.Scroll()->SetOptions(options);
    AEditor.SizeOrFontChanged(false);
    AEditor.UpdateScrollBars();
    const QScrollBar* bar = AEditor.horizontalScrollBar();
    // Maximum plus page step is the full scroll width in pixels. Dividing by the character width
    // gives columns, and rounding absorbs a fractional width: 2520 pixels at 8.4 each give 300.
    return int(std::lround((bar->maximum() + bar->pageStep()) / AEditor.CharWidth()));
}

TEST_F(Scrolling, LongTextUsesTheScaledBarAndItsEndShowsTheLastPage)
{
    SetLines(100000);
    QScrollBar* bar = FEditor.verticalScrollBar();
    const int visible = FEditor.VisibleLineCount();
    ASSERT_GT(visible, 5);
    // 100000 rows do not fit the bar one to one. Its range ends at 32767, so one bar unit covers
    // about three rows.
    EXPECT_EQ(bar->maximum() + bar->pageStep(), 32767);
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(FEditor.TopLine(), 100000 - visible + 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(FEditor.TopLine(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(FEditor.TopLine(), 2) << "a line step moves one row, not one scaled unit";
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(FEditor.TopLine(), 2 + visible);
}

TEST_F(Scrolling, PastEndOfFileMarkerDecidesTheHighestTopLine)
{
    SetLines(200);
    const int visible = FEditor.VisibleLineCount();
    FEditor.SetTopLine(200);
    // Without the option the last page stays full, so a request for 200 is cut back to 181 when 20
    // rows are visible.
    EXPECT_EQ(FEditor.TopLine(), 200 - visible + 1);
    SetScrollOption(soPastEndOfFileMarker, true);
    FEditor.SetTopLine(200);
    // With the option on, the last line itself may become the top row. The lower limit of 1 still
    // holds for a negative request.
    EXPECT_EQ(FEditor.TopLine(), 200);
    FEditor.SetTopLine(-5);
    EXPECT_EQ(FEditor.TopLine(), 1);
}

TEST_F(Scrolling, NestedUpdateBracketsChangeOnce)
{
    SetLines(10);
    int changes = 0;
    int deleted = 0;
    FEditor.Events().OnChange = [&changes](QObject*) { ++changes; };
    FEditor.Events().OnLinesDeleted = [&deleted](QObject*, int, int) { ++deleted; };
    FEditor.BeginUpdate();
    FEditor.BeginUpdate();
    FEditor.Lines()->Delete(0);
    EXPECT_EQ(deleted, 1) << "line events fire at once";
    FEditor.Lines()->Add(QStringLiteral("x"));
    // The inner EndUpdate only lowers the nesting. The outer one reports the delete and the add
    // together as one change.
    FEditor.EndUpdate();
    EXPECT_EQ(changes, 0);
    FEditor.EndUpdate();
    EXPECT_EQ(changes, 1);
    // A count left above zero would mean that the brackets did not balance.
    EXPECT_EQ(FEditor.PaintLock(), 0);
    // Inside an undo block the change is reported when the operation ends, not here.
    FEditor.BeginUndoBlock();
    FEditor.BeginUpdate();
    FEditor.Lines()->Delete(0);
    FEditor.EndUpdate();
    FEditor.EndUndoBlock();
    EXPECT_EQ(changes, 1);
}

TEST_F(Scrolling, CaretForcedToTheMiddle)
{
    SetLines(500);
    const int visible = FEditor.VisibleLineCount();
    FEditor.SetTopLine(1);
    // This row lies below the first page. Rows count from 1 but text lines from 0, hence the row -
    // 1 in the position.
    const int row = visible + 50;
    FEditor.SetTextPosition({ 1, row - 1 });
    // Moving the caret already scrolls its row into view, as the end of this test shows, so the
    // forced call must also recentre a caret that is visible. The tolerance of two rows covers the
    // halving of odd page sizes.
    FEditor.EnsureCursorPositionVisible(true, false);
    const int middle = FEditor.TopLine() + visible / 2;
    EXPECT_LE(std::abs(row - middle), 2);
    // Without forcing, a caret below the page ends on its last row.
    FEditor.SetTopLine(1);
    FEditor.SetTextPosition({ 1, 299 });
    EXPECT_EQ(FEditor.TopLine(), 300 - visible + 1);
}

TEST_F(Scrolling, HorizontalBarOnlyForLinesWiderThanThePage)
{
    SetLines(5, QStringLiteral("short"));
    EXPECT_EQ(FEditor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(FEditor.HorizontalScrollPosition(), 0);
    SetLines(5, QString(400, u'x'));
    EXPECT_EQ(FEditor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    FEditor.SetHorizontalScrollPosition(100);
    EXPECT_EQ(FEditor.HorizontalScrollPosition(), 100);
    // Wrapped text has nothing to scroll sideways. The old position of 100 must return to 0 as
    // well, or the text would stay shifted with no bar to bring it back.
    FEditor.WordWrap()->SetActive(true);
    FEditor.UpdateScrollBars();
    EXPECT_EQ(FEditor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(FEditor.HorizontalScrollPosition(), 0);
}

TEST_F(Scrolling, HorizontalRangeFollowsTheLongestLineThroughEdits)
{
    SetLines(3, QString(200, u'x'));
    FEditor.Lines()->SetStrings(1, QString(300, u'y'));
    EXPECT_EQ(ScrolledColumns(FEditor), 300);
    // A maximum that only grows would stay at 300 here. The next longest line has to be found
    // again, which is one of the two with 200 characters.
    FEditor.Lines()->SetStrings(1, QStringLiteral("y"));
    EXPECT_EQ(ScrolledColumns(FEditor), 200) << "the longest line got shorter";
    FEditor.Lines()->Insert(0, QString(250, u'z'));
    EXPECT_EQ(ScrolledColumns(FEditor), 250);
    FEditor.Lines()->Delete(0);
    EXPECT_EQ(ScrolledColumns(FEditor), 200);
    FEditor.Lines()->SetStrings(0, QString(250, u' ') + QStringLiteral("x"));
    EXPECT_EQ(ScrolledColumns(FEditor), 251);
    FEditor.Lines()->Trim(tsLeft, 0, 0);
    EXPECT_EQ(ScrolledColumns(FEditor), 200);
}

// Views of one document may use different tab widths: each measures lines by its own.
TEST(ScrollingViews, ChainedViewsMeasureTabsByTheirOwnWidth)
{
    TInkory owner;
    TInkory view;
    for (TInkory* editor : { &owner, &view }) {
        editor->resize(500, 300);
        editor->show();
    }
    owner.Tabs()->SetWidth(4);
    view.Tabs()->SetWidth(8);
    view.ChainEditor(&owner);
    owner.Lines()->SetText(QString(50, u'\t') + QStringLiteral("x\nshort"));
    // Fifty tabs and one letter make 50 * 4 + 1 = 201 columns in the owner and 50 * 8 + 1 = 401 in
    // the view.
    EXPECT_EQ(ScrolledColumns(owner), 201);
    EXPECT_EQ(ScrolledColumns(view), 401);
    // An edit made through the view has to reach both measurements: 60 tabs give 240 and 480
    // columns.
    view.Lines()->SetStrings(0, QString(60, u'\t'));
    EXPECT_EQ(ScrolledColumns(owner), 240);
    EXPECT_EQ(ScrolledColumns(view), 480);
}

TEST_F(Scrolling, ZoomBackToHundredRestoresFontSizes)
{
    TFont* text = FEditor.Fonts()->Text();
    const int height = text->Height();
    const int lineHeight = FEditor.LineHeight();
    int scaleEvents = 0;
    FEditor.Events().OnChangeScale = [&scaleEvents](QObject*, int, int, bool) { ++scaleEvents; };
    FEditor.Zoom(150);
    // 150 percent of 96 is 144, hence the ratio 144 to 96.
    EXPECT_EQ(text->Height(), MulDiv(height, 144, 96));
    EXPECT_GT(FEditor.LineHeight(), lineHeight);
    FEditor.Zoom(100);
    // The exact starting height must come back, even if the step to 150 percent had to round it.
    EXPECT_EQ(text->Height(), height);
    EXPECT_EQ(FEditor.LineHeight(), lineHeight);
    EXPECT_EQ(scaleEvents, 2);
}

// The built-in glyph pictures are shared between controls: a zoom rescales only its own.
TEST_F(Scrolling, ZoomRescalesTheGlyphsOfItsOwnControlOnly)
{
    const auto sizes = [](const TInkory& AEditor) {
        return QList<QSize> { AEditor.ActiveLine()->Indicator()->InternalGlyph()->size(),
            AEditor.Scroll()->Indicator()->InternalGlyph()->size(),
            AEditor.SyncEdit()->Activator()->InternalGlyph()->size() };
    };
    const QList<QSize> standard { QSize(16, 16), QSize(22, 22), QSize(16, 16) };
    // This control exists before the zoom and the temporary one below is created after it. Both
    // must keep the standard sizes.
    TInkory other;
    ASSERT_EQ(sizes(FEditor), standard);
    FEditor.Zoom(200);
    EXPECT_EQ(sizes(FEditor), QList<QSize>({ QSize(32, 32), QSize(44, 44), QSize(32, 32) }));
    EXPECT_EQ(sizes(other), standard);
    EXPECT_EQ(sizes(TInkory()), standard);
    FEditor.Zoom(100);
    EXPECT_EQ(sizes(FEditor), standard);
}

TEST_F(Scrolling, LeftAreaFollowsTheLineNumberDigits)
{
    SetLines(5);
    const int small = FEditor.LeftMarginWidth();
    // The last line number, 123456, has six digits, so the number column has to grow.
    SetLines(123456);
    EXPECT_GT(FEditor.LeftMarginWidth(), small);
    EXPECT_EQ(FEditor.LeftMargin()->LineNumbers()->AutosizeDigitCount(), 6);
    // The text page is what the viewport has left after the margin and two more pixels.
    EXPECT_EQ(FEditor.PageWidth(), FEditor.viewport()->width() - FEditor.LeftMarginWidth() - 2);
}

} // namespace
