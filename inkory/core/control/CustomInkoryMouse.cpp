// Mouse input: presses, moves and releases in the text area and the left margin,
// double and triple clicks, drag selection with automatic scrolling, wheel scrolling
// and wheel-click scrolling, and links under Ctrl.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/input/InkoryLinks.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/util/InkoryTexts.h"
#include "inkory/core/util/InkoryTimer.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Surrounding whitespace is ignored and strict parsing rejects malformed text. Beyond that the
// scheme decides: mailto needs a non-empty path, http and https need a host, and every other
// scheme, or none, yields false. A bare "mailto:" therefore fails.
bool IsOpenableLink(const QString& ALink)
{
    const QUrl url(ALink.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// The scheme check comes first, so the desktop is never asked to launch something like a file URL
// from the text. False means either that the link was refused or that the desktop could not open
// it.
bool OpenLink(const QString& ALink)
{
    if (!IsOpenableLink(ALink))
        return false;
    return QDesktopServices::openUrl(QUrl(ALink.trimmed(), QUrl::StrictMode));
}

namespace {

// Keeps the low 32 bits of the millisecond clock, which wrap about every 49.7 days. Unsigned
// subtraction of two ticks stays right across a wrap: 100 - 4294967196 gives 200.
std::uint32_t TickCount()
{
    return std::uint32_t(QDateTime::currentMSecsSinceEpoch());
}

// Buttons other than right and middle, such as side buttons, come out as mbLeft.
TMouseButton ButtonOf(Qt::MouseButton AButton)
{
    return AButton == Qt::RightButton ? mbRight : AButton == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

// Zero-based row offset from the top of the text area. With a 20 pixel ruler and 16 pixel lines, Y
// = 70 gives 50 / 16 = 3. The result is not capped at the last row, so callers add TopLine and
// compare with Count themselves.
int TCustomInkory::VisibleRowIndexAt(int Y) const
{
    return (Y - RulerTop()) / std::max(1, LineHeight());
}

// ALink receives the text of the token under the pointer even when that token is no link, so use
// it only after a true result.
bool TCustomInkory::LinkAtPixels(int X, int Y, QString& ALink)
{
    // Without this test, the margin and the empty space below the last row would be looked up as
    // if they were text.
    if (X < FLeftMarginWidth
        || FViewModel->LineNumbers().TopLine + VisibleRowIndexAt(Y) > FViewModel->LineNumbers().Count)
        return false;
    TInkoryHighlighterAttribute* attribute = nullptr;
    int start = 0;
    TInkoryRangeType type = ttUnspecified;
    if (!GetTokenAtTextPosition(PixelsToTextPosition(X, Y), ALink, attribute, start, type))
        return false;
    return type == ttWebLink || type == ttMailtoLink;
}

// The checks run from the most specific target to the most general, and a handler that consumes
// the press returns at once: extra carets, sync edit, minimap, right margin, fold indicator, then
// text or ruler, wheel-click scrolling and the left margin. Moving a check changes which target
// wins where they overlap.
void TCustomInkory::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y)
{
    if (AButton == mbLeft || AButton == mbRight)
        FreeCompletionProposalPopup();
    // Read again at each press, so a changed desktop setting takes effect without recreating the
    // control. MouseMove uses the distances to start a drag, MouseDownInText the interval to
    // recognise a triple click.
    FSystemMetrics.HorizontalDrag = QApplication::startDragDistance();
    FSystemMetrics.VerticalDrag = QApplication::startDragDistance();
    FDoubleClickTime = QApplication::doubleClickInterval();
    // Connected once only: a second connection would run AutoScrollTimerTick twice per timeout and
    // double the scrolling speed.
    if (!FScrollTimersHooked) {
        // Both the selection scroll and the wheel-click scroll tick here.
        connect(FScrollHelper.Timer, &QTimer::timeout, this, [this] { AutoScrollTimerTick(); });
        connect(FMouse.ScrollTimer, &QTimer::timeout, this, [this] { AutoScrollTimerTick(); });
        FScrollTimersHooked = true;
    }
    // Taken before anything below can move the caret or collapse the selection. MouseDownInText
    // needs the earlier state to tell a press on an existing selection from an ordinary click.
    const bool selectionWas = SelectionAvailable();
    CreateLineNumbersCache(false);
    const int clickRow = YToRow(Y);
    const int rulerHeight = RulerTop();
    if (AButton == mbLeft) {
        if (FMinimap->Visible())
            ClearMinimapBuffer();
        FMouse.Down.setX(X);
        // A press in the ruler leaves the previous Down.y in place, since it does not start in a
        // text row.
        if (rulerHeight == 0 || Y >= rulerHeight)
            FMouse.Down.setY(Y);
        // A plain click, or Ctrl with Alt, drops the extra carets and then goes on as a normal
        // click. Ctrl alone adds one caret and Ctrl+Shift calls AddMultipleCarets; both end the
        // press here, leaving the selection alone.
        if (!ReadOnly() && FCaret->MultiEdit()->Active() && !FMouse.OverURI) {
            if (!AShift.Contains(ssCtrl) || AShift.Contains(ssAlt))
                ClearCarets();
            else {
                const TInkoryViewPosition view = TextToViewPosition(PixelsToTextPosition(X, Y));
                if (AShift.Contains(ssShift))
                    AddMultipleCarets(view);
                else {
                    // The first Ctrl+click also enters the current caret in the list; otherwise
                    // the list would hold the new position but not the one the user started from.
                    if (FMultiEdit.Carets.empty())
                        AddCaret(FViewPosition);
                    AddCaret(view);
                }
                Invalidate();
                return;
            }
        }
    }
    if (SyncEditActivatorClicked(X, Y, selectionWas))
        return;
    const int leftArea = FLeftMarginWidth;
    // Only the left and the right button place the caret: a middle press never moves it
    // to a position that was not computed.
    const bool positioned = X + 4 > leftArea && (AButton == mbLeft || AButton == mbRight);
    const TInkoryTextPosition p = positioned ? PixelsToTextPosition(X, Y) : TextPosition();
    if (IsInMinimap(X)) {
        MinimapClick(Y);
        Invalidate();
        return;
    }
    // The margin line can be grabbed within 2 pixels on either side. From here MouseMove drags it
    // and MouseUp turns the final position into a column.
    if (FRightMargin->Visible() && FRightMargin->Options().Contains(rmoMouseMove) && AButton == mbLeft
        && std::abs(RightMarginX() - X) < 3) {
        FRightMargin->Moving = true;
        FRightMarginMovePosition = RightMarginX() + FScrollHelper.HorizontalPosition;
        return;
    }
    if (CollapsedIndicatorClicked(AButton, X, Y))
        return;
    setFocus(Qt::MouseFocusReason);
    if (X + 4 > leftArea) {
        if (rulerHeight == 0 || Y >= rulerHeight) {
            MouseDownInText(AButton, AShift, X, p, positioned, selectionWas, clickRow);
            ScanMatchingPair();
        } else {
            // A press in the ruler moves the caret to that column. The guide line follows the
            // pointer afterwards only if roShowGuideLine is set, because MouseMove tests Moving.
            PlaceCaret(p);
            FRulerMovePosition = -1;
            FRuler->Moving = FRuler->Options().Contains(roShowGuideLine);
            ShowRulerMoveHint(X, Y);
            return;
        }
    }
    // A middle press starts wheel-click scrolling and the next press of any button that gets this
    // far ends it. The timer is not started here: MouseMove does that through UpdateAutoScroll
    // once the pointer leaves the dead zone.
    if (FScroll->Options().Contains(soWheelClickMove)) {
        if (AButton == mbMiddle && !FMouse.IsScrolling) {
            FMouse.IsScrolling = true;
            FMouse.ScrollingPoint = QPoint(X, Y);
            Invalidate();
            return;
        }
        if (FMouse.IsScrolling) {
            FMouse.IsScrolling = false;
            FMouse.ScrollTimer->stop();
            viewport()->unsetCursor();
            Invalidate();
            return;
        }
    }
    if (X + 4 < leftArea && (rulerHeight == 0 || Y >= rulerHeight))
        LeftMarginClick(AButton, AShift, X, Y);
}

// A press can end as a double click, a triple click, a possible drag of the selection, or a plain
// caret placement that starts a new selection. ASelectionWas describes the state before the press,
// and APositioned is false for a middle press, whose APosition is just the current caret.
void TCustomInkory::MouseDownInText(TMouseButton AButton, TShiftState AShift, int X,
    const TInkoryTextPosition& APosition, bool APositioned, bool ASelectionWas, int AClickRow)
{
    FMouse.DownInText
        = FViewModel->LineNumbers().TopLine + VisibleRowIndexAt(FMouse.Down.y()) <= FViewModel->LineNumbers().Count;
    if (!FMouse.DownInText) {
        // Below the last row: after the last character, nothing selected.
        const int last = std::max(0, FLines->Count() - 1);
        const TInkoryTextPosition end { FLines->StringLength(last) + 1, last };
        SetTextPositionAndSelection(end, end, end);
        return;
    }
    // Several returns follow, so the guard releases the paint lock on each of them; a lock left
    // held would keep the count unbalanced.
    IncPaintLock();
    auto unlock = qScopeGuard([this] { DecPaintLock(); });
    FKeyboardHandler->ExecuteMouseDown(this, AButton, AShift, X, FMouse.Down.y());
    // The second press of a double click just records its time and row for the triple-click test.
    // DblClick selects the word afterwards, so the caret must stay where the first press put it.
    if (AButton == mbLeft && AShift.Contains(ssDouble)) {
        FLast.DblClick = TickCount();
        FLast.Row = AClickRow;
        return;
    }
    // The modifiers must be exactly the left button, so Shift or Ctrl rules out a triple click.
    // With an interval of 400 ms, a double click at 1000 and a press at 1300 on the same row
    // select the line; a press at 1500 clears the record and counts as a normal click.
    if (FSelection->Options().Contains(soTripleClickRowSelect) && AShift == TShiftState { ssLeft }
        && FLast.DblClick != 0) {
        if (TickCount() - FLast.DblClick < std::uint32_t(FDoubleClickTime) && AClickRow == FLast.Row) {
            TripleClick();
            Invalidate();
            return;
        }
        FLast.DblClick = 0;
    }
    if (AButton == mbLeft) {
        // FLast.Row still holds the row of the previous press here, so trimming has to come before
        // the assignment below. The range test keeps the index passed on within 0 to Count - 1.
        if (FLast.Row >= 1 && FLast.Row <= FLines->Count())
            TrimTrailingSpacesOfLine(FLast.Row - 1, false);
        FLast.Row = AClickRow;
        // Recorded before PlaceCaret, while TextPosition still gives the caret's old place.
        AddCaretRecord(crCaret, TextPosition(), FSelection->ActiveMode());
        PlaceCaret(APosition);
        FMouseCaptured = true;
        // A press inside an existing selection leaves the outcome open: MouseMove turns it into a
        // drag once the pointer has travelled far enough, and MouseUp collapses the selection if
        // it never does.
        FState.Flags.Exclude(sfWaitForDragging);
        if (ASelectionWas && FOptions.Contains(eoDragDropEditing) && X > FLeftMarginWidth
            && FSelection->Mode() == smNormal && IsTextPositionInSelection(APosition))
            FState.Flags.Include(sfWaitForDragging);
    } else if (AButton == mbRight) {
        // A right click inside the selection keeps it, so that a command chosen next can still act
        // on it. Elsewhere the selection is collapsed and the caret follows the click.
        if (!FCaret->Options().Contains(coRightMouseClickMove)
            || (ASelectionWas && IsTextPositionInSelection(APosition)))
            return;
        Invalidate();
        FPosition.SelectionEnd = FPosition.SelectionStart;
        PlaceCaret(APosition);
    }
    // While a drag is still possible the selection must survive, so neither end of it is touched.
    if (FState.Flags.Contains(sfWaitForDragging) || FState.Flags.Contains(sfInSelection))
        return;
    // With Shift the start stays put and the selection stretches to the caret. Without it the
    // click becomes the new start, which later moves extend from.
    if (AShift.Contains(ssShift))
        SetSelectionEndPosition(TextPosition());
    else if (APositioned) {
        PlaceCaret(APosition);
        SetSelectionStartPosition(APosition);
    }
}

// Whichever mode owns the pointer handles the move and returns: a running drag, wheel-click
// scrolling, the minimap, the right margin or the ruler. What remains is hovering when the mouse
// is not captured, and drag detection or selection when it is.
void TCustomInkory::MouseMove(TShiftState AShift, int X, int Y)
{
    if (FState.Flags.Contains(sfDragging))
        return;
    if (FCaret->MultiEdit()->Active() && hasFocus()
        && (AShift == TShiftState { ssShift, ssCtrl }
            || (AShift == TShiftState { ssCtrl } && !IsCtrlShortcutKeyDown()))) {
        // The ghost caret shows where Ctrl+click would add a caret.
        const TInkoryViewPosition view = TextToViewPosition(PixelsToTextPosition(X, Y));
        if (!FMouse.OverURI && FCaret->MultiEdit()->Options().Contains(meoShowGhost) && view.Row <= FLines->Count()
            && !(view == FMultiEdit.Position)) {
            FMultiEdit.Position = view;
            Invalidate();
        }
        // With extra carets present, a move under these modifiers stops here, so it neither looks
        // for links nor extends the selection.
        if (!FMultiEdit.Carets.empty())
            return;
    }
    if (FMouse.IsScrolling) {
        UpdateAutoScroll(QPoint(X, Y));
        return;
    }
    if (FMinimap->Visible() && FMinimap->Clicked) {
        // Dragging in the minimap scrolls the text with it.
        if (IsInMinimap(X) && AShift.Contains(ssLeft))
            SetMinimapTopLineFromY(Y, FMinimapClickOffset);
        return;
    }
    const bool wasOverLink = FMouse.OverURI;
    QString link;
    // Links are not looked up while the mouse is captured, so a selection dragged across one with
    // Ctrl held does not turn into a link click on release.
    FMouse.OverURI = AShift.Contains(ssCtrl) && !FMouseCaptured && LinkAtPixels(X, Y, link);
    if (FMouse.OverURI != wasOverLink)
        Invalidate();
    if (FRightMargin->Options().Contains(rmoMouseMove)) {
        FRightMargin->MouseOver = std::abs(RightMarginX() - X) < 3;
        if (FRightMargin->Moving) {
            if (X > FLeftMarginWidth)
                FRightMarginMovePosition = X;
            if (FRightMargin->Options().Contains(rmoShowMovingHint))
                ShowRightMarginMoveHint();
            Invalidate();
            return;
        }
    }
    if (FRuler->Moving && X > FLeftMarginWidth && Y < RulerTop()) {
        ShowRulerMoveHint(X, Y);
        return;
    }
    FRulerMovePosition = -1;
    if (!AShift.Contains(ssLeft) && !AShift.Contains(ssRight) && !AShift.Contains(ssMiddle) && !AShift.Contains(ssShift)
        && !AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt) && FoldingActive() && FCodeFolding->Hint()->Visible()
        && FCodeFolding->Hint()->Indicator()->Visible())
        ShowCodeFoldingHint(X, Y);
    if (!FMouseCaptured) {
        UpdateMouseCursor(X, Y);
        return;
    }
    // Reaching the threshold in either direction starts the drag. With a distance of 10, a move of
    // 10 across and 0 down is enough, while 9 and 9 keeps waiting.
    if (FState.Flags.Contains(sfWaitForDragging)) {
        if (std::abs(FMouse.Down.x() - X) < FSystemMetrics.HorizontalDrag
            && std::abs(FMouse.Down.y() - Y) < FSystemMetrics.VerticalDrag)
            return;
        FState.Flags.Exclude(sfWaitForDragging);
        FState.Flags.Include(sfDragging);
        BeginSelectionDrag();
        return;
    }
    const int rulerHeight = RulerTop();
    // A repeated event at the same point is dropped, as is a pointer over the ruler; neither may
    // change the selection.
    if (!AShift.Contains(ssLeft) || QPoint(X, Y) == FLast.MouseMovePoint || (rulerHeight > 0 && Y < rulerHeight))
        return;
    FLast.MouseMovePoint = QPoint(X, Y);
    TInkoryTextPosition t = PixelsToTextPosition(X, Y);
    // The first move after a click on a collapse mark leaves caret and selection alone. The flag
    // is cleared at the end of this method, so the next move selects as usual.
    if (!FState.Flags.Contains(sfCodeFoldingCollapseMarkClicked)) {
        const bool belowText
            = FViewModel->LineNumbers().TopLine + VisibleRowIndexAt(Y) > FViewModel->LineNumbers().Count;
        // Dragging into the empty space below the last row takes in the rest of the line, whatever
        // column the pointer is at.
        if (belowText && viewport()->rect().contains(X, Y))
            t.Char = FLines->StringLength(t.Line) + 1;
        if (t != TextPosition()) {
            // Typing after a mouse selection starts a new undo group.
            if (FUndo->Options().Contains(uoGroupUndo) && CanUndo())
                FUndoList->AddGroupBreak();
            PlaceCaret(t);
        }
        FState.ExecutingSelectionCommand = FPosition.SelectionEnd != t;
        if (FPosition.SelectionEnd != t)
            SetSelectionEndPosition(t);
    }
    // Starts or stops the scroll timer depending on whether the pointer has left the text area, so
    // selecting goes on while the mouse is held still outside it.
    UpdateAutoScroll(FLast.MouseMovePoint);
    FState.Flags.Include(sfInSelection);
    FState.Flags.Exclude(sfCodeFoldingCollapseMarkClicked);
    Invalidate();
}

void TCustomInkory::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y)
{
    FMinimap->Clicked = false;
    FState.Flags.Exclude(sfInSelection);
    FKeyboardHandler->ExecuteMouseUp(this, AButton, AShift, X, Y);
    if (FoldingActive())
        UpdateHighlightedFoldRange();
    QString link;
    // The link is looked up again at the release point, so letting go beside it opens nothing. An
    // OnLinkClick handler replaces the default opening, and with it the scheme check in OpenLink.
    if (FMouse.OverURI && AButton == mbLeft && X > FLeftMarginWidth && LinkAtPixels(X, Y, link)) {
        FMouseCaptured = false;
        if (FEvents.OnLinkClick)
            FEvents.OnLinkClick(this, link);
        else
            OpenLink(link);
        return;
    }
    if (FRightMargin->Moving && FRightMargin->Options().Contains(rmoMouseMove)) {
        FRightMargin->Moving = false;
        if (FRightMargin->Options().Contains(rmoShowMovingHint))
            QToolTip::hideText();
        // Turns pixels into a column, rounding down. Unscrolled, with a 50 pixel margin and 8
        // pixel characters, a drop at 455 gives 405 / 8, so column 50.
        FRightMargin->SetPosition(int((FRightMarginMovePosition + FScrollHelper.HorizontalPosition - FLeftMarginWidth)
            / std::max<qreal>(1, CharWidth())));
        if (FEvents.OnRightMarginMouseUp)
            FEvents.OnRightMarginMouseUp(this);
        Invalidate();
        return;
    }
    if (FRuler->Moving && FRuler->Visible() && !FSimpleMode) {
        PlaceCaret(PixelsToTextPosition(X, Y));
        QToolTip::hideText();
        FRuler->Moving = false;
        FRulerMovePosition = -1;
        Invalidate();
        return;
    }
    // Both timers stop, but IsScrolling is left as it is: after the wheel button is released the
    // next move can start the scroll timer again, and a further press ends the mode.
    FScrollHelper.Timer->stop();
    FMouse.ScrollTimer->stop();
    FMouseCaptured = false;
    // After a double click the selected word has to survive the release, hence the test of
    // sfDblClicked.
    if (FState.Flags.Contains(sfWaitForDragging) && !FState.Flags.Contains(sfDblClicked)) {
        // A press inside the selection that never became a drag: collapse at the pointer.
        const TInkoryTextPosition t = PixelsToTextPosition(X, Y);
        PlaceCaret(t);
        if (!AShift.Contains(ssShift))
            SetSelectionStartPosition(t);
        SetSelectionEndPosition(t);
        FState.Flags.Exclude(sfWaitForDragging);
    }
    FState.Flags.Exclude(sfDblClicked);
}

// Runs after MouseDown has handled the same press, so DownInText is up to date and the caret is at
// the clicked word. Giving up the capture keeps small movements before the release from altering
// the word selection.
void TCustomInkory::DblClick(int X)
{
    const int left = FLeftMarginWidth;
    if (X >= left && X < viewport()->width() && FSelection->Visible() && FMouse.DownInText)
        SelectWordAtPosition(TextPosition());
    FState.Flags.Include(sfDblClicked);
    FMouseCaptured = false;
}

// Selects the caret's line from column 1 to just past its last character and leaves the caret at
// the end. Clearing DblClick stops a fourth press from counting as another triple click.
void TCustomInkory::TripleClick()
{
    const TInkoryTextPosition caret = TextPosition();
    const TInkoryTextPosition end { FLines->StringLength(caret.Line) + 1, caret.Line };
    SetTextPositionAndSelection(end, { 1, caret.Line }, end);
    FLast.DblClick = 0;
    if (FEvents.OnCaretChanged)
        FEvents.OnCaretChanged(this, end.Char, end.Line, 0);
}

// An open completion popup takes the wheel first and the text stays still. Otherwise Ctrl without
// Alt scrolls by a page, or half of one with soHalfPage, and anything else by the system's line
// count, with 3 when that is not positive.
bool TCustomInkory::DoMouseWheel(TShiftState AShift, int AWheelDelta)
{
    if (FCompletionProposalPopupWindow && FCompletionProposalPopupWindow->isVisible()) {
        FCompletionProposalPopupWindow->MouseWheel(AShift, AWheelDelta);
        return true;
    }
    int lines;
    if (AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt)) {
        lines = FViewModel->LineNumbers().VisibleCount;
        if (FScroll->Options().Contains(soHalfPage))
            lines /= 2;
    } else {
        lines = QApplication::wheelScrollLines();
        if (lines <= 0)
            lines = 3;
    }
    // Deltas come in eighths of a degree, 120 per notch; high-resolution wheels send
    // parts of a notch, which are kept until they add up.
    const int sum = AWheelDelta + FMouse.WheelAccumulator;
    // Division and remainder both round toward zero, so the two directions behave alike. Three
    // deltas of 40 scroll nothing, nothing, then one notch; a delta of -150 scrolls one notch down
    // and keeps -30. A positive sum lowers TopLine.
    FMouse.WheelAccumulator = sum % 120;
    SetTopLine(FViewModel->LineNumbers().TopLine - (sum / 120) * std::max(1, lines));
    if (FEvents.OnScroll)
        FEvents.OnScroll(this, sbVertical);
    Invalidate();
    return true;
}

