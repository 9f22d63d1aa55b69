// Whole lines replaced in one step: the path of bulk edits (reshaping commands) that
// would otherwise join millions of lines into one text and split it again, and whose
// undo would do the same. The lines go in as the caller gives them: trailing blanks are
// the caller's business here, not the trimming that typing and pasting do.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>

#include <algorithm>

void TCustomInkory::ReplaceLineRange(int AFirst, int ACount, const QStringList& ALines)
{
    ReplaceLineRange(AFirst, ACount, QStringList(ALines));
}

void TCustomInkory::ReplaceLineRange(int AFirst, int ACount, QStringList&& ALines)
{
    ReplaceLineRange(AFirst, ACount, TInkoryLineTexts(std::move(ALines)));
}

void TCustomInkory::ReplaceLineRange(int AFirst, int ACount, TInkoryLineTexts&& ALines)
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
        QString text = ALines.ToStringList().join(lineBreak);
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
    block.Texts = std::move(ALines);
    // The text keeps at least one line.
    if (block.Texts.isEmpty() && ACount == count)
        block.Texts.append(QString());
    const int added = int(block.Texts.size());
    const TInkoryTextPosition caret = TextPosition();
    BeginUpdate();
    auto closing = qScopeGuard([this] { EndUpdate(); });
    TInkoryLineBlock removed = FDocument->ReplaceLines(AFirst, ACount, std::move(block));
    if (!FCharacterCount.Calculate) {
        const int change = CountReplacedCharacters(removed.Texts, AFirst, added);
        FCharacterCount.Value += change;
        removed.CharacterChange = -change;
        removed.CharacterChangeKnown = true;
    }
    FUndoList->AddLinesChange(caret, AFirst, added, std::move(removed));
    // The caret stays where it was, within the text that is there now.
    TInkoryTextPosition p = caret;
    p.Line = std::clamp(p.Line, 0, std::max(FLines->Count() - 1, 0));
    p.Char = std::clamp(p.Char, 1, FLines->StringLength(p.Line) + 1);
    FPosition.SelectionStart = p;
    FPosition.SelectionEnd = p;
    PlaceCaret(p);
}

// The change in the count of characters above the space from the lines ARemoved to the
// AAdded lines from AFirst that took their place. A line that kept its text (still
// shares it with the line it replaced) is not counted twice.
int TCustomInkory::CountReplacedCharacters(const TInkoryLineTexts& ARemoved, int AFirst, int AAdded) const
{
    const int removed = int(ARemoved.size());
    int change = 0;
    QString scratch;
    for (int i = 0; i < std::max(removed, AAdded); ++i) {
        const TInkoryLineText* before = i < removed ? &ARemoved.at(i) : nullptr;
        const bool hasAfter = i < AAdded;
        const TInkoryLineText after = hasAfter ? FLines->LineText(AFirst + i) : TInkoryLineText();
        if (before && hasAfter && before->SameStorage(after))
            continue;
        if (before)
            change -= VisibleCharacterCount(before->View(scratch));
        if (hasAfter)
            change += VisibleCharacterCount(after.View(scratch));
    }
    return change;
}

// Undo and redo of a line range: the block says what it changes in the character count
// when it was counted before, so the texts are counted at most once.
TInkoryLineBlock TCustomInkory::UndoReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines)
{
    TInkoryLineBlock removed = FDocument->ReplaceLines(AIndex, ACount, ALines);
    int change = int(ALines.CharacterChange);
    bool known = ALines.CharacterChangeKnown;
    if (!FCharacterCount.Calculate) {
        if (!known)
            change = CountReplacedCharacters(removed.Texts, AIndex, int(ALines.Texts.size()));
        known = true;
        FCharacterCount.Value += change;
    }
    removed.CharacterChange = -change;
    removed.CharacterChangeKnown = known;
    return removed;
}
