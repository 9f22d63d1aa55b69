/*
 * Shows the progress of work that runs in the caller's own loop, and keeps the program's other
 * windows disabled from construction to destruction. The caller reports steps through SetProgress
 * or GaugeAddProgress, which now and then process events so that the window repaints and the
 * button reacts. Cancelling only sets a flag; nothing here stops the work. At the end Completed
 * turns the button into OK, and WaitUntilClosed holds the caller until it is clicked.
 */
#include "app/foundation/dialogs/ProgressDialog.h"

#include "app/foundation/dialogs/DialogTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TProgressDialog::TProgressDialog(
    QWidget* AOwner, int AMin, int AMax, const QString& AProgressMessage, bool AShowOutput, bool AShowButton)
    // No parent: disabling the owner's window would disable its child windows too.
    : TBaseDialog(nullptr)
{
    // CustomizeWindowHint with only the title hint leaves the close button off the title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Build(AOwner, AShowOutput, AShowButton);
    FMin = AMin;
    FValue = AMin;
    FMax = AMax;
    FProgressBar->setRange(AMin, AMax);
    FProgressBar->setValue(AMin);
    SetProgressMessage(AProgressMessage);
    UpdateBarStyle();
    FTickCount = QDateTime::currentMSecsSinceEpoch();
}

// Equal limits of 0 and 0 make the bar a busy indicator, for work whose length is not known.
TProgressDialog::TProgressDialog(QWidget* AOwner, const QString& AProgressMessage, bool AShowOutput, bool AShowButton)
    : TProgressDialog(AOwner, 0, 0, AProgressMessage, AShowOutput, AShowButton)
{
    FProgressBar->show();
    FGauge->hide();
    FTickCount = QDateTime::currentMSecsSinceEpoch();
}

void TProgressDialog::Build(QWidget* AOwner, bool AShowOutput, bool AShowButton)
{
    FOwner = AOwner;
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(DialogText("PleaseWait", "Please wait"));
    FLabelProgress = new QLabel(this);
    FLabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    FProgressBar = new QProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setTextVisible(false);
    FGauge = new QProgressBar(this);
    FGauge->setObjectName(QStringLiteral("Gauge"));
    FGauge->setRange(0, 100);
    FGauge->setFormat(QStringLiteral("%p%"));
    FGauge->hide();
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setVisible(AShowOutput);
    FButton = new QPushButton(DialogText("Cancel", "Cancel"), this);
    FButton->setObjectName(QStringLiteral("ButtonCancel"));
    FButton->installEventFilter(this);
    connect(FButton, &QPushButton::clicked, this, &TProgressDialog::ButtonClicked);
    FPanelButton = new QWidget(this);
    auto* buttonLayout = new QHBoxLayout(FPanelButton);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch();
    buttonLayout->addWidget(FButton);
    FPanelButton->setVisible(AShowButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLabelProgress);
    layout->addWidget(FProgressBar);
    layout->addWidget(FGauge);
    // Without output the buttons sit right under the bar.
    if (AShowOutput) {
        layout->addWidget(FMemo, 1);
        layout->addWidget(FPanelButton);
    } else {
        layout->addWidget(FPanelButton);
        layout->addWidget(FMemo);
    }
    // A fixed size makes the dialog follow its contents and keeps the user from resizing it; with
    // output it can be enlarged to read more.
    layout->setSizeConstraint(AShowOutput ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);

    // No other window of the program takes input while the work runs.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isEnabled() && !window->isAncestorOf(this)) {
            // Only windows that were enabled are disabled and remembered, so the destructor does
            // not enable one that was already disabled before.
            window->setEnabled(false);
            FDisabledWindows.append(window);
        }
    FTranslateOverride = false; // the language file only, no override file here
    Translate();
    adjustSize(); // as large as its contents, not the base dialog's default
    setWindowModality(Qt::ApplicationModal);
    // Override cursors form a stack, so this one has to be taken off exactly once;
    // FCursorOverridden records whether that is still to be done.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorOverridden = true;
}

TProgressDialog::~TProgressDialog()
{
    // A window may have been destroyed while the work ran; its QPointer is then null and is passed
    // over.
    for (const QPointer<QWidget>& window : FDisabledWindows)
        if (window)
            window->setEnabled(true);
    if (FCursorOverridden)
        QApplication::restoreOverrideCursor();
}

