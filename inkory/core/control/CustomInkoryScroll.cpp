// Update brackets and the paint lock, metrics, scrolling and the two scroll bars,
// keeping the caret in view, and zoom.
//
// The scroll bars are Qt's. Their range is kept to 0..32767 as the control has always
// done for long texts (the position is scaled), so that dragging a thumb maps to rows
// the same way whatever the size of the text.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/search/InkorySearch.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "platform/runtime/Controls.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// A text of 65534 rows is the plain case of the scaling: one step of the bar then stands for two
// rows, so bar value 16000 means row 32000.
constexpr int ScrollBarMax = 32767;
// The control's logical density: zoom scales from it.
constexpr int LogicalPixelsPerInch = 96;

// The vertical scroll hint: one window for all controls, made on first use.
QLabel* ScrollHintWindow()
{
    // The QPointer turns null when the label is destroyed, so a later call makes a new label
    // instead of using a dangling pointer.
    static QPointer<QLabel> window;
    if (!window) {
        window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        window->setMargin(3);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setAutoFillBackground(true);
        // The label has no parent to delete it, so its end is tied to that of the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
    }
    return window;
}

} // namespace

// Paint lock and update bracket

void TCustomInkory::IncPaintLock()
{
    // The lock is a count, so brackets can nest. While it is above zero UpdateScrollBars returns
    // at once and UpdateCaret only leaves the sfCaretChanged flag behind.
    ++FPaintLock;
}

// Only the call that brings the count from 1 to 0 does the work put off under the lock. A call
// without a matching IncPaintLock is ignored, which keeps the count from going negative.
void TCustomInkory::DecPaintLock()
{
    if (FPaintLock <= 0)
        return;
    if (--FPaintLock == 0) {
        UpdateScrollBars();
        // UpdateCaret sets this flag when it is called under the lock, so a caret that nobody
        // asked to update costs nothing here.
        if (FState.Flags.Contains(sfCaretChanged))
            UpdateCaret();
        Invalidate();
    }
}

// Folding is saved and cleared by the outermost bracket only. A nested call would find the ranges
// already cleared and overwrite the backup with an empty list, so the test must come before the
// buffer's own BeginUpdate.
void TCustomInkory::BeginUpdate()
{
    IncPaintLock();
    if (!FLines->Updating()) {
        // An editing command with folding active keeps its ranges through the update. EndUpdate
        // reads the same flag to decide whether folding has to be built again.
        FCodeFoldings.KeptThroughUpdate = FCodeFoldings.EditingCommand && FoldingActive();
        if (!FCodeFoldings.KeptThroughUpdate) {
            SaveCollapsedFoldLines();
            ClearCodeFolding();
        }
    }
    FLines->BeginUpdate();
}

// Closes what BeginUpdate opened, in reverse order. The buffer and the paint lock are released on
// every call, before the early return, so that nested brackets stay balanced; the rebuilding below
// waits for the outermost one.
void TCustomInkory::EndUpdate()
{
    FLines->EndUpdate();
    DecPaintLock();
    // With an undo block still open more edits may follow, and rescanning and change events after
    // each of them would be repeated work.
    if (FLines->Updating() || UndoBlockOpen())
        return;
    if (FHighlighter->Loaded())
        RescanHighlighterRanges();
    FViewModel->ResetRows();
    if (FCodeFoldings.KeptThroughUpdate)
        FCodeFoldings.KeptThroughUpdate = false; // the ranges moved with the lines; a rescan waits for the delay
    else {
        // The ranges have to exist before the collapsed ones can be looked up by line, so the
        // order of these two calls matters.
        InitCodeFolding();
        RestoreCollapsedFoldLines();
    }
    EnsureCursorPositionVisible(false, false);
    ScanMatchingPair();
    DoChange();
    Invalidate();
}

// Collapsed ranges are remembered by their start lines (from 1) across a buffer update.
void TCustomInkory::SaveCollapsedFoldLines()
{
    FCodeFoldings.CollapsedBackup.clear();
    // The table is indexed by line and may hold null where no range starts, hence the test before
    // the range is read.
    for (const TInkoryCodeFoldingRange* range : FCodeFoldings.RangeFromLine)
        if (range && range->Collapsed)
            FCodeFoldings.CollapsedBackup.push_back(range->FromLine);
}

void TCustomInkory::RestoreCollapsedFoldLines()
{
    for (const int line : FCodeFoldings.CollapsedBackup)
        if (line >= 1 && line < int(FCodeFoldings.RangeFromLine.size()))
            CollapseCodeFoldingRange(FCodeFoldings.RangeFromLine[std::size_t(line)]);
    FCodeFoldings.CollapsedBackup.clear();
}

// Metrics

int TCustomInkory::ComputePageWidth() const
{
    // Everything beside the text is taken off, whichever side it stands on. A viewport of 800 with
    // a margin of 40, folding of 14, a minimap of 100 and no search gives 800 - 40 - 14 - 100 - 2
    // = 644.
    const int width = viewport()->width() - FLeftMargin->GetWidth() - (FSimpleMode ? 0 : FCodeFolding->GetWidth())
        - FMinimap->GetWidth() - (FSearch ? FSearch->Map()->GetWidth() : 0) - 2;
    // Zero stands for "no room for text"; EnsureCursorPositionVisible does nothing in that case.
    return width < 1 ? 0 : width;
}

