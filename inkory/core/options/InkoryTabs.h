#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

class TInkoryTabs : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryTabs(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TInkoryTabOptions Options() const { return FOptions; }
    void SetOptions(TInkoryTabOptions AValue);
    void SetOption(TInkoryTabOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool AValue);
    int Width() const { return FWidth; } // columns
    void SetWidth(int AValue); // clamped to 1..256

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TInkoryTabOptions FOptions { toColumns, toSelectedBlockIndent };
    bool FWantTabs = true;
    int FWidth = 2;
};
