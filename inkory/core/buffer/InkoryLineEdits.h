#pragma once

#include <array>
#include <cstdint>

// The last few edits made inside one line (TInkoryLines::EditInLine), so that a cache of
// a long line (where painting resumes, a character's column or pixel) can keep what lies
// before an edit instead of walking the whole line again. Each edit turns the line's
// stamp Before into After; Position (characters from 0) is the first character that may
// differ. Older edits drop out; a cache that cannot follow the chain starts over.
class TInkoryLineEdits {
public:
    static constexpr int Kept = 32;

    void Note(std::uint32_t ABefore, std::uint32_t AAfter, int APosition);
    // The characters at the line's start that no edit touched on the way from stamp AFrom
    // to stamp ATo; -1 when the way is not known (the line was replaced whole, or too many
    // edits ago). AFrom == ATo answers INT_MAX.
    int UnchangedPrefix(std::uint32_t AFrom, std::uint32_t ATo) const;

private:
    struct TEdit {
        std::uint32_t Before = 0;
        std::uint32_t After = 0;
        int Position = 0;
    };
    std::array<TEdit, Kept> FEdits {};
    int FNext = 0; // the slot the next edit takes
};
