// Dragging a selection with the mouse and dropping text: within the control, between
// editor controls of this process (a private MIME type names the source), and from
// other programs (plain text).
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryClipboardFormat.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/util/InkoryTimer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScopeGuard>

namespace {

bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

// The private drag data: this process and the source control. Read back only when both
// match a live control of this process, so data from elsewhere names no control.
QByteArray DragToken(const TCustomInkory* ASource)
{
    return QByteArray::number(QApplication::applicationPid()) + ':' + QByteArray::number(quintptr(ASource), 16);
}

TCustomInkory* DragSourceOf(const QMimeData* AData)
{
    if (!AData || !AData->hasFormat(QString::fromLatin1(InkoryDragMimeType)))
        return nullptr;
    const QByteArray token = AData->data(QString::fromLatin1(InkoryDragMimeType));
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* control = qobject_cast<TCustomInkory*>(widget); control && DragToken(control) == token)
            return control;
    return nullptr;
}

} // namespace

QMimeData* TCustomInkory::CreateDragData()
{
    auto* data = new QMimeData;
    data->setText(SelectedTextOf(true));
    data->setData(QString::fromLatin1(InkoryDragMimeType), DragToken(this));
    return data;
}

void TCustomInkory::BeginSelectionDrag()
{
    FMouseCaptured = false;
    QMimeData* data = CreateDragData();
    // The drag runs its own event loop: it starts once the mouse event that began it is done.
    QPointer<TCustomInkory> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, data] {
            if (!self) {
                delete data;
                return;
            }
            auto* drag = new QDrag(self);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
            // A drop on a control of ours did the move itself; elsewhere the text was only
            // copied, so nothing of ours is deleted.
            if (self && self->FState.Flags.Contains(sfDragging))
                self->DragCanceled();
        },
        Qt::QueuedConnection);
}

void TCustomInkory::DragOver(TCustomInkory* ASource, int X, int Y, bool ALeaving, bool& AAccept)
{
    if (!ASource || ReadOnly())
        return;
    AAccept = true;
    if (ASource == this) {
        if (ALeaving) {
            PlaceCaret(PixelsToTextPosition(FMouse.Down.x(), FMouse.Down.y()));
            return;
        }
        PlaceCaret(PixelsToTextPosition(X, Y));
        UpdateAutoScroll(QPoint(X, Y));
    } else
        PlaceCaret(PixelsToTextPosition(X, Y));
    UpdateCaret();
    Invalidate();
}

void TCustomInkory::DragCanceled()
{
    if (FScrollHelper.Timer)
        FScrollHelper.Timer->stop();
    FState.Flags.Exclude(sfDragging);
    Invalidate();
}

void TCustomInkory::DragDrop(TCustomInkory* ASource, int X, int Y, bool ACtrl, bool AShift)
{
    if (ReadOnly() || !ASource || !ASource->SelectionAvailable())
        return;
    IncPaintLock();
    auto closing = qScopeGuard([this, ASource] {
        DecPaintLock();
        FState.Flags.Exclude(sfDragging);
        ASource->FState.Flags.Exclude(sfDragging);
    });
    TInkoryTextPosition drop = PixelsToTextPosition(X, Y);
    const bool own = ASource == this;
    const bool move = own ? !ACtrl : AShift;
    const TInkoryTextPosition start = ASource->SelectionStartPosition();
    const TInkoryTextPosition end = ASource->SelectionEndPosition();
    bool after = false;
    if (own) {
        after = Before(end, drop) || (drop == end && !move);
        // A drop inside the selection, or onto its edges while moving, changes nothing.
        if (!after && !Before(drop, start) && !(drop == start && !move))
            return;
    }
    BeginUndoBlock();
    const bool pastEnd = FScroll->Options().Contains(soPastEndOfLine);
    FScroll->SetOption(soPastEndOfLine, true);
    auto undoing = qScopeGuard([this, pastEnd] {
        FScroll->SetOption(soPastEndOfLine, pastEnd);
        EndUndoBlock();
    });
    FUndoList->AddChange(crCaret, start, start, end, QString(), FSelection->ActiveMode(), 0);
    const QString text = ASource->SelectedTextOf(true);
    if (move) {
        if (own)
            SetSelectedTextEmpty(QString());
        else {
            // The other control records the deletion in its own history.
            ASource->BeginUndoBlock();
            ASource->SetSelectedTextEmpty(QString());
            ASource->EndUndoBlock();
        }
        if (own && after) {
            // The drop point moves up with the text after the removed selection; on the
            // selection's last line it also moves left to where the selection began.
            if (drop.Line == end.Line)
                drop = { start.Char + drop.Char - end.Char, start.Line };
            else
                drop.Line -= end.Line - start.Line;
        }
    }
    SetTextPositionAndSelection(drop, drop, drop); // what this control had selected stays
    InsertText(text);
    // The dropped text is selected.
    SetTextPositionAndSelection(TextPosition(), drop, TextPosition());
}

