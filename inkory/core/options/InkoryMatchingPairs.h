#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// Highlighting of the token pair around the caret. No change event: plain stores.
class TInkoryMatchingPairs : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMatchingPairs(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // Active and AutoComplete, not Options

    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool AValue) { FAutoComplete = AValue; }
    TInkoryMatchingPairOptions Options() const { return FOptions; }
    void SetOptions(TInkoryMatchingPairOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryMatchingPairOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

private:
    bool FActive = true;
    bool FAutoComplete = false;
    TInkoryMatchingPairOptions FOptions { mpoUseMatchedColor };
};
