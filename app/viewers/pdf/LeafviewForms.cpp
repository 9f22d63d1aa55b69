// The viewer's side of form filling: mouse and keys offered to the form-fill layer first,
// the focused field drawn over its page, the clipboard commands of field text, and the
// render thread's copy of the document brought up to date after a change.
#include "app/viewers/pdf/Leafview.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {
const QColor KFormSelectionColor(204, 204, 255);
}

// Must run before events are offered to the layer. Without these handlers FFormFieldFocused would
// never follow the focus, so keys would not reach the field, and a combo box could not open its
// list. The lambdas hold this, so they must not be called once the viewer is gone.
void TCustomLeafview::ConnectFormFill()
{
    FFormFill.OnInvalidate = [this](int APage, const QRectF& ARect) { DoFormInvalidate(APage, ARect); };
    FFormFill.OnFieldFocus = [this](bool AFocused) { DoFormFieldFocus(AFocused); };
    FFormFill.OnChanged = [this](bool ARendered) { FormChanged(ARendered); };
    FFormFill.OnChooseItems = [this](int APage, const TPdfFormField& AField, QList<int>& AChoices) {
        return ChooseFormItems(APage, AField, AChoices);
    };
}

void TCustomLeafview::SetAllowFormFieldEdit(bool AValue)
{
    FAllowFormFieldEdit = AValue;
    // Leaves the field in the ordinary way, so text already typed is still rendered into the page.
    if (!AValue)
        FFormFill.FormEventKillFocus();
}

