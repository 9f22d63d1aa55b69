#include "app/search/findinfiles/Utf8LiteralSearch.h"

#include "app/search/findinfiles/ByteLines.h"
#include "app/search/findinfiles/FindBytes.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkorySearchBase.h"

#include <cstring>

bool TUtf8LiteralSearch::Applies(const TFindInFilesOptions& AOptions)
{
    if ((AOptions.Engine != seNormal && AOptions.Engine != seExtended) || !AOptions.CaseSensitive
        || AOptions.IgnoreComments)
        return false;
    const QString pattern = AOptions.Engine == seExtended
        ? TInkoryNormalSearch::ExpandEscapes(AOptions.FindWhat, QStringLiteral("\n"))
        : AOptions.FindWhat;
    if (pattern.isEmpty())
        return false;
    for (QChar c : pattern)
        if (c == u'\r' || c == u'\n' || c == QChar(0) || c == QChar(0x1A))
            return false;
    // A lone surrogate has no UTF-8 form.
    return QString::fromUtf8(pattern.toUtf8()) == pattern;
}

TUtf8LiteralSearch::TUtf8LiteralSearch(const TFindInFilesOptions& AOptions)
    : FFindWhat(AOptions.FindWhat)
    , FPattern(AOptions.Engine == seExtended
              ? TInkoryNormalSearch::ExpandEscapes(AOptions.FindWhat, QStringLiteral("\n"))
              : AOptions.FindWhat)
    , FBytes(FPattern.toUtf8())
    , FFinder(FBytes)
    , FWholeWords(AOptions.WholeWords)
    , FShowOnlyResult(AOptions.ShowOnlyResult)
{
}

bool TUtf8LiteralSearch::Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult)
{
    const char* data = nullptr;
    qsizetype size = 0;
    if (!Utf8Body(ABytes, data, size))
        return false;
    const qsizetype patternSize = FBytes.size();
    const int length = int(FPattern.size());
    TByteLines lines(data, size);
    int textLine = -1;
    QString& text = FLine;
    qsizetype from = 0;
    while (from + patternSize <= size) {
        const char* found = FFinder.Find(data + from, size_t(size - from));
        if (!found)
            break;
        const qsizetype at = found - data;
        lines.AdvanceTo(at);
        if (lines.Line() != textLine) {
            textLine = lines.Line();
            DecodeUtf8Line(data + lines.LineStart(), lines.LineEnd(at) - lines.LineStart(), text);
        }
        const int character = lines.Column(at);
        if (FWholeWords) {
            const qsizetype before = character - 2;
            const qsizetype after = character - 1 + length;
            if ((before >= 0 && !IsSearchWordBreak(text[before]))
                || (after < text.size() && !IsSearchWordBreak(text[after]))) {
                from = at + 1; // the next candidate may overlap this one
                continue;
            }
        }
        ++AResult.Count;
        if (FShowOnlyResult)
            AResult.Hits.Add(AFilename, textLine, 1, ShowOnlyResultText(text, character, length), FFindWhat, length);
        else
            AResult.Hits.Add(AFilename, textLine, character, text, FFindWhat, length);
        from = at + patternSize;
    }
    return true;
}
