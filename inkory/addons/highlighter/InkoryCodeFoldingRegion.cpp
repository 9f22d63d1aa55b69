/*
 * Holds the tables that say where blocks fold and where strings and comments are skipped, and
 * copies them deeply, so that a copied definition shares no item with its source. Skip regions
 * stay in the order they were added, while fold regions are kept sorted by open token without
 * regard to case. Adding and searching both rely on that order.
 */
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"

#include <algorithm>

namespace {

template <typename T> std::vector<std::unique_ptr<T>> CopyItems(const std::vector<std::unique_ptr<T>>& AItems)
{
    std::vector<std::unique_ptr<T>> result;
    result.reserve(AItems.size());
    for (const auto& item : AItems)
        result.push_back(std::make_unique<T>(*item));
    return result;
}

} // namespace

TInkorySkipRegions::TInkorySkipRegions(const TInkorySkipRegions& AOther)
    : FItems(CopyItems(AOther.FItems))
{
}

TInkorySkipRegions& TInkorySkipRegions::operator=(const TInkorySkipRegions& AOther)
{
    if (this != &AOther)
        FItems = CopyItems(AOther.FItems);
    return *this;
}

// The returned pointer lets the caller fill in the other fields; it stays valid as more items are
// added, until the list is cleared, assigned to or destroyed.
TInkorySkipRegionItem* TInkorySkipRegions::Add(const QString& AOpenToken, const QString& ACloseToken)
{
    auto item = std::make_unique<TInkorySkipRegionItem>();
    item->OpenToken = AOpenToken;
    item->CloseToken = ACloseToken;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

bool TInkorySkipRegions::Contains(const QString& AOpenToken, const QString& ACloseToken) const
{
    return std::any_of(FItems.begin(), FItems.end(),
        [&](const auto& AItem) { return AItem->OpenToken == AOpenToken && AItem->CloseToken == ACloseToken; });
}

namespace {

bool OpenTokenLess(const std::unique_ptr<TInkoryCodeFoldingRegionItem>& AItem, const QString& AToken)
{
    return QString::compare(AItem->OpenToken, AToken, Qt::CaseInsensitive) < 0;
}

} // namespace

TInkoryCodeFoldingRegion::TInkoryCodeFoldingRegion(const TInkoryCodeFoldingRegion& AOther)
    : CloseToken(AOther.CloseToken)
    , EscapeChar(AOther.EscapeChar)
    , OpenToken(AOther.OpenToken)
    , SkipRegions(AOther.SkipRegions)
    , StringEscapeChar(AOther.StringEscapeChar)
    , FItems(CopyItems(AOther.FItems))
{
}

// Keeps the list sorted: with "begin" and "if" present, "Case" goes between them, and a second
// "BEGIN" goes after "begin". The order and the stored lengths are worked out here only, so
// changing a token later through the returned pointer updates neither.
TInkoryCodeFoldingRegionItem* TInkoryCodeFoldingRegion::Add(const QString& AOpenToken, const QString& ACloseToken)
{
    // After the items with an equal open symbol (ignoring case).
    const auto at
        = std::upper_bound(FItems.begin(), FItems.end(), AOpenToken, [](const QString& AToken, const auto& AItem) {
              return QString::compare(AToken, AItem->OpenToken, Qt::CaseInsensitive) < 0;
          });
    auto item = std::make_unique<TInkoryCodeFoldingRegionItem>();
    item->OpenToken = AOpenToken;
    item->OpenTokenLength = int(AOpenToken.size());
    item->CloseToken = ACloseToken;
    item->CloseTokenLength = int(ACloseToken.size());
    return FItems.insert(at, std::move(item))->get();
}

bool TInkoryCodeFoldingRegion::Contains(const QString& AOpenToken) const
{
    // The binary search finds "begin" for "BEGIN", but only while the list is sorted by the same
    // comparison.
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), AOpenToken, OpenTokenLess);
    return it != FItems.end() && QString::compare((*it)->OpenToken, AOpenToken, Qt::CaseInsensitive) == 0;
}
