/*
 * Runs a compiled expression over a file's raw UTF-8 bytes and turns each byte position into a
 * line and character for the hit list. A forward-moving line cursor does this, so matches are
 * handled in file order and a line's text is decoded once however many matches begin on it.
 */
#include "app/search/findinfiles/Utf8RegexSearch.h"

#include "app/search/findinfiles/ByteLines.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "platform/regex/Utf8Regex.h"

#include <cstring>

TUtf8RegexSearch::TUtf8RegexSearch(
    const TFindInFilesOptions& AOptions, const QString& APattern, TRegexOptions ARegexOptions)
    : FFindWhat(AOptions.FindWhat)
    , FShowOnlyResult(AOptions.ShowOnlyResult)
    , FRegex(std::make_unique<TUtf8Regex>())
{
    // A null FRegex is the one mark of an expression that did not compile; IsValid() and Search()
    // both test it.
    if (!FRegex->Compile(APattern, ARegexOptions))
        FRegex.reset();
}

// Defined here because the header only forward-declares TUtf8Regex, and unique_ptr needs the
// complete type to delete it.
TUtf8RegexSearch::~TUtf8RegexSearch() = default;

bool TUtf8RegexSearch::IsValid() const
{
    return FRegex != nullptr;
}

bool TUtf8RegexSearch::Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult)
{
    const char* data = nullptr;
    qsizetype size = 0;
    // All refusals come before the first hit is added, so false leaves AResult untouched.
    if (!FRegex || !Utf8Body(ABytes, data, size) || std::memchr(data, 0, size_t(size)))
        return false;
    TByteLines lines(data, size);
    int textLine = -1;
    QString& text = FLine;
    FRegex->ForEachMatch(QByteArrayView(data, size), [&](qsizetype ABegin, qsizetype ALength) {
        lines.AdvanceTo(ABegin);
        const int beginLine = lines.Line();
        if (beginLine != textLine) {
            textLine = beginLine;
            DecodeUtf8Line(data + lines.LineStart(), lines.LineEnd(lines.LineStart()) - lines.LineStart(), text);
        }
        const int beginChar = lines.Column(ABegin);
        // A match that ends just after a line break ends on that line, past its text;
        // one over several lines reports the rest of its first line.
        int length = 0;
        if (ALength > 0) {
            const qsizetype end = ABegin + ALength;
            // Goes to the last matched byte, not past it: a match at 1 of length 2 in "ab\ncd"
            // ends at 3, but byte 2 is still on the first line. For a longer match, a text of 10
            // characters entered at character 4 gives length 7.
            lines.AdvanceTo(end - 1);
            length = lines.Line() == beginLine ? lines.Column(end) - beginChar : int(text.size()) - beginChar + 1;
        }
        length = qMax(0, length);
        ++AResult.Count;
        if (FShowOnlyResult)
            AResult.Hits.Add(AFilename, beginLine, 1, ShowOnlyResultText(text, beginChar, length), FFindWhat, length);
        else
            AResult.Hits.Add(AFilename, beginLine, beginChar, text, FFindWhat, length);
        return true;
    });
    return true;
}
