#pragma once

#include <QStringView>

#include <cstdint>

class TInkoryLines;

// The longest line of one view in expanded columns (a tab takes the columns up to the
// view's next tab stop). Each view keeps its own: views of one document may use different
// tab widths. Follows the document's line events, so an edit measures only the lines it
// touched; the longest line's change stamp tells when that line changed without an event
// (a trim, a sort), and the lines are then measured again on the next query.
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
    void Forget() { FLongestIndex = -1; }

private:
    bool Known() const { return FLongestIndex >= 0; }
    void Measure(const TInkoryLines& ALines, int AIndex); // takes the line when it is longer
    void MeasureAll(const TInkoryLines& ALines);

    int FTabWidth = 0;
    bool FColumns = false;
    int FLongestIndex = -1; // -1: not known
    int FLongestLength = 0;
    std::uint32_t FLongestStamp = 0;
};