// Qt's drag events

void TCustomInkory::dragEnterEvent(QDragEnterEvent* AEvent)
{
    const QMimeData* data = AEvent->mimeData();
    const QPoint point = AEvent->position().toPoint();
    if (TCustomInkory* source = DragSourceOf(data)) {
        bool accept = false;
        DragOver(source, point.x(), point.y(), false, accept);
        if (accept) {
            AEvent->acceptProposedAction();
            return;
        }
    } else if ((FDropFilesAccepted && data->hasUrls())
        || (FOptions.Contains(eoDragDropEditing) && data->hasText() && !ReadOnly())) {
        AEvent->acceptProposedAction();
        return;
    }
    AEvent->ignore();
}

void TCustomInkory::dragMoveEvent(QDragMoveEvent* AEvent)
{
    const QPoint point = AEvent->position().toPoint();
    bool accept = false;
    if (TCustomInkory* source = DragSourceOf(AEvent->mimeData()))
        DragOver(source, point.x(), point.y(), false, accept);
    else if (AEvent->mimeData()->hasText() && !ReadOnly() && FOptions.Contains(eoDragDropEditing)) {
        PlaceCaret(PixelsToTextPosition(point.x(), point.y()));
        accept = true;
    } else
        accept = FDropFilesAccepted && AEvent->mimeData()->hasUrls();
    if (accept)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TCustomInkory::dragLeaveEvent(QDragLeaveEvent* AEvent)
{
    if (FState.Flags.Contains(sfDragging)) {
        bool accept = false;
        DragOver(this, 0, 0, true, accept);
    }
    AEvent->accept();
}

void TCustomInkory::dropEvent(QDropEvent* AEvent)
{
    const QMimeData* data = AEvent->mimeData();
    const QPoint point = AEvent->position().toPoint();
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers();
    if (TCustomInkory* source = DragSourceOf(data)) {
        DragDrop(source, point.x(), point.y(), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::ShiftModifier));
        // The move, if any, is done here: the dragging side must not delete again.
        AEvent->setDropAction(Qt::CopyAction);
        AEvent->accept();
        return;
    }
    if (FDropFilesAccepted && data->hasUrls()) {
        QStringList files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        if (!files.isEmpty() && FEvents.OnDropFiles)
            FEvents.OnDropFiles(this, point, files);
        AEvent->acceptProposedAction();
        return;
    }
    if (data->hasText() && !ReadOnly() && FOptions.Contains(eoDragDropEditing)) {
        // Text from another program is copied in at the drop point.
        const TInkoryTextPosition at = PixelsToTextPosition(point.x(), point.y());
        SetTextPositionAndSelection(at, at, at);
        InsertText(data->text());
        AEvent->setDropAction(Qt::CopyAction);
        AEvent->accept();
        return;
    }
    AEvent->ignore();
}
