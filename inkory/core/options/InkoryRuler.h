#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_RULER_FIELDS(X) \
    X(Plain, Copied, TCursor, Cursor, crDefault) \
    X(Notify, Copied, int, Height, 18) \
    X(Notify, Copied, bool, Visible, false) \
    X(Plain, Copied, TInkoryRulerOptions, Options, roShowGuideLine, roShowSelection)
// clang-format on

// The column ruler above the text.
class TInkoryRuler : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryRuler(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider); // Height by MulDiv

    INKORY_OPTION_ACCESSORS(INKORY_RULER_FIELDS)
    void SetOption(TInkoryRulerOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    bool Moving = false; // run time: a drag in the ruler is in progress
    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryRuler, INKORY_RULER_FIELDS)
};
