#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_UNDO_FIELDS(X) \
    X(Plain, Copied, TInkoryUndoOptions, Options, uoGroupUndo)
// clang-format on

// Undo grouping and whether the undo list survives saving. No change event.
class TInkoryUndo : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUndo(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_UNDO_FIELDS)
    void SetOption(TInkoryUndoOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

private:
    INKORY_OPTION_FIELDS(TInkoryUndo, INKORY_UNDO_FIELDS)
};
