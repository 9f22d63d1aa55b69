#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// Undo grouping and whether the undo list survives saving. No change event.
class TInkoryUndo : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUndo(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TInkoryUndoOptions Options() const { return FOptions; }
    void SetOptions(TInkoryUndoOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryUndoOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

private:
    TInkoryUndoOptions FOptions { uoGroupUndo };
};
