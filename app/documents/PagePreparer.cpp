/*
 * Prepares queued pages one per timer tick, in the order added, so the event loop runs between
 * them.
 */
#include "app/documents/PagePreparer.h"

#include "app/documents/TabSheet.h"

namespace {

constexpr int BusyRetry = 50; // ms between two looks while the manager is busy

} // namespace

TPagePreparer::TPagePreparer(std::function<bool()> AReady, std::function<void(TsTabSheet*)> APrepare)
    : FReady(std::move(AReady))
    , FPrepare(std::move(APrepare))
{
    connect(&FTimer, &QTimer::timeout, this, [this] { Next(); });
}

void TPagePreparer::Add(TsTabSheet* ATabSheet)
{
    FPages.emplace_back(ATabSheet);
    // A running timer is left alone, so a new page does not cut a busy wait short.
    if (!FTimer.isActive())
        FTimer.start(0);
}

void TPagePreparer::Next()
{
    if (!FReady()) {
        FTimer.start(BusyRetry);
        return;
    }
    FTimer.setInterval(0);
    while (!FPages.empty()) {
        const QPointer<TsTabSheet> page = FPages.front();
        // Removed before FPrepare runs, so a nested Next cannot take the same page again.
        FPages.pop_front();
        if (page) {
            FPrepare(page);
            break;
        }
    }
    if (FPages.empty())
        FTimer.stop();
}
