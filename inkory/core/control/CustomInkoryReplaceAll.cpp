// Replace all as one edit of whole lines: the hits of each line are replaced in one new
// text of the line, the lines are put in one go and one undo record holds the texts they
// had. Nothing is measured or placed per hit; the update bracket around the command
// brings rows, widths and the caret up to date once.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/util/InkoryUtils.h"

namespace {

bool BreaksLine(const QString& AText)
{
    return AText.contains(u'\n') || AText.contains(u'\r');
}

} // namespace

bool TCustomInkory::ReplaceHitsInLines(const std::vector<TInkorySearchItem>& AItems, const std::vector<int>& AChosen,
    const std::function<const QString&(int)>& AReplacement)
{
    // A length limit, a column selection and line breaks take the text path, which knows them.
    if (AChosen.empty() || FMaxLength > 0 || FSelection->ActiveMode() != smNormal)
        return false;
    const TInkorySearchItem* previous = nullptr;
    for (const int index : AChosen) {
        const TInkorySearchItem& item = AItems[std::size_t(index)];
        const TInkoryTextPosition& begin = item.BeginTextPosition;
        const TInkoryTextPosition& end = item.EndTextPosition;
        if (begin.Line != end.Line || begin.Line < 0 || begin.Line >= FLines->Count() || begin.Char < 1
            || end.Char < begin.Char || end.Char - 1 > FLines->StringLength(begin.Line))
            return false;
        if (previous
            && (previous->EndTextPosition.Line > begin.Line
                || (previous->EndTextPosition.Line == begin.Line && previous->EndTextPosition.Char > begin.Char)))
            return false;
        if (BreaksLine(AReplacement(index)))
            return false;
        previous = &item;
    }

    // The new text of each line with hits, built from its pieces between the hits.
    TInkoryLinePuts puts;
    bool removedText = false;
    for (std::size_t k = 0; k < AChosen.size();) {
        const int line = AItems[std::size_t(AChosen[k])].BeginTextPosition.Line;
        const QString& old = FLines->TextLines(line);
        QString text;
        text.reserve(old.size());
        int at = 0; // characters of the old text taken so far
        for (; k < AChosen.size() && AItems[std::size_t(AChosen[k])].BeginTextPosition.Line == line; ++k) {
            const TInkorySearchItem& item = AItems[std::size_t(AChosen[k])];
            text += QStringView(old).mid(at, item.BeginTextPosition.Char - 1 - at);
            text += AReplacement(AChosen[k]);
            removedText = removedText || item.EndTextPosition.Char > item.BeginTextPosition.Char;
            at = item.EndTextPosition.Char - 1;
        }
        text += QStringView(old).mid(at);
        puts.Indexes.push_back(line);
        puts.Texts.append(std::move(text));
    }
    TInkoryLinePuts taken = FDocument->PutLines(puts);
    ResetCharacterCount();

    // Undone, the last hit is selected with the caret at its end; done again, the caret
    // stands at the first hit, as replacing hit by hit from the last one leaves them.
    const TInkorySearchItem& first = AItems[std::size_t(AChosen.front())];
    const TInkorySearchItem& last = AItems[std::size_t(AChosen.back())];
    taken.Reverse = { first.BeginTextPosition, first.BeginTextPosition, first.BeginTextPosition };
    FUndoList->AddPutLinesChange(
        { last.EndTextPosition, last.BeginTextPosition, last.EndTextPosition }, std::move(taken));
    FPosition.SelectionStart = first.BeginTextPosition;
    FPosition.SelectionEnd
        = { first.BeginTextPosition.Char + int(AReplacement(AChosen.front()).size()), first.BeginTextPosition.Line };
    if (removedText && FEvents.OnAfterDeleteSelection)
        FEvents.OnAfterDeleteSelection(this);
    return true;
}

TInkoryLinePuts TCustomInkory::UndoPutLines(const TInkoryLinePuts& ALines)
{
    TInkoryLinePuts taken = FDocument->PutLines(ALines);
    if (!FCharacterCount.Calculate) {
        int change = 0;
        for (std::size_t i = 0; i < taken.Indexes.size(); ++i)
            change += VisibleCharacterCount(FLines->TextLines(taken.Indexes[i]))
                - VisibleCharacterCount(taken.Texts.at(qsizetype(i)));
        FCharacterCount.Value += change;
    }
    return taken;
}
