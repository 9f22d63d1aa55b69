// The control's handlers of buffer events, and shared views: a control that shows
// another control's buffer.
//
// The owner of a buffer keeps its own handlers on the buffer's events and calls the
// controls that show the same buffer after itself (owner first). Views register
// with the owner, so no handler of a destroyed control is ever left on a buffer:
// a view unregisters when it unhooks or is destroyed, and an owner being destroyed
// tells its views to unhook before its buffer is freed.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <algorithm>

namespace {

TCustomInkory* OwningControl(TInkoryLines* ALines)
{
    return ALines ? qobject_cast<TCustomInkory*>(ALines->Owner()) : nullptr;
}

} // namespace

void TCustomInkory::HookOwnLines()
{
    TInkoryLines* lines = FOriginal.Lines;
    // Each event: this control first, then every view that shows this buffer now.
    auto views = [this] {
        std::vector<TCustomInkory*> result;
        for (const auto& view : FChainedViews)
            if (view && view->FLines == FOriginal.Lines)
                result.push_back(view.data());
        return result;
    };
    lines->OnChanging = [this, views](QObject* ASender) {
        LinesChanging(ASender);
        for (TCustomInkory* view : views())
            view->LinesChanging(ASender);
    };
    lines->OnChange = [this, views](QObject* ASender) {
        LinesChanged(ASender);
        for (TCustomInkory* view : views())
            view->LinesChanged(ASender);
    };
    lines->OnCleared = [this, views](QObject* ASender) {
        LinesCleared(ASender);
        for (TCustomInkory* view : views())
            view->LinesCleared(ASender);
    };
    lines->OnDeleted = [this, views](QObject* ASender, int AIndex, int ACount) {
        LinesDeleted(ASender, AIndex, ACount);
        for (TCustomInkory* view : views())
            view->LinesDeleted(ASender, AIndex, ACount);
    };
    lines->OnInserted = [this, views](QObject* ASender, int AIndex, int ACount) {
        LinesInserted(ASender, AIndex, ACount);
        for (TCustomInkory* view : views())
            view->LinesInserted(ASender, AIndex, ACount);
    };
    lines->OnPutted = [this, views](QObject* ASender, int AIndex, int ACount) {
        LinesPutted(ASender, AIndex, ACount);
        for (TCustomInkory* view : views())
            view->LinesPutted(ASender, AIndex, ACount);
    };
    lines->OnBeforeSetText = [this](QObject*) { ClearCodeFolding(); };
    lines->OnAfterSetText = [this](QObject*) { InitCodeFolding(); };
    lines->PaintProgress = [this](QObject*) { viewport()->repaint(); };
    // The undo and redo lists likewise: the owner's own handler first, then each view's,
    // so an edit made in any view marks every view modified.
    for (TInkoryUndoList* list : { FOriginal.UndoList, FOriginal.RedoList })
        if (list)
            list->OnAddedUndo = [this, views, own = std::move(list->OnAddedUndo)](QObject* ASender) {
                if (own)
                    own(ASender);
                for (TCustomInkory* view : views())
                    view->UndoRedoAdded(ASender);
            };
}

// Shared views

void TCustomInkory::ChainEditor(TCustomInkory* AEditor)
{
    if (!AEditor || AEditor == this)
        return;
    HookEditorLines(AEditor->Lines(), AEditor->UndoList(), AEditor->RedoList());
    InitCodeFolding();
    FChainedEditor = AEditor;
    AEditor->AddChainedView(this); // its destruction ends the chain
    BufferSwapped();
}

void TCustomInkory::RemoveChainedEditor()
{
    if (FChainedEditor) {
        TCustomInkory* editor = FChainedEditor;
        FChainedEditor = nullptr;
        if (OwningControl(FLines) != editor)
            editor->RemoveChainedView(this);
    }
    UnhookEditorLines();
}

