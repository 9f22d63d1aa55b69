/*
 * Remembers places within one line from which measuring or highlighting can resume instead of
 * starting at the first character. Use comes first: it ties the points to a line, stamp and key,
 * and drops those an edit made stale. The lookups then return the nearest usable point, and Note
 * appends new ones in ascending order, which the binary searches rely on.
 */
#include "inkory/core/view/InkoryLineResumePoints.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <algorithm>

void TInkoryLineResumePoints::Use(const TInkoryLines& ALines, int ALineIndex, const TKey& AKey)
{
    const std::uint32_t stamp = ALines.Stamp(ALineIndex);
    // A zero stamp never matches, so nothing is carried over from the previous call.
    if (ALineIndex != FLineIndex || !(AKey == FKey) || stamp == 0) {
        FPoints.clear();
        FNulFree = 0;
        FLineIndex = ALineIndex;
        FStamp = stamp;
        FKey = AKey;
        return;
    }
    if (stamp == FStamp)
        return;
    // A point stands when nothing it was worked out from changed: the text before it and,
    // with a highlighter, what its tokenizer read ahead.
    const int unchanged = ALines.LineEdits().UnchangedPrefix(FStamp, stamp);
    const bool highlighted = AKey.Highlighter != nullptr;
    // Erases from the first stale point to the end. Without a highlighter and with 100 characters
    // unchanged, a point at 99 stays and one at 100 goes.
    const auto gone = std::find_if(FPoints.begin(), FPoints.end(), [unchanged, highlighted](const TPoint& APoint) {
        const qint64 read = highlighted ? qint64(std::max(APoint.Char, APoint.State.RunPosition)) + LookAhead
                                        : qint64(APoint.Char) + 1;
        return read > unchanged;
    });
    FPoints.erase(gone, FPoints.end());
    FNulFree = std::clamp<qsizetype>(unchanged, 0, FNulFree);
    FStamp = stamp;
}

qsizetype TInkoryLineResumePoints::NulFree(const QString& AText)
{
    FNulFree = qMin(FNulFree, AText.size());
    // Searches only beyond the prefix already known to hold no NUL.
    const qsizetype nul = QStringView(AText).mid(FNulFree).indexOf(QChar(0));
    FNulFree = nul < 0 ? AText.size() : FNulFree + nul;
    return FNulFree;
}

void TInkoryLineResumePoints::Forget()
{
    FPoints.clear();
    FNulFree = 0;
    FLineIndex = -1;
    FStamp = 0;
}

// The returned pointer goes into the vector, so Use, Note or Forget may invalidate it.
const TInkoryLineResumePoints::TPoint* TInkoryLineResumePoints::AtOrBeforeChar(int AChar) const
{
    const auto after = std::upper_bound(
        FPoints.begin(), FPoints.end(), AChar, [](int AValue, const TPoint& APoint) { return AValue < APoint.Char; });
    return after == FPoints.begin() ? nullptr : &*(after - 1);
}

const TInkoryLineResumePoints::TPoint* TInkoryLineResumePoints::UpToColumn(int AColumn) const
{
    // The added 1 excludes an equal column: with points at 10 and 20, asking for 20 returns the
    // one at 10.
    const auto after = std::upper_bound(FPoints.begin(), FPoints.end(), AColumn,
        [](int AValue, const TPoint& APoint) { return AValue < APoint.Column + 1; });
    return after == FPoints.begin() ? nullptr : &*(after - 1);
}

const TInkoryLineResumePoints::TPoint* TInkoryLineResumePoints::UpToWidth(qreal AWidth) const
{
    const auto after = std::upper_bound(FPoints.begin(), FPoints.end(), AWidth,
        [](qreal AValue, const TPoint& APoint) { return AValue < APoint.Width; });
    return after == FPoints.begin() ? nullptr : &*(after - 1);
}

void TInkoryLineResumePoints::Note(int AChar, int AColumn, qreal AWidth, const TInkoryHighlighter* AHighlighter)
{
    if (AChar < (FPoints.empty() ? 0 : FPoints.back().Char) + Interval)
        return;
    TPoint point;
    // Without a saved tokenizer state the point could not be resumed from, so none is stored.
    if (AHighlighter && !AHighlighter->SaveState(point.State))
        return;
    point.Char = AChar;
    point.Column = AColumn;
    point.Width = AWidth;
    FPoints.push_back(std::move(point));
}
