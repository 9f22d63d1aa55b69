// What the control does when its buffer changes: highlighter ranges rescanned from the
// changed line until a line's stored state is unchanged, the view-row cache marked for
// rebuild, the control's own line events, and a repaint. Inside an update bracket the
// expensive steps wait for the closing EndUpdate.
//
// Only the control that owns the document stores highlighter ranges in its buffer: a
// control that shows another control's document reads them (the owner is always told
// first).
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryLineStateScanner.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryLeftMargin.h"

#include <cmath>
#include <utility>

bool TCustomInkory::StoresRanges() const
{
    return !FSimpleMode && FHighlighter->Loaded() && FDocument == FOwnDocument.get();
}

int TCustomInkory::RescanHighlighterRangesFrom(int AIndex)
{
    // Lines whose states are not known yet are left to the background scan.
    const int count = qMin(FLines->Count(), FLines->RangesKnown());
    if (count <= AIndex)
        return AIndex;
    auto* state = AIndex > 0 ? static_cast<TInkoryRange*>(FLines->StoredRanges(AIndex - 1)) : nullptr;
    // Lines that cannot change the range are not tokenized.
    TInkoryLineStateScanner scanner(FHighlighter.get());

    const bool progress = FLines->ShowProgress();
    const int step = qMax(1, count / 100);
    const int increment = qMax(1, int(std::lround(100.0 / qMax(count, 1))));
    if (progress) {
        FLines->SetProgressPosition(0);
        FLines->SetProgressType(ptProcessing);
    }
    QString scratch; // compact lines converted without an allocation per line
    for (int line = AIndex; line < count; ++line) {
        state = scanner.EndRange(state, FLines->TextRef(line, scratch));
        if (state == FLines->StoredRanges(line))
            return line;
        FLines->SetRanges(line, state);
        if (progress && (line - AIndex + 1) % step == 0) {
            FLines->SetProgressPosition(std::uint8_t(qMin(100, FLines->ProgressPosition() + increment)));
            bool cancelled = false;
            if (FEvents.OnLoadingProgress)
                FEvents.OnLoadingProgress(this, cancelled);
            else
                viewport()->repaint();
            if (cancelled) {
                FRescanCancelled = true;
                return line;
            }
        }
    }
    return count - 1;
}

// Every state is worked out again: those asked for at once, the rest in idle slices.
void TCustomInkory::RescanHighlighterRanges()
{
    if (FScansWaiting || FSimpleMode || !FHighlighter->Loaded() || FDocument != FOwnDocument.get())
        return;
    ForgetHighlighterRanges();
    FViewModel->ResetRows();
}

void TCustomInkory::SetScansWaitWhileHidden(bool AValue)
{
    FScansWaitWhileHidden = AValue;
    if (AValue && !isVisible() && FDocument == FOwnDocument.get()
        && (FLines->Count() == 0 || (FLines->Count() == 1 && FLines->TextLines(0).isEmpty())))
        FScansWaiting = true;
}

void TCustomInkory::RunWaitingScans()
{
    if (!std::exchange(FScansWaiting, false))
        return;
    RescanHighlighterRanges();
    DeferCodeFolding();
    Invalidate();
}

// The changed lines AIndex .. AIndex + ACount - 1 and the lines after them until one
// keeps its stored state. Answers the last line rescanned (AIndex - 1: none).
int TCustomInkory::RescanChangedLines(int AIndex, int ACount)
{
    if (FScansWaiting || !StoresRanges() || FLines->Count() == 0)
        return AIndex - 1;
    const int last = qMin(AIndex + ACount, qMin(FLines->Count(), FLines->RangesKnown())) - 1;
    if (last < AIndex)
        return AIndex - 1;
    FRescanCancelled = false;
    int index = AIndex;
    do
        index = qMax(RescanHighlighterRangesFrom(index), index) + 1;
    while (index <= last && !FRescanCancelled);
    return index - 1;
}

// Buffer events

void TCustomInkory::LinesChanging(QObject*)
{
    FState.Flags.Include(sfLinesChanging);
}

void TCustomInkory::LinesChanged(QObject*)
{
    FState.Flags.Exclude(sfLinesChanging);
    FViewModel->ResetRows();
    // The lines put inside the update are known; inserted and deleted ones cleared the
    // minimap's buffer already.
    if (FMinimapChangedFirst >= 0)
        MinimapLinesChanged(FMinimapChangedFirst, FMinimapChangedLast);
    FMinimapChangedFirst = FMinimapChangedLast = -1;
    RefreshSearchResults();
    if (!isVisible())
        return;
    if (FLeftMargin->LineNumbers()->Visible() && FLeftMargin->Autosize())
        UpdateLeftMarginWidth();
    UpdateScrollBars();
    Invalidate();
}

