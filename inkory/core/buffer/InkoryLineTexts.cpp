#include "inkory/core/buffer/InkoryLineTexts.h"

#include <algorithm>

TInkoryLineTexts::TInkoryLineTexts(QStringList ATexts)
{
    FTexts.reserve(std::size_t(ATexts.size()));
    // Moved out of a list of our own; a shared one would be copied whole by the first write.
    const bool own = ATexts.isDetached();
    for (qsizetype i = 0; i < ATexts.size(); ++i)
        FTexts.emplace_back(own ? std::move(ATexts[i]) : ATexts.at(i));
}

QStringList TInkoryLineTexts::ToStringList() const
{
    QStringList result;
    result.reserve(size());
    for (const TInkoryLineText& text : FTexts)
        result.append(text.ToString());
    return result;
}

void TInkoryLineTexts::KeepBlocks(const TInkoryTextBlocks& ABlocks)
{
    MergeTextBlocks(FBlocks, ABlocks);
}

void MergeTextBlocks(TInkoryTextBlocks& ATo, const TInkoryTextBlocks& AFrom)
{
    // Mostly the same blocks in the same order (an undo step putting back lines of the
    // text it came from): nothing to add, found without a search.
    if (std::equal(AFrom.begin(), AFrom.end(), ATo.begin(), ATo.end()))
        return;
    for (const auto& block : AFrom)
        if (std::find(ATo.begin(), ATo.end(), block) == ATo.end())
            ATo.push_back(block);
}