// Works out how far each timer tick scrolls, in characters and lines, and runs the timer only
// while that is not zero. Wheel-click scrolling measures from its origin, selecting and dragging
// from the edge of the text area.
void TCustomInkory::UpdateAutoScroll(const QPoint& APoint)
{
    const qreal charWidth = std::max<qreal>(1, CharWidth());
    const int lineHeight = std::max(1, LineHeight());
    if (FMouse.IsScrolling) {
        // Wheel-click scrolling: the further from the origin, the faster.
        const int direction = WheelClickScrollDirection(APoint);
        viewport()->setCursor(direction < 0 ? Qt::ArrowCursor : MouseScrollCursors(direction));
        const QPoint d = APoint - FMouse.ScrollingPoint;
        int dx = 0;
        int dy = 0;
        // The extra 1 keeps a short distance from rounding to no movement. With 8 pixel
        // characters, 20 pixels to the right gives 2 + 1 = 3 characters per tick; the left and
        // vertical branches mirror this.
        if (direction >= 1 && direction <= 3)
            dx = int(d.x() / charWidth) + 1;
        else if (direction >= 5 && direction <= 7)
            dx = int(d.x() / charWidth) - 1;
        if (direction == 0 || direction == 1 || direction == 7)
            dy = d.y() / lineHeight - 1;
        else if (direction >= 3 && direction <= 5)
            dy = d.y() / lineHeight + 1;
        FScrollHelper.Delta = QPoint(dx, dy);
        // In the dead zone the direction is -1 and Delta stays zero, so the timer stops there as
        // well as outside the viewport.
        if (!viewport()->rect().contains(APoint) || FScrollHelper.Delta.isNull())
            FMouse.ScrollTimer->stop();
        else if (!FMouse.ScrollTimer->isActive())
            FMouse.ScrollTimer->start();
        return;
    }
    if (!FMouseCaptured && !FState.Flags.Contains(sfDragging))
        return;
    const QRect area(
        FLeftMarginWidth, 0, FScrollHelper.PageWidth + 4, lineHeight * FViewModel->LineNumbers().VisibleCount);
    int dx = 0;
    int dy = 0;
    // Just outside the edge already gives one step, and the step grows with distance: 12 pixels
    // left of the area with 8 pixel characters gives -1 - 1 = -2. Inside the area both values stay
    // 0.
    if (APoint.x() < area.left())
        dx = int((APoint.x() - area.left()) / charWidth) - 1;
    else if (APoint.x() >= area.left() + area.width())
        dx = int((APoint.x() - area.left() - area.width()) / charWidth) + 1;
    if (APoint.y() < area.top())
        dy = (APoint.y() - area.top()) / lineHeight - 1;
    else if (APoint.y() >= area.top() + area.height())
        dy = (APoint.y() - area.top() - area.height()) / lineHeight + 1;
    FScrollHelper.Delta = QPoint(dx, dy);
    if (dx != 0 || dy != 0) {
        if (!FScrollHelper.Timer->isActive())
            FScrollHelper.Timer->start();
    } else
        FScrollHelper.Timer->stop();
}

