#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_MATCHING_PAIRS_FIELDS(X) \
    X(Plain, Copied, bool, Active, true) \
    X(Plain, Copied, bool, AutoComplete, false) \
    X(Plain, Kept, TInkoryMatchingPairOptions, Options, mpoUseMatchedColor)
// clang-format on

// Highlighting of the token pair around the caret. No change event: plain stores.
class TInkoryMatchingPairs : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMatchingPairs(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // Active and AutoComplete, not Options

    INKORY_OPTION_ACCESSORS(INKORY_MATCHING_PAIRS_FIELDS)
    void SetOption(TInkoryMatchingPairOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

private:
    INKORY_OPTION_FIELDS(TInkoryMatchingPairs, INKORY_MATCHING_PAIRS_FIELDS)
};
