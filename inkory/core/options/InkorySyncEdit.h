#pragma once

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryKeys.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Persistent.h"

#include <vector>

// Assign copies Active, ShortCut and Activator, then notifies. Visible: a sync edit is in
// progress; its setter notifies even when the value is unchanged. The positions and the
// rest below are run-time state, kept by the control's editing code.
// clang-format off
#define INKORY_SYNC_EDIT_FIELDS(X) \
    X(Plain, Copied, bool, Active, true) \
    X(Plain, Copied, TShortCut, ShortCut, scCtrl + scShift + 'J') \
    X(Owned, Copied, TInkoryGlyph, Activator) \
    X(Plain, Kept, TInkorySyncEditOptions, Options, seCaseSensitive) \
    X(Always, Kept, bool, Visible, false) \
    X(Plain, Kept, TInkoryTextPosition, BlockBeginPosition) \
    X(Plain, Kept, TInkoryTextPosition, BlockEndPosition) \
    X(Plain, Kept, bool, BlockSelected, false) \
    X(Plain, Kept, TInkoryTextPosition, EditBeginPosition) \
    X(Plain, Kept, TInkoryTextPosition, EditEndPosition) \
    X(Plain, Kept, int, EditWidth, 0) \
    X(Plain, Kept, bool, InEditor, false)
// clang-format on

// Editing all occurrences of a word inside a selected block at once: the settings and
// the run-time state of such an edit. Positions are text positions (Char from 1, Line
// from 0); ends are exclusive.
class TInkorySyncEdit : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySyncEdit(QObject* AOwner = nullptr);
    ~TInkorySyncEdit() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_SYNC_EDIT_FIELDS)
    void SetOption(TInkorySyncEditOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    void Abort() { FVisible = false; } // ends the edit without notification

    bool IsTextPositionInEdit(const TInkoryTextPosition& ATextPosition) const;
    bool IsTextPositionInBlock(const TInkoryTextPosition& ATextPosition) const;
    void MoveBeginPositionChar(int ACount) { FEditBeginPosition.Char += ACount; }
    void MoveEndPositionChar(int ACount) { FEditEndPosition.Char += ACount; }
    void ClearSyncItems() { FSyncItems.clear(); }

    // Positions of the other occurrences of the edited word.
    std::vector<TInkoryTextPosition>& SyncItems() { return FSyncItems; }
    const std::vector<TInkoryTextPosition>& SyncItems() const { return FSyncItems; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    INKORY_OPTION_FIELDS(TInkorySyncEdit, INKORY_SYNC_EDIT_FIELDS)
    std::vector<TInkoryTextPosition> FSyncItems;
};
