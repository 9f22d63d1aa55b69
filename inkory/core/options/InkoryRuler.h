#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

// The column ruler above the text.
class TInkoryRuler : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryRuler(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider); // Height by MulDiv

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    int Height() const { return FHeight; }
    void SetHeight(int AValue);
    TInkoryRulerOptions Options() const { return FOptions; }
    void SetOptions(TInkoryRulerOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryRulerOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    bool Moving = false; // run time: a drag in the ruler is in progress
    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TCursor FCursor = crDefault;
    int FHeight = 18;
    TInkoryRulerOptions FOptions { roShowGuideLine, roShowSelection };
    bool FVisible = false;
};
