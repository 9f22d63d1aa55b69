#include "app/documents/TextReshape.h"

#include <QHash>
#include <QStringView>

#include <unordered_set>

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
    qsizetype last = AText.size();
    while (last > 0 && (AText[last - 1] == u'\t' || IsWrapSeparator(AText[last - 1])))
        --last;
    return AText.left(last);
}

struct TViewHash {
    size_t operator()(QStringView AText) const noexcept { return qHash(AText); }
};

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
        if (c == u'\r' && i + 1 < size && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(AText.mid(start));
    return lines;
}

QStringList WrapLines(const QStringList& ALines, int AWidth)
{
    const int width = qMax(1, AWidth);
    QStringList result;
    result.reserve(ALines.size() + ALines.size() / 4);
    // Each piece and each line's rest begins a new line once anything was written, if
    // only blanks that were trimmed; before that, empty lines go.
    bool started = false;
    for (const QString& line : ALines) {
        if (line.size() <= width) { // the common case: the line stays as it is
            if (started || !line.isEmpty()) {
                const QStringView kept = WithoutTrailingBlanks(line);
                result.append(kept.size() == line.size() ? line : kept.toString());
                started = true;
            }
            continue;
        }
        QStringView rest(line);
        while (rest.size() > width) {
            qsizetype p = width; // counted from 1: the character at p is rest[p - 1]
            while (p > 0 && !IsWrapSeparator(rest[p - 1]))
                --p;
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
    return WrapLines(SplitIntoLines(AText), AWidth).join(ALineBreak);
}

QList<int> FirstOccurrences(const QStringList& ALines)
{
    QList<int> kept;
    kept.reserve(ALines.size());
    std::unordered_set<QStringView, TViewHash> seen;
    seen.reserve(size_t(ALines.size()));
    for (qsizetype i = 0; i < ALines.size(); ++i)
        if (seen.insert(QStringView(ALines[i])).second)
            kept.append(int(i));
    return kept;
}