// Serves both scroll modes. Wheel-click scrolling just moves the view; otherwise the caret, and
// the selection end while the mouse is captured, follow the pointer over the text that has
// scrolled beneath it.
void TCustomInkory::AutoScrollTimerTick()
{
    IncPaintLock();
    auto unlock = qScopeGuard([this] { DecPaintLock(); });
    const QPoint delta = FScrollHelper.Delta;
    if (delta.x() != 0)
        SetHorizontalScrollPosition(
            std::max(0, FScrollHelper.HorizontalPosition + int(delta.x() * std::max<qreal>(1, CharWidth()))));
    if (delta.y() != 0) {
        // Holding Shift makes each vertical step a whole page instead of a line.
        const bool page = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        SetTopLine(FViewModel->LineNumbers().TopLine
            + (page ? delta.y() * FViewModel->LineNumbers().VisibleCount : delta.y()));
    }
    if (!FMouse.IsScrolling) {
        // A still mouse sends no move events, so the pointer is asked for its position.
        // UpdateAutoScroll then sets the speed for the next tick, or stops the timer once the
        // pointer is back inside.
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        const TInkoryTextPosition t = PixelsToTextPosition(pointer.x(), pointer.y());
        if (t != TextPosition()) {
            PlaceCaret(t);
            if (FMouseCaptured)
                SetSelectionEndPosition(t);
        }
        UpdateAutoScroll(pointer);
    }
    Invalidate();
}

