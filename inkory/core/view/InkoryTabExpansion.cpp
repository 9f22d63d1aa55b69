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

void TInkoryTabExpansion::Forget()
{
    ForgetLongest();
    FMeasured.clear();
}

int TInkoryTabExpansion::LengthOf(const TInkoryLines& ALines, int AIndex)
{
    const std::uint32_t stamp = ALines.Stamp(AIndex);
    if (std::size_t(AIndex) < FMeasured.size()) {
        TMeasured& kept = FMeasured[std::size_t(AIndex)];
        if (kept.Length < 0 || kept.Stamp != stamp)
            kept = { stamp, ExpandedLength(ALines.TextLines(AIndex), FTabWidth, FColumns) };
        return kept.Length;
    }
    return ExpandedLength(ALines.TextLines(AIndex), FTabWidth, FColumns);
}

void TInkoryTabExpansion::Measure(const TInkoryLines& ALines, int AIndex)
{
    const int length = LengthOf(ALines, AIndex);
    if (AIndex == FLongestIndex) {
        // The longest line changed: it stays the longest only if it did not get shorter.
        if (length < FLongestLength)
            ForgetLongest();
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
    ForgetLongest();
    if (FMeasured.size() != std::size_t(ALines.Count()))
        FMeasured.assign(std::size_t(ALines.Count()), TMeasured());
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
    FMeasured.clear();
    if (!Known())
        return;
    if (FLongestIndex >= AIndex)
        FLongestIndex += ACount;
    for (int i = AIndex; i < AIndex + ACount && i < ALines.Count(); ++i)
        Measure(ALines, i);
}

void TInkoryTabExpansion::LinesDeleted(int AIndex, int ACount)
{
    FMeasured.clear();
    if (!Known() || FLongestIndex < AIndex)
        return;
    if (FLongestIndex < AIndex + ACount)
        ForgetLongest();
    else
        FLongestIndex -= ACount;
}
