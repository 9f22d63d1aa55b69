// Whole lines replaced in one step: the path of bulk edits (reshaping commands) that
// would otherwise join millions of lines into one text and split it again, and whose
// undo would do the same. The lines go in as the caller gives them: trailing blanks are
// the caller's business here, not the trimming that typing and pasting do.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <QScopeGuard>

#include <algorithm>

void TCustomInkory::ReplaceLineRange(int AFirst, int ACount, const QStringList& ALines)
{
    const int count = FLines->Count();
    if (AFirst < 0 || AFirst > count)
        return;
    ACount = std::clamp(ACount, 0, count - AFirst);
    if (ACount == 0 && ALines.isEmpty())
        return;
    if (FMaxLength > 0) {
        // The text path fits what comes in under the limit.
        const QString lineBreak = FLines->DefaultLineBreak();
        const int last = AFirst + ACount - 1;
        TInkoryTextPosition begin { 1, AFirst };
        TInkoryTextPosition end { 1, AFirst };
        QString text = ALines.join(lineBreak);
        if (ACount > 0) {
            end = { FLines->StringLength(last) + 1, last };
            if (ALines.isEmpty() && AFirst > 0) // the break before the range goes with it
                begin = { FLines->StringLength(AFirst - 1) + 1, AFirst - 1 };
            else if (ALines.isEmpty() && last + 1 < count) // else the break after it
                end = { 1, last + 1 };
        } else if (AFirst < count || count == 0)
            text += lineBreak;
        else {
            begin = end = { FLines->StringLength(count - 1) + 1, count - 1 };
            text.prepend(lineBreak);
        }
        SetTextBetween(begin, end, text);
        return;
    }
    TInkoryLineBlock block;
    block.Texts = ALines;
    // The text keeps at least one line.
    if (block.Texts.isEmpty() && ACount == count)
        block.Texts.append(QString());
    const int added = int(block.Texts.size());
    const TInkoryTextPosition caret = TextPosition();
    BeginUpdate();
    auto closing = qScopeGuard([this] { EndUpdate(); });
    for (const QString& line : std::as_const(block.Texts))
        UpdateCharacterCount(line, true);
    TInkoryLineBlock removed = FDocument->ReplaceLines(AFirst, ACount, std::move(block));
    for (const QString& line : std::as_const(removed.Texts))
        UpdateCharacterCount(line, false);
    FUndoList->AddLinesChange(caret, AFirst, added, std::move(removed));
    // The caret stays where it was, within the text that is there now.
    TInkoryTextPosition p = caret;
    p.Line = std::clamp(p.Line, 0, std::max(FLines->Count() - 1, 0));
    p.Char = std::clamp(p.Char, 1, FLines->StringLength(p.Line) + 1);
    FPosition.SelectionStart = p;
    FPosition.SelectionEnd = p;
    PlaceCaret(p);
}

TInkoryLineBlock TCustomInkory::UndoReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines)
{
    return FDocument->ReplaceLines(AIndex, ACount, ALines);
}
