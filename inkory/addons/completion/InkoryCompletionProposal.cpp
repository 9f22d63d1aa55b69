/*
 * Holds the settings of the completion proposal with its snippets, and the functions that filter,
 * sort and recase proposal items. The settings form a tree: the proposal owns its snippets and
 * trigger, and each snippet item owns a position and a selection. Assign walks down this tree and
 * copies values, so two proposals never share a part. Filtering returns indices into the item list
 * as it stands, so sorting has to come first.
 */
#include "inkory/addons/completion/InkoryCompletionProposal.h"

#include "platform/runtime/Exception.h"

#include <QLocale>

#include <algorithm>

// Every number outside the known range, -1 included, is read as seNone, so a damaged or newer
// setting does no more than switch the choice off.
std::uint8_t SnippetExecuteWithFromStored(int AValue)
{
    return AValue >= 0 && AValue < seNone ? std::uint8_t(AValue) : seNone;
}

int SnippetExecuteWithToStored(std::uint8_t AValue)
{
    // Stored as -1 rather than by its own number, so adding a value before seNone does not change
    // the meaning of settings already stored.
    return AValue == seNone ? -1 : int(AValue);
}

void TInkoryCompletionProposalSnippetItemPosition::Assign(TPersistent* ASource)
{
    // The cast gives nullptr both for an object of another class and for a null source; either
    // goes to TPersistent::Assign. The other Assign methods taking a TPersistent do the same.
    if (auto* source = qobject_cast<TInkoryCompletionProposalSnippetItemPosition*>(ASource)) {
        Active = source->Active;
        Column = source->Column;
        Row = source->Row;
    } else
        TPersistent::Assign(ASource);
}

void TInkoryCompletionProposalSnippetItemSelection::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryCompletionProposalSnippetItemSelection*>(ASource)) {
        Active = source->Active;
        FromColumn = source->FromColumn;
        FromRow = source->FromRow;
        ToColumn = source->ToColumn;
        ToRow = source->ToRow;
    } else
        TPersistent::Assign(ASource);
}

TInkoryCompletionProposalSnippetItem::TInkoryCompletionProposalSnippetItem(QObject* AOwner)
    : TPersistent(AOwner)
    , FPosition(std::make_unique<TInkoryCompletionProposalSnippetItemPosition>())
    , FSelection(std::make_unique<TInkoryCompletionProposalSnippetItemSelection>())
{
}

void TInkoryCompletionProposalSnippetItem::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryCompletionProposalSnippetItem*>(ASource)) {
        FDescription = source->FDescription;
        FExecuteWith = source->FExecuteWith;
        FGroupName = source->FGroupName;
        FKeyword = source->FKeyword;
        // Copies into the existing part instead of replacing it, so pointers to this item's
        // position and selection stay valid and the source keeps its own.
        FPosition->Assign(source->FPosition.get());
        FSelection->Assign(source->FSelection.get());
        FShortCut = source->FShortCut;
        FSnippet = source->FSnippet;
    } else
        TPersistent::Assign(ASource);
}

QString TInkoryCompletionProposalSnippetItem::GetDisplayName() const
{
    // The placeholder is for display only; the keyword itself stays empty.
    return FKeyword.isEmpty() ? QStringLiteral("(unnamed)") : FKeyword;
}

TInkoryCompletionProposalSnippetItem* TInkoryCompletionProposalSnippetItems::Add()
{
    FItems.push_back(std::make_unique<TInkoryCompletionProposalSnippetItem>());
    // The pointer survives later growth of the list, since only the owning pointers move. It ends
    // with Delete of that item or with Assign to the list.
    return FItems.back().get();
}

TInkoryCompletionProposalSnippetItem* TInkoryCompletionProposalSnippetItems::Insert(int AIndex)
{
    // An index equal to Count() is allowed here and appends; Delete refuses it.
    if (AIndex < 0 || AIndex > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    auto item = std::make_unique<TInkoryCompletionProposalSnippetItem>();
    auto* result = item.get();
    FItems.insert(FItems.begin() + AIndex, std::move(item));
    return result;
}

void TInkoryCompletionProposalSnippetItems::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FItems.erase(FItems.begin() + AIndex);
}

bool TInkoryCompletionProposalSnippetItems::DoesKeywordExist(const QString& AKeyword) const
{
    // Ignores case, so "FOR" is found when "for" is there. Add, Insert and Assign do not ask, so a
    // caller that wants unique keywords must check first.
    return std::any_of(FItems.begin(), FItems.end(),
        [&](const auto& AItem) { return AItem->Keyword().compare(AKeyword, Qt::CaseInsensitive) == 0; });
}

