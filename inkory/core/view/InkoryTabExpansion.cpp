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
    if (Known() && ALines.Stamp(FLongestIndex) != FLongestStamp) {
        // The longest line changed unseen: its kept length no longer holds.
        if (LengthsKept(ALines))
            FLengths[std::size_t(FLongestIndex)] = Unmeasured;
        ForgetLongest();
    }
    if (!Known())
        MeasureAll(ALines);
    return Known() ? FLongestLength : 0;
}

void TInkoryTabExpansion::Forget()
{
    ForgetLongest();
    FLengths.clear();
}

bool TInkoryTabExpansion::LengthsKept(const TInkoryLines& ALines) const
{
    return !FLengths.empty() && FLengths.size() == std::size_t(ALines.Count());
}

int TInkoryTabExpansion::MeasureLine(const TInkoryLines& ALines, int AIndex) const
{
    return ExpandedLength(ALines.TextLines(AIndex), FTabWidth, FColumns);
}

int TInkoryTabExpansion::KeptLength(const TInkoryLines& ALines, int AIndex)
{
    std::uint16_t& kept = FLengths[std::size_t(AIndex)];
    if (kept != Unmeasured)
        return kept;
    const int length = MeasureLine(ALines, AIndex);
    kept = std::uint16_t(qMin(length, int(Unmeasured)));
    return length;
}

void TInkoryTabExpansion::TakeLength(const TInkoryLines& ALines, int AIndex, int ALength)
{
    if (AIndex == FLongestIndex) {
        // The longest line changed: it stays the longest only if it did not get shorter.
        if (ALength < FLongestLength)
            ForgetLongest();
        else {
            FLongestLength = ALength;
            FLongestStamp = ALines.Stamp(AIndex);
        }
        return;
    }
    if (Known() && ALength <= FLongestLength)
        return;
    FLongestIndex = AIndex;
    FLongestLength = ALength;
    FLongestStamp = ALines.Stamp(AIndex);
}

void TInkoryTabExpansion::MeasureAll(const TInkoryLines& ALines)
{
    ForgetLongest();
    const int count = ALines.Count();
    if (!LengthsKept(ALines))
        FLengths.assign(std::size_t(count), Unmeasured);
    for (int i = 0; i < count; ++i) {
        const int length = KeptLength(ALines, i);
        if (!Known() || length > FLongestLength) {
            FLongestIndex = i;
            FLongestLength = length;
        }
    }
    if (Known())
        FLongestStamp = ALines.Stamp(FLongestIndex);
}

void TInkoryTabExpansion::LinesPutted(const TInkoryLines& ALines, int AIndex, int ACount)
{
    const int last = qMin(AIndex + ACount, ALines.Count());
    const bool kept = LengthsKept(ALines);
    for (int i = qMax(AIndex, 0); i < last; ++i) {
        if (kept)
            FLengths[std::size_t(i)] = Unmeasured;
        // While the longest is not known the next query measures anyway.
        if (Known())
            TakeLength(ALines, i, kept ? KeptLength(ALines, i) : MeasureLine(ALines, i));
    }
}

void TInkoryTabExpansion::LinesInserted(const TInkoryLines& ALines, int AIndex, int ACount)
{
    FLengths.clear();
    if (!Known())
        return;
    if (FLongestIndex >= AIndex)
        FLongestIndex += ACount;
    for (int i = AIndex; i < AIndex + ACount && i < ALines.Count(); ++i)
        TakeLength(ALines, i, MeasureLine(ALines, i));
}

void TInkoryTabExpansion::LinesDeleted(int AIndex, int ACount)
{
    FLengths.clear();
    if (!Known() || FLongestIndex < AIndex)
        return;
    if (FLongestIndex < AIndex + ACount)
        ForgetLongest();
    else
        FLongestIndex -= ACount;
}
