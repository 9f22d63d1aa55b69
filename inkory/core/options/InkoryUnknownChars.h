#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// ReplaceChar: a single-byte character.
// clang-format off
#define INKORY_UNKNOWN_CHARS_FIELDS(X) \
    X(Plain, Copied, char, ReplaceChar, '?') \
    X(Notify, Copied, bool, Visible, true)
// clang-format on

// Characters the document's encoding cannot hold are painted as ReplaceChar while Visible.
class TInkoryUnknownChars : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUnknownChars(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // both settings, no notification

    INKORY_OPTION_ACCESSORS(INKORY_UNKNOWN_CHARS_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryUnknownChars, INKORY_UNKNOWN_CHARS_FIELDS)
};
