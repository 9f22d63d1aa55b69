#include "inkory/core/view/InkoryTabExpansion.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <QtGlobal>

#include <climits>
#include <cstring>

namespace {

// Columns of a text of ASize characters whose tabs AFindTab(from) finds (-1: none left).
// Jumps from tab to tab: the runs between them are counted, not walked.
template <typename TFindTab> int ExpandedLengthOf(qsizetype ASize, int AWidth, bool AColumns, const TFindTab& AFindTab)
{
    qsizetype tab = AFindTab(0);
    if (tab < 0)
        return int(ASize);
    const qsizetype width = qMax(AWidth, 1);
    qsizetype length = tab;
    for (;;) {
        length += AColumns ? width - length % width : width;
        const qsizetype next = AFindTab(tab + 1);
        length += (next < 0 ? ASize : next) - tab - 1;
        if (next < 0)
            return int(qMin<qsizetype>(length, INT_MAX));
        tab = next;
    }
}

} // namespace

int TInkoryTabExpansion::ExpandedLength(QStringView AText, int AWidth, bool AColumns)
{
    return ExpandedLengthOf(
        AText.size(), AWidth, AColumns, [AText](qsizetype AFrom) { return AText.indexOf(u'\t', AFrom); });
}

int TInkoryTabExpansion::ExpandedLength(QLatin1StringView AText, int AWidth, bool AColumns)
{
    return ExpandedLengthOf(AText.size(), AWidth, AColumns, [AText](qsizetype AFrom) -> qsizetype {
        const void* tab = std::memchr(AText.data() + AFrom, '\t', std::size_t(AText.size() - AFrom));
        return tab ? static_cast<const char*>(tab) - AText.data() : -1;
    });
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
    FPoints.clear();
    FPointsLine = -1;
}

bool TInkoryTabExpansion::LengthsKept(const TInkoryLines& ALines) const
{
    return !FLengths.empty() && FLengths.size() == std::size_t(ALines.Count());
}

int TInkoryTabExpansion::MeasureLine(const TInkoryLines& ALines, int AIndex) const
{
    if (ALines.StringLength(AIndex) >= LongLine)
        return MeasureLongLine(ALines, AIndex);
    // A line kept one byte a character is measured where it is, without converting it.
    if (AIndex >= 0 && AIndex < ALines.Count() && ALines.Items()[AIndex].IsCompact())
        return ExpandedLength(ALines.Items()[AIndex].CompactText(), FTabWidth, FColumns);
    thread_local QString scratch; // wide lines are read in place; this is for the rest
    return ExpandedLength(ALines.TextRef(AIndex, scratch), FTabWidth, FColumns);
}

qint64 TInkoryTabExpansion::ExpandedEnd(QStringView AText, int AColumn, int AWidth, bool AColumns)
{
    const qsizetype width = qMax(AWidth, 1);
    qint64 column = AColumn;
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = AText.indexOf(u'\t', from);
        column += (tab < 0 ? AText.size() : tab) - from;
        if (tab < 0)
            return column;
        column += AColumns ? width - column % width : width;
        from = tab + 1;
    }
}

int TInkoryTabExpansion::MeasureLongLine(const TInkoryLines& ALines, int AIndex) const
{
    const std::uint32_t stamp = ALines.Stamp(AIndex);
    if (AIndex != FPointsLine)
        FPoints.clear();
    else if (stamp != FPointsStamp) {
        // An edit inside the line keeps the points before it.
        const int unchanged = ALines.LineEdits().UnchangedPrefix(FPointsStamp, stamp);
        while (!FPoints.empty() && FPoints.back().Char > unchanged)
            FPoints.pop_back();
    }
    FPointsLine = AIndex;
    FPointsStamp = stamp;
    QString scratch; // unused: a line this long is wide
    const QString& text = ALines.TextRef(AIndex, scratch);
    TColumnPoint at = FPoints.empty() ? TColumnPoint() : FPoints.back();
    for (;;) {
        const int next = at.Char + PointInterval;
        if (next >= text.size())
            break;
        const qint64 column
            = ExpandedEnd(QStringView(text).mid(at.Char, PointInterval), at.Column, FTabWidth, FColumns);
        if (column > INT_MAX)
            return INT_MAX;
        at = { next, int(column) };
        FPoints.push_back(at);
    }
    const qint64 length = ExpandedEnd(QStringView(text).mid(at.Char), at.Column, FTabWidth, FColumns);
    return int(qMin<qint64>(length, INT_MAX));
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