// Qt events

void TCustomInkory::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // The second press of a double click: recorded as such, then the word is selected.
    const QPoint position = AEvent->position().toPoint();
    TShiftState shift = ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons());
    // MouseDown cannot recognise a double click by itself; this flag makes MouseDownInText record
    // it and return before it moves the caret.
    shift.Include(ssDouble);
    MouseDown(ButtonOf(AEvent->button()), shift, position.x(), position.y());
    if (AEvent->button() == Qt::LeftButton)
        DblClick(position.x());
}

void TCustomInkory::wheelEvent(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    // No vertical movement, as with a purely sideways wheel, so the base class handles the event.
    if (delta == 0) {
        QAbstractScrollArea::wheelEvent(AEvent);
        return;
    }
    DoMouseWheel(ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons()), delta);
    AEvent->accept();
}

void TCustomInkory::SearchMapClick(int Y)
{
    const int count = std::max(FLines->Count(), 1);
    const double perLine = double(std::max(viewport()->height(), 1)) / count;
    // Rounded half to even; a click at the very bottom would map one past the last line.
    const int line = std::clamp(int(std::nearbyint(Y / perLine)), 0, count - 1);
    // Going to a line expands the fold ranges that hide it.
    GoToLineAndSetPosition(line, 1, rpMiddle);
}

