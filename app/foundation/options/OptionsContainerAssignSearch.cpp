// Copying the completion-proposal and search options into an editor control.
#include "app/foundation/options/OptionsContainer.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryKeys.h"

namespace {

// The stored case is 0 lower, 1 upper, 2 sentence; the control orders upper first.
TInkoryCompletionProposalKeywordCase KeywordCase(int AStored)
{
    // The numbers can't simply be cast, as the two orders differ. Any value other than 1 or 2,
    // such as 7 or -1, gives lower case.
    switch (AStored) {
    case 1:
        return kcUpperCase;
    case 2:
        return kcSentenceCase;
    default:
        return kcLowerCase;
    }
}

// Fills an item that the caller has already added to the proposal's collection; the record itself
// is not changed.
void AssignSnippet(const TSnippetRecord& ARecord, TInkoryCompletionProposalSnippetItem* AItem)
{
    AItem->SetDescription(ARecord.Description);
    // The stored value goes through a conversion function and is not cast directly to the
    // control's type.
    AItem->SetExecuteWith(SnippetExecuteWithFromStored(ARecord.ExecuteWith));
    AItem->SetGroupName(ARecord.GroupName);
    AItem->SetKeyword(ARecord.Keyword);
    AItem->Position()->Active = ARecord.PositionActive;
    AItem->Position()->Column = ARecord.Position.Column;
    AItem->Position()->Row = ARecord.Position.Row;
    AItem->Selection()->Active = ARecord.SelectionActive;
    AItem->Selection()->FromColumn = ARecord.SelectionFrom.Column;
    AItem->Selection()->FromRow = ARecord.SelectionFrom.Row;
    AItem->Selection()->ToColumn = ARecord.SelectionTo.Column;
    AItem->Selection()->ToRow = ARecord.SelectionTo.Row;
    AItem->SetShortCut(ARecord.ShortCut);
    // Lines, so that insertion joins them with the document's own line break.
    AItem->SetSnippet(ARecord.Snippet);
}

} // namespace

// Sets the proposal's switches, then rebuilds its snippet list for the control's current
// highlighter.
void TOptionsContainer::AssignCompletionProposalTo(TCustomInkory* ADest)
{
    TInkoryCompletionProposal* proposal = ADest->CompletionProposal();
    proposal->Active = FCompletionProposalActive;
    // While the proposal is off it gets the empty shortcut 0, so the stored key combination is not
    // tied to a disabled feature. The stored text itself is kept for when it is turned on again.
    proposal->ShortCut = FCompletionProposalActive ? TextToShortCut(FCompletionProposalShortcut) : TShortCut(0);
    proposal->SetOption(cpoCaseSensitive, FCompletionProposalCaseSensitive);
    proposal->SetOption(cpoAutoInvoke, FCompletionProposalAutoInvoke);
    proposal->SetOption(cpoAddHighlighterKeywords, FCompletionProposalAddHighlighterKeywords);
    proposal->SetOption(cpoParseItemsFromText, FCompletionProposalParseWordsFromText);
    proposal->SetOption(cpoShowBorder, FCompletionProposalShowBorder);
    proposal->SetOption(cpoShowShadow, FCompletionProposalShowShadow);
    proposal->VisibleLines = FCompletionProposalNumberOfRows;
    proposal->KeywordCase = KeywordCase(FCompletionProposalKeywordCase);

    TInkoryCompletionProposalSnippets* snippets = proposal->Snippets();
    snippets->Active = FCompletionProposalShowSnippets;
    // All items are dropped before refilling, so calling this again doesn't double the list.
    // Unlike the highlight-line rules, nothing is kept from before.
    snippets->Items().Clear();
    const TInkoryHighlighter* highlighter = ADest->Highlighter();
    const QString highlighterName = highlighter ? highlighter->Name() : QString();
    // A snippet without a highlighter name is offered everywhere, a named one only on an exact
    // match. In an editor with no highlighter the name is empty, so only the unnamed snippets are
    // added, in list order.
    for (const TSnippetRecord& record : FSnippetList)
        if (record.HighlighterName.isEmpty() || record.HighlighterName == highlighterName)
            AssignSnippet(record, snippets->Items().Add());
}

void TOptionsContainer::AssignSearchTo(TCustomInkory* ADest)
{
    TInkorySearch* search = ADest->Search();
    search->Map()->SetVisible(FShowSearchMap);
    // Only 0 means left; any other stored number puts the map on the right.
    search->Map()->SetAlign(FSearchMapAlign == 0 ? saLeft : saRight);
    // A number outside 0 to rpTop becomes rpMiddle, so -1 centres the result. The fallback is
    // named here and is not simply the value numbered 0.
    search->SetResultPosition(FSearchResultPosition < 0 || FSearchResultPosition > rpTop
            ? rpMiddle
            : static_cast<TInkoryResultPosition>(FSearchResultPosition));
    // Starts from the control's present set, so search flags not listed below survive the
    // write-back.
    TInkorySearchOptions options = search->Options();
    options.Set(soBeepIfStringNotFound, FSearchBeepIfSearchStringNotFound);
    options.Set(soCaseSensitive, FSearchCaseSensitive);
    options.Set(soEntireScope, FSearchEntireScope);
    options.Set(soHighlightResults, FSearchHighlightResult);
    options.Set(soIgnoreComments, FSearchIgnoreComments);
    options.Set(soSearchOnTyping, FSearchSearchOnTyping);
    options.Set(soShowSearchMatchNotFound, FSearchShowSearchMatchNotFound);
    options.Set(soShowSearchStringNotFound, FSearchShowSearchStringNotFound);
    options.Set(soWholeWordsOnly, FSearchWholeWordsOnly);
    options.Set(soWrapAround, FSearchWrapAround);
    search->SetOptions(options);
    TInkorySearchNearOperator* nearOperator = search->NearOperator();
    // These three are plain fields written straight from the settings, with no check here that the
    // minimum is not above the maximum.
    nearOperator->Enabled = FSearchNearOperatorEnabled;
    nearOperator->MaxDistance = FSearchNearOperatorMaximumDistance;
    nearOperator->MinDistance = FSearchNearOperatorMinimumDistance;
}
