/*
 * Covers the completion list from its plain helper functions up to the settings object. Filtering
 * leaves the items alone and returns row numbers, whereas sorting reorders the items themselves,
 * so Shown turns rows into keywords for both. The remaining tests deal with keyword case, the
 * stored form of the execute key, and what Assign carries over to another proposal.
 */
#include "inkory/addons/completion/InkoryCompletionProposal.h"

#include <gtest/gtest.h>

namespace {

// The rows must be valid indexes into the same, unchanged vector that they were made from.
QStringList Shown(const std::vector<TInkoryCompletionProposalItem>& AItems, const std::vector<int>& ARows)
{
    QStringList result;
    for (const int row : ARows)
        result.append(AItems[std::size_t(row)].Keyword);
    return result;
}

} // namespace

TEST(InkoryCompletionProposal, FilterShowsPrefixMatchesBeforeInnerMatches)
{
    const std::vector<TInkoryCompletionProposalItem> items { { "abc", "", -1 }, { "xabc", "", -1 }, { "ab", "", -1 },
        { "ABd", "", -1 }, { "zz", "", -1 } };
    struct Case {
        const char* Filter;
        bool CaseSensitive;
        QStringList Expected;
    };
    // Within each group the items keep their own order: "ab" gives abc, ab and ABd as prefix
    // matches, then xabc. An empty filter matches everything and leaves the order as it is.
    const Case cases[] = {
        { "ab", false, { "abc", "ab", "ABd", "xabc" } },
        { "ab", true, { "abc", "ab", "xabc" } },
        { "", false, { "abc", "xabc", "ab", "ABd", "zz" } },
        { "q", false, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(items, FilterCompletionProposalItems(items, c.Filter, c.CaseSensitive)), c.Expected)
            << c.Filter;
}

TEST(InkoryCompletionProposal, SortingIsOrdinalByKeywordOrByDescription)
{
    std::vector<TInkoryCompletionProposalItem> items { { "b", "Text", -1 }, { "B", "Keyword", -1 },
        { "a", "Text", -1 } };
    SortCompletionProposalItems(items, false, true);
    // Capital B (0x42) sorts before small a (0x61), as the codes are compared and not the
    // alphabet.
    EXPECT_EQ(Shown(items, { 0, 1, 2 }), QStringList({ "B", "a", "b" }));
    SortCompletionProposalItems(items, true, true);
    // Keyword comes before Text, so B leads again; a and b share a description and stay in the
    // order of the first sort.
    EXPECT_EQ(Shown(items, { 0, 1, 2 }), QStringList({ "B", "a", "b" }));
    EXPECT_EQ(items[0].Description, "Keyword");
}

TEST(InkoryCompletionProposal, KeywordCaseStyles)
{
    EXPECT_EQ(CompletionProposalKeywordCase("BEGIN", kcSentenceCase), "Begin");
    EXPECT_EQ(CompletionProposalKeywordCase("Begin", kcUpperCase), "BEGIN");
    EXPECT_EQ(CompletionProposalKeywordCase("BeGin", kcLowerCase), "begin");
    EXPECT_EQ(CompletionProposalKeywordCase("", kcSentenceCase), "");
}

TEST(InkoryCompletionProposal, StoredExecuteWithMapsNoneToAByte)
{
    // None is -1 outside and 255 inside. Values too large for a byte, such as 300, also become
    // 255, so they come back as -1.
    const std::pair<int, std::uint8_t> cases[] = { { -1, 255 }, { 0, 0 }, { 1, 1 }, { 255, 255 }, { 300, 255 } };
    for (const auto& [stored, value] : cases)
        EXPECT_EQ(SnippetExecuteWithFromStored(stored), value) << stored;
    EXPECT_EQ(SnippetExecuteWithToStored(255), -1);
    EXPECT_EQ(SnippetExecuteWithToStored(1), 1);
}

TEST(InkoryCompletionProposal, AssignCopiesSettingsAndSnippetsButNotKeywordCase)
{
    TInkoryCompletionProposal source;
    source.Width = 300;
    source.KeywordCase = kcUpperCase;
    source.Trigger()->Active = true;
    TInkoryCompletionProposalSnippetItem* item = source.Snippets()->Items().Add();
    item->SetKeyword("for");
    item->SetSnippet({ "for (;;) {", "}" });
    item->Position()->Active = true;
    TInkoryCompletionProposal target;
    target.Assign(&source);
    EXPECT_EQ(target.Width, 300);
    // The source was set to upper case, so lower case here is the target's own default left
    // untouched.
    EXPECT_EQ(target.KeywordCase, kcLowerCase);
    EXPECT_TRUE(target.Trigger()->Active);
    ASSERT_EQ(target.Snippets()->Items().Count(), 1);
    EXPECT_EQ(target.Snippets()->Items().Items(0)->Snippet(), item->Snippet());
    EXPECT_TRUE(target.Snippets()->Items().Items(0)->Position()->Active);
    // The keyword was stored as "for", so the lookup ignores case.
    EXPECT_TRUE(target.Snippets()->Items().DoesKeywordExist("FOR"));
}