// The line's x in the viewport, which shifts left as the text scrolls. Position 80 with 8 pixel
// characters, a 50 pixel left margin and a scroll of 100 gives 640 + 50 - 100 = 590.
int TCustomInkory::RightMarginX() const
{
    return int(std::lround(FRightMargin->Position() * CharWidth())) + FLeftMarginWidth
        - FScrollHelper.HorizontalPosition;
}

void TCustomInkory::ShowRightMarginMoveHint()
{
    ShowMoveHint(int((FRightMarginMovePosition + FScrollHelper.HorizontalPosition - FLeftMarginWidth)
                     / std::max<qreal>(1, CharWidth())),
        4);
}

// Y is raised to at least the first text row, because the pointer is in the ruler and the column
// has to be looked up in the text. The guide line is then placed from that column, so it snaps to
// whole characters.
void TCustomInkory::ShowRulerMoveHint(int X, int Y)
{
    const int column = PixelsToTextPosition(X, std::max(Y, RulerTop())).Char - 1;
    FRulerMovePosition = int(std::lround(column * CharWidth())) + FLeftMarginWidth - FScrollHelper.HorizontalPosition;
    ShowMoveHint(column, RulerTop() + 4);
    Invalidate();
}

// The position hint of a ruler or right-margin drag, at the right edge of the text area.
void TCustomInkory::ShowMoveHint(int AColumn, int Y)
{
    const QString text = InkoryFormat(itPosition, { QString::number(AColumn) });
    const int width = std::min(200, fontMetrics().horizontalAdvance(text) + 8);
    QToolTip::showText(viewport()->mapToGlobal(QPoint(viewport()->width() - width - 4, Y)), text, viewport());
}

