#include "inkory/core/view/InkoryTabExpansion.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <QtGlobal>

#include <climits>

int TInkoryTabExpansion::ExpandedLength(QStringView AText, int AWidth, bool AColumns)
{
    // Jumps from tab to tab: the runs between them are counted, not walked.
    qsizetype tab = AText.indexOf(u'\t');
    if (tab < 0)
        return int(AText.size());
    const qsizetype width = qMax(AWidth, 1);
    qsizetype length = tab;
    for (;;) {
        length += AColumns ? width - length % width : width;
        const qsizetype next = AText.indexOf(u'\t', tab + 1);
        length += (next < 0 ? AText.size() : next) - tab - 1;
        if (next < 0)
            return int(qMin<qsizetype>(length, INT_MAX));
        tab = next;
    }
}

int TInkoryTabExpansion::LengthOfLongestLine(const TInkoryLines& ALines, int ATabWidth, bool AColumns)
{
    if (ATabWidth != FTabWidth || AColumns != FColumns) {
        FTabWidth = ATabWidth;
        FColumns = AColumns;
        Forget();
    }
    if (!Known() || ALines.Stamp(FLongestIndex) != FLongestStamp)
        MeasureAll(ALines);
    return Known() ? FLongestLength : 0;
}

void TInkoryTabExpansion::Measure(const TInkoryLines& ALines, int AIndex)
{
    const int length = ExpandedLength(ALines.TextLines(AIndex), FTabWidth, FColumns);
    if (AIndex == FLongestIndex) {
        // The longest line changed: it stays the longest only if it did not get shorter.
        if (length < FLongestLength)
            Forget();
        else {
            FLongestLength = length;
            FLongestStamp = ALines.Stamp(AIndex);
        }
        return;
    }
    if (Known() && length <= FLongestLength)
        return;
    FLongestIndex = AIndex;
    FLongestLength = length;
    FLongestStamp = ALines.Stamp(AIndex);
}

void TInkoryTabExpansion::MeasureAll(const TInkoryLines& ALines)
{
    Forget();
    for (int i = 0; i < ALines.Count(); ++i)
        Measure(ALines, i);
}

void TInkoryTabExpansion::LinesPutted(const TInkoryLines& ALines, int AIndex, int ACount)
{
    for (int i = AIndex; i < AIndex + ACount && i < ALines.Count() && Known(); ++i)
        Measure(ALines, i);
}

void TInkoryTabExpansion::LinesInserted(const TInkoryLines& ALines, int AIndex, int ACount)
{
    if (!Known())
        return;
    if (FLongestIndex >= AIndex)
        FLongestIndex += ACount;
    for (int i = AIndex; i < AIndex + ACount && i < ALines.Count(); ++i)
        Measure(ALines, i);
}

void TInkoryTabExpansion::LinesDeleted(int AIndex, int ACount)
{
    if (!Known() || FLongestIndex < AIndex)
        return;
    if (FLongestIndex < AIndex + ACount)
        Forget();
    else
        FLongestIndex -= ACount;
}
