// Clicks in the left area: bookmarks and marks in the marks panel, the bookmark colour
// menu, fold marks in the folding column, the sync-edit activator, and the indicator of
// a collapsed line in the text.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkorySyncEdit.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

// Turns clicks left of the text, and on a collapsed line's indicator, into changes of bookmarks,
// folds and sync edit. LeftMarginClick puts the caret on the clicked row first, because the
// bookmark and mark toggles are given no line and rely on the caret. It then tries the marks panel
// and the folding column in turn; a toggled fold ends the click, so OnLeftMarginClick is raised
// only when no fold was toggled. The indicator and sync-edit handlers return true when they used
// the click.
void TCustomInkory::LeftMarginClick(TMouseButton AButton, TShiftState AShift, int X, int Y)
{
    const int row = YToRow(Y);
    const int lineNumber = RowToLine(row);
    const TInkoryTextPosition start = ViewToTextPosition({ 1, row });
    PlaceCaret(start);
    if (AShift.Contains(ssShift))
        SetSelectionEndPosition(start);
    else
        SetTextPositionAndSelection(start, start, start);

    // The panel takes clicks on rows of text only, not below the last one.
    const TInkoryLeftMarginMarksPanel* panel = FLeftMargin->MarksPanel();
    // The caret has just been placed, so its row tells where the text ends: with the caret on
    // visible row 4, a click at row 7 fails 4 >= 7 and is ignored.
    if (FLeftMargin->Bookmarks()->Visible() && X < panel->Width()
        && FViewPosition.Row - TopLine() >= VisibleRowIndexAt(Y)) {
        if (AButton == mbLeft) {
            // With both options set, the bookmark wins and the mark is not toggled.
            if (panel->Options().Contains(bpoToggleBookmarkByClick))
                ToggleLineBookmark(-1);
            else if (panel->Options().Contains(bpoToggleMarkByClick))
                ToggleLineMark();
        } else if (AButton == mbRight && panel->Options().Contains(bpoShowBookmarkColorsPopup))
            ShowBookmarkColorsPopup(viewport()->mapToGlobal(QPoint(X, Y)));
    }

    // The folding column is the right end of the left area: with an area of 60 pixels and a column
    // of 14, it takes X from 46 to 59.
    const int foldLeft = LeftAreaWidth() - FCodeFolding->GetWidth();
    if (FoldingActive() && X >= foldLeft && X < LeftAreaWidth() && FLines->Count() > 0) {
        TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(lineNumber);
        if (!range && FCodeFolding->Options().Contains(cfoShowCollapseMarkAtTheEnd)) {
            range = FoldRangeEndingAt(lineNumber);
            // A range hidden inside a collapsed parent must not react to a click on its last line.
            if (range && range->ParentCollapsed)
                range = nullptr;
            if (range) {
                // FromLine counts from 1 and text positions from 0. The caret leaves the end line
                // for the first line of the range, which stays visible when the range collapses.
                const TInkoryTextPosition first { 1, range->FromLine - 1 };
                SetTextPositionAndSelection(first, first, first);
                FState.Flags.Include(sfCodeFoldingCollapseMarkClicked);
            }
        }
        if (range) {
            if (range->Collapsed)
                ExpandCodeFoldingRange(range);
            else
                CollapseCodeFoldingRange(range);
            Invalidate();
            return;
        }
    }

    // Line numbers count from 1 here, but the host gets the line counted from 0, with the first
    // mark of that line or nullptr.
    if (FEvents.OnLeftMarginClick && lineNumber >= 1 && lineNumber <= FLines->Count()) {
        TInkoryMarks marks;
        FMarkList->GetMarksForLine(lineNumber - 1, marks);
        FEvents.OnLeftMarginClick(this, AButton, X, Y, lineNumber - 1, marks.empty() ? nullptr : marks.front());
    }
}

// Five colours, shown with the bookmark images 9..13; a choice sets a bookmark of that
// image on the caret line (replacing one that is there).
void TCustomInkory::ShowBookmarkColorsPopup(const QPoint& AGlobalPoint)
{
    // popup() returns at once; the choice arrives later through the action's triggered signal.
    QMenu* menu = BookmarkColorsMenu();
    menu->popup(AGlobalPoint);
}

