// Replace all as one edit of whole lines: the hits of each line are replaced in one new
// text of the line, the lines are put in one go and one undo record holds the texts they
// had. Nothing is measured or placed per hit; the update bracket around the command
// brings rows, widths and the caret up to date once.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/search/InkoryNormalSearch.h"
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
    QString scratch; // compact lines converted without an allocation per line
    for (std::size_t k = 0; k < AChosen.size();) {
        const int line = hit(k).BeginTextPosition.Line;
        const QString& old = FLines->TextRef(line, scratch);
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
    const TInkorySearchItem& first = AItems[std::size_t(AChosen.front())];
    const TInkorySearchItem& last = AItems[std::size_t(AChosen.back())];
    PutReplacedLines(std::move(puts), first, last, AReplacement(AChosen.front()).size(), removedText);
    return true;
}

void TCustomInkory::PutReplacedLines(TInkoryLinePuts&& APuts, const TInkorySearchItem& AFirst,
    const TInkorySearchItem& ALast, qsizetype AFirstReplacementLength, bool ARemovedText)
{
    // In an update bracket also when the replacing began with a prompt: the views catch
    // up once, not once a line.
    BeginUpdate();
    TInkoryLinePuts taken;
    {
        auto closing = qScopeGuard([this] { EndUpdate(); });
        taken = FDocument->PutLines(std::move(APuts));
    }
    ResetCharacterCount();

    // Undone, the last hit is selected with the caret at its end; done again, the caret
    // stands at the first hit, as replacing hit by hit from the last one leaves them.
    const TInkoryTextPosition& begin = AFirst.BeginTextPosition;
    taken.Reverse = { begin, begin, begin };
    FUndoList->AddPutLinesChange(
        { ALast.EndTextPosition, ALast.BeginTextPosition, ALast.EndTextPosition }, std::move(taken));
    FPosition.SelectionStart = begin;
    FPosition.SelectionEnd = { begin.Char + int(AFirstReplacementLength), begin.Line };
    if (ARemovedText && FEvents.OnAfterDeleteSelection)
        FEvents.OnAfterDeleteSelection(this);
}

bool TCustomInkory::ReplaceAllInOnePass(
    const QString& ASearchText, const QString& AReplaceText, int APageIndex, bool AWrapAround, int& ACount)
{
    // Hits before the caret, in a selection, outside comments or found by a pattern are
    // chosen from the hit list; a length limit, a column selection and line breaks take
    // the text path.
    const TInkoryReplaceOptions options = FReplace->Options();
    const TInkorySearchEngine kind = FReplace->Engine();
    if (!options.Contains(roEntireScope) || options.Contains(roBackwards) || options.Contains(roPrompt)
        || FReplace->Action() != rtaReplace || (kind != seNormal && kind != seExtended) || FReplaceScope.Active
        || FMaxLength > 0 || FSelection->ActiveMode() != smNormal || FSearch->InSelection()->Active()
        || IgnoresComments())
        return false;
    FSearch->ClearItems();
    if (!PrepareSearchEngine(&ASearchText))
        return false;
    auto* engine = dynamic_cast<TInkoryNormalSearch*>(FSearchEngine.get());
    if (!engine || !engine->SearchesLines())
        return false;
    const QString replacement = ExpandReplacement(AReplaceText, ASearchText);
    if (BreaksLine(replacement))
        return false;

    // Each line is searched and, when it holds hits, given its new text at once, sized
    // first: one read of the line and one allocation.
    const int hitLength = int(engine->Pattern().size()); // folding keeps the length
    const qsizetype growth = replacement.size() - hitLength;
    TInkoryLinePuts puts;
    TInkorySearchItem first;
    TInkorySearchItem last;
    int count = 0;
    std::vector<qsizetype> starts;
    const auto hit = [hitLength](qsizetype AStart, int ALine) {
        return TInkorySearchItem { { int(AStart) + 1, ALine }, { int(AStart) + 1 + hitLength, ALine } };
    };
    QString scratch; // compact lines converted without an allocation per line
    for (int line = 0; line < FLines->Count(); ++line) {
        const QString& old = FLines->TextRef(line, scratch);
        engine->FindAllInLine(old, starts);
        if (starts.empty())
            continue;
        QString text(old.size() + qsizetype(starts.size()) * growth, Qt::Uninitialized);
        QChar* out = text.data();
        qsizetype at = 0; // characters of the old text taken so far
        for (const qsizetype start : starts) {
            out = std::copy_n(old.constData() + at, start - at, out);
            out = std::copy_n(replacement.constData(), replacement.size(), out);
            at = start + hitLength;
        }
        std::copy_n(old.constData() + at, old.size() - at, out);
        if (count == 0)
            first = hit(starts.front(), line);
        last = hit(starts.back(), line);
        count += int(starts.size());
        puts.Indexes.push_back(line);
        puts.Texts.append(std::move(text));
    }

    // The command as replacing from the hit list runs it: the count told first, the caret
    // from the start of the text to the first hit, one undo block and one update.
    ACount = count;
    if (FEvents.OnReplaceSearchCount)
        FEvents.OnReplaceSearchCount(this, count, APageIndex);
    BeginUndoBlock();
    auto finish = qScopeGuard([this, AWrapAround] { FinishReplace(AWrapAround, false); });
    MoveCaretToBeginning();
    BeginUpdate();
    DeferCaretShow();
    FSearch->ItemIndex = count > 0 ? 0 : -1;
    if (count == 0)
        return true;
    GoToLineAndSetPosition(first.EndTextPosition.Line, first.EndTextPosition.Char, FSearch->ResultPosition());
    SetTextPositionAndSelection(first.EndTextPosition, first.BeginTextPosition, first.EndTextPosition);
    PutReplacedLines(std::move(puts), first, last, replacement.size(), true);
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