void TCustomLeafview::DoFormInvalidate(int APage, const QRectF& ARect)
{
    if (!IsPageIndexValid(APage))
        return;
    // An empty rectangle stands for the whole page; Toggle() sends one, and so does leaving a
    // field that can no longer be found.
    if (ARect.isEmpty()) {
        viewport()->update(PageRect(APage));
        return;
    }
    // Rounds outwards and adds two pixels, enough for the field's frame and for the dotted focus
    // frame, which lies one pixel outside the area.
    viewport()->update(PageToDevice(APage).mapRect(ARect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void TCustomLeafview::DoFormFieldFocus(bool AFocused)
{
    if (AFocused)
        ClearSelection();
    // Follows the layer's focus and decides whether keys, shortcuts, clipboard commands and
    // painting concern a field. Moving from one field to another sets it to false and then to
    // true.
    FFormFieldFocused = AFocused;
}

void TCustomLeafview::FormChanged(bool ARendered)
{
    SetModified(true);
    // While text is typed the field is drawn here; the pages are drawn again once the
    // field is left or a button or choice changed.
    if (!ARendered || FFormRenderPending)
        return;
    // Joins the changes of one event into a single refresh: clicking a check box after typing
    // reports two rendered changes but saves the document once. The zero timer runs after the
    // current handler has returned, so the document is not saved in the middle of the layer's
    // work.
    FFormRenderPending = true;
    QTimer::singleShot(0, this, [this] { RefreshFormRendering(); });
}

// Saves the changed document to memory and opens the renderer on those bytes, since the renderer
// works on a copy of its own.
void TCustomLeafview::RefreshFormRendering()
{
    // Cleared before the early returns, or a refresh that gave up would block all later ones.
    FFormRenderPending = false;
    if (!FPDFDocument.Active())
        return;
    const QByteArray data = FPDFDocument.SaveToData();
    if (data.isEmpty())
        return;
    // Keep what is on screen until the new images come, so the pages do not flash.
    for (int i = 0; i < FPageCount; ++i) {
        if (!FPageInfo[i].Visible)
            continue;
        // Must come before the cache is cleared. Only images of a whole page are kept; one made
        // for a clip would not cover the page.
        if (const QImage* image = FCache.object(KeyFor(i)); image && KeyFor(i).Clip.isEmpty())
            FFormStale.insert(i, *image);
    }
    FCache.clear();
    FLastRendered.clear();
    FRenderFilename.clear();
    FRenderData = data;
    FGeneration = FRenderer.Open(QString(), FRenderData, FRenderPassword);
    // Comes last, so that the requests meet the emptied cache and the newly opened data.
    RequestRenders();
    viewport()->update();
    emit FormRendered();
}

void TCustomLeafview::SetModified(bool AValue)
{
    // Called for every character typed, but the signal goes out only when the value really
    // changes.
    if (FModified == AValue)
        return;
    FModified = AValue;
    emit ModifiedChanged(AValue);
}

// Lets the application's own handler decide if there is one, and otherwise shows a menu below the
// field with the current choices checked. A false return leaves the field as it was.
bool TCustomLeafview::ChooseFormItems(int APage, const TPdfFormField& AField, QList<int>& AChoices)
{
    if (OnChooseFormItems)
        return OnChooseFormItems(AField, AChoices);
    if (AField.Choices.isEmpty() || !IsPageIndexValid(APage))
        return false;
    QMenu menu(this);
    const bool several = AField.Kind == fkListBox && AField.MultiSelect;
    for (int i = 0; i < AField.Choices.size(); ++i) {
        QAction* action = menu.addAction(AField.Choices[i]);
        // The index travels with the action, so entries with the same text stay distinct.
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(AField.Current.contains(i));
    }
    const QRect area = PageToDevice(APage).mapRect(AField.Area).toAlignedRect();
    menu.setMinimumWidth(area.width());
    // exec() waits for the user and gives null when the menu is dismissed.
    QAction* chosen = menu.exec(viewport()->mapToGlobal(area.bottomLeft()));
    if (!chosen)
        return false;
    const int index = chosen->data().toInt();
    // One pass through the menu switches one entry of a multiple choice: with 0 and 2 chosen,
    // picking 2 leaves 0, and picking 1 gives 0, 1, 2. In a single choice the picked entry
    // replaces the old one.
    if (several) {
        if (AChoices.contains(index))
            AChoices.removeAll(index);
        else
            AChoices.append(index);
        std::sort(AChoices.begin(), AChoices.end());
    } else {
        AChoices = { index };
    }
    return true;
}

// Mouse and keys ------------------------------------------------------------------------

bool TCustomLeafview::FormMousePress(QMouseEvent* AEvent)
{
    if (!FAllowFormFieldEdit || !IsPageIndexValid(FPageIndex))
        return false;
    // The page rectangles must be current before a point is matched to a page.
    if (FChanged)
        CalcPageRects();
    const QPoint point = AEvent->position().toPoint();
    const int page = GetPageIndexAt(point);
    // A press beside the pages ends the editing but is not taken, so the viewer still handles it.
    if (!IsPageIndexValid(page) || !PageRect(page).contains(point)) {
        FFormFill.FormEventKillFocus();
        return false;
    }
    const QPointF at = DeviceToPage(page, point);
    if (AEvent->button() == Qt::LeftButton) {
        const bool taken = AEvent->type() == QEvent::MouseButtonDblClick
            ? FFormFill.FormEventLButtonDoubleClick(page, at)
            : FFormFill.FormEventLButtonDown(page, at, AEvent->modifiers());
        if (taken) {
            SetPageIndex(page);
            // Later moves and the release then belong to the layer. A double click starts no drag,
            // which keeps the selected word from being changed by a small move.
            FFormDrag = AEvent->type() != QEvent::MouseButtonDblClick;
        }
        return taken;
    }
    if (AEvent->button() == Qt::RightButton) {
        // A right click focuses the field without toggling it or opening its list.
        const bool focused = FFormFill.FormEventFocus(page, at);
        if (focused)
            SetPageIndex(page);
        return FFormFill.FormEventRButtonDown(page, at) || focused;
    }
    return false;
}

bool TCustomLeafview::FormMouseMove(const QPoint& APoint, bool AButtonDown)
{
    if (!FAllowFormFieldEdit || !IsPageIndexValid(FPageIndex))
        return false;
    if (FChanged)
        CalcPageRects();
    // A drag ends with its button, also when its release went to a combo box's list.
    if (!AButtonDown)
        FFormDrag = false;
    // During a drag the page is that of the focused field, even with the pointer over another page
    // or beside it. Otherwise the selection would stop at the page's edge.
    const int page = FFormDrag ? FFormFill.FocusedPage() : GetPageIndexAt(APoint);
    if (!IsPageIndexValid(page) || (!FFormDrag && !PageRect(page).contains(APoint)))
        return FFormDrag;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (!FFormFill.FormEventMouseMove(page, DeviceToPage(page, APoint), AButtonDown && FFormDrag, shape))
        return FFormDrag;
    QToolTip::hideText();
    // Set only when it differs, as this runs on every move.
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
    return true;
}

bool TCustomLeafview::FormMouseRelease(QMouseEvent* AEvent)
{
    if (!FAllowFormFieldEdit || !IsPageIndexValid(FPageIndex))
        return false;
    const QPoint point = AEvent->position().toPoint();
    // The drag is over whatever happens below. A release that belongs to a press the layer took is
    // reported as taken, even if the focus was lost in between, so the viewer does not see half a
    // click.
    const bool drag = std::exchange(FFormDrag, false);
    const int page = drag ? FFormFill.FocusedPage() : GetPageIndexAt(point);
    if (!IsPageIndexValid(page))
        return drag;
    const QPointF at = DeviceToPage(page, point);
    const bool taken = AEvent->button() == Qt::RightButton ? FFormFill.FormEventRButtonUp(page, at)
                                                           : FFormFill.FormEventLButtonUp(page, at);
    return taken || drag;
}

// The layer sees the key first and says whether it took it; for the clipboard keys it only claims
// them, and the work is done here.
bool TCustomLeafview::FormKeyPress(QKeyEvent* AEvent)
{
    if (!FAllowFormFieldEdit || !FFormFieldFocused)
        return false;
    const auto modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (!FFormFill.FormEventKeyDown(AEvent->key(), modifiers, AEvent->text()))
        return false;
    // The layer took the key: the clipboard keys act on the focused field.
    const int key = AEvent->key();
    // Compares for exactly this modifier, so a combination such as Ctrl+Shift+C starts no
    // clipboard command.
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if ((ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)))
        CopyFormTextToClipboard();
    else if ((ctrl && key == Qt::Key_X) || (shift && key == Qt::Key_Delete))
        CutFormTextToClipboard();
    else if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert))
        PasteFormTextFromClipboard();
    AEvent->accept();
    return true;
}

