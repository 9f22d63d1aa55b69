#pragma once

#include "inkory/core/util/InkoryKeys.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Persistent.h"

#include <memory>
#include <vector>

class TInkoryGlyph;

// Editing all occurrences of a word inside a selected block at once: the settings and
// the run-time state of such an edit. Positions are text positions (Char from 1, Line
// from 0); ends are exclusive.
class TInkorySyncEdit : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySyncEdit(QObject* AOwner = nullptr);
    ~TInkorySyncEdit() override;
    void Assign(TPersistent* ASource) override; // Active, ShortCut, Activator; then notifies

    TInkoryGlyph* Activator() const { return FActivator.get(); }
    void SetActivator(TInkoryGlyph* AValue);
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    TInkorySyncEditOptions Options() const { return FOptions; }
    void SetOptions(TInkorySyncEditOptions AValue) { FOptions = AValue; }
    void SetOption(TInkorySyncEditOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut AValue) { FShortCut = AValue; }

    // A sync edit is in progress. The writer notifies even when the value is unchanged.
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    void Abort() { FVisible = false; } // ends the edit without notification

    bool IsTextPositionInEdit(const TInkoryTextPosition& ATextPosition) const;
    bool IsTextPositionInBlock(const TInkoryTextPosition& ATextPosition) const;
    void MoveBeginPositionChar(int ACount) { FEditBeginPosition.Char += ACount; }
    void MoveEndPositionChar(int ACount) { FEditEndPosition.Char += ACount; }
    void ClearSyncItems() { FSyncItems.clear(); }

    // Run-time state, kept by the control's editing code.
    TInkoryTextPosition BlockBeginPosition() const { return FBlockBeginPosition; }
    void SetBlockBeginPosition(const TInkoryTextPosition& AValue) { FBlockBeginPosition = AValue; }
    TInkoryTextPosition BlockEndPosition() const { return FBlockEndPosition; }
    void SetBlockEndPosition(const TInkoryTextPosition& AValue) { FBlockEndPosition = AValue; }
    bool BlockSelected() const { return FBlockSelected; }
    void SetBlockSelected(bool AValue) { FBlockSelected = AValue; }
    TInkoryTextPosition EditBeginPosition() const { return FEditBeginPosition; }
    void SetEditBeginPosition(const TInkoryTextPosition& AValue) { FEditBeginPosition = AValue; }
    TInkoryTextPosition EditEndPosition() const { return FEditEndPosition; }
    void SetEditEndPosition(const TInkoryTextPosition& AValue) { FEditEndPosition = AValue; }
    int EditWidth() const { return FEditWidth; }
    void SetEditWidth(int AValue) { FEditWidth = AValue; }
    bool InEditor() const { return FInEditor; }
    void SetInEditor(bool AValue) { FInEditor = AValue; }
    // Positions of the other occurrences of the edited word.
    std::vector<TInkoryTextPosition>& SyncItems() { return FSyncItems; }
    const std::vector<TInkoryTextPosition>& SyncItems() const { return FSyncItems; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    std::unique_ptr<TInkoryGlyph> FActivator;
    bool FActive = true;
    TInkoryTextPosition FBlockBeginPosition;
    TInkoryTextPosition FBlockEndPosition;
    bool FBlockSelected = false;
    TInkoryTextPosition FEditBeginPosition;
    TInkoryTextPosition FEditEndPosition;
    int FEditWidth = 0;
    bool FInEditor = false;
    TInkorySyncEditOptions FOptions { seCaseSensitive };
    TShortCut FShortCut = scCtrl + scShift + 'J'; // 24650
    std::vector<TInkoryTextPosition> FSyncItems;
    bool FVisible = false;
};
