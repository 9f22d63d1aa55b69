// Size events and the entry points of code folding.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkorySyncEdit.h"

#include <QEvent>
#include <QResizeEvent>

void TCustomInkory::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    SizeOrFontChanged(false);
}

void TCustomInkory::showEvent(QShowEvent* AEvent)
{
    QAbstractScrollArea::showEvent(AEvent);
    SizeOrFontChanged(true);
    // A change of the horizontal extent that came too early for the scroll bars is caught up with
    // here.
    if (FHorizontalExtentWaiting)
        UpdateScrollBars();
    // The request is kept until the control is shown with a real page width. It is emptied by the
    // exchange before the view moves, so it is served once. Scrolling goes back to 0 first, so
    // EnsureCursorPositionVisible starts from the left edge, and the row is placed last.
    if (FCaretPlaceWaiting && FScrollHelper.PageWidth > 0) {
        const TInkoryResultPosition place = *std::exchange(FCaretPlaceWaiting, std::nullopt);
        SetHorizontalScrollPosition(0);
        EnsureCursorPositionVisible(false, false);
        PlaceRowInView(TextToViewPosition(TextPosition()).Row, place);
    }
}

bool TCustomInkory::viewportEvent(QEvent* AEvent)
{
    // A touch event consumed by scrolling goes no further: neither the base class nor the size
    // check below sees it.
    if (TouchScrollEvent(AEvent))
        return true;
    // The viewport also changes size when a scroll bar comes or goes.
    const bool result = QAbstractScrollArea::viewportEvent(AEvent);
    if (AEvent->type() == QEvent::Resize)
        SizeOrFontChanged(false);
    return result;
}

void TCustomInkory::FreeBookmarkImages()
{
    // CreateBookmarkImages keeps an existing set, so this reset is what makes the next
    // BookmarkImages call build one with the current image list and scale.
    FImagesBookmark.reset();
}

void TCustomInkory::CreateBookmarkImages()
{
    if (FImagesBookmark)
        return;
    constexpr int BookmarkImageCount = 14;
    constexpr int DefaultPixelsPerInch = 96;
    const QString name = QStringLiteral("INKORYBOOKMARKIMAGES");
    // Unscaled bookmarks are treated as if the screen had 96 pixels per inch, whatever its real
    // value.
    const int pixelsPerInch = FLeftMargin->Bookmarks()->Scaled() ? logicalDpiY() : DefaultPixelsPerInch;
    if (FLeftMargin->Bookmarks()->Images())
        FImagesBookmark
            = std::make_unique<TInkoryInternalImage>(FLeftMargin->Bookmarks()->Images(), name, pixelsPerInch);
    else
        FImagesBookmark
            = std::make_unique<TInkoryInternalImage>(InkoryImagesModule, name, BookmarkImageCount, pixelsPerInch);
}

const TInkoryInternalImage* TCustomInkory::BookmarkImages()
{
    CreateBookmarkImages();
    return FImagesBookmark.get();
}

void TCustomInkory::Invalidate()
{
    // During a narrow repaint the request is only noted, without a line span. EndNarrowRepaint may
    // then answer it with the caret lines alone, so a change that affects other rows must show up
    // in RepaintSnapshot or mark its lines through InvalidateLines.
    if (FNarrowRepaint.Active) {
        FNarrowRepaint.Pending = true;
        return;
    }
    viewport()->update();
}

void TCustomInkory::InvalidateLines(int AFirstLine, int ALastLine)
{
    if (FNarrowRepaint.Active) {
        FNarrowRepaint.Pending = true;
        FNarrowRepaint.FirstLine
            = FNarrowRepaint.FirstLine < 0 ? AFirstLine : qMin(FNarrowRepaint.FirstLine, AFirstLine);
        FNarrowRepaint.LastLine = qMax(FNarrowRepaint.LastLine, ALastLine);
        return;
    }
    if (WordWrapActive() || FMinimap->Visible() || FSearch->Map()->Visible() || FPaintLock > 0) {
        Invalidate();
        return;
    }
    const int lineHeight = LineHeight();
    const int top = FRuler->Visible() ? FRuler->Height() : 0;
    const int firstRow = FViewModel->LineToRow(AFirstLine + 1);
    const int lastRow = FViewModel->LineToRow(ALastLine + 1);
    // Rows count from TopLine below the ruler. With rows 20 pixels high, TopLine 10 and no ruler,
    // rows 12 to 13 give y 40 and height 40. The + 1 above turns line indexes into the line
    // numbers LineToRow takes.
    const int y = top + (firstRow - TopLine()) * lineHeight;
    const int height = (lastRow - firstRow + 1) * lineHeight;
    if (y + height <= top || y >= viewport()->height())
        return;
    viewport()->update(QRect(0, qMax(top, y), viewport()->width(), height));
}