// Unlike ComputePageWidth this counts the minimap and the search map only when they are aligned
// left, because the result is the x position where the text begins.
int TCustomInkory::LeftAreaWidth() const
{
    int result = FLeftMargin->GetWidth();
    if (!FSimpleMode)
        result += FCodeFolding->GetWidth();
    if (FMinimap->Align() == maLeft)
        result += FMinimap->GetWidth();
    if (FSearch && FSearch->Map()->Align() == saLeft)
        result += FSearch->Map()->GetWidth();
    return result;
}

int TCustomInkory::HorizontalExtent()
{
    // The extent is at least one page. With a longest line of 1000 pixels and a page of 600 it is
    // 1000, or 1600 when scrolling past the end of the line is allowed.
    const int longest = int(std::lround(FViewModel->LengthOfLongestLine() * CharWidth()));
    int result = qMax(longest, FScrollHelper.PageWidth);
    if (FScroll->Options().Contains(soPastEndOfLine))
        result += FScrollHelper.PageWidth;
    return result;
}

// Out of sight, the extent would be measured over every line only to be worked out again
// for the real page width once the control is shown.
bool TCustomInkory::HorizontalExtentWaits() const
{
    // Once the longest line is known the extent costs little, so a hidden control then gets its
    // bar range at once.
    return FScansWaitWhileHidden && !isVisible() && !FViewModel->LongestLineKnown();
}

void TCustomInkory::SizeOrFontChanged(bool AFontChanged)
{
    // The counter lets one nested call through, since a change made below may lead back here; a
    // call nested deeper than that returns.
    if (!FPaintHelper || FHighlighter->Loading() || !FState.CanChangeSize || FInSizeChange > 1)
        return;
    ++FInSizeChange;
    // The font must be in the paint helper before CharWidth and LineHeight are read below, or the
    // page would be measured with the old one.
    if (AFontChanged) {
        FPaintHelper->SetBaseFont(&FFonts->Text()->Font());
        FViewModel->ForgetMeasureStyle();
    }
    // A hidden control has no size to fit; showing it measures again.
    if (CharWidth() <= 0 || !isVisible()) {
        // This exit has to give the counter back too. Two exits without it would leave the count
        // at 2 and turn away every later call.
        --FInSizeChange;
        return;
    }
    const int pageWidth = ComputePageWidth();
    // A row that is cut off at the bottom does not count: a height of 610 with lines of 20 gives
    // 30 rows, and 29 when the ruler takes one of them.
    int visibleRows = viewport()->height() / LineHeight();
    if (FRuler->Visible() && !FSimpleMode)
        visibleRows = qMax(0, visibleRows - 1);
    const bool pageWidthChanged = pageWidth != FScrollHelper.PageWidth;
    if (AFontChanged || pageWidthChanged || visibleRows != FViewModel->LineNumbers().VisibleCount) {
        if (FPainter) // a painter made later starts with an empty cache
            FPainter->Rows()->ClearItalicCache();
        FScrollHelper.PageWidth = pageWidth;
        FViewModel->LineNumbers().VisibleCount = visibleRows;
        if (FMinimap->Visible())
            UpdateMinimapMetrics();
        // Wrapping depends on the page width and the font, so a change of height alone keeps the
        // rows. The caret is held as a text position while the rows are rebuilt, because the same
        // character may land on another view row.
        if (WordWrapActive() && (pageWidthChanged || AFontChanged)) {
            const TInkoryTextPosition caret = TextPosition();
            CreateLineNumbersCache(true);
            FViewPosition = TextToViewPosition(caret);
        }
        if (AFontChanged) {
            if (FLeftMargin->LineNumbers()->Visible())
                LeftMarginChanged(this);
            FState.Flags.Exclude(sfCaretChanged);
        }
        if (FCodeFolding->Options().Contains(cfoAutoWidth)) {
            int width = FPaintHelper->CharHeight();
            // The width is kept even: a character height of 17 gives 16.
            if (width % 2 == 1)
                --width;
            FCodeFolding->SetWidth(width);
        }
        if (FCodeFolding->Options().Contains(cfoAutoPadding))
            FCodeFolding->SetPadding(2);
        UpdateLeftMarginWidth();
        // No real position is -1, so UpdateScrollBars sees a difference and sets the bars in full.
        // It compares position and range but not the page size, and would otherwise miss a change
        // of page alone.
        FScrollHelper.LastHorizontalPosition = -1;
        FScrollHelper.LastVerticalPosition = -1;
        UpdateScrollBars();
        Invalidate();
    }
    --FInSizeChange;
}

// The paint helper is shared with the text, so the minimap font is put in just for the measuring.
// Without the switch back, later text measurements would use the minimap's character size.
void TCustomInkory::UpdateMinimapMetrics()
{
    FPaintHelper->SetBaseFont(&FFonts->Minimap()->Font());
    // At least one pixel, since the next line divides by it.
    FMinimap->CharHeight = qMax(1, FPaintHelper->CharHeight() - 1);
    FMinimap->VisibleLineCount = viewport()->height() / FMinimap->CharHeight;
    FPaintHelper->SetBaseFont(&FFonts->Text()->Font());
    FViewModel->ForgetMeasureStyle();
    // MinimapOffset reads the minimap's visible line count, so that has to be set first.
    FMinimap->TopLine = qMax(1, FViewModel->LineNumbers().TopLine - MinimapOffset());
}

