// Shared views: a control that shows another control's document.
//
// Every control that shows a document is one of its watchers and hears each change
// itself, so no control relays events for another. The chain only ties how long a view
// shows the document to the control it was chained to: that control tells its chained
// views when it goes, and a document that goes tells every watcher left.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <algorithm>

void TCustomInkory::ShowDocument(TInkoryDocument* ADocument)
{
    if (FDocument && FDocument != ADocument)
        FDocument->RemoveWatcher(this);
    FDocument = ADocument;
    if (FDocument != FOwnDocument.get())
        DropScanJob(); // edits of the own text would no longer be heard
    FDocument->AddWatcher(this, FDocument == FOwnDocument.get());
    FLines = FDocument->Lines();
    FUndoList = FDocument->UndoList();
    FRedoList = FDocument->RedoList();
    FViewModel->ForgetLines();
}

void TCustomInkory::DocumentBeforeSetText()
{
    ClearCodeFolding();
}

void TCustomInkory::DocumentAfterSetText()
{
    InitCodeFolding();
}

void TCustomInkory::DocumentUndoAdded(TInkoryUndoList* AList)
{
    UndoRedoAdded(AList);
}

void TCustomInkory::DocumentLoadProgress()
{
    viewport()->repaint();
}

// The shown document went (its owner was destroyed, or a borrowed buffer was): this
// control is detached already and goes back to its own document.
void TCustomInkory::DocumentGone(TInkoryDocument* ADocument)
{
    if (ADocument != FDocument)
        return;
    FDocument = nullptr;
    if (FChainedEditor)
        RemoveChainedEditor();
    else
        UnhookEditorLines();
}

// Shared views

void TCustomInkory::ChainEditor(TCustomInkory* AEditor)
{
    if (!AEditor || AEditor == this)
        return;
    AEditor->RunWaitingScans(); // the view reads the owner's ranges
    if (FChainedEditor)
        RemoveChainedEditor();
    else
        UnhookEditorLines();
    // Read only now: letting go of a borrowed buffer can send AEditor back to its own.
    TInkoryDocument* document = AEditor->Document();
    if (document != FDocument) {
        SaveOwnPlace();
        ShowDocument(document);
        BufferSwapped();
    }
    InitCodeFolding();
    FChainedEditor = AEditor;
    AEditor->AddChainedView(this); // its destruction ends the chain
    BufferSwapped();
}

void TCustomInkory::RemoveChainedEditor()
{
    if (TCustomInkory* editor = std::exchange(FChainedEditor, nullptr))
        editor->RemoveChainedView(this);
    UnhookEditorLines();
}

void TCustomInkory::HookEditorLines(TInkoryLines* ALines, TInkoryUndoList* AUndo, TInkoryUndoList* ARedo)
{
    if (FChainedEditor)
        RemoveChainedEditor();
    else
        UnhookEditorLines();
    if (!ALines || ALines == FOwnDocument->Lines())
        return;
    SaveOwnPlace();
    auto* owner = qobject_cast<TCustomInkory*>(ALines->Owner());
    if (owner && owner->FOwnDocument && owner->FOwnDocument->Lines() == ALines) {
        ShowDocument(owner->FOwnDocument.get());
    } else {
        FBorrowedDocument = std::make_unique<TInkoryDocument>(ALines, AUndo, ARedo);
        ShowDocument(FBorrowedDocument.get());
    }
    BufferSwapped();
}

void TCustomInkory::UnhookEditorLines()
{
    if (FDocument == FOwnDocument.get()) {
        FBorrowedDocument.reset();
        return;
    }
    ShowDocument(FOwnDocument.get());
    // Gives a borrowed buffer its own handlers back.
    FBorrowedDocument.reset();
    if (!FDestroying)
        RestoreOwnPlace();
}

void TCustomInkory::SaveOwnPlace()
{
    FOriginal.Caret = TextPosition();
    FOriginal.SelectionStart = FPosition.SelectionStart;
    FOriginal.SelectionEnd = FPosition.SelectionEnd;
    FOriginal.TopLine = FViewModel->LineNumbers().TopLine;
    FOriginal.Modified = FState.Modified;
}

// Back on its own document, the control stands where it stood in it, without the extra
// carets placed in the other one; the modified flag is its own document's again.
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
    FViewModel->ResetRows();
    SetTopLine(FViewModel->LineNumbers().TopLine);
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
