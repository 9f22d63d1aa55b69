#pragma once

#include "platform/runtime/LargeBlockAllocator.h"

#include <QStringView>

#include <cstdint>
#include <vector>

class TInkoryLines;

// The longest line of one view in expanded columns (a tab takes the columns up to the
// view's next tab stop). Each view keeps its own: views of one document may use different
// tab widths. Follows the document's line events, so an edit measures only the lines it
// touched; the longest line's change stamp tells when that line changed without an event
// (a trim, a sort), and the lines are then measured again on the next query. Each line's
// length is kept with its stamp, so measuring again after the longest line got shorter
// (an undo of many replacements) walks only the lines that changed since.
// User-interface thread only.
class TInkoryTabExpansion {
public:
    // Columns AText takes from a tab stop; AWidth at least 1.
    static int ExpandedLength(QStringView AText, int AWidth, bool AColumns);

    int LengthOfLongestLine(const TInkoryLines& ALines, int ATabWidth, bool AColumns);

    // The line events, indexes from 0.
    void LinesPutted(const TInkoryLines& ALines, int AIndex, int ACount);
    void LinesInserted(const TInkoryLines& ALines, int AIndex, int ACount);
    void LinesDeleted(int AIndex, int ACount);
    void Forget();

private:
    struct TMeasured {
        std::uint32_t Stamp = 0;
        int Length = -1; // -1: not measured
    };

    bool Known() const { return FLongestIndex >= 0; }
    void ForgetLongest() { FLongestIndex = -1; }
    int LengthOf(const TInkoryLines& ALines, int AIndex); // from the kept length while its stamp holds
    void Measure(const TInkoryLines& ALines, int AIndex); // takes the line when it is longer
    void MeasureAll(const TInkoryLines& ALines);

    int FTabWidth = 0;
    bool FColumns = false;
    int FLongestIndex = -1; // -1: not known
    int FLongestLength = 0;
    std::uint32_t FLongestStamp = 0;
    // By line index; emptied when lines are inserted or deleted, since indexes then move.
    std::vector<TMeasured, TLargeBlockAllocator<TMeasured>> FMeasured;
};
