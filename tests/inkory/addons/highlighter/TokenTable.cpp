/*
 * Reads an expectation table into a snippet, tokens, folds and comment symbols, and writes tokens
 * and folds back as text. The reader moves through sections as it meets their heading lines and
 * stops at the first error, which it leaves in the table's Error. The helpers return an empty
 * string for success.
 */
#include "TokenTable.h"

#include <QFile>

namespace {

enum class TSection { Snippet, Tokens, Folds, Comments };

QString ReadLines(const QString& AFileName, QStringList& ALines)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open %1").arg(AFileName);
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one final line break is dropped; otherwise split would add an empty line to the
    // snippet.
    if (text.endsWith(u'\n'))
        text.chop(1);
    ALines = text.split(u'\n');
    return QString();
}

QString ReadFold(const QString& ALine, TTokenTable& ATable)
{
    const QStringList parts = ALine.split(u'-');
    bool fromOk = false, toOk = false;
    const int from = parts.value(0).trimmed().toInt(&fromOk);
    const int to = parts.value(1).trimmed().toInt(&toOk);
    if (parts.size() != 2 || !fromOk || !toOk)
        return QStringLiteral("bad fold line \"%1\"").arg(ALine);
    ATable.Folds->append({ from, to });
    return QString();
}

QString ReadComment(const QString& ALine, TTokenTable& ATable)
{
    const QStringList parts = ALine.split(u'\t');
    if (parts.size() == 2 && parts[0] == QLatin1String("line"))
        ATable.LineComments << parts[1];
    else if (parts.size() == 3 && parts[0] == QLatin1String("block"))
        ATable.BlockComments << parts[1] << parts[2];
    else
        return QStringLiteral("bad comment line \"%1\"").arg(ALine);
    return QString();
}

} // namespace

TTokenTable ReadTokenTable(const QString& AFileName)
{
    TTokenTable table;
    QStringList lines;
    table.Error = ReadLines(AFileName, lines);
    TSection section = TSection::Snippet;
    for (int i = 0; i < lines.size() && table.Error.isEmpty(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("====") && section == TSection::Snippet) {
            section = TSection::Tokens;
        } else if (line == QLatin1String("==== folds") && section != TSection::Snippet) {
            section = TSection::Folds;
            // Creates the list at the heading, so a section without entries differs from no
            // section, and ReadFold can append.
            table.Folds.emplace();
        } else if (line == QLatin1String("==== comments") && section != TSection::Snippet) {
            section = TSection::Comments;
        } else if (section == TSection::Snippet) {
            // Blank lines are kept here, because fold ranges count snippet lines; later sections
            // skip them.
            table.Snippet << line;
        } else if (line.trimmed().isEmpty()) {
            continue;
        } else if (section == TSection::Tokens) {
            // The last tab separates the element, so the token text may contain tabs itself. A tab
            // at position 0 would mean an empty token and is refused.
            const int tab = line.lastIndexOf(u'\t');
            if (tab <= 0)
                table.Error = QStringLiteral("line %1: no tab between token and element").arg(i + 1);
            else
                table.Tokens.append({ line.left(tab), line.mid(tab + 1) });
        } else if (section == TSection::Folds) {
            table.Error = ReadFold(line, table);
        } else {
            table.Error = ReadComment(line, table);
        }
    }
    // An earlier error is kept, not replaced by this one.
    if (table.Error.isEmpty() && section == TSection::Snippet)
        table.Error = QStringLiteral("no \"====\" line after the snippet");
    return table;
}

QString FormatTokenEntries(const QList<TTokenTableEntry>& AEntries)
{
    QString result;
    for (const TTokenTableEntry& entry : AEntries)
        result += entry.Text + u'\t' + entry.Element + u'\n';
    return result;
}

QString FormatFoldRanges(const QList<TFoldRange>& ARanges)
{
    QString result;
    for (const TFoldRange& range : ARanges)
        result += QStringLiteral("%1-%2\n").arg(range.FromLine).arg(range.ToLine);
    return result;
}
