/*
 * Splits, wraps and deduplicates text without touching a control. WrapText cuts its text with
 * SplitIntoLines, hands the lines to WrapLines and joins the result again, so the wrapping rules
 * live in WrapLines alone. IsWrapSeparator decides both where a line may break and, together with
 * the tab, what is trimmed at the end of a piece.
 */
#include "app/documents/TextReshape.h"

#include <QHash>
#include <QStringView>

#include <unordered_set>
#include <vector>

namespace {

bool IsTrimmed(QChar AChar)
{
    return AChar.unicode() <= 32 || AChar.isSpace() || AChar.category() == QChar::Other_Control;
}

QStringView Trimmed(QStringView AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && IsTrimmed(AText[first]))
        ++first;
    while (last > first && IsTrimmed(AText[last - 1]))
        --last;
    return AText.mid(first, last - first);
}

// The piece without the blanks a break left at its end.
QStringView WithoutTrailingBlanks(QStringView AText)
{
    // A tab is trimmed here although IsWrapSeparator does not accept it as a place to break.
    qsizetype last = AText.size();
    while (last > 0 && (AText[last - 1] == u'\t' || IsWrapSeparator(AText[last - 1])))
        --last;
    return AText.left(last);
}

} // namespace

bool IsWrapSeparator(QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c == 32 || c == 160)
        return true;
    if (c <= 255)
        return false;
    const QChar::Category category = AChar.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

QString SplitTextAtSeparator(const QString& AText, const QString& ASeparator, const QString& ALineBreak)
{
    QString result;
    result.reserve(AText.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = AText.indexOf(ASeparator, from);
        // Without a further separator the piece is the whole rest, so text that ends in a
        // separator still yields a last, empty piece: "a,b," gives "a", "b" and "".
        const QStringView piece = QStringView(AText).mid(from, at < 0 ? AText.size() - from : at - from);
        result += Trimmed(piece);
        if (at < 0)
            break;
        result += ALineBreak;
        from = at + ASeparator.size();
    }
    return result;
}

QStringList SplitIntoLines(const QString& AText)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = AText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = AText[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(AText.mid(start, i - start));
        // The LF of a CR LF pair is skipped, or it would end a second, empty line.
        if (c == u'\r' && i + 1 < size && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // "a\n" gives one line and "a\n\n" gives two, "a" and "".
    if (start < size)
        lines.append(AText.mid(start));
    return lines;
}

TInkoryLineTexts WrapLines(const TInkoryLineTexts& ALines, int AWidth)
{
    const int width = qMax(1, AWidth);
    TInkoryLineTexts result;
    result.reserve(ALines.size() + ALines.size() / 4);
    result.KeepBlocks(ALines.Blocks());
    // Each piece and each line's rest begins a new line once anything was written, if
    // only blanks that were trimmed; before that, empty lines go.
    bool started = false;
    QString scratch;
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        const QStringView line = ALines.at(i).View(scratch);
        if (line.size() <= width) { // the common case: the line stays as it is
            if (started || !line.isEmpty()) {
                const QStringView kept = WithoutTrailingBlanks(line);
                // The given text is passed on when nothing was trimmed, which spares a conversion;
                // otherwise a new text is made from the shortened view.
                result.append(kept.size() == line.size() ? ALines.at(i) : TInkoryLineText(kept.toString()));
                started = true;
            }
            continue;
        }
        QStringView rest(line);
        while (rest.size() > width) {
            // With width 5, "ab cde fg" is cut after the first blank, then "cde fg" after the next
            // one, giving "ab", "cde" and "fg". A blank just past the width is not looked at:
            // "abcde fg" gives "abcde" and " fg".
            qsizetype p = width; // counted from 1: the character at p is rest[p - 1]
            while (p > 0 && !IsWrapSeparator(rest[p - 1]))
                --p;
            // No separator within the width, so the word is cut at the full width; p is then at
            // least 1 and the loop always shortens the rest.
            if (p == 0)
                p = width;
            const QStringView piece = WithoutTrailingBlanks(rest.left(p));
            rest = rest.mid(p);
            // A piece of blanks alone (a narrow width) would become an empty line.
            if (piece.isEmpty())
                continue;
            result.append(piece.toString());
            started = true;
        }
        if (started || !rest.isEmpty()) {
            result.append(WithoutTrailingBlanks(rest).toString());
            started = true;
        }
    }
    return result;
}

QString WrapText(const QString& AText, int AWidth, const QString& ALineBreak)
{
    return WrapLines(TInkoryLineTexts(SplitIntoLines(AText)), AWidth).ToStringList().join(ALineBreak);
}

QList<int> FirstOccurrences(const TInkoryLineTexts& ALines)
{
    // Hashed as UTF-16 however each text is held, so that equal texts meet.
    std::vector<size_t> hashes(std::size_t(ALines.size()));
    QString scratch;
    for (qsizetype i = 0; i < ALines.size(); ++i)
        hashes[std::size_t(i)] = qHash(ALines.at(i).View(scratch));
    const auto hash = [&hashes](qsizetype AIndex) { return hashes[std::size_t(AIndex)]; };
    const auto equal = [&ALines](qsizetype ALeft, qsizetype ARight) { return ALines.at(ALeft) == ALines.at(ARight); };
    // The set holds line indexes, not texts; hash and equal look the lines up through references,
    // so hashes and ALines must outlive it. For the lines a, b, a the third insert meets index 0
    // and fails, which leaves 0 and 1.
    std::unordered_set<qsizetype, decltype(hash), decltype(equal)> seen(hashes.size(), hash, equal);
    QList<int> kept;
    kept.reserve(ALines.size());
    for (qsizetype i = 0; i < ALines.size(); ++i)
        if (seen.insert(i).second)
            kept.append(int(i));
    return kept;
}
