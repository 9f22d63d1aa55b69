#include "inkory/core/paint/InkoryLineCheckpoints.h"

#include <algorithm>

void TInkoryLineCheckpoints::Use(
    const QString& AText, const void* AStartRange, const QFont& AFont, int ATabWidth, bool ATabColumns)
{
    if (AText.constData() == FText.constData() && AText.size() == FText.size() && AStartRange == FStartRange
        && ATabWidth == FTabWidth && ATabColumns == FTabColumns && AFont == FFont)
        return;
    FPoints.clear();
    FText = AText;
    FStartRange = AStartRange;
    FFont = AFont;
    FTabWidth = ATabWidth;
    FTabColumns = ATabColumns;
}

void TInkoryLineCheckpoints::Clear()
{
    FPoints.clear();
    FText = QString();
    FStartRange = nullptr;
}

const TInkoryLineCheckpoints::TPoint* TInkoryLineCheckpoints::Before(qreal AOffset) const
{
    const auto after = std::lower_bound(FPoints.begin(), FPoints.end(), AOffset,
        [](const TPoint& APoint, qreal AValue) { return APoint.Offset < AValue; });
    return after == FPoints.begin() ? nullptr : &*(after - 1);
}

void TInkoryLineCheckpoints::Note(const TInkoryHighlighter& AHighlighter, int APosition, int AColumn, qreal AOffset)
{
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
