#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>

// One hit of a search: EndTextPosition is just after its last character.
struct TInkorySearchItem {
    TInkoryTextPosition BeginTextPosition;
    TInkoryTextPosition EndTextPosition;
};

// A comment of the text, for searches that ignore comments: from Begin up to, not
// including, End.
struct TInkoryCommentRange {
    TInkoryTextPosition Begin;
    TInkoryTextPosition End;
};

// The budget of one walk over a text (find all, replace all, highlight rules): each
// regular-expression call is bounded by the library's limits, and the walk as a whole by
// a deadline and a cancel flag that another thread may raise. A walk that runs out ends
// with the limit-exceeded status and keeps what it found. Without an explicit budget the
// deadline grows with the text: one second plus 50 ms per million characters.
class TInkorySearchWalk {
public:
    using TClock = std::chrono::steady_clock;

    explicit TInkorySearchWalk(
        const std::atomic<bool>* ACancel = nullptr, std::chrono::milliseconds ABudget = std::chrono::milliseconds(0))
        : FBudget(ABudget)
        , FCancel(ACancel)
    {
    }

    // Starts the clock for a text of ATextLength characters.
    void Start(qint64 ATextLength)
    {
        const auto budget = FBudget.count() > 0 ? FBudget : std::chrono::milliseconds(1000 + ATextLength / 20000);
        FDeadline = TClock::now() + budget;
    }
    bool Cancelled() const { return FCancel && FCancel->load(std::memory_order_relaxed); }
    bool Exhausted() const { return Cancelled() || TClock::now() >= FDeadline; }

private:
    std::chrono::milliseconds FBudget;
    const std::atomic<bool>* FCancel;
    TClock::time_point FDeadline = TClock::time_point::max();
};
