/*
 * Turns load times, caret positions, line breaks and selection figures into status-bar text. Both
 * public counting overloads zero their outputs and then pass each piece to one shared template,
 * which only adds to the totals. The formatting functions keep no state, and words and separators
 * to show come from the caller or stand in the code.
 */
#include "app/mainwindow/StatusTexts.h"

QString FormatOpeningTime(qint64 AMilliseconds, const QString& AMinute, const QString& ASecond)
{
    // A negative time counts as 0 and gives "0.000" with the unit. For 3661005 ms, minutes is 61,
    // the seconds are 3661 % 60 = 1 and the rest is padded to "005".
    const qint64 ms = qMax<qint64>(0, AMilliseconds);
    const qint64 minutes = ms / 60000;
    const QString seconds
        = QStringLiteral("%1.%2 %3").arg((ms / 1000) % 60).arg(ms % 1000, 3, 10, QLatin1Char('0')).arg(ASecond);
    return minutes > 0 ? QStringLiteral("%1 %2 %3").arg(minutes).arg(AMinute, seconds) : seconds;
}

// Every occurrence of a marker is replaced; a format without one simply leaves that number out.
QString FormatCaretPosition(const QString& AFormat, int ARow, int AColumn)
{
    QString text = AFormat;
    text.replace(QLatin1String("<row>"), QString::number(ARow));
    text.replace(QLatin1String("<column>"), QString::number(AColumn));
    return text;
}

QString LineBreakText(TInkoryLineBreak ABreak)
{
    switch (ABreak) {
    case lbLF:
        return QStringLiteral("LF");
    case lbCR:
        return QStringLiteral("CR");
    default:
        return QStringLiteral("CRLF");
    }
}

namespace {

// Adds the words and visible characters of one piece; TChar is char16_t or unsigned char.
template <typename TChar>
void CountPiece(
    const TChar* AText, qsizetype ASize, const TWordBreakTable& ABreaks, qint64& AWords, qint64& ACharacters)
{
    const TChar* p = AText;
    const TChar* const end = AText + ASize;
    bool inWord = false;
    bool letters = true;
    for (; p < end; ++p) {
        // A character outside the BMP arrives as two surrogates: it counts as two characters, and
        // its word fails the letter test.
        const char16_t c = *p;
        const bool visible = c > u' ';
        ACharacters += visible;
        // The table has 256 entries, so the range test must come before the lookup.
        const bool wordChar = visible && (c >= 256 || !ABreaks[c]);
        if (wordChar) {
            if (!inWord) {
                inWord = true;
                letters = true;
            }
            // Most text is ASCII: letters there need no table lookup.
            if (letters)
                letters = c < 128 ? ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') : QChar(c).isLetter();
        } else if (inWord) {
            inWord = false;
            AWords += letters;
        }
    }
    // A word that runs to the end of the piece has no break after it to count it.
    if (inWord)
        AWords += letters;
}

} // namespace

void CountWordsAndCharacters(
    const QList<QString>& APieces, const TWordBreakTable& ABreaks, qint64& AWords, qint64& ACharacters)
{
    AWords = 0;
    ACharacters = 0;
    for (const QString& piece : APieces)
        CountPiece(reinterpret_cast<const char16_t*>(piece.constData()), piece.size(), ABreaks, AWords, ACharacters);
}

void CountWordsAndCharacters(
    const std::vector<QLatin1StringView>& APieces, const TWordBreakTable& ABreaks, qint64& AWords, qint64& ACharacters)
{
    AWords = 0;
    ACharacters = 0;
    // Plain char may be signed, and a byte above 127 would then widen to a value past the table.
    for (const QLatin1StringView piece : APieces)
        CountPiece(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), ABreaks, AWords, ACharacters);
}

QString SelectionInfoText(const TSelectionInfo& AInfo, const TSelectionInfoLabels& ALabels)
{
    const QString separator = QStringLiteral("   ");
    return ALabels.Length + QLatin1String(": ") + QString::number(AInfo.Length) + separator + ALabels.LineCount
        + QLatin1String(": ") + QString::number(AInfo.Lines) + separator + ALabels.WordCount + QLatin1String(": ")
        + QString::number(AInfo.Words) + separator + ALabels.CharacterCount + QLatin1String(": ")
        + QString::number(AInfo.Characters);
}
