/*
 * Declares the tables a highlighter definition gives to folding, completion and pair matching. A
 * fold region owns its block kinds and also its own skip regions, so strings and comments can
 * differ from one region to the next. Items are held by unique_ptr, which keeps the pointers
 * handed out valid while the lists grow. Copying a region or a skip list copies the items as well.
 */
#pragma once

#include <QChar>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

enum TInkorySkipRegionItemType : std::uint8_t {
    ritUnspecified,
    ritMultiLineString,
    ritSingleLineString,
    ritMultiLineComment,
    ritSingleLineComment
};

// A string or comment inside which folding and completion do not look for symbols.
struct TInkorySkipRegionItem {
    QString CloseToken; // may be empty
    QString OpenToken;
    TInkorySkipRegionItemType RegionType = ritUnspecified;
    bool SkipEmptyChars = false;
    QChar SkipIfNextCharIsNot; // #0: none
};

// Items keep the order in which they were added, and tokens are compared with regard to case,
// unlike the open tokens of fold regions.
class TInkorySkipRegions {
public:
    TInkorySkipRegions() = default;
    TInkorySkipRegions(const TInkorySkipRegions& AOther); // copies the items
    TInkorySkipRegions& operator=(const TInkorySkipRegions& AOther);
    TInkorySkipRegions(TInkorySkipRegions&&) = default;
    TInkorySkipRegions& operator=(TInkorySkipRegions&&) = default;

    TInkorySkipRegionItem* Add(const QString& AOpenToken, const QString& ACloseToken);
    bool Contains(const QString& AOpenToken, const QString& ACloseToken) const;
    int Count() const { return int(FItems.size()); }
    // An index outside the list throws std::out_of_range instead of giving nullptr.
    TInkorySkipRegionItem* SkipRegionItems(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TInkorySkipRegionItem>> FItems;
};

// One foldable block kind; the folding scan gives the fields their effect.
struct TInkoryCodeFoldingRegionItem {
    // A negative count is taken as 0; growing the list adds empty strings, shrinking it drops the
    // entries at the end.
    void SetSkipIfFoundAfterOpenTokenArrayCount(int AValue) { SkipIfFoundAfterOpenTokenArray.resize(qMax(0, AValue)); }
    int SkipIfFoundAfterOpenTokenArrayCount() const { return int(SkipIfFoundAfterOpenTokenArray.size()); }

    bool BeginWithBreakChar = false;
    bool BreakCharFollows = true;
    QString BreakIfNotFoundBeforeNextRegion;
    bool CheckIfThenOneLiner = false;
    QString CloseToken;
    bool CloseTokenBeginningOfLine = false;
    int CloseTokenLength = 0;
    bool NoDuplicateClose = false;
    bool NoSubs = false;
    bool OpenIsClose = false;
    QString OpenToken;
    bool OpenTokenBeginningOfLine = false;
    bool OpenTokenBreaksLine = false;
    QString OpenTokenCanBeFollowedBy;
    QString OpenTokenEnd;
    int OpenTokenLength = 0;
    bool RemoveRange = false;
    bool SharedClose = false;
    bool ShowGuideLine = false;
    QStringList SkipIfFoundAfterOpenTokenArray;
    bool TokenEndIsPreviousLine = false;
};

// One folding range of a definition: its fold regions sorted by open symbol (ignoring
// case) and its own skip regions.
class TInkoryCodeFoldingRegion {
public:
    TInkoryCodeFoldingRegion() = default;
    TInkoryCodeFoldingRegion(const TInkoryCodeFoldingRegion& AOther); // copies the items
    // Regions are copied by construction only. The copy constructor also keeps the compiler from
    // adding a move, so owners pass regions on by unique_ptr.
    TInkoryCodeFoldingRegion& operator=(const TInkoryCodeFoldingRegion&) = delete;

    TInkoryCodeFoldingRegionItem* Add(const QString& AOpenToken, const QString& ACloseToken);
    bool Contains(const QString& AOpenToken) const;
    int Count() const { return int(FItems.size()); }
    TInkoryCodeFoldingRegionItem* Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }

    QString CloseToken;
    QChar EscapeChar;
    QString OpenToken;
    TInkorySkipRegions SkipRegions;
    QChar StringEscapeChar;

private:
    // Sorted by OpenToken ignoring case; Add and Contains search it by halves and would miss items
    // if the order were broken.
    std::vector<std::unique_ptr<TInkoryCodeFoldingRegionItem>> FItems;
};

struct TInkoryMatchingPairToken {
    QString OpenToken;
    QString CloseToken;
};