// How far the minimap's top line trails the text's, so that both reach the end together.
int TCustomInkory::MinimapOffset() const
{
    const int span = qMax(FViewModel->LineNumbers().Count - FViewModel->LineNumbers().VisibleCount, 1);
    return std::abs(int(std::trunc(double(FViewModel->LineNumbers().TopLine) / span
        * (FMinimap->VisibleLineCount - FViewModel->LineNumbers().VisibleCount))));
}

void TCustomInkory::LeftMarginChanged(QObject*)
{
    if (FLoading || FHighlighter->Loading() || FInLeftMarginUpdate)
        return;
    UpdateLeftMarginWidth();
    Invalidate();
}

void TCustomInkory::UpdateLeftMarginWidth()
{
    // Without autosizing, or when called from within its own update, just the stored width of the
    // left area is brought up to date.
    if (FInLeftMarginUpdate || !FLeftMargin->Autosize()) {
        FLeftMarginWidth = LeftAreaWidth();
        return;
    }
    FInLeftMarginUpdate = true;
    // The digit count follows the number of lines, so it is set before the margin is asked for its
    // width.
    if (FLeftMargin->LineNumbers()->Visible())
        FLeftMargin->AutosizeDigitCount(FLines->Count());
    FPaintHelper->SetBaseFont(&FFonts->LineNumbers()->Font());
    // Rounded up so that the digits are not given too little room: a width of 7.2 counts as 8.
    FLeftMarginCharWidth = int(std::ceil(FPaintHelper->CharWidth()));
    FPaintHelper->SetBaseFont(&FFonts->Text()->Font());
    FViewModel->ForgetMeasureStyle();
    const int width = FLeftMargin->RealLeftMarginWidth(FLeftMarginCharWidth);
    if (width != FLeftMargin->Width() && FLeftMargin->Visible()) {
        FLeftMargin->SetWidth(width); // the guard keeps this from reporting back here
        FScrollHelper.PageWidth = ComputePageWidth();
        // A wider margin leaves a narrower page, which makes the wrapped rows out of date.
        if (WordWrapActive()) {
            FViewModel->ResetRows();
            UpdateScrollBars();
        }
    }
    FInLeftMarginUpdate = false;
    // Despite its name the field holds the whole left area, with folding and left-aligned maps,
    // and not the margin alone.
    FLeftMarginWidth = LeftAreaWidth();
}

// The word-wrapped rows of a big text past those asked for are laid out in idle slices;
// the scroll bar follows their count as it grows.
void TCustomInkory::RowsPending()
{
    if (FDestroying)
        return;
    // The timer is made on first need and then reused. Interval 0 makes it fire whenever the event
    // loop has no other events to handle.
    if (!FRowLayoutTimer) {
        FRowLayoutTimer = new QTimer(this);
        FRowLayoutTimer->setInterval(0);
        connect(FRowLayoutTimer, &QTimer::timeout, this, [this] { RowLayoutTick(); });
    }
    FRowLayoutTimer->start();
}

void TCustomInkory::RowLayoutTick()
{
    // Short enough that input is handled without delay.
    constexpr int sliceMs = 8;
    // LayOutRowsSlice returns true when no rows are left to lay out. During destruction the short
    // circuit stops the timer without calling the view model.
    if (FDestroying || FViewModel->LayOutRowsSlice(sliceMs))
        FRowLayoutTimer->stop();
    if (!FDestroying)
        UpdateScrollBars();
}

void TCustomInkory::WordWrapChanged(QObject*)
{
    // Out of sight or while loading, the rows are just marked as out of date; the page width and
    // caret row are not worked out here.
    if (!isVisible() || FLoading) {
        FViewModel->ResetRows();
        return;
    }
    FScrollHelper.PageWidth = ComputePageWidth();
    // Taken before the rows are rebuilt, because FViewPosition refers to the old rows and can't be
    // converted afterwards.
    const TInkoryTextPosition caret = TextPosition();
    CreateLineNumbersCache(true);
    FViewPosition = TextToViewPosition(caret);
    // Wrapped text has no horizontal scrolling, so an offset left from before would hide the start
    // of the rows.
    if (WordWrapActive())
        FScrollHelper.HorizontalPosition = 0;
    FScrollHelper.LastHorizontalPosition = -1;
    FScrollHelper.LastVerticalPosition = -1;
    UpdateScrollBars();
    Invalidate();
}

// Scrolling

