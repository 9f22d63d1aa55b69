/*
 * Keeps resume points for one long line and decides, as the line changes, which of them still
 * hold. Use has to run first, because Before, Note and NulFree answer for the line it last named.
 * Note appends points in rising position, and that order lets Before search by offset and Use cut
 * the list at one place.
 */
#include "inkory/core/paint/InkoryLineCheckpoints.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <algorithm>

void TInkoryLineCheckpoints::Use(const TInkoryLines& ALines, int ALineIndex, bool AOwnText, const void* AStartRange,
    const QFont& AFont, int ATabWidth, bool ATabColumns)
{
    const std::uint32_t stamp = AOwnText ? ALines.Stamp(ALineIndex) : 0;
    const int length = ALines.StringLength(ALineIndex);
    if (stamp == 0 || AStartRange != FStartRange || ATabWidth != FTabWidth || ATabColumns != FTabColumns
        || AFont != FFont) {
        Clear();
        FStamp = stamp;
        FLength = length;
        FStartRange = AStartRange;
        FFont = AFont;
        FTabWidth = ATabWidth;
        FTabColumns = ATabColumns;
        return;
    }
    if (stamp == FStamp && length == FLength)
        return;
    // Another line, or one replaced whole, gives no prefix and forgets every point.
    const int unchanged = ALines.LineEdits().UnchangedPrefix(FStamp, stamp);
    // The larger of a point's two positions must lie at least LookAhead before the first changed
    // character: with 6000 unchanged characters, 4976 is kept and 4977 is dropped with everything
    // after it.
    const auto kept = std::find_if(FPoints.begin(), FPoints.end(), [unchanged](const TPoint& APoint) {
        return qint64(std::max(APoint.Position, APoint.State.RunPosition)) + LookAhead > unchanged;
    });
    FPoints.erase(kept, FPoints.end());
    FNulFree = std::clamp<qsizetype>(unchanged, 0, FNulFree);
    FStamp = stamp;
    FLength = length;
}

qsizetype TInkoryLineCheckpoints::NulFree(const QString& AText)
{
    FNulFree = qMin(FNulFree, AText.size());
    const qsizetype nul = QStringView(AText).mid(FNulFree).indexOf(QChar(0));
    FNulFree = nul < 0 ? AText.size() : FNulFree + nul;
    return FNulFree;
}

void TInkoryLineCheckpoints::Clear()
{
    FPoints.clear();
    FNulFree = 0;
    FStamp = 0;
    FLength = 0;
    FStartRange = nullptr;
}

const TInkoryLineCheckpoints::TPoint* TInkoryLineCheckpoints::Before(qreal AOffset) const
{
    // Finds the first point at or past AOffset, so the one before it is strictly left of it.
    const auto after = std::lower_bound(FPoints.begin(), FPoints.end(), AOffset,
        [](const TPoint& APoint, qreal AValue) { return APoint.Offset < AValue; });
    return after == FPoints.begin() ? nullptr : &*(after - 1);
}

void TInkoryLineCheckpoints::Note(const TInkoryHighlighter& AHighlighter, int APosition, int AColumn, qreal AOffset)
{
    // The first point also needs Interval characters before it, so none lies below position 4096.
    if (AHighlighter.EndOfLine() || APosition < (FPoints.empty() ? 0 : FPoints.back().Position) + Interval)
        return;
    TPoint point;
    if (!AHighlighter.SaveState(point.State))
        return;
    point.Position = APosition;
    point.Column = AColumn;
    point.Offset = AOffset;
    FPoints.push_back(std::move(point));
}
