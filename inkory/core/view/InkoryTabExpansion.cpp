#include "inkory/core/view/InkoryTabExpansion.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <QtGlobal>

#include <bit>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The column after AText, which starts at AColumn. Walks the text once, sixteen bytes a
// step where the processor compares them side by side: a line of many short runs
// between tabs costs no search call per tab.
template <typename TChar>
qint64 EndColumn(const TChar* AText, qsizetype ASize, qint64 AColumn, int AWidth, bool AColumns)
{
    const qint64 width = qMax(AWidth, 1);
    qint64 column = AColumn;
    const TChar* run = AText; // the characters since the last tab, not counted yet
    const auto tab = [&](const TChar* AAt) {
        column += AAt - run;
        column += AColumns ? width - column % width : width;
        run = AAt + 1;
    };
    const TChar* at = AText;
    const TChar* const end = AText + ASize;
#if defined(__SSE2__)
    constexpr qsizetype Step = 16 / sizeof(TChar);
    for (; end - at >= Step; at += Step) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i tabs = sizeof(TChar) == 1 ? _mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))
                                                : _mm_cmpeq_epi16(block, _mm_set1_epi16('\t'));
        for (unsigned mask = unsigned(_mm_movemask_epi8(tabs)); mask != 0;) {
            const int byte = std::countr_zero(mask);
            tab(at + byte / int(sizeof(TChar)));
            mask &= ~(((1u << sizeof(TChar)) - 1) << byte); // both bytes of a 16-bit lane
        }
    }
#endif
    for (; at != end; ++at)
        if (*at == TChar('\t'))
            tab(at);
    return column + (end - run);
}

} // namespace

int TInkoryTabExpansion::ExpandedLength(QStringView AText, int AWidth, bool AColumns)
{
    return int(qMin<qint64>(EndColumn(AText.utf16(), AText.size(), 0, AWidth, AColumns), INT_MAX));
}

int TInkoryTabExpansion::ExpandedLength(QLatin1StringView AText, int AWidth, bool AColumns)
{
    return int(qMin<qint64>(
        EndColumn(reinterpret_cast<const unsigned char*>(AText.data()), AText.size(), 0, AWidth, AColumns), INT_MAX));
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
    if (AIndex < 0 || AIndex >= ALines.Count())
        return 0;
    // The record is read once: a wide line's string lies apart from it, and measuring a
    // whole text reads every line.
    const TInkoryStringRecord& record = ALines.Items()[AIndex];
    // A line held one byte a character is measured where it is (it is never long).
    if (record.IsCompact())
        return ExpandedLength(record.CompactText(), FTabWidth, FColumns);
    QString scratch; // unused: the line is wide
    const QStringView text = record.TextView(scratch);
    if (text.size() >= LongLine)
        return MeasureLongLine(ALines, AIndex);
    return ExpandedLength(text, FTabWidth, FColumns);
}

qint64 TInkoryTabExpansion::ExpandedEnd(QStringView AText, int AColumn, int AWidth, bool AColumns)
{
    return EndColumn(AText.utf16(), AText.size(), AColumn, AWidth, AColumns);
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
    const QStringView text = ALines.TextView(AIndex, scratch);
    TColumnPoint at = FPoints.empty() ? TColumnPoint() : FPoints.back();
    for (;;) {
        const int next = at.Char + PointInterval;
        if (next >= text.size())
            break;
        const qint64 column = ExpandedEnd(text.mid(at.Char, PointInterval), at.Column, FTabWidth, FColumns);
        if (column > INT_MAX)
            return INT_MAX;
        at = { next, int(column) };
        FPoints.push_back(at);
    }
    const qint64 length = ExpandedEnd(text.mid(at.Char), at.Column, FTabWidth, FColumns);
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
