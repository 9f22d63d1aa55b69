#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

// Finds the pixel width of the widest of many texts in one font while shaping few of them.
// Shaping a text, which an exact width takes, costs microseconds; adding up the advances of
// its characters costs nanoseconds and, for scripts that are not shaped by context, comes
// within a few per cent of the shaped width (kerning and ligatures only narrow or widen a
// text a little). So every text gets that sum, and only the texts whose sum comes near the
// widest sum are shaped. Texts with other characters are always shaped. Widths are kept
// per id until the font or the number of ids changes.
class TWidestText {
public:
    // Ids run from 0 to ACount - 1; widths known for another font or count are forgotten.
    void Prepare(qsizetype ACount, const QFont& AFont);
    void Begin(); // starts a new set of texts
    void Add(qsizetype AId, const QString& AText);
    int Widest(); // the exact width, as QFontMetrics gives it, of the widest text added; 0 for none

private:
    struct TSlot {
        qreal Sum = -1; // sum of the characters' advances; -1 until worked out
        int Exact = -1; // -1 until shaped
    };
    struct TCandidate {
        qsizetype Id;
        QString Text;
    };

    qreal CharacterSum(const QString& AText); // -1 when the text must be shaped
    int Exact(TSlot& ASlot, const QString& AText);

    QFont FFont;
    QFontMetricsF FMetrics { QFont() };
    QList<TSlot> FSlots;
    QList<qreal> FAdvances; // by character code below SimpleEnd; -1 until asked
    QList<TCandidate> FCandidates;
    int FWidest = 0; // the widest exact width among the texts of this set
};
