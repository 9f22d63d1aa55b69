// The application-wide message hook: action states follow input, the poll timer follows
// the application's activation, minimising may go to the tray, hints go to the status bar.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TimerActive.h"

#include "app/documents/Editor.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

// A document manager's "state changed" request, posted and merged (one per round).
const QEvent::Type UpdateActionsEvent = QEvent::Type(QEvent::User + 100);

bool ChangesActionState(QEvent::Type AType)
{
    switch (AType) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TMainForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ShortcutOverride && CompletionPopupVisible()) {
        AEvent->accept(); // the key goes to the completion list
        return true;
    }
    if (AWatched->isWidgetType() && ChangesActionState(AEvent->type()) && !FProcessingEventHandler && FEditor
        && !FEditor->Processing() && !FUpdatePending) {
        // One refresh once the input is handled, however many events came meanwhile.
        FUpdatePending = true;
        QTimer::singleShot(0, this, [this] {
            FUpdatePending = false;
            UpdateActionStates();
        });
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TMainForm::PostUpdateActions()
{
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    QCoreApplication::postEvent(this, new QEvent(UpdateActionsEvent));
}

bool TMainForm::event(QEvent* AEvent)
{
    if (AEvent->type() == UpdateActionsEvent) {
        FUpdatePending = false;
        if (!FProcessingEventHandler)
            UpdateActionStates();
        return true;
    }
    if (AEvent->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(AEvent)->tip();
        if (FStatusBarShowHints && OptionsContainer()->StatusBarShowHints() && statusBar()->isVisible())
            statusBar()->showMessage(tip);
        return true;
    }
    return QMainWindow::event(AEvent);
}

void TMainForm::ApplicationStateChanged()
{
    // Files are polled only while the program has the focus, and once when it gets it.
    const bool active = FProgramStarted && OptionsContainer()->PollFileChanges()
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
    SetTimerActive(FTimer, active);
    if (active)
        CheckFileDateTimes();
}

void TMainForm::changeEvent(QEvent* AEvent)
{
    QMainWindow::changeEvent(AEvent);
    if (AEvent->type() == QEvent::WindowStateChange && isMinimized()
        && !(static_cast<QWindowStateChangeEvent*>(AEvent)->oldState() & Qt::WindowMinimized))
        MinimizeToSystemTray();
}

void TMainForm::MinimizeToSystemTray()
{
    // Without a tray the window minimises as usual, so it can always be found again.
    if (!OptionsContainer()->MinimizeToSystemTray() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    FTrayIcon->show();
    QTimer::singleShot(0, this, [this] {
        if (FTrayIcon->isVisible())
            hide();
    });
}

void TMainForm::TrayIconClick()
{
    if (!FTrayIcon->isVisible())
        return;
    showNormal();
    raise();
    activateWindow();
    FTrayIcon->hide();
}
