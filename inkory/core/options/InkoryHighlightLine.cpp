/*
 * Picks the highlight item whose regular expression matches a line of text. TInkoryHighlightLine
 * owns the collection, which owns its items; each item compiles its pattern when first needed and
 * keeps the result until pattern or options change. MatchingItem asks the items from last to
 * first, so a later item takes precedence over an earlier one. Match limits and a maximum line
 * length bound the work done per line.
 */
#include "inkory/core/options/InkoryHighlightLine.h"

namespace {

// Patterns run on every painted row: keep each match short.
TRegexLimits RowLimits()
{
    TRegexLimits limits;
    limits.MatchLimit = 100'000;
    limits.DepthLimit = 10'000;
    limits.HeapLimitKiB = 8 * 1024;
    return limits;
}

} // namespace

// --- TInkoryHighlightLineItem ---

TInkoryHighlightLineItem::TInkoryHighlightLineItem(TInkoryHighlightLineItems* ACollection)
    : FCollection(ACollection)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryHighlightLineItem)

QString TInkoryHighlightLineItem::DisplayName() const
{
    return FPattern.isEmpty() ? QStringLiteral("(unnamed)") : FPattern;
}

int TInkoryHighlightLineItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

const TRegex& TInkoryHighlightLineItem::CompiledPattern() const
{
    // The compiled form is remembered with the pattern and options it came from, so changing
    // either is noticed here at the next use. FRegexValid means that the cache is filled, not that
    // the pattern compiled; a faulty pattern is therefore not recompiled for every row.
    if (!FRegexValid || FRegexPattern != FPattern || FRegexOptions != FOptions) {
        TRegexOptions options;
        options.Set(TRegexOption::IgnoreCase, FOptions.Contains(hlIgnoreCase));
        options.Set(TRegexOption::MultiLine, FOptions.Contains(hlMultiline));
        if (FPattern.isEmpty())
            FRegex = TRegex();
        else
            FRegex.Compile(FPattern, options, RowLimits());
        FRegexPattern = FPattern;
        FRegexOptions = FOptions;
        FRegexValid = true;
    }
    return FRegex;
}

bool TInkoryHighlightLineItem::Matches(QStringView AText, bool* ALimitExceeded) const
{
    const TRegex& regex = CompiledPattern();
    if (!regex.IsValid())
        return false;
    TRegexMatch match;
    const TRegexStatus status = regex.Match(AText, 0, match);
    // The flag is only ever raised, not cleared, so the caller must start it at false. One flag
    // can then collect the outcome of several items. A match that hits a limit counts as no match.
    if (ALimitExceeded && status == TRegexStatus::LimitExceeded)
        *ALimitExceeded = true;
    return status == TRegexStatus::Matched;
}

QString TInkoryHighlightLineItem::PatternError() const
{
    return FPattern.isEmpty() ? QString() : CompiledPattern().ErrorText();
}

// --- TInkoryHighlightLineItems ---

TInkoryHighlightLineItems::TInkoryHighlightLineItems(QObject* AOwner)
    : FOwner(AOwner)
{
}

TInkoryHighlightLineItems::~TInkoryHighlightLineItems() = default;

void TInkoryHighlightLineItems::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryHighlightLineItems*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    // Without this check, Clear would destroy the very items about to be copied.
    if (source == this)
        return;
    Clear();
    for (const auto& item : source->FItems)
        Add()->Assign(item.get());
}

TInkoryHighlightLineItem* TInkoryHighlightLineItems::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FItems[std::size_t(AIndex)].get() : nullptr;
}

void TInkoryHighlightLineItems::SetItems(int AIndex, TInkoryHighlightLineItem* AValue)
{
    if (auto* item = Items(AIndex))
        item->Assign(AValue);
}

TInkoryHighlightLineItem* TInkoryHighlightLineItems::Add()
{
    // Items are allocated separately, so a returned pointer survives later additions; it dies when
    // its item is deleted or the list is cleared.
    FItems.push_back(std::make_unique<TInkoryHighlightLineItem>(this));
    return FItems.back().get();
}

TInkoryHighlightLineItem* TInkoryHighlightLineItems::Insert(int AIndex)
{
    auto item = std::make_unique<TInkoryHighlightLineItem>(this);
    auto* result = item.get();
    // An index out of range is clamped: with two items, 5 appends and -1 inserts at the front.
    FItems.insert(FItems.begin() + std::clamp(AIndex, 0, Count()), std::move(item));
    return result;
}

void TInkoryHighlightLineItems::Delete(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FItems.erase(FItems.begin() + AIndex);
}

void TInkoryHighlightLineItems::Clear()
{
    FItems.clear();
}

int TInkoryHighlightLineItems::IndexOf(const TInkoryHighlightLineItem* AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == AItem)
            return i;
    return -1;
}

// --- TInkoryHighlightLine ---

TInkoryHighlightLine::TInkoryHighlightLine(QObject* AOwner)
    : FItems(std::make_unique<TInkoryHighlightLineItems>(this))
    , FOwner(AOwner)
{
}

TInkoryHighlightLine::~TInkoryHighlightLine() = default;

INKORY_OPTION_ASSIGN_QUIET(TInkoryHighlightLine)

TInkoryHighlightLineItem* TInkoryHighlightLine::MatchingItem(QStringView ALineText, bool* ALimitExceeded) const
{
    if (!FActive || ALineText.isEmpty())
        return nullptr;
    // Only the start of a long line is searched, so a match beyond FMaxLineLength is not found. A
    // negative maximum counts as 0.
    const QStringView text = ALineText.left(std::max(0, FMaxLineLength));
    // If items 0 and 2 both match, item 2 is returned and item 0 is not tried.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (FItems->Items(i)->Matches(text, ALimitExceeded))
            return FItems->Items(i);
    return nullptr;
}

void TInkoryHighlightLine::DeleteHighlighterItems()
{
    // Runs backwards because Delete shifts the following items down; going forwards would skip the
    // item after each deleted one.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (FItems->Items(i)->Options().Contains(hlDeleteOnHighlighterLoad))
            FItems->Delete(i);
}