QMenu* TCustomInkory::BookmarkColorsMenu()
{
    CreateBookmarkImages();
    // The menu is built on first use, kept, and owned by the control as its parent. Icons are
    // therefore set only once, which is why the images are created before this point.
    if (!FBookmarkColorsMenu) {
        FBookmarkColorsMenu = new QMenu(this);
        static const char* const CCaptions[] = { "Yellow", "Red", "Green", "Blue", "Purple" };
        for (int i = 0; i < 5; ++i) {
            // The tag is the image index: "Green" is entry 2 and gets 11. Captions and images must
            // keep the same order.
            const int tag = 9 + i;
            QAction* action = FBookmarkColorsMenu->addAction(tr(CCaptions[i]));
            if (FImagesBookmark && tag < FImagesBookmark->Count())
                action->setIcon(QIcon(QPixmap::fromImage(FImagesBookmark->GetBitmap(tag, clNone))));
            action->setData(tag);
            connect(action, &QAction::triggered, this, [this, tag] { ToggleLineBookmark(tag); });
        }
    }
    return FBookmarkColorsMenu;
}

// Opens sync edit when the click hits the activator: inside the marks panel's width, on the row
// where the selection ends. ASelectionWas is the caller's word that there was a selection; without
// it nothing opens.
bool TCustomInkory::SyncEditActivatorClicked(int X, int Y, bool ASelectionWas)
{
    if (ReadOnly() || !FSyncEdit->Active() || !FSyncEdit->Activator()->Visible() || FSyncEdit->Visible()
        || !ASelectionWas || X >= FLeftMargin->MarksPanel()->Width())
        return false;
    const int endRow = TextToViewPosition(SelectionEndPosition()).Row;
    if (VisibleRowIndexAt(Y) != endRow - TopLine())
        return false;
    FSyncEdit->SetVisible(true);
    return true;
}

// Expands the collapsed range whose indicator is at the point. The hint form is freed only after a
// hit, and before the range changes.
bool TCustomInkory::ClickCollapsedIndicator(const QPoint& APoint)
{
    TInkoryCodeFoldingRange* range = CollapsedIndicatorRangeAt(APoint);
    if (!range)
        return false;
    FreeCodeFoldingHintForm();
    ExpandCodeFoldingRange(range);
    return true;
}

// The collapsed range whose indicator the point (viewport pixels) lies on, else nullptr.
TInkoryCodeFoldingRange* TCustomInkory::CollapsedIndicatorRangeAt(const QPoint& APoint)
{
    if (!FoldingActive() || FLines->Count() == 0 || APoint.y() < RulerTop())
        return nullptr;
    TInkoryCodeFoldingRange* range = GetCollapsableFoldRangeForLine(RowToLine(YToRow(APoint.y())));
    if (!range || !range->Collapsed || range->ParentCollapsed)
        return nullptr;
    // The rectangle was stored with the left margin added; the painter's text origin is the viewport's.
    const QRect rect = range->CollapseMarkRect.translated(-FLeftMarginWidth, 0);
    // A mark scrolled wholly behind the left margin cannot be hit: with a margin of 50 pixels, a
    // translated rectangle ending at 45 is rejected.
    if (rect.isEmpty() || rect.x() + rect.width() <= FLeftMarginWidth || !rect.contains(APoint))
        return nullptr;
    return range;
}

bool TCustomInkory::CollapsedIndicatorClicked(TMouseButton AButton, int X, int Y)
{
    const TInkoryCodeFoldingHint* hint = FCodeFolding->Hint();
    // ClickCollapsedIndicator must stay last in this condition: it expands the range, so it may
    // run only when the other tests have passed.
    if (AButton != mbLeft || !FoldingActive() || !hint->Indicator()->Visible()
        || !FCodeFolding->Options().Contains(cfoExpandByHintClick) || !ClickCollapsedIndicator(QPoint(X, Y)))
        return false;
    FState.Flags.Include(sfCodeFoldingCollapseMarkClicked);
    FCodeFolding->MouseOverHint = false;
    UpdateMouseCursor(X, Y);
    Invalidate();
    return true;
}

void TCustomInkory::DoMarkPanelPaint(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AAfter)
{
    const TInkoryMarkPanelPaintEvent& event = AAfter ? FEvents.OnAfterMarkPanelPaint : FEvents.OnBeforeMarkPanelPaint;
    if (event)
        event(this, ACanvas, ARect, AFirstRow, ALastRow);
}

void TCustomInkory::DoMarkPanelLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineNumber)
{
    if (FEvents.OnMarkPanelLinePaint)
        FEvents.OnMarkPanelLinePaint(this, ACanvas, ARect, ALineNumber);
}
