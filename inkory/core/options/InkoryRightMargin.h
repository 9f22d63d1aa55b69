#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

// Position: a column.
// clang-format off
#define INKORY_RIGHT_MARGIN_FIELDS(X) \
    X(Notify, Copied, bool, Visible, true) \
    X(Notify, Copied, int, Position, 80) \
    X(Plain, Copied, TInkoryRightMarginOptions, Options, rmoMouseMove, rmoShowMovingHint) \
    X(Plain, Copied, TCursor, Cursor, Qt::SplitHCursor)
// clang-format on

// The right-margin line at column Position.
class TInkoryRightMargin : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryRightMargin(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_RIGHT_MARGIN_FIELDS)
    void SetOption(TInkoryRightMarginOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    // Run time, kept by the control's mouse code.
    bool MouseOver = false;
    bool Moving = false;
    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryRightMargin, INKORY_RIGHT_MARGIN_FIELDS)
};
