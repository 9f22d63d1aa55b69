#pragma once

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_ACTIVE_LINE_FIELDS(X) \
    X(Notify, Copied, bool, Visible, true) \
    X(Owned, Copied, TInkoryGlyph, Indicator)
// clang-format on

// How the line that holds the caret is marked: highlighted, and optionally with an
// indicator glyph in the left margin (hidden by default).
class TInkoryActiveLine : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryActiveLine(QObject* AOwner = nullptr);
    ~TInkoryActiveLine() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_ACTIVE_LINE_FIELDS)

    // Also handed to the indicator glyph.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryActiveLine, INKORY_ACTIVE_LINE_FIELDS)
};