void TCustomInkory::LinesCleared(QObject*)
{
    DropScanJob();
    ClearMatchingPair();
    FCaretPlaceWaiting.reset();
    FViewPosition = { 1, 1 };
    FPosition.Text = { 1, 0 };
    FPosition.SelectionStart = { 1, 0 };
    FPosition.SelectionEnd = { 1, 0 };
    ClearCodeFolding();
    FBookmarkList->Clear(); // no events: the text they marked is gone
    FMarkList->Clear();
    ClearUndoAndRedo();
    ResetCharacterCount();
    FSpellCheckItems->Clear();
    FViewModel->ResetRows();
    FViewModel->ForgetLines();
    SetModified(false);
}

void TCustomInkory::LinesDeleted(QObject*, int AIndex, int ACount)
{
    if (FEvents.OnLinesDeleted)
        FEvents.OnLinesDeleted(this, AIndex, ACount);
    FViewModel->ResetRows();
    FViewModel->LinesDeleted(AIndex, ACount);
    RangesLinesDeleted(AIndex, ACount);
    ClearMinimapBuffer();
    // The errors move with their lines also inside an update bracket.
    SpellCheckLinesChanged(AIndex, -ACount);
    MoveMarksForDeletedLines(AIndex, ACount);
    if (FLines->Updating()) {
        if (FCodeFoldings.KeptThroughUpdate)
            FoldLinesDeleted(AIndex + 1, ACount);
        else
            ShiftCollapsedFoldLines(AIndex, -ACount);
        return;
    }
    FoldLinesDeleted(AIndex + 1, ACount);
    // Lines before AIndex are unchanged, so rescanning from the first line after the
    // removed ones gives every line the state a rescan from the top would.
    if (StoresRanges() && AIndex < FLines->Count())
        RescanChangedLines(AIndex, 1);
    EnsureCursorPositionVisible(false, false);
    RefreshSearchResults();
    Invalidate();
}

void TCustomInkory::LinesInserted(QObject*, int AIndex, int ACount)
{
    if (FEvents.OnLinesInserted)
        FEvents.OnLinesInserted(this, AIndex, ACount);
    FViewModel->ResetRows();
    FViewModel->LinesInserted(AIndex, ACount);
    RangesLinesInserted(AIndex, ACount);
    ClearMinimapBuffer();
    if (!FLines->Streaming())
        SpellCheckLinesChanged(AIndex, ACount);
    MoveMarksForInsertedLines(AIndex, ACount);
    if (FLines->Updating() && !FLines->Streaming()) {
        if (FCodeFoldings.KeptThroughUpdate)
            FoldLinesInserted(AIndex + 1, ACount);
        else
            ShiftCollapsedFoldLines(AIndex, ACount);
        return;
    }
    if (!FLines->Streaming())
        FoldLinesInserted(AIndex + 1, ACount);
    if (!FLines->Streaming() && FHighlighter->BeforePrepare)
        FHighlighter->SetOption(hoExecuteBeforePrepare, true);
    RescanChangedLines(AIndex, ACount);
    if (!FLines->Streaming())
        RefreshSearchResults();
    Invalidate();
}

void TCustomInkory::LinesPutted(QObject*, int AIndex, int ACount)
{
    ClipScanJob(AIndex);
    // A changed line may wrap into a different number of rows.
    if (WordWrapActive())
        FViewModel->ResetRows();
    FViewModel->LinesPutted(AIndex, ACount);
    for (int line = AIndex; line < AIndex + ACount; ++line)
        SpellCheckLinesChanged(line, 0);
    if (FLines->Updating()) {
        FMinimapChangedFirst = FMinimapChangedFirst < 0 ? AIndex : qMin(FMinimapChangedFirst, AIndex);
        FMinimapChangedLast = qMax(FMinimapChangedLast, AIndex + ACount - 1);
        return;
    }
    // A changed line can recolour the lines after it (an opened comment, say).
    const int rescanned = RescanChangedLines(AIndex, ACount);
    MinimapLinesChanged(AIndex, qMax(AIndex + ACount - 1, rescanned));
    if (FEvents.OnLinesPutted)
        FEvents.OnLinesPutted(this, AIndex, ACount);
    if (FHighlighter->BeforePrepare)
        FHighlighter->SetOption(hoExecuteBeforePrepare, true);
    RefreshSearchResults(ACount == 1 ? FLines->Strings(AIndex) : QString());
    // One changed line repaints its rows and those the rescan recoloured.
    if (ACount == 1)
        InvalidateLines(AIndex, qMax(AIndex, rescanned));
    else
        Invalidate();
}

void TCustomInkory::ShiftCollapsedFoldLines(int AIndex, int ACount)
{
    for (int& line : FCodeFoldings.CollapsedBackup) // line numbers from 1, AIndex from 0
        if (line >= AIndex + 1)
            line += ACount;
}