TCustomInkory::TRepaintSnapshot TCustomInkory::RepaintSnapshot() const
{
    // Holds the state whose change makes rows stale beyond the caret's lines and the marked ones.
    // EndNarrowRepaint compares two of these, so new state that affects painting elsewhere belongs
    // here too.
    TRepaintSnapshot snapshot;
    snapshot.TopLine = TopLine();
    snapshot.HorizontalPosition = FScrollHelper.HorizontalPosition;
    snapshot.LeftMarginWidth = LeftMarginWidth();
    snapshot.RowCount = FViewModel->LineNumbers().Count;
    snapshot.CaretRow = FViewPosition.Row;
    snapshot.CaretLine = FPosition.Text.Line;
    snapshot.SearchItems = FSearch->Items.size();
    snapshot.FoldRanges = AllCodeFoldingRanges() ? AllCodeFoldingRanges()->AllCount() : 0;
    snapshot.HighlightedFoldRange = FHighlightedFoldRange;
    snapshot.PairResult = int(FMatchingPair.Current);
    snapshot.PairOpen = FMatchingPair.CurrentMatch.OpenTokenPos;
    snapshot.PairClose = FMatchingPair.CurrentMatch.CloseTokenPos;
    return snapshot;
}

// A selection, extra carets, a sync edit, the ruler (it marks the caret's column) or a
// view that shows every row elsewhere (minimap, search map, word wrap) repaint it all.
bool TCustomInkory::CanRepaintNarrowly() const
{
    return FPosition.SelectionStart == FPosition.SelectionEnd && FMultiEdit.Carets.empty() && !FSyncEdit->Visible()
        && !FRuler->Visible() && !WordWrapActive() && !FMinimap->Visible() && !FSearch->Map()->Visible()
        && FMultiEdit.Position.Row == -1;
}

void TCustomInkory::EndNarrowRepaint(const TRepaintSnapshot& ABefore)
{
    // Must be cleared first: Invalidate and InvalidateLines below would otherwise just note the
    // request again and paint nothing.
    FNarrowRepaint.Active = false;
    if (!FNarrowRepaint.Pending)
        return;
    FNarrowRepaint.Pending = false;
    const TRepaintSnapshot after = RepaintSnapshot();
    // The caret may go to another line: both its rows are repainted, unless more rows
    // follow the caret line: guide lines (their colour, or where their dashes run on
    // below it) or the fold column's mark of the range the caret is in.
    TRepaintSnapshot before = ABefore;
    if (before.CaretRow != after.CaretRow || before.CaretLine != after.CaretLine) {
        const TInkoryCodeFoldingGuideLineOptions guides = FCodeFolding->GuideLines()->Options();
        if (!guides.Contains(cfgHighlightIndentGuides) && !guides.Contains(cgfHideInActiveRow)
            && !FCodeFolding->Options().Contains(cfoHighlightFoldingLine)) {
            // Copying the new caret into the old snapshot makes the comparison below ignore the
            // move, so a changed caret line alone does not force a full repaint.
            before.CaretRow = after.CaretRow;
            before.CaretLine = after.CaretLine;
        }
    }
    if (!(after == before) || !CanRepaintNarrowly() || FPaintLock > 0) {
        Invalidate();
        return;
    }
    const int caretFirst = qMin(ABefore.CaretLine, after.CaretLine);
    const int caretLast = qMax(ABefore.CaretLine, after.CaretLine);
    const int first = FNarrowRepaint.FirstLine < 0 ? caretFirst : qMin(FNarrowRepaint.FirstLine, caretFirst);
    InvalidateLines(first, qMax(FNarrowRepaint.LastLine, caretLast));
}
