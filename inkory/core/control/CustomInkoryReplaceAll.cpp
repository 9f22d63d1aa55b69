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

#include <QScopeGuard>

#include <algorithm>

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
    const QString* checked = nullptr; // one replacement for all hits is looked at once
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
        const QString& replacement = AReplacement(index);
        if (&replacement != checked && BreaksLine(replacement))
            return false;
        checked = &replacement;
        previous = &item;
    }

    // The new text of each line with hits, sized first and filled from its pieces between
    // the hits: one allocation a line.
    TInkoryLinePuts puts;
    puts.Indexes.reserve(AChosen.size());
    puts.Texts.reserve(qsizetype(AChosen.size()));
    bool removedText = false;
    const auto hit = [&](std::size_t AChosenIndex) -> const TInkorySearchItem& {
        return AItems[std::size_t(AChosen[AChosenIndex])];
    };
    for (std::size_t k = 0; k < AChosen.size();) {
        const int line = hit(k).BeginTextPosition.Line;
        const QString& old = FLines->TextLines(line);
        std::size_t next = k;
        qsizetype size = old.size();
        for (; next < AChosen.size() && hit(next).BeginTextPosition.Line == line; ++next)
            size += AReplacement(AChosen[next]).size()
                - (hit(next).EndTextPosition.Char - hit(next).BeginTextPosition.Char);
        QString text(size, Qt::Uninitialized);
        QChar* out = text.data();
        const auto copy = [&out](QStringView APiece) { out = std::copy_n(APiece.data(), APiece.size(), out); };
        int at = 0; // characters of the old text taken so far
        for (; k < next; ++k) {
            const TInkorySearchItem& item = hit(k);
            copy(QStringView(old).mid(at, item.BeginTextPosition.Char - 1 - at));
            copy(AReplacement(AChosen[k]));
            removedText = removedText || item.EndTextPosition.Char > item.BeginTextPosition.Char;
            at = item.EndTextPosition.Char - 1;
        }
        copy(QStringView(old).mid(at));
        puts.Indexes.push_back(line);
        puts.Texts.append(std::move(text));
    }
    // In an update bracket also when the replacing began with a prompt: the views catch
    // up once, not once a line.
    BeginUpdate();
    TInkoryLinePuts taken;
    {
        auto closing = qScopeGuard([this] { EndUpdate(); });
        taken = FDocument->PutLines(std::move(puts));
    }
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
