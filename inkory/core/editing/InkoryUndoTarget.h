#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QString>

class TInkoryLines;
struct TInkoryLineBlock;
struct TInkoryLinePuts;
class TInkoryUndoItem;
class TInkoryUndoList;

// What an undo record needs of the editor it is undone or redone in: the text, the
// primitives that change it, and where the caret and the selection stand. Text
// positions: Char from 1, Line from 0.
class TInkoryUndoTarget {
public:
    virtual ~TInkoryUndoTarget() = default;

    // Around each record applied (AUndo: undone, else redone); the end comes also when
    // applying the record raised.
    virtual void UndoStepBegin(const TInkoryUndoItem& AItem, bool AUndo) = 0;
    virtual void UndoStepEnd(bool AUndo) = 0;

    virtual TInkoryLines* UndoLines() const = 0;
    virtual QString UndoSelectedText() = 0;
    // Replaces the selection with AText as typing would (column text in smColumn) and
    // leaves the caret after it; records nothing.
    virtual void UndoReplaceSelection(
        TInkorySelectionMode AMode, const QString& AText, const TInkoryTextPosition& AAt, int ABlockNumber)
        = 0;
    // Inserts the lines of AText at the same column of consecutive lines; records nothing.
    virtual void UndoInsertBlock(
        const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd, const QString& AText)
        = 0;
    // Puts ALines in place of ACount whole lines from AIndex (TInkoryLines::ReplaceLines)
    // and answers the lines taken out, which know what putting them back changes in the
    // character count; keeps that count current and records nothing.
    virtual TInkoryLineBlock UndoReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines) = 0;
    // Puts each text of ALines in place of its line and answers the texts taken out (same
    // indexes, Reverse left empty); keeps the character count current and records nothing.
    virtual TInkoryLinePuts UndoPutLines(const TInkoryLinePuts& ALines) = 0;
    // Keeps the whole-text character count current.
    virtual void UndoCountCharacters(const QString& AText, bool AInserted) = 0;

    virtual TInkoryTextPosition UndoCaret() = 0;
    virtual void UndoPlaceCaret(const TInkoryTextPosition& APosition) = 0;
    // The selection's anchor and end as they stand (not sorted).
    virtual TInkoryTextPosition UndoSelectionStart() const = 0;
    virtual TInkoryTextPosition UndoSelectionEnd() const = 0;
    // Sets anchor and end as given, without moving the caret or repainting.
    virtual void UndoSetSelectionEdges(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd) = 0;
    // Sets anchor and end as a user's selection is set (kept within the text, repainted).
    virtual void UndoSelect(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd) = 0;
    virtual void UndoSetCaretAndSelection(
        const TInkoryTextPosition& ACaret, const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd)
        = 0;
    virtual void UndoShowCaret() = 0;
    virtual TInkorySelectionMode UndoActiveSelectionMode() const = 0;
    virtual bool UndoTrimsTrailingSpaces() const = 0;
    virtual int UndoTabWidth() const = 0;
    // Moves the extra carets back by the distance the record holds and writes the
    // record that moves them again on AOther.
    virtual void UndoMoveExtraCarets(const TInkoryUndoItem& AItem, TInkoryUndoList& AOther) = 0;
};