void TInkoryCompletionProposalSnippetItems::Assign(const TInkoryCompletionProposalSnippetItems& ASource)
{
    // Without this test, clearing the list would destroy the source's items before they were
    // copied.
    if (&ASource == this)
        return;
    FItems.clear();
    for (const auto& item : ASource.FItems)
        Add()->Assign(item.get());
}

void TInkoryCompletionProposalSnippets::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryCompletionProposalSnippets*>(ASource)) {
        Active = source->Active;
        FItems.Assign(source->FItems);
    } else
        TPersistent::Assign(ASource);
}

void TInkoryCompletionProposalTrigger::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryCompletionProposalTrigger*>(ASource)) {
        Active = source->Active;
        Chars = source->Chars;
        Interval = source->Interval;
    } else
        TPersistent::Assign(ASource);
}

TInkoryCompletionProposal::TInkoryCompletionProposal(QObject* AOwner)
    : TPersistent(AOwner)
    , FSnippets(std::make_unique<TInkoryCompletionProposalSnippets>())
    , FTrigger(std::make_unique<TInkoryCompletionProposalTrigger>())
{
}

void TInkoryCompletionProposal::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryCompletionProposal*>(ASource)) {
        Active = source->Active;
        CloseChars = source->CloseChars;
        FSnippets->Assign(source->FSnippets.get());
        Options = source->Options;
        ShortCut = source->ShortCut;
        FTrigger->Assign(source->FTrigger.get());
        VisibleLines = source->VisibleLines;
        Width = source->Width;
    } else
        TPersistent::Assign(ASource);
}

void TInkoryCompletionProposal::ChangeScale(int AMultiplier, int ADivider)
{
    // The sum is done in 64 bits so that the product cannot overflow an int, and half the divider
    // is added to round to nearest: 401 scaled by 3/2 gives (1203 + 1) / 2 = 602. A zero divider
    // leaves the width alone.
    if (ADivider != 0)
        Width = int((qint64(Width) * AMultiplier + ADivider / 2) / ADivider);
}

std::vector<int> FilterCompletionProposalItems(
    const std::vector<TInkoryCompletionProposalItem>& AItems, const QString& AFilter, bool ACaseSensitive)
{
    std::vector<int> result;
    const int count = int(AItems.size());
    if (AFilter.isEmpty()) {
        for (int i = 0; i < count; ++i)
            result.push_back(i);
        return result;
    }
    const QLocale locale;
    // Both sides are put in upper case by the same locale, or equal letters might not match.
    const QString filter = ACaseSensitive ? AFilter : locale.toUpper(AFilter);
    std::vector<int> later;
    for (int i = 0; i < count; ++i) {
        const QString& keyword = AItems[std::size_t(i)].Keyword;
        const qsizetype at = (ACaseSensitive ? keyword : locale.toUpper(keyword)).indexOf(filter);
        // Keywords that start with the filter come first, then those that contain it further on,
        // each group in list order. For "in" over "print", "int", "begin" the result is 1, 0, 2.
        if (at == 0)
            result.push_back(i);
        else if (at > 0)
            later.push_back(i);
    }
    result.insert(result.end(), later.begin(), later.end());
    return result;
}

void SortCompletionProposalItems(
    std::vector<TInkoryCompletionProposalItem>& AItems, bool ASortByDescription, bool ASortByKeyword)
{
    // Description wins when both flags are set, with the keyword deciding between equal
    // descriptions; with neither flag the order stays. The sort is stable, and compares by
    // character code, so "Z" comes before "a".
    if (ASortByDescription)
        std::stable_sort(AItems.begin(), AItems.end(), [](const auto& A, const auto& B) {
            const int byDescription = QString::compare(A.Description, B.Description, Qt::CaseSensitive);
            return byDescription != 0 ? byDescription < 0
                                      : QString::compare(A.Keyword, B.Keyword, Qt::CaseSensitive) < 0;
        });
    else if (ASortByKeyword)
        std::stable_sort(AItems.begin(), AItems.end(),
            [](const auto& A, const auto& B) { return QString::compare(A.Keyword, B.Keyword, Qt::CaseSensitive) < 0; });
}

QString CompletionProposalKeywordCase(const QString& AKeyword, TInkoryCompletionProposalKeywordCase ACase)
{
    const QLocale locale;
    switch (ACase) {
    case kcUpperCase:
        return locale.toUpper(AKeyword);
    case kcLowerCase:
        return locale.toLower(AKeyword);
    case kcSentenceCase:
        // "bEGIN" becomes "Begin"; an empty keyword gives two empty parts and stays empty.
        return locale.toUpper(AKeyword.left(1)) + locale.toLower(AKeyword.mid(1));
    }
    return AKeyword;
}
