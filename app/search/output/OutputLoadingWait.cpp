/*
 * Shows a wait window once work has outlasted a delay counted from construction. The timer in Run
 * and each Step go through the same check, so work that ends sooner shows no window.
 */
#include "app/search/output/OutputLoadingWait.h"

#include "app/foundation/dialogs/ProgressDialog.h"

#include <QCoreApplication>

TDelayedProgress::TDelayedProgress(QWidget* AOwner, const QString& AMessage, int ADelayMilliseconds)
    : FOwner(AOwner)
    , FMessage(AMessage)
    , FDelay(ADelayMilliseconds)
{
    FClock.start();
}

TDelayedProgress::~TDelayedProgress() = default;

bool TDelayedProgress::Shown() const
{
    return FDialog != nullptr;
}

void TDelayedProgress::ShowWhenDue()
{
    if (FDialog || FClock.elapsed() < FDelay)
        return;
    FDialog = std::make_unique<TProgressDialog>(FOwner.data(), FMessage, false, false);
    FDialog->show();
}

void TDelayedProgress::Step()
{
    // Events are served only once the window is up; before that, no user input can come in between
    // two steps.
    ShowWhenDue();
    if (FDialog)
        QCoreApplication::processEvents();
}
