#include "app/viewers/sqlformatter/FormatSQL.h"

#include "app/viewers/sqlformatter/SQLFormatter.h"
#include "app/viewers/sqlformatter/SQLTokenParser.h"
#include "app/viewers/sqlformatter/SQLTokenizer.h"

namespace {

// Turns the leading indentation of each line into tabs, one per indentation string.
// Lines that start inside a literal or a comment keep their text exactly.
QString IndentWithTabs(const QString& AText, const QString& AIndentString, const TSQLVerbatimRanges& ARanges)
{
    if (AIndentString.isEmpty())
        return AText;
    QString result;
    result.reserve(AText.size());
    size_t range = 0;
    qsizetype i = 0;
    bool lineStart = true;
    while (i < AText.size()) {
        while (range < ARanges.size() && ARanges[range].second <= i)
            ++range;
        const bool verbatim = range < ARanges.size() && ARanges[range].first <= i;
        if (lineStart && !verbatim) {
            while (QStringView(AText).mid(i).startsWith(AIndentString)
                && !(range < ARanges.size() && ARanges[range].first < i + AIndentString.size())) {
                result += u'\t';
                i += AIndentString.size();
            }
            lineStart = false;
            continue;
        }
        const QChar c = AText[i++];
        result += c;
        if (!verbatim && (c == u'\n' || (c == u'\r' && (i >= AText.size() || AText[i] != u'\n'))))
            lineStart = true;
    }
    return result;
}

// The warning header of an earlier run is not part of the SQL: it is written again
// when the text still does not parse, so formatted text formats to itself.
QString WithoutWarningHeader(const QString& AText)
{
    static const QLatin1String header("-- ERRORS ENCOUNTERED DURING SQL PARSING.");
    qsizetype start = 0;
    while (start < AText.size() && AText[start].isSpace())
        ++start;
    if (!QStringView(AText).mid(start).startsWith(header))
        return AText;
    qsizetype end = start + header.size();
    if (end < AText.size() && AText[end] == u'\r')
        ++end;
    if (end < AText.size() && AText[end] == u'\n')
        ++end;
    else if (end < AText.size() && AText[end - 1] != u'\r')
        return AText; // the line goes on: a comment of the user's
    return AText.mid(end);
}

} // namespace

QString FormatSQL(const QString& AText, TDatabase ADatabase, const TSQLFormatterOptionsContainer& ASettings,
    const TDBObjectList& ADBObjectList)
{
    TSQLTokenizer tokenizer(ADatabase);
    const TSQLTokenList& tokens = tokenizer.Execute(WithoutWarningHeader(AText));
    TSQLTokenParser parser(ADatabase);
    const std::unique_ptr<TSQLFormatterOptions> options = CreateSQLFormatterOptions(ASettings);
    const std::unique_ptr<TParseTree> tree = parser.Execute(tokens, options.get());
    TSQLFormatter formatter(options.get());
    formatter.SetDBObjectList(ADBObjectList);
    QString result = formatter.Execute(tree.get());
    if (ASettings.IndentUseTab())
        result = IndentWithTabs(result, options->IndentString(), formatter.VerbatimRanges());
    return result;
}

void FormatSQL(const QString& AText, TDatabase ADatabase, const TDBObjectList& ADBObjectList, QString& AResult)
{
    AResult = FormatSQL(AText, ADatabase, *SQLFormatterOptionsContainer(), ADBObjectList);
}