// Claims the keys a focused field may need before a window shortcut can use them. Those listed are
// claimed with or without Ctrl; other keys only when they type a printable character without Ctrl,
// so P goes to the field while Ctrl+P stays a shortcut. Alt combinations are left to the window.
bool TCustomLeafview::FormTakesShortcut(const QKeyEvent* AEvent)
{
    if (!FAllowFormFieldEdit || !FFormFieldFocused)
        return false;
    // Typing and editing keys belong to the field, not to the window's shortcuts.
    const auto modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::AltModifier)
        return false;
    switch (AEvent->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Space:
    case Qt::Key_F4:
        return true;
    default:
        break;
    }
    return !(modifiers & Qt::ControlModifier) && !AEvent->text().isEmpty() && AEvent->text().front().isPrint();
}

// Field text ----------------------------------------------------------------------------

void TCustomLeafview::SelectAllFormText()
{
    if (FFormFieldFocused && IsPageIndexValid(FPageIndex))
        FFormFill.SelectAllFormText();
}

void TCustomLeafview::CopyFormTextToClipboard()
{
    if (!FFormFieldFocused || !IsPageIndexValid(FPageIndex))
        return;
    const QString text = FFormFill.SelectedFormText();
    // An empty result, from no selection or a password field, leaves the clipboard as it is.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TCustomLeafview::CutFormTextToClipboard()
{
    // Stopping on an empty text also protects password fields: their selection reads as empty, so
    // it is not deleted without having been copied.
    if (!FFormFieldFocused || !IsPageIndexValid(FPageIndex) || FFormFill.SelectedFormText().isEmpty())
        return;
    CopyFormTextToClipboard();
    FFormFill.ReplaceFormSelection(QString());
}

void TCustomLeafview::PasteFormTextFromClipboard()
{
    if (!FFormFieldFocused || !IsPageIndexValid(FPageIndex))
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasText())
        FFormFill.ReplaceFormSelection(data->text());
}

// Draws the focused field over the rendered page, whose image does not yet show text that is still
// being typed.
void TCustomLeafview::PaintFormField(QPainter& APainter)
{
    const int page = FFormFill.FocusedPage();
    if (!FFormFieldFocused || !IsPageIndexValid(page) || !FPageInfo[page].Visible)
        return;
    const TPdfFormField* field = FFormFill.FocusedField();
    if (!field)
        return;
    const QTransform transform = PageToDevice(page);
    if (field->TakesText() && !field->ReadOnly) {
        APainter.save();
        APainter.setRenderHint(QPainter::TextAntialiasing);
        APainter.setTransform(transform);
        // Uses the layer's live text and caret. The caret shows only while the viewer itself has
        // the keyboard focus.
        TFormTextLayout(*field, FFormFill.FormText(), FFormFill.FormCaret())
            .Paint(APainter, FFormFill.FormCaret(), FFormFill.FormAnchor(), hasFocus());
        APainter.restore();
        // Comes after Paint(), whose white background would cover the selection, and after
        // restore(), so the painter no longer has the page transform set above.
        DrawHighlightRects(APainter, page, FFormFill.FormSelectedRects(), KFormSelectionColor);
        return;
    }
    // Buttons and choices show the focus as a dotted frame.
    QPen pen(Qt::DotLine);
    pen.setColor(QColor(0, 120, 215));
    APainter.setPen(pen);
    APainter.setBrush(Qt::NoBrush);
    // The area is mapped first and widened afterwards, so the frame stays one pixel outside the
    // field at any zoom.
    APainter.drawRect(transform.mapRect(field->Area).adjusted(-1, -1, 1, 1));
}
