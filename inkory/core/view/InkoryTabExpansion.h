#pragma once

#include "platform/runtime/LargeBlockAllocator.h"

#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class TInkoryLines;

// The longest line of one view in expanded columns (a tab takes the columns up to the
// view's next tab stop). Each view keeps its own: views of one document may use different
// tab widths. Follows the document's line events, so an edit measures only the lines it
// touched. The longest line's change stamp tells when that line changed without an event,
// and the lines are then measured again on the next query.
// The first query measures every line and keeps each length (two bytes a line), so that
// measuring again after the longest line got shorter (an undo of many replacements) reads
// the kept lengths and measures only the lines changed since. The kept lengths follow the
// change events; inserting or deleting lines drops them, since indexes then move.
// User-interface thread only.
class TInkoryTabExpansion {
public:
    // Columns AText takes from a tab stop; AWidth at least 1.
    static int ExpandedLength(QStringView AText, int AWidth, bool AColumns);
    static int ExpandedLength(QLatin1StringView AText, int AWidth, bool AColumns);

    int LengthOfLongestLine(const TInkoryLines& ALines, int ATabWidth, bool AColumns);
    // False when the next LengthOfLongestLine with these settings measures every line.
    bool LongestLineKnown(int ATabWidth, bool AColumns) const
    {
        return Known() && ATabWidth == FTabWidth && AColumns == FColumns;
    }

    // The line events, indexes from 0.
    void LinesPutted(const TInkoryLines& ALines, int AIndex, int ACount);
    void LinesInserted(const TInkoryLines& ALines, int AIndex, int ACount);
    void LinesDeleted(int AIndex, int ACount);
    void Forget();

private:
    // A kept length not known (the line changed since) or too long to keep.
    static constexpr std::uint16_t Unmeasured = 0xFFFF;

    // A line at least this long keeps points (character, column) every PointInterval
    // characters, so that an edit inside it measures on from the last point before it.
    static constexpr int LongLine = 1 << 16;
    static constexpr int PointInterval = 1 << 20;
    struct TColumnPoint {
        int Char = 0;
        int Column = 0;
    };
    // Columns from column AColumn on, with AText starting there.
    static qint64 ExpandedEnd(QStringView AText, int AColumn, int AWidth, bool AColumns);
    int MeasureLongLine(const TInkoryLines& ALines, int AIndex) const;

    bool Known() const { return FLongestIndex >= 0; }
    void ForgetLongest() { FLongestIndex = -1; }
    bool LengthsKept(const TInkoryLines& ALines) const;
    int MeasureLine(const TInkoryLines& ALines, int AIndex) const;
    int KeptLength(const TInkoryLines& ALines, int AIndex); // measures and keeps when not known
    void TakeLength(const TInkoryLines& ALines, int AIndex, int ALength); // the line's length changed
    void MeasureAll(const TInkoryLines& ALines);

    int FTabWidth = 0;
    bool FColumns = false;
    int FLongestIndex = -1; // -1: not known
    int FLongestLength = 0;
    std::uint32_t FLongestStamp = 0;
    // By line index; empty when not kept.
    std::vector<std::uint16_t, TLargeBlockAllocator<std::uint16_t>> FLengths;
    // The points of the long line measured last, by its change stamp.
    mutable int FPointsLine = -1;
    mutable std::uint32_t FPointsStamp = 0;
    mutable std::vector<TColumnPoint> FPoints;
};
