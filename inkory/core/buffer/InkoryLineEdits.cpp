#include "inkory/core/buffer/InkoryLineEdits.h"

#include <algorithm>
#include <climits>

void TInkoryLineEdits::Note(std::uint32_t ABefore, std::uint32_t AAfter, int APosition)
{
    FEdits[std::size_t(FNext)] = TEdit { ABefore, AAfter, std::max(APosition, 0) };
    FNext = (FNext + 1) % Kept;
}

int TInkoryLineEdits::UnchangedPrefix(std::uint32_t AFrom, std::uint32_t ATo) const
{
    int prefix = INT_MAX;
    std::uint32_t stamp = AFrom;
    // Stamps only grow, so each step of the chain is a later edit and the walk ends.
    for (int steps = 0; stamp != ATo; ++steps) {
        if (steps == Kept || stamp == 0)
            return -1;
        const auto edit
            = std::find_if(FEdits.begin(), FEdits.end(), [stamp](const TEdit& AEdit) { return AEdit.Before == stamp; });
        if (edit == FEdits.end())
            return -1;
        prefix = std::min(prefix, edit->Position);
        stamp = edit->After;
    }
    return prefix;
}