void TProgressDialog::showEvent(QShowEvent* AEvent)
{
    TBaseDialog::showEvent(AEvent);
    // Centred on the owner's window.
    if (QWidget* owner = FOwner ? FOwner->window() : nullptr) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TProgressDialog::SetGaugeTextToPrint(const QString& AValue)
{
    FGaugeTextToPrint = AValue;
    FGauge->setFormat(AValue.isEmpty() ? QStringLiteral("%p%") : AValue);
}

bool TProgressDialog::IsMarquee() const
{
    return FProgressBar->minimum() == 0 && FProgressBar->maximum() == 0;
}

// The real limits and value stay in FMin, FMax and FValue while the bar is busy. After 0 and 0,
// SetMax(10) therefore brings back a normal bar at the value last set.
void TProgressDialog::UpdateBarStyle()
{
    if (FMin == FMax) {
        FProgressBar->setRange(0, 0); // Qt's busy indicator
    } else {
        FProgressBar->setRange(FMin, FMax);
        FProgressBar->setValue(FValue);
    }
}

void TProgressDialog::SetMin(int AValue)
{
    if (AValue == FMin)
        return;
    FMin = AValue;
    UpdateBarStyle();
}

void TProgressDialog::SetMax(int AValue)
{
    if (AValue == FMax)
        return;
    FMax = AValue;
    UpdateBarStyle();
}

void TProgressDialog::SetValue(int AValue)
{
    if (AValue == FValue)
        return;
    FValue = AValue;
    // A busy bar has no position to set; the value is only stored and shown once the limits
    // differ.
    if (!IsMarquee())
        FProgressBar->setValue(AValue);
}

void TProgressDialog::SetProgressMessage(const QString& AValue)
{
    if (AValue == FProgressMessage)
        return;
    FProgressMessage = AValue;
    FLabelProgress->setText(AValue);
    // Painted at once, since a caller busy in its loop may not return to the event loop for a
    // while.
    FLabelProgress->repaint();
}

// An empty message leaves the present one in place.
void TProgressDialog::SetProgress(int AValue, const QString& AProgressMessage)
{
    SetValue(AValue);
    if (!AProgressMessage.isEmpty())
        SetProgressMessage(AProgressMessage);
    // Cancel must stay reachable while the caller works, without the caller's loop
    // paying for an event pass on every step.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most one event pass in 50 ms, about 20 a second. The pass can run other slots, the
    // button's included, before this method returns, so callers must expect their state to change
    // during the call.
    if (now - FProcessedAt >= 50) {
        FProcessedAt = now;
        QApplication::processEvents();
    }
}

void TProgressDialog::AddMemo(const QString& AText)
{
    FMemo->appendPlainText(AText);
}

// From here on a click on the same button confirms and no longer cancels.
void TProgressDialog::Completed()
{
    FIsOK = true;
    FButton->setText(DialogText("OK", "OK"));
}

void TProgressDialog::Maximized()
{
    // A busy bar cannot look full, so the limits are moved apart: 0 and 0 become 0 and 1, with the
    // value at 1. The new range has to reach the bar before the value, which would otherwise lie
    // outside it.
    if (FMin == FMax)
        FMax = FMin + 1;
    UpdateBarStyle();
    FValue = FMax;
    FProgressBar->setValue(FMax);
}

// Before Completed a click records the cancel, and with FChangeCancelToOK also turns the button
// into OK, so that a second click confirms. After it a click emits OKClicked. The dialog is not
// hidden in either case.
void TProgressDialog::ButtonClicked()
{
    if (FIsOK) {
        FClosed = true;
        emit OKClicked();
        return;
    }
    FCancelled = true;
    if (FChangeCancelToOK)
        Completed();
}

void TProgressDialog::reject()
{
    // Esc is Cancel, never a way around the work.
    ButtonClicked();
}

// The event is refused in every case, so a close request cannot remove the dialog; before
// completion it counts as a click on Cancel.
void TProgressDialog::closeEvent(QCloseEvent* AEvent)
{
    AEvent->ignore();
    if (!FIsOK)
        ButtonClicked();
}

// Call Completed first: until FIsOK is set, a click does not emit the signal that ends the wait.
void TProgressDialog::WaitUntilClosed()
{
    if (FCursorOverridden) {
        QApplication::restoreOverrideCursor();
        // Cleared so that the destructor does not take a second cursor off the stack.
        FCursorOverridden = false;
    }
    // OK may already have been clicked during an event pass; its signal is gone by then and the
    // loop would wait for another.
    if (FClosed)
        return;
    QEventLoop loop;
    connect(this, &TProgressDialog::OKClicked, &loop, &QEventLoop::quit);
    // Quitting the application ends the wait too, or this inner loop would hold it up.
    connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
}

void TProgressDialog::SetGaugeMaximum(qint64 AValue)
{
    // At least 1, because GaugeAddProgress divides by it.
    FGaugeMaximum = std::max<qint64>(AValue, 1);
    FProgressBar->hide();
    FGauge->show();
}

void TProgressDialog::GaugeAddProgress(qint64 AAddValue)
{
    FGaugeValue += AAddValue;
    // Whole percents, rounded down: 1010 of 2000 gives 50. Amounts beyond the maximum stay at 100.
    const qint64 percent = std::clamp<qint64>(FGaugeValue * 100 / FGaugeMaximum, 0, 100);
    if (percent == FGaugePercentDone)
        return;
    FGaugePercentDone = percent;
    FGauge->setValue(int(percent));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Events are processed at most once a second, and only on a call that changes the percent; the
    // early return above skips them.
    if (now - FTickCount >= 1000) {
        FTickCount = now;
        QApplication::processEvents();
    }
}

bool TProgressDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The button shows the ordinary arrow over the hourglass.
    if (AObject == FButton && FCursorOverridden) {
        // Changes the cursor on top of the stack and adds none, so a single restore is still
        // enough.
        if (AEvent->type() == QEvent::Enter)
            QApplication::changeOverrideCursor(Qt::ArrowCursor);
        else if (AEvent->type() == QEvent::Leave)
            QApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    return TBaseDialog::eventFilter(AObject, AEvent);
}