void TCustomInkory::SetTopLine(int AValue)
{
    // The limits below depend on the row count, so the cache is brought up to date first.
    CreateLineNumbersCache(false);
    const int rows = qMax(FViewModel->LineNumbers().Count, 1);
    int highest;
    // With 100 rows and 30 visible the highest top line is 71, which puts the last row at the
    // bottom. The option raises it to 100, but a move made during a selection keeps to the lower
    // limit.
    if (FScroll->Options().Contains(soPastEndOfFileMarker)
        && !(FState.Flags.Contains(sfInSelection) && AValue != FViewModel->LineNumbers().TopLine))
        highest = rows;
    else
        highest = qMax(1, rows - qMax(FViewModel->LineNumbers().VisibleCount, 1) + 1);
    const int value = qMax(qMin(AValue, highest), 1);
    // This return also ends the loop with UpdateScrollBars, which calls SetTopLine(1) when all
    // rows fit and is itself called from here.
    if (value == FViewModel->LineNumbers().TopLine)
        return;
    FViewModel->LineNumbers().TopLine = value;
    // While a drag is in progress the minimap keeps the top line it was given.
    if (FMinimap->Visible() && !FScroll->Dragging)
        FMinimap->TopLine = qMax(1, value - MinimapOffset());
    UpdateScrollBars();
    Invalidate();
}

void TCustomInkory::SetHorizontalScrollPosition(int AValue)
{
    // The extent was put off while the control was hidden, so the stored maximum may be out of
    // date and is measured before it is used as a limit.
    if (FHorizontalExtentWaiting)
        FScrollHelper.HorizontalScrollMax = qMax(0, HorizontalExtent() - 1);
    // A value past the maximum is ignored, not cut down to it. Callers that want the nearest valid
    // position have to limit the value themselves.
    if (AValue > FScrollHelper.HorizontalScrollMax)
        return;
    const int value = WordWrapActive() || AValue < 0 ? 0 : AValue;
    if (value == FScrollHelper.HorizontalPosition)
        return;
    FScrollHelper.HorizontalPosition = value;
    UpdateScrollBars();
    Invalidate();
}

int TCustomInkory::VerticalScrollTotal() const
{
    int total = FViewModel->LineNumbers().Count;
    if (FScroll->Options().Contains(soPastEndOfFileMarker))
        total += FViewModel->LineNumbers().VisibleCount - 1;
    return total;
}

// Brings both bars in line with the view. Under the paint lock nothing is done, and DecPaintLock
// calls this again at the end.
void TCustomInkory::UpdateScrollBars()
{
    if (FPaintLock > 0 || FLines->Streaming() || FHighlighter->Loading()
        || (FScroll->Dragging && !FMinimap->Options().Contains(moMinimapDragsScrollBar)))
        return;
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // Setting a range or value makes Qt emit valueChanged. The flag tells the handlers in
    // HookScrollBars that the change is ours, so every way out of this method has to clear it.
    FUpdatingScrollBars = true;
    if (FLines->Count() == 0) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FUpdatingScrollBars = false;
        return;
    }
    CreateLineNumbersCache(false);
    const TScrollStyle bars = FScroll->Bars();

    FHorizontalExtentWaiting = false;
    if (WordWrapActive()) {
        FScrollHelper.HorizontalPosition = 0;
        FScrollHelper.HorizontalVisible = false;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (HorizontalExtentWaits()) {
        FHorizontalExtentWaiting = true;
        FScrollHelper.LastHorizontalPosition = -1; // the bar is set in full once the extent is known
    } else {
        const int extent = HorizontalExtent();
        const int maximum = extent < 2 ? 0 : extent - 1;
        FScrollHelper.HorizontalScrollMax = maximum;
        int range = maximum, page = FScrollHelper.PageWidth, position = qMin(FScrollHelper.HorizontalPosition, maximum);
        // Range, page and position are scaled together to keep the proportions: with a maximum of
        // 65534, a page of 800 becomes 400 and position 10000 becomes 5000.
        if (maximum > ScrollBarMax) {
            range = ScrollBarMax;
            page = MulDiv(ScrollBarMax, FScrollHelper.PageWidth, maximum);
            position = MulDiv(ScrollBarMax, FScrollHelper.HorizontalPosition, maximum);
        }
        // The bar is touched only when its position or range differs from what was last set;
        // storing -1 as the last position forces this branch.
        if (position != FScrollHelper.LastHorizontalPosition || range != FScrollHelper.LastHorizontalMax) {
            FScrollHelper.LastHorizontalPosition = position;
            FScrollHelper.LastHorizontalMax = range;
            FScrollHelper.HorizontalVisible = FScrollHelper.PageWidth < maximum;
            // When everything fits, an offset left from a longer text goes back to zero, as there
            // would be no bar to undo it with.
            if (!FScrollHelper.HorizontalVisible)
                FScrollHelper.HorizontalPosition = position = 0;
            // Qt's range excludes the page: the last position shows the last page.
            horizontal->setRange(0, qMax(0, range - page));
            horizontal->setPageStep(qMax(1, page));
            horizontal->setSingleStep(qMax(1, int(std::lround(CharWidth()))));
            horizontal->setValue(position);
            const bool show = FScrollHelper.HorizontalVisible && (bars == ssHorizontal || bars == ssBoth);
            setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        }
    }

    const int total = VerticalScrollTotal();
    // Top lines count from 1 and bar values from 0, hence the 1 taken off in the unscaled case.
    int range = total, page = FViewModel->LineNumbers().VisibleCount, position = FViewModel->LineNumbers().TopLine - 1;
    if (total > ScrollBarMax) {
        range = ScrollBarMax;
        page = MulDiv(ScrollBarMax, FViewModel->LineNumbers().VisibleCount, total);
        position = MulDiv(ScrollBarMax, FViewModel->LineNumbers().TopLine, total);
    }
    if (position != FScrollHelper.LastVerticalPosition || range != FScrollHelper.LastVerticalMax) {
        FScrollHelper.LastVerticalPosition = position;
        FScrollHelper.LastVerticalMax = range;
        FScrollHelper.VerticalVisible = FViewModel->LineNumbers().VisibleCount < range;
        vertical->setRange(0, qMax(0, range - page));
        vertical->setPageStep(qMax(1, page));
        vertical->setSingleStep(1);
        // During a drag the thumb belongs to the user, and setting the value would pull it away
        // from the mouse. EndScrolling sets it afterwards.
        if (!FScrollHelper.IsScrolling)
            vertical->setValue(position);
        const bool show = FScrollHelper.VerticalVisible && (bars == ssVertical || bars == ssBoth);
        setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (!FScrollHelper.VerticalVisible) {
            // Cleared before SetTopLine, which may come back into this method, and because the
            // return skips the clearing at the end.
            FUpdatingScrollBars = false;
            SetTopLine(1);
            return;
        }
    }
    FUpdatingScrollBars = false;
}

