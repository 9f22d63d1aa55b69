// Qt's key, input-method, mouse and drop events delivered to the control's handlers.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "inkory/core/options/InkoryTabs.h"

#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

bool IsModifierKey(int AKey)
{
    return AKey == Qt::Key_Control || AKey == Qt::Key_Shift || AKey == Qt::Key_Alt || AKey == Qt::Key_Meta
        || AKey == Qt::Key_AltGr;
}

bool IsTypedText(const QKeyEvent* AEvent)
{
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier))
        return false;
    const QString text = AEvent->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

TMouseButton MouseButtonOf(Qt::MouseButton AButton)
{
    switch (AButton) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

} // namespace

bool TCustomInkory::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ShortcutOverride: {
        // Bound keys and typing belong to the control, before the application's shortcuts.
        auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        std::uint16_t key = 0;
        TShiftState shift;
        const bool mapped = KeyEventToVirtualKey(*keyEvent, key, shift);
        if (!WantsKey(keyEvent))
            break;
        // A key is bound when a binding starts with it or completes a pending first key.
        // While the completion list shows, every key is its own.
        if ((mapped
                && (FKeyCommands->FindShortcut(ShortCut(key, shift)) >= 0
                    || FKeyCommands->FindKeyCodes(FLast.Key, FLast.ShiftState, key, shift) >= 0
                    || ShortCut(key, shift) == FCompletionProposal->ShortCut))
            || IsTypedText(keyEvent)
            || (FCompletionProposalPopupWindow && FCompletionProposalPopupWindow->isVisible())) {
            AEvent->accept();
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        FreeCompletionProposalPopup();
        break;
    case QEvent::KeyPress: {
        // Tab and Shift+Tab are editing keys here, not focus moves, while the control wants tabs.
        auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        if (FTabs->WantTabs() && (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
            && !keyEvent->modifiers().testFlag(Qt::ControlModifier)
            && !keyEvent->modifiers().testFlag(Qt::AltModifier)) {
            keyPressEvent(keyEvent);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::event(AEvent);
}

// One Qt key event carries both stages of a key: the key down, which may run a bound
// command, and the characters it typed, which follow as typed characters (dropped once
// when the key already ran a command).
// Tab and Enter belong to the control only while it wants them; otherwise they move the
// focus or press a dialog's default button.
bool TCustomInkory::WantsKey(const QKeyEvent* AEvent) const
{
    switch (AEvent->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return FTabs->WantTabs();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FState.WantReturns;
    default:
        return true;
    }
}

void TCustomInkory::keyPressEvent(QKeyEvent* AEvent)
{
    if (!WantsKey(AEvent)) {
        AEvent->ignore();
        return;
    }
    std::uint16_t key = 0;
    TShiftState shift;
    bool unused = true; // no command took the key
    if (KeyEventToVirtualKey(*AEvent, key, shift)) {
        TrackHeldKey(key, true);
        KeyDown(key, shift);
        unused = key != 0;
    } else
        FState.Flags.Exclude(sfIgnoreNextChar); // an unknown key runs no command
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers();
    // With Ctrl alone a key types nothing (Qt reports AltGr as Ctrl+Alt, or apart): a Ctrl
    // key that ran no command goes on to the window, whose commands may be bound to it
    // (Ctrl+Num + would otherwise type a "+").
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        FState.Flags.Exclude(sfIgnoreNextChar); // no character follows
        if (unused && !IsModifierKey(AEvent->key())) {
            AEvent->ignore();
            return;
        }
    } else if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier))
        for (const QChar c : AEvent->text()) // with Alt alone a key types nothing, as a system key
            ProcessCharMessage(c);
    AEvent->accept();
}

void TCustomInkory::keyReleaseEvent(QKeyEvent* AEvent)
{
    std::uint16_t key = 0;
    TShiftState shift;
    if (KeyEventToVirtualKey(*AEvent, key, shift)) {
        if (!AEvent->isAutoRepeat())
            TrackHeldKey(key, false);
        KeyUp(key, shift);
    }
    AEvent->accept();
}

// Committed input-method text is typed, character by character, like keyboard input.
void TCustomInkory::inputMethodEvent(QInputMethodEvent* AEvent)
{
    const QString text = AEvent->commitString();
    for (const QChar c : text) {
        QChar key = c;
        CommandProcessor(TKeyCommands::Char, key, nullptr);
    }
    RepositionCompletionProposalPopup();
    AEvent->accept();
}

// Qt grabs the mouse for the widget that took the press until every button is up, which
// stands in for capturing it.
void TCustomInkory::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint position = AEvent->position().toPoint();
    MouseDown(MouseButtonOf(AEvent->button()), ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons()), position.x(),
        position.y());
}

void TCustomInkory::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const QPoint position = AEvent->position().toPoint();
    MouseUp(MouseButtonOf(AEvent->button()), ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons()), position.x(),
        position.y());
}

void TCustomInkory::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint position = AEvent->position().toPoint();
    MouseMove(ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons()), position.x(), position.y());
}

// The ghost row that shows where Ctrl+click would add a caret belongs to the focused control.
void TCustomInkory::focusOutEvent(QFocusEvent* AEvent)
{
    FHeldKeys.clear(); // their releases go to another window
    if (FMultiEdit.Position.Row != -1) {
        FMultiEdit.Position.Row = -1;
        Invalidate();
    }
    QAbstractScrollArea::focusOutEvent(AEvent);
}