// The left edge is inside, the right edge outside. In a 1000 pixel viewport with a 100 pixel
// minimap and a 20 pixel search map, both on the right, it covers 880 to 979.
bool TCustomInkory::IsInMinimap(int X) const
{
    if (!FMinimap->Visible())
        return false;
    // The search map lies outside the minimap on the same side.
    const TInkorySearchMap* map = FSearch->Map();
    const int width = FMinimap->GetWidth();
    const int left = FMinimap->Align() == maLeft
        ? (map->Align() == saLeft ? map->GetWidth() : 0)
        : viewport()->width() - width - (map->Align() == saRight ? map->GetWidth() : 0);
    return X >= left && X < left + width;
}

// A row already in view just gets the caret, while a distant one is scrolled to the middle.
// Clicked stays set until MouseUp, and meanwhile MouseMove scrolls the text with the pointer.
void TCustomInkory::MinimapClick(int Y)
{
    FMinimap->Clicked = true;
    int row = std::max(1, Y / std::max(1, FMinimap->CharHeight) + FMinimap->TopLine);
    const int top = FViewModel->LineNumbers().TopLine;
    if (row < top || row > top + FViewModel->LineNumbers().VisibleCount) {
        // Far away: glide there in a few steps, then centre the row.
        row = std::max(1, row - FViewModel->LineNumbers().VisibleCount / 2);
        // From top 1 with 40 visible rows, a click on row 200 aims for top 180: the step is 179 /
        // 5 = 35, passing 36, 71, 106, 141 and 176 before the final jump. A distance under 5 gives
        // step 0 and skips the loop.
        const int step = std::abs(row - top) / 5;
        while (step > 0 && std::abs(FViewModel->LineNumbers().TopLine - row) > step) {
            const int before = FViewModel->LineNumbers().TopLine;
            SetTopLine(before + (row > before ? step : -step));
            // SetTopLine may stop short at the end of the text; without this exit the loop would
            // never finish.
            if (FViewModel->LineNumbers().TopLine == before)
                break;
            // Painted at once, since a mere update request would wait until the loop is over and
            // the steps would not be seen.
            viewport()->repaint();
        }
        SetTopLine(row);
    } else
        PlaceCaretInView({ FViewPosition.Column, row });
    // Remembers where the row sits within the view, so a drag that follows can keep that distance
    // instead of jumping.
    FMinimapClickOffset = row - FViewModel->LineNumbers().TopLine;
}