void TCustomInkory::HookEditorLines(TInkoryLines* ALines, TInkoryUndoList* AUndo, TInkoryUndoList* ARedo)
{
    if (FChainedEditor)
        RemoveChainedEditor();
    else
        UnhookEditorLines();
    if (!ALines || ALines == FOriginal.Lines)
        return;
    SaveOwnPlace();

    if (TCustomInkory* owner = OwningControl(ALines)) {
        owner->AddChainedView(this);
    } else {
        // A buffer that no control owns: its handlers are kept and called first, and
        // put back when this control lets go (or forgotten if the buffer goes first).
        FEvents.OnChainLinesCleared = std::exchange(ALines->OnCleared, [this](QObject* ASender) {
            if (FEvents.OnChainLinesCleared)
                FEvents.OnChainLinesCleared(ASender);
            LinesCleared(ASender);
        });
        FEvents.OnChainLinesDeleted
            = std::exchange(ALines->OnDeleted, [this](QObject* ASender, int AIndex, int ACount) {
                  if (FEvents.OnChainLinesDeleted)
                      FEvents.OnChainLinesDeleted(ASender, AIndex, ACount);
                  LinesDeleted(ASender, AIndex, ACount);
              });
        FEvents.OnChainLinesInserted
            = std::exchange(ALines->OnInserted, [this](QObject* ASender, int AIndex, int ACount) {
                  if (FEvents.OnChainLinesInserted)
                      FEvents.OnChainLinesInserted(ASender, AIndex, ACount);
                  LinesInserted(ASender, AIndex, ACount);
              });
        FEvents.OnChainLinesPutted = std::exchange(ALines->OnPutted, [this](QObject* ASender, int AIndex, int ACount) {
            if (FEvents.OnChainLinesPutted)
                FEvents.OnChainLinesPutted(ASender, AIndex, ACount);
            LinesPutted(ASender, AIndex, ACount);
        });
        FEvents.OnChainLinesChanging = std::exchange(ALines->OnChanging, [this](QObject* ASender) {
            if (FEvents.OnChainLinesChanging)
                FEvents.OnChainLinesChanging(ASender);
            LinesChanging(ASender);
        });
        FEvents.OnChainLinesChanged = std::exchange(ALines->OnChange, [this](QObject* ASender) {
            if (FEvents.OnChainLinesChanged)
                FEvents.OnChainLinesChanged(ASender);
            LinesChanged(ASender);
        });
        connect(ALines, &QObject::destroyed, this, [this](QObject* ALinesObject) {
            if (FLines == ALinesObject) {
                FEvents.OnChainLinesCleared = nullptr;
                FEvents.OnChainLinesDeleted = nullptr;
                FEvents.OnChainLinesInserted = nullptr;
                FEvents.OnChainLinesPutted = nullptr;
                FEvents.OnChainLinesChanging = nullptr;
                FEvents.OnChainLinesChanged = nullptr;
                FLines = FOriginal.Lines;
                FUndoList = FOriginal.UndoList;
                FRedoList = FOriginal.RedoList;
                if (!FDestroying)
                    RestoreOwnPlace();
            }
        });
    }
    FLines = ALines;
    FUndoList = AUndo;
    FRedoList = ARedo;
    BufferSwapped();
}

void TCustomInkory::UnhookEditorLines()
{
    if (FLines == FOriginal.Lines)
        return;
    TInkoryLines* lines = FLines;
    if (TCustomInkory* owner = OwningControl(lines)) {
        if (owner != FChainedEditor)
            owner->RemoveChainedView(this);
    } else {
        disconnect(lines, &QObject::destroyed, this, nullptr);
        lines->OnCleared = std::exchange(FEvents.OnChainLinesCleared, nullptr);
        lines->OnDeleted = std::exchange(FEvents.OnChainLinesDeleted, nullptr);
        lines->OnInserted = std::exchange(FEvents.OnChainLinesInserted, nullptr);
        lines->OnPutted = std::exchange(FEvents.OnChainLinesPutted, nullptr);
        lines->OnChanging = std::exchange(FEvents.OnChainLinesChanging, nullptr);
        lines->OnChange = std::exchange(FEvents.OnChainLinesChanged, nullptr);
        FEvents.OnChainUndoAdded = nullptr;
        FEvents.OnChainRedoAdded = nullptr;
    }
    FLines = FOriginal.Lines;
    FUndoList = FOriginal.UndoList;
    FRedoList = FOriginal.RedoList;
    if (!FDestroying)
        RestoreOwnPlace();
}

void TCustomInkory::SaveOwnPlace()
{
    FOriginal.Caret = TextPosition();
    FOriginal.SelectionStart = FPosition.SelectionStart;
    FOriginal.SelectionEnd = FPosition.SelectionEnd;
    FOriginal.TopLine = FLineNumbers.TopLine;
    FOriginal.Modified = FState.Modified;
}

// Back on its own buffer, the control stands where it stood in it, without the extra
// carets placed in the other one; the modified flag is its own buffer's again.
void TCustomInkory::RestoreOwnPlace()
{
    ClearCarets();
    BufferSwapped();
    const auto limited = [this](TInkoryTextPosition APosition) {
        APosition.Line = std::clamp(APosition.Line, 0, std::max(FLines->Count() - 1, 0));
        APosition.Char = std::clamp(APosition.Char, 1, FLines->StringLength(APosition.Line) + 1);
        return APosition;
    };
    FPosition.SelectionStart = limited(FOriginal.SelectionStart);
    FPosition.SelectionEnd = limited(FOriginal.SelectionEnd);
    PlaceCaret(limited(FOriginal.Caret));
    SetTopLine(FOriginal.TopLine);
    SetModified(FOriginal.Modified);
    Invalidate();
}

// Another buffer is shown: its rows, the top line and horizontal position kept within
// it, and both scroll bars sent again.
void TCustomInkory::BufferSwapped()
{
    FLineNumbers.ResetCache = true;
    SetTopLine(FLineNumbers.TopLine);
    SetHorizontalScrollPosition(FScrollHelper.HorizontalPosition);
    FScrollHelper.LastHorizontalPosition = -1;
    FScrollHelper.LastVerticalPosition = -1;
    UpdateScrollBars();
    Invalidate();
}

void TCustomInkory::AddChainedView(TCustomInkory* AView)
{
    const auto found = std::find(FChainedViews.begin(), FChainedViews.end(), AView);
    if (found == FChainedViews.end())
        FChainedViews.emplace_back(AView);
}

void TCustomInkory::RemoveChainedView(TCustomInkory* AView)
{
    std::erase_if(FChainedViews, [AView](const QPointer<TCustomInkory>& AItem) { return !AItem || AItem == AView; });
}

void TCustomInkory::ReleaseChainedViews()
{
    const auto views = std::exchange(FChainedViews, {});
    for (const auto& view : views)
        if (view)
            view->Notification(this);
}
