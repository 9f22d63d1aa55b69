#include "inkory/core/buffer/UTF8WithoutBOM.h"

#include <atomic>
#include <memory>

namespace {
// Made without a lock and published by compare-and-exchange; a thread that loses the
// race frees its own instance. The holder frees the winner when the program ends.
struct TInstanceHolder {
    std::atomic<TUTF8WithoutBOM*> Instance { nullptr };
    ~TInstanceHolder() { std::unique_ptr<TUTF8WithoutBOM> owned(Instance.exchange(nullptr)); }
};
TInstanceHolder Holder;
} // namespace

TUTF8WithoutBOM* UTF8WithoutBOM()
{
    if (TUTF8WithoutBOM* existing = Holder.Instance.load(std::memory_order_acquire))
        return existing;
    auto created = std::make_unique<TUTF8WithoutBOM>();
    TUTF8WithoutBOM* expected = nullptr;
    if (Holder.Instance.compare_exchange_strong(expected, created.get(), std::memory_order_acq_rel))
        return created.release();
    return expected;
}
