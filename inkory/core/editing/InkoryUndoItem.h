#pragma once

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Persistent.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TInkoryUndoList;
class TInkoryUndoTarget;

// Why a change record was written. The order is stored by macros and undo consumers.
enum TInkoryChangeReason : std::uint8_t {
    crInsert,
    crPaste,
    crDragDropInsert,
    crDelete,
    crLineBreak,
    crIndent,
    crUnindent,
    crCaret,
    crMultiCaret,
    crSelection,
    crNothing,
    crGroupBreak,
    // Whole lines replaced in one step: ChangeLines go in place of the lines from
    // ChangeBeginPosition.Line to ChangeEndPosition.Line (none when End is above Begin).
    // Last, so that the stored values of the others stay.
    crReplaceLines,
    // Single lines given other texts in one step (replace all): ChangePutLines' texts go in
    // place of the lines it names; the record's positions place caret and selection after.
    crPutLines
};

// Whether a record of this reason changed the text (crInsert..crUnindent, crReplaceLines,
// crPutLines).
constexpr bool IsModifyingChange(TInkoryChangeReason AReason)
{
    return AReason <= crUnindent || AReason == crReplaceLines || AReason == crPutLines;
}

// Where a record leaves the caret and the selection.
struct TInkoryCaretPlace {
    TInkoryTextPosition Caret;
    TInkoryTextPosition SelectionBegin;
    TInkoryTextPosition SelectionEnd;
};

// The lines of a crPutLines record: Texts[i] is the text of line Indexes[i] (from 0,
// ascending). Reverse says where the record that undoes this one leaves the caret.
struct TInkoryLinePuts {
    std::vector<int> Indexes;
    QStringList Texts;
    TInkoryCaretPlace Reverse;
};

// One change record of the undo or redo list.
class TInkoryUndoItem : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUndoItem(QObject* AOwner = nullptr)
        : TPersistent(AOwner)
    {
    }
    void Assign(TPersistent* ASource) override;

    // Undoes this record in ATarget (Revert) or does it again (Apply), and writes the
    // record that reverses the step on AOther: the redo list when reverting, the undo
    // list when applying.
    void Revert(TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const;
    void Apply(TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const;

    TInkoryTextPosition ChangeBeginPosition() const { return FChangeBeginPosition; }
    void SetChangeBeginPosition(const TInkoryTextPosition& AValue) { FChangeBeginPosition = AValue; }
    int ChangeBlockNumber() const { return FChangeBlockNumber; }
    void SetChangeBlockNumber(int AValue) { FChangeBlockNumber = AValue; }
    TInkoryTextPosition ChangeCaretPosition() const { return FChangeCaretPosition; }
    void SetChangeCaretPosition(const TInkoryTextPosition& AValue) { FChangeCaretPosition = AValue; }
    // Free for the owner of the control; the control never reads or writes it.
    void* ChangeData() const { return FChangeData; }
    void SetChangeData(void* AValue) { FChangeData = AValue; }
    TInkoryTextPosition ChangeEndPosition() const { return FChangeEndPosition; }
    void SetChangeEndPosition(const TInkoryTextPosition& AValue) { FChangeEndPosition = AValue; }
    TInkoryChangeReason ChangeReason() const { return FChangeReason; }
    void SetChangeReason(TInkoryChangeReason AValue) { FChangeReason = AValue; }
    TInkorySelectionMode ChangeSelectionMode() const { return FChangeSelectionMode; }
    void SetChangeSelectionMode(TInkorySelectionMode AValue) { FChangeSelectionMode = AValue; }
    const QString& ChangeString() const { return FChangeString; }
    void SetChangeString(const QString& AValue) { FChangeString = AValue; }
    // The lines of a crReplaceLines record (null for other reasons); never changed once
    // recorded, so copies of the record share them.
    const TInkoryLineBlock* ChangeLines() const { return FChangeLines.get(); }
    void SetChangeLines(TInkoryLineBlock AValue)
    {
        FChangeLines = std::make_shared<const TInkoryLineBlock>(std::move(AValue));
    }
    // The lines of a crPutLines record (null for other reasons); shared as ChangeLines is.
    const TInkoryLinePuts* ChangePutLines() const { return FChangePutLines.get(); }
    void SetChangePutLines(TInkoryLinePuts AValue)
    {
        FChangePutLines = std::make_shared<const TInkoryLinePuts>(std::move(AValue));
    }

    // The record that applying this one was derived from: undo makes a redo record from
    // an undo record (and redo the reverse). Applying this record brings the text back
    // to the state in which its origin applies, so the origin itself goes back on the
    // other list, with its block number and every record it stood for, instead of a
    // record worked out again from the text.
    TInkoryUndoItem* Origin() const { return FOrigin.get(); }
    void SetOrigin(std::unique_ptr<TInkoryUndoItem> AValue) { FOrigin = std::move(AValue); }
    std::unique_ptr<TInkoryUndoItem> TakeOrigin() { return std::move(FOrigin); }

private:
    TInkoryTextPosition FChangeBeginPosition;
    int FChangeBlockNumber = 0;
    TInkoryTextPosition FChangeCaretPosition;
    void* FChangeData = nullptr;
    TInkoryTextPosition FChangeEndPosition;
    TInkoryChangeReason FChangeReason = crNothing;
    TInkorySelectionMode FChangeSelectionMode = smNormal;
    QString FChangeString;
    std::shared_ptr<const TInkoryLineBlock> FChangeLines;
    std::shared_ptr<const TInkoryLinePuts> FChangePutLines;
    std::unique_ptr<TInkoryUndoItem> FOrigin;
};
