#include "app/search/findinfiles/Utf8LiteralSearch.h"

#include "app/search/findinfiles/ByteLines.h"
#include "app/search/findinfiles/FindBytes.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkorySearchBase.h"
#include "platform/encoding/Encoding.h"

#include <cstring>

namespace {

bool IsAscii(const QByteArray& ABytes)
{
    for (char c : ABytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whether the ANSI code page gives each byte below 0x80 as itself and no other byte as
// an ASCII character: then text decoded by it holds an ASCII pattern only where its
// bytes do.
bool AnsiKeepsAscii()
{
    TEncoding* ansi = TEncoding::ANSI();
    if (!ansi)
        return false;
    for (int byte = 1; byte < 256; ++byte) {
        const char c = char(byte);
        const QString text = ansi->GetString(&c, 1);
        if (text.size() != 1 || (byte < 0x80 ? text[0].unicode() != byte : text[0].unicode() < 0x80))
            return false;
    }
    return true;
}

} // namespace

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
    , FCheckOnlyWithHits(IsAscii(FBytes) && AnsiKeepsAscii())
{
}

bool TUtf8LiteralSearch::Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult)
{
    const char* data = nullptr;
    qsizetype size = 0;
    if (!Utf8BodyUnchecked(ABytes, data, size))
        return false;
    // Most files of a search hold no hit. When neither decoding could find the pattern
    // where the bytes do not hold it, such a file needs no check of its encoding.
    const char* first = FFinder.Find(data, size_t(size));
    if (!first && FCheckOnlyWithHits)
        return true;
    if (!IsStrictUtf8(data, size))
        return false;
    const qsizetype patternSize = FBytes.size();
    const int length = int(FPattern.size());
    TByteLines lines(data, size);
    int textLine = -1;
    bool asciiLine = false;
    QString& text = FLine;
    qsizetype from = 0;
    while (first && from + patternSize <= size) {
        const char* found = from == 0 ? first : FFinder.Find(data + from, size_t(size - from));
        if (!found)
            break;
        const qsizetype at = found - data;
        lines.AdvanceTo(at);
        if (lines.Line() != textLine) {
            textLine = lines.Line();
            asciiLine = DecodeUtf8Line(data + lines.LineStart(), lines.LineEnd(at) - lines.LineStart(), text);
        }
        const int character = asciiLine ? int(at - lines.LineStart()) + 1 : lines.Column(at);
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