// 0 up, 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left, 6 left, 7 up-left; -1 in
// the dead zone around the origin, where nothing scrolls.
int TCustomInkory::WheelClickScrollDirection(const QPoint& APoint) const
{
    const TInkoryGlyph* indicator = FScroll->Indicator();
    const int w = indicator && indicator->Width() > 0 ? indicator->Width() : 16;
    const int h = indicator && indicator->Height() > 0 ? indicator->Height() : 16;
    const QPoint o = FMouse.ScrollingPoint;
    // The zone reaches further left and up, by the indicator's size, than right and down, by 4
    // pixels. With the origin at (100, 100) and a 16 pixel indicator it spans 84 to 104 both ways,
    // so (120, 70) gives 1, up-right.
    const bool left = APoint.x() < o.x() - w;
    const bool right = APoint.x() > o.x() + 4;
    if (APoint.y() < o.y() - h)
        return left ? 7 : right ? 1 : 0;
    if (APoint.y() > o.y() + 4)
        return left ? 5 : right ? 3 : 4;
    return left ? 6 : right ? 2 : -1;
}

// The cursor for the area under the pointer: left margin, minimap, then within the text
// the arrow over a draggable selection, the right margin, the ruler, a link or the text.
void TCustomInkory::UpdateMouseCursor(int X, int Y)
{
    if (FMouse.IsScrolling)
        return; // the direction cursor stays
    Qt::CursorShape shape = Qt::IBeamCursor;
    // With the minimap on the left, the left margin's own area begins after it; starting at 0
    // would show the margin's cursor over the minimap.
    const int marginLeft = FMinimap->Align() == maLeft ? FMinimap->GetWidth() : 0;
    if (X >= marginLeft && X < FLeftMarginWidth)
        shape = FLeftMargin->Cursor();
    else if (IsInMinimap(X))
        shape = FMinimap->Cursor();
    else if (FOptions.Contains(eoDragDropEditing) && SelectionAvailable() && Y >= RulerTop()
        && IsTextPositionInSelection(PixelsToTextPosition(X, Y)))
        shape = Qt::ArrowCursor;
    else if (FRightMargin->Moving || FRightMargin->MouseOver)
        shape = FRightMargin->Cursor();
    else if (FRuler->Visible() && Y < RulerTop())
        shape = FRuler->Cursor();
    else if (FMouse.OverURI)
        shape = Qt::PointingHandCursor;
    else if (FCodeFolding->MouseOverHint)
        shape = FCodeFolding->Hint()->Cursor();
    // Setting the cursor only on a change avoids needless work, as this runs on every uncaptured
    // hover move.
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}
