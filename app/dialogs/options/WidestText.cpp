#include "app/dialogs/options/WidestText.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Characters below this code whose advances simply add up, in runs of codes.
constexpr char16_t SimpleEnd = 0x0530;

bool IsSimple(char16_t AChar)
{
    // Printable Latin, Latin-1, Latin extended, IPA and spacing modifiers; Greek; Cyrillic
    // without its combining marks. Combining diacritics (U+0300-U+036F) join their base.
    return (AChar >= 0x20 && AChar < 0x7f) || (AChar >= 0xa0 && AChar < 0x300) || (AChar >= 0x370 && AChar < 0x483)
        || (AChar >= 0x48a && AChar < SimpleEnd);
}

// How far the shaped width may lie from the sum of advances: kerning pairs and ligatures
// move a text by a pixel or two, far less than this.
qreal Tolerance(qreal ASum)
{
    return ASum / 10 + 2;
}

} // namespace

void TWidestText::Prepare(qsizetype ACount, const QFont& AFont)
{
    if (AFont == FFont && ACount == FSlots.size())
        return;
    FFont = AFont;
    FMetrics = QFontMetricsF(AFont);
    FSlots = QList<TSlot>(ACount);
    FAdvances = QList<qreal>(SimpleEnd, -1);
}

void TWidestText::Begin()
{
    FCandidates.clear();
    FWidest = 0;
}

qreal TWidestText::CharacterSum(const QString& AText)
{
    qreal sum = 0;
    for (const QChar c : AText) {
        const char16_t code = c.unicode();
        if (!IsSimple(code))
            return -1;
        qreal& advance = FAdvances[code];
        if (advance < 0)
            advance = FMetrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

int TWidestText::Exact(TSlot& ASlot, const QString& AText)
{
    if (ASlot.Exact < 0)
        ASlot.Exact = QFontMetrics(FFont).horizontalAdvance(AText);
    return ASlot.Exact;
}

void TWidestText::Add(qsizetype AId, const QString& AText)
{
    TSlot& slot = FSlots[AId];
    if (slot.Exact < 0 && slot.Sum < 0)
        slot.Sum = CharacterSum(AText);
    if (slot.Exact >= 0 || slot.Sum < 0)
        FWidest = std::max(FWidest, Exact(slot, AText));
    else
        FCandidates.append({ AId, AText });
}

int TWidestText::Widest()
{
    // The widest sum's text is at least that sum less the tolerance wide; only texts whose
    // sum plus the tolerance reaches past that can be the widest.
    qreal widestSum = 0;
    for (const TCandidate& candidate : std::as_const(FCandidates))
        widestSum = std::max(widestSum, FSlots[candidate.Id].Sum);
    const qreal atLeast = std::max(qreal(FWidest), widestSum - Tolerance(widestSum));
    for (const TCandidate& candidate : std::as_const(FCandidates)) {
        TSlot& slot = FSlots[candidate.Id];
        if (slot.Sum + Tolerance(slot.Sum) >= atLeast)
            FWidest = std::max(FWidest, Exact(slot, candidate.Text));
    }
    FCandidates.clear();
    return FWidest;
}
