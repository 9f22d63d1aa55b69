#pragma once

#include "inkory/core/editing/InkoryUndoItem.h"

#include <memory>
#include <vector>

// Fixed block numbers: consecutive operations of one kind share the number, so that
// with grouped undo they are undone together. BeginBlock(0) hands out numbers from 11.
constexpr int InkoryUndoBlockIndent = 1; // tab key and block indentation
constexpr int InkoryUndoBlockUnindent = 2; // block unindentation and shift-tab
constexpr int InkoryUndoBlockTyping = 3; // a typed character
constexpr int InkoryUndoBlockLineBreak = 4;
constexpr int InkoryUndoBlockCaret = 5; // caret moves that record the selection
constexpr int InkoryUndoBlockMoveSelection = 6;
constexpr int InkoryUndoBlockKeywordCase = 7;
constexpr int InkoryUndoBlockMultiCaret = 8; // one command replayed on several carets

// A stack of change records (the undo list or the redo list of a control). Records
// carry a block number so that the records of one operation are undone together.
// Owns its records; PopItem hands the top record to the caller.
class TInkoryUndoList : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUndoList(QObject* AOwner = nullptr);
    ~TInkoryUndoList() override;
    void Assign(TPersistent* ASource) override;

    // Records nothing while locked. A block number of 0 takes the open block's number.
    void AddChange(TInkoryChangeReason AReason, const TInkoryTextPosition& ACaretPosition,
        const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
        const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber = 0);
    // Records a crReplaceLines record: ALines go back in place of the ACount lines from
    // ALine when it is applied.
    void AddLinesChange(const TInkoryTextPosition& ACaretPosition, int ALine, int ACount, TInkoryLineBlock ALines,
        int AChangeBlockNumber = 0);
    // Records a crPutLines record: ALines' texts go back in place of the lines they name
    // when it is applied, and caret and selection to APlace.
    void AddPutLinesChange(const TInkoryCaretPlace& APlace, TInkoryLinePuts ALines, int AChangeBlockNumber = 0);
    // Records a whole record, counted as AddChange counts one.
    void AddItem(std::unique_ptr<TInkoryUndoItem> AItem);
    // Puts AItem in place of the records above the first ACount; the changed flag keeps
    // what adding those records set.
    void ReplaceItemsAbove(int ACount, std::unique_ptr<TInkoryUndoItem> AItem);
    // Blocks nest; an inner BeginBlock joins the outer block whatever its number.
    void BeginBlock(int AChangeBlockNumber = 0);
    void EndBlock();
    void AddGroupBreak();
    void Clear();
    void Lock() { ++FLockCount; }
    void Unlock()
    {
        if (FLockCount > 0)
            --FLockCount;
    }

    void PushItem(std::unique_ptr<TInkoryUndoItem> AItem);
    std::unique_ptr<TInkoryUndoItem> PopItem(); // nullptr when empty
    TInkoryUndoItem* PeekItem() const; // nullptr when empty; stays in the list

    TInkoryChangeReason LastChangeReason() const;
    int LastChangeBlockNumber() const;
    QString LastChangeString() const;

    int BlockCount() const { return FBlockCount; }
    bool CanUndo() const { return !FItems.empty(); }
    bool Changed() const { return FChanged; }
    void SetChanged(bool AValue) { FChanged = AValue; }
    int ChangeCount() const { return FChangeCount; }
    bool InsideRedo() const { return FInsideRedo; }
    void SetInsideRedo(bool AValue) { FInsideRedo = AValue; }
    bool InsideUndoBlock() const { return FInsideUndoBlock; }
    void SetInsideUndoBlock(bool AValue) { FInsideUndoBlock = AValue; }
    int ItemCount() const { return int(FItems.size()); }
    TInkoryUndoItem* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    void SetItems(int AIndex, std::unique_ptr<TInkoryUndoItem> AValue)
    {
        FItems.at(std::size_t(AIndex)) = std::move(AValue);
    }
    int LockCount() const { return FLockCount; }
    int ChangeBlockNumber() const { return FChangeBlockNumber; }

    TNotifyEvent OnAddedUndo; // sender: the list

private:
    // A new record in the block it belongs to, or null while the list is locked.
    std::unique_ptr<TInkoryUndoItem> NewItem(
        TInkoryChangeReason AReason, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber) const;

    int FBlockCount = 0;
    int FBlockNumber = 10; // the last number handed out; never reset
    int FChangeBlockNumber = 0;
    bool FChanged = false;
    int FChangeCount = 0;
    bool FInsideRedo = false;
    bool FInsideUndoBlock = false;
    int FInsideUndoBlockCount = 0;
    std::vector<std::unique_ptr<TInkoryUndoItem>> FItems;
    int FLockCount = 0;
};