void TCustomInkory::HookScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Qt emits actionTriggered after it has moved the slider position but before the value
    // follows. The handler can therefore scroll the view by rows and then replace the step that Qt
    // proposed.
    connect(vertical, &QAbstractSlider::actionTriggered, this, [this](int AAction) { VerticalScrollAction(AAction); });
    connect(vertical, &QAbstractSlider::sliderReleased, this, [this] { EndScrolling(sbVertical); });
    connect(vertical, &QAbstractSlider::valueChanged, this, [this](int AValue) {
        // Values set by code other than ours (a wheel over the bar, an accessibility
        // client) move the view as a thumb would.
        if (!FUpdatingScrollBars && !FInScrollAction)
            VerticalThumb(AValue, false);
    });
    connect(
        horizontal, &QAbstractSlider::actionTriggered, this, [this](int AAction) { HorizontalScrollAction(AAction); });
    connect(horizontal, &QAbstractSlider::sliderReleased, this, [this] { EndScrolling(sbHorizontal); });
    connect(horizontal, &QAbstractSlider::valueChanged, this, [this](int AValue) {
        if (!FUpdatingScrollBars && !FInScrollAction)
            HorizontalThumb(AValue);
    });
}

void TCustomInkory::VerticalScrollAction(int AAction)
{
    FreeCompletionProposalPopup();
    QScrollBar* bar = verticalScrollBar();
    // Keeps the valueChanged handler from treating a value set during the action as a second
    // scroll.
    FInScrollAction = true;
    switch (AAction) {
    case QAbstractSlider::SliderSingleStepSub:
        SetTopLine(FViewModel->LineNumbers().TopLine - 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        SetTopLine(FViewModel->LineNumbers().TopLine + 1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        SetTopLine(FViewModel->LineNumbers().TopLine - FViewModel->LineNumbers().VisibleCount);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        SetTopLine(FViewModel->LineNumbers().TopLine + FViewModel->LineNumbers().VisibleCount);
        break;
    case QAbstractSlider::SliderToMinimum:
        SetTopLine(1);
        break;
    // The last row is asked for and SetTopLine limits it: with 100 rows and 30 visible the top
    // line becomes 71 unless scrolling past the end is allowed.
    case QAbstractSlider::SliderToMaximum:
        SetTopLine(FViewModel->LineNumbers().Count);
        break;
    // VerticalThumb repaints and raises OnScroll itself, so FinishScrollAction is left out; it
    // would raise the event a second time and reset the thumb being dragged.
    case QAbstractSlider::SliderMove:
        VerticalThumb(bar->sliderPosition(), true);
        FInScrollAction = false;
        return;
    default:
        break;
    }
    FinishScrollAction(bar, sbVertical);
}

// The bar takes the position of the new view, not its own step.
void TCustomInkory::FinishScrollAction(QScrollBar* ABar, TScrollBarKind AKind)
{
    FUpdatingScrollBars = true;
    // UpdateScrollBars has already set the value from the new top line. Taking the slider position
    // back to it drops the step Qt was about to apply.
    ABar->setSliderPosition(ABar->value());
    FUpdatingScrollBars = false;
    FInScrollAction = false;
    Invalidate();
    if (FEvents.OnScroll)
        FEvents.OnScroll(this, AKind);
}

void TCustomInkory::VerticalThumb(int APosition, bool ATracking)
{
    FScrollHelper.IsScrolling = ATracking;
    const int total = VerticalScrollTotal();
    const int bar = qMin(std::abs(APosition), ScrollBarMax);
    // With a scaled bar the thumb at its end must reach the last page.
    const int topLine = total > ScrollBarMax
        ? MulDiv(
            total, bar + (bar >= verticalScrollBar()->maximum() ? verticalScrollBar()->pageStep() : 0), ScrollBarMax)
        : APosition + 1;
    SetTopLine(topLine);
    if (ATracking && FScroll->Options().Contains(soShowVerticalScrollHint))
        ShowVerticalScrollHint(APosition);
    // Painted at once instead of through the event queue, so that the text keeps up with the
    // thumb.
    viewport()->repaint();
    if (FEvents.OnScroll)
        FEvents.OnScroll(this, sbVertical);
}

void TCustomInkory::ShowVerticalScrollHint(int APosition)
{
    QLabel* hint = ScrollHintWindow();
    // The window is shared by controls that may have different fonts, so the font is set each time
    // it is shown.
    hint->setFont(font());
    hint->setText(FScroll->Hint()->HintText(FViewModel->LineNumbers().TopLine, FViewModel->LineNumbers().VisibleCount,
        FLines->Count() - FViewModel->LineNumbers().TopLine));
    hint->setMaximumWidth(200);
    // The position below uses the hint's width and height, so its size has to fit the new text
    // first.
    hint->adjustSize();
    int y = 4;
    if (FScroll->Options().Contains(soHintFollows)) {
        const int maximum = qMax(1, verticalScrollBar()->maximum());
        // The thumb's share of the track between the two arrow buttons: with a height of 640,
        // buttons of 20 and the thumb at 50 of 100, this is 600 * 50 / 100 = 300 before the
        // adjustment for the hint's height.
        y = int(std::lround(double(viewport()->height() - 2 * FSystemMetrics.VerticalScroll) * APosition / maximum))
            + hint->height() / 2 - 2;
    }
    // The hint is a window of its own, so it is placed in screen coordinates.
    hint->move(mapToGlobal(QPoint(viewport()->width() - hint->width() - 4, y)));
    hint->show();
}

void TCustomInkory::EndScrolling(TScrollBarKind AKind)
{
    FScrollHelper.IsScrolling = false;
    if (AKind == sbVertical && FScroll->Options().Contains(soShowVerticalScrollHint))
        ScrollHintWindow()->hide();
    // During the drag UpdateScrollBars stored the new position without giving it to the bar.
    // Without this reset it would see no difference now and leave the thumb where it was dropped.
    FScrollHelper.LastVerticalPosition = -1;
    UpdateScrollBars();
}

void TCustomInkory::HorizontalScrollAction(int AAction)
{
    FreeCompletionProposalPopup();
    QScrollBar* bar = horizontalScrollBar();
    // At least one pixel, so that a single step moves the view even with a very narrow font.
    const int charWidth = qMax(1, int(std::lround(CharWidth())));
    FInScrollAction = true;
    switch (AAction) {
    case QAbstractSlider::SliderSingleStepSub:
        SetHorizontalScrollPosition(qMax(0, FScrollHelper.HorizontalPosition - charWidth));
        break;
    // The limit is needed because SetHorizontalScrollPosition ignores values past the maximum:
    // near the right end the last, shorter step would not happen.
    case QAbstractSlider::SliderSingleStepAdd:
        SetHorizontalScrollPosition(
            qMin(FScrollHelper.HorizontalScrollMax, FScrollHelper.HorizontalPosition + charWidth));
        break;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderPageStepAdd: {
        // A page is measured in columns of the caret's row and turned into pixels with the rounded
        // character width.
        const int page = ColumnsInRow(FViewPosition.Row) * charWidth;
        const int step = AAction == QAbstractSlider::SliderPageStepAdd ? page : -page;
        SetHorizontalScrollPosition(
            qBound(0, FScrollHelper.HorizontalPosition + step, FScrollHelper.HorizontalScrollMax));
        break;
    }
    case QAbstractSlider::SliderToMinimum:
        SetHorizontalScrollPosition(0);
        break;
    // With an extent of 1000 the maximum is 999; a page of 600 then gives position 400, which
    // shows pixels 400 to 999.
    case QAbstractSlider::SliderToMaximum:
        // The last page: the right end of the extent at the right edge of the page.
        SetHorizontalScrollPosition(qMax(0, FScrollHelper.HorizontalScrollMax - FScrollHelper.PageWidth + 1));
        break;
    case QAbstractSlider::SliderMove:
        FScrollHelper.IsScrolling = true;
        HorizontalThumb(bar->sliderPosition());
        FInScrollAction = false;
        return;
    default:
        break;
    }
    FinishScrollAction(bar, sbHorizontal);
}

void TCustomInkory::HorizontalThumb(int APosition)
{
    const int extent = HorizontalExtent();
    // The reverse of the scaling in UpdateScrollBars: with an extent of 65534, thumb position
    // 10000 becomes pixel 20000.
    const int position = extent > ScrollBarMax ? MulDiv(extent, APosition, ScrollBarMax) : APosition;
    SetHorizontalScrollPosition(qBound(0, position, FScrollHelper.HorizontalScrollMax));
    viewport()->repaint();
    if (FEvents.OnScroll)
        FEvents.OnScroll(this, sbHorizontal);
}

void TCustomInkory::scrollContentsBy(int, int)
{
    // The view paints from TopLine and HorizontalScrollPosition; nothing to move.
}

void TCustomInkory::SetMinimapTopLineFromY(int Y, int AClickOffset)
{
    const int charHeight = qMax(1, FMinimap->CharHeight);
    const int row = qMax(0, Y / charHeight - AClickOffset);
    const int span = FViewModel->LineNumbers().Count - FMinimap->VisibleLineCount;
    int top = int(
        std::trunc(double(span) / qMax(FMinimap->VisibleLineCount - FViewModel->LineNumbers().VisibleCount, 1) * row));
    if (top <= 0)
        top = 1;
    if (span > 0)
        top = qMin(top, span);
    FMinimap->TopLine = top;
    const int topLine = qMax(1, row + top);
    if (topLine != FViewModel->LineNumbers().TopLine) {
        SetTopLine(topLine);
        // SetTopLine may have limited the line, so the minimap follows the top line really reached
        // and not the one asked for.
        FMinimap->TopLine = qMax(1, FViewModel->LineNumbers().TopLine - MinimapOffset());
        viewport()->repaint();
    }
}

void TCustomInkory::EnsureCursorPositionVisible(bool AForceToMiddle, bool AEvenIfVisible)
{
    if (FScrollHelper.PageWidth <= 0)
        return;
    // While showing the caret is deferred, a plain request is only remembered, and
    // ShowDeferredCaret carries it out later. Requests that force the position go through at once.
    if (FCaretShowDeferred > 0 && !AForceToMiddle && !AEvenIfVisible) {
        FCaretShowWaiting = true;
        return;
    }
    // Vertical and horizontal scrolling can both happen below; under the lock they end in one
    // update of the bars and the caret.
    IncPaintLock();
    const QPoint point = ViewPositionToPixels(FViewPosition);
    const int leftArea = LeftAreaWidth();
    FScrollHelper.PageWidth = ComputePageWidth();
    const int row = FViewPosition.Row, top = FViewModel->LineNumbers().TopLine,
              visible = FViewModel->LineNumbers().VisibleCount;
    if (AForceToMiddle) {
        if (row < top - 1)
            SetTopLine(row - visible / 2 < 0 ? 1 : row - visible / 2 + 1);
        else if (row > top + visible - 2)
            SetTopLine(row - visible - 1 + visible / 2);
        else if (AEvenIfVisible)
            SetTopLine(row - visible / 2 + 1);
    } else if (row < top)
        SetTopLine(row);
    else if (row > top + qMax(visible, 1) - 1)
        SetTopLine(row - visible + 1);
    if (!WordWrapActive()) {
        int position = FScrollHelper.HorizontalPosition;
        // A caret outside the page is brought to its middle, which leaves text in view on both
        // sides. With a left area of 50, a page of 600 and no offset, a caret at x 850 gives 850 -
        // 50 - 300 = 500, and so stands 300 pixels into the page.
        if (point.x() < leftArea || point.x() >= leftArea + FScrollHelper.PageWidth)
            position = point.x() + position - FLeftMarginWidth - FScrollHelper.PageWidth / 2;
        else if (point.x() == leftArea)
            position = 0;
        // The extent may have grown with the text: compute the maximum before applying.
        FScrollHelper.HorizontalScrollMax = qMax(0, HorizontalExtent() - 1);
        SetHorizontalScrollPosition(qBound(0, position, FScrollHelper.HorizontalScrollMax));
    }
    DecPaintLock();
}

void TCustomInkory::ShowDeferredCaret()
{
    // Only the release of the last deferral shows the caret, once for however many requests came
    // in. The exchange clears the request before the call.
    if (FCaretShowDeferred > 0 && --FCaretShowDeferred == 0 && std::exchange(FCaretShowWaiting, false))
        EnsureCursorPositionVisible(false, false);
}

// The caret

QRect TCustomInkory::TextAreaRect() const
{
    QRect area = viewport()->rect();
    const int minimap = FMinimap->GetWidth();
    // A minimap on the left is already part of FLeftMarginWidth, so only one on the right is taken
    // off here.
    if (FMinimap->Align() == maRight)
        area.setRight(area.right() - minimap);
    area.setLeft(FLeftMarginWidth);
    return area;
}

void TCustomInkory::UpdateCaret()
{
    // Without focus or under the paint lock the change is only noted in the flag, and DecPaintLock
    // tries again when it finds it set.
    if (FPaintLock > 0 || (!hasFocus() && !FCaretHelper.ShowAlways)) {
        FState.Flags.Include(sfCaretChanged);
        return;
    }
    FState.Flags.Exclude(sfCaretChanged);
    // A copy, because the adjustment for wrapped rows affects just where the caret is drawn;
    // FViewPosition stays as it is.
    TInkoryViewPosition position = FViewPosition;
    if (WordWrapActive() && position.Row >= 1 && position.Row <= FViewModel->LineNumbers().Count) {
        // Rows of a big text may still be waiting for the idle slices, and the row's length can't
        // be read before it is laid out.
        FViewModel->LayOutRowsUpTo(position.Row);
        const int length = FViewModel->WordWrapLine().ViewLength[std::size_t(position.Row)];
        if (length == 0)
            position.Column = qMin(position.Column, ColumnsInRow(position.Row) + 1);
        else if (position.Column > length + 1 && position.Row < FViewModel->LineNumbers().Count
            && RowToLine(position.Row + 1) == RowToLine(position.Row)) {
            // A column past the end of a wrapped row continues on the next row of the same line:
            // column 45 in a row of length 40 is drawn at column 5 one row down.
            position.Column -= length;
            ++position.Row;
        }
    }
    QPoint point = ViewPositionToPixels(position) + FCaretHelper.Offset;
    const TInkoryCaretStyle style
        = FOvertypeMode == omInsert ? FCaret->Styles()->Insert() : FCaret->Styles()->Overwrite();
    if (style == csHorizontalLine || style == csThinHorizontalLine || style == csHalfBlock || style == csBlock)
        point.rx() += 1;
    FCaretPoint = point;
    // With several carets the single caret is not shown, nor when scrolling has taken it out of
    // the text area.
    FState.Flags.Set(sfCaretVisible, FMultiEdit.Carets.empty() && TextAreaRect().contains(point));
    // Tells the input method that the caret rectangle has changed, so that its window can follow.
    if (QInputMethod* method = QGuiApplication::inputMethod())
        method->update(Qt::ImCursorRectangle);
    // This method also runs after scrolling and at the end of a paint lock, so the event is raised
    // only when the position differs from the last one reported.
    if (FViewPosition != FLast.ViewPosition) {
        const TInkoryTextPosition text = TextPosition();
        const int offset = FLeftMargin->LineNumbers()->Options().Contains(lnoCompareMode)
            ? GetCompareLineNumberOffsetCache(text.Line + 1)
            : 0;
        if (FEvents.OnCaretChanged)
            FEvents.OnCaretChanged(this, text.Char, text.Line + FLeftMargin->LineNumbers()->StartFrom(), offset);
        FLast.ViewPosition = FViewPosition;
    }
}

// Scaling

void TCustomInkory::Zoom(int APercentage)
{
    // The divider remembers the density of the last zoom. From 100 to 150 % the fonts scale by 144
    // / 96, and going back to 100 % scales them by 96 / 144.
    FZoom.Percentage = APercentage;
    IncPaintLock();
    const int base = LogicalPixelsPerInch;
    if (FZoom.Divider == 0)
        FZoom.Divider = base;
    const int target = int(std::lround(APercentage / 100.0 * base));
    // Scaled from the current zoom, so that going back to 100 % gives the sizes from
    // before zooming.
    if (target > 0) {
        FZoomScaling = true;
        ChangeObjectScale(target, FZoom.Divider, true);
        FZoomScaling = false;
    }
    FZoom.Return = false;
    // A percentage that rounds to a target of zero or less scales nothing, so the divider must
    // stay with the sizes in use.
    FZoom.Divider = target > 0 ? target : FZoom.Divider;
    DecPaintLock();
}

void TCustomInkory::ChangeObjectScale(int AMultiplier, int ADivider, bool AIsDpiChange)
{
    if (AMultiplier == ADivider)
        return;
    // Raised before the sizes change, so the handler still finds the old ones in the control.
    if (!FZoom.Return && FEvents.OnChangeScale)
        FEvents.OnChangeScale(this, AMultiplier, ADivider, AIsDpiChange);
    if (FZoomScaling) {
        // Qt turns points into pixels itself: a zoom changes the point sizes, which
        // come back exactly when the zoom returns to where it started.
        for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind) {
            TFont* font = FFonts->Font(TInkoryFonts::TKind(kind));
            QFont scaled = font->Font();
            // At 150 % a font of 10 points becomes 10 * 144 / 96 = 15, and the way back gives 15 *
            // 96 / 144 = 10.
            scaled.setPointSizeF(scaled.pointSizeF() * AMultiplier / ADivider);
            font->SetFont(scaled);
        }
    } else
        FFonts->ChangeScale(AMultiplier, ADivider, AIsDpiChange);
    FLeftMargin->ChangeScale(AMultiplier, ADivider);
    FActiveLine->Indicator()->ChangeScale(AMultiplier, ADivider);
    FScroll->Indicator()->ChangeScale(AMultiplier, ADivider);
    FSyncEdit->Activator()->ChangeScale(AMultiplier, ADivider);
    FWordWrap->Indicator()->ChangeScale(AMultiplier, ADivider);
    FRuler->ChangeScale(AMultiplier, ADivider);
    FCodeFolding->ChangeScale(AMultiplier, ADivider);
    FMinimap->ChangeScale(AMultiplier, ADivider);
    FreeBookmarkImages();
    // Comes last, because it measures the page from the fonts and margin widths scaled above.
    SizeOrFontChanged(true);
}

void TCustomInkory::ChangeScale(int AMultiplier, int ADivider, bool AIsDpiChange)
{
    if (AIsDpiChange || AMultiplier != ADivider)
        ChangeObjectScale(AMultiplier, ADivider, AIsDpiChange);
}

bool TCustomInkory::UndoBlockOpen() const
{
    // The block a sync edit keeps open for its whole session does not count: highlighting
    // and change events must keep up while the user types in it.
    const int sessionBlocks = FSyncEdit && FSyncEdit->InEditor() ? 1 : 0;
    // One open block in a sync edit session therefore counts as closed, and a second one as open.
    // EndUpdate relies on this to decide whether to rescan and report the change.
    return FUndoList && FUndoList->BlockCount() > sessionBlocks;
}
