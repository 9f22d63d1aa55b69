/*
 * Holds the tab settings and the handler for their change notifications. One macro list feeds both
 * the accessors and the fields; the width is a Custom entry, so its setter is written by hand to
 * enforce the range.
 */
#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// Width: in columns, clamped to 1..256.
// clang-format off
#define INKORY_TABS_FIELDS(X) \
    X(Notify, Copied, TInkoryTabOptions, Options, toColumns, toSelectedBlockIndent) \
    X(Notify, Copied, bool, WantTabs, true) \
    X(Custom, Copied, int, Width, 2)
// clang-format on

class TInkoryTabs : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryTabs(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_TABS_FIELDS)
    void SetOption(TInkoryTabOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    // May stay empty; DoChange then does nothing.
    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryTabs, INKORY_TABS_FIELDS)
};
