#include "app/search/findinfiles/Utf8LiteralSearch.h"

#include "app/search/findinfiles/CountUnits.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkorySearchBase.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// Line breaks are CR, LF or CR LF, as in the decoded text. Moves forward only: the
// matches come in byte order.
class TByteLines {
public:
    TByteLines(const char* AData, qsizetype ASize)
        : FData(AData)
        , FSize(ASize)
    {
    }

    // Counts the breaks before AOffset, which is never inside a break.
    void AdvanceTo(qsizetype AOffset)
    {
        if (FNextCR < FScanned) {
            const void* cr = std::memchr(FData + FScanned, '\r', size_t(FSize - FScanned));
            FNextCR = cr ? static_cast<const char*>(cr) - FData : FSize;
        }
        if (FNextCR >= AOffset && AOffset > FScanned) {
            // Only line feeds up to there: counted in bulk, not line by line.
            const qsizetype count = CountByte(FData + FScanned, AOffset - FScanned, '\n');
            if (count > 0) {
                FLine += int(count);
                const void* last = memrchr(FData + FScanned, '\n', size_t(AOffset - FScanned));
                FLineStart = static_cast<const char*>(last) - FData + 1;
            }
            FScanned = AOffset;
            return;
        }
        for (;;) {
            const qsizetype next = NextBreak(FScanned, AOffset);
            if (next >= AOffset) {
                FScanned = AOffset;
                return;
            }
            qsizetype end = next + 1;
            if (FData[next] == '\r' && end < FSize && FData[end] == '\n')
                ++end;
            ++FLine;
            FLineStart = FScanned = end;
        }
    }
    int Line() const { return FLine; }
    qsizetype LineStart() const { return FLineStart; }
    qsizetype LineEnd(qsizetype AFrom) { return NextBreak(AFrom, FSize); }

private:
    // The first CR or LF at or after AFrom and before ALimit, else ALimit.
    qsizetype NextBreak(qsizetype AFrom, qsizetype ALimit)
    {
        if (AFrom >= ALimit)
            return ALimit;
        if (FNextCR < AFrom) {
            // Carriage returns are rare: the next one is looked up again only once passed.
            const void* cr = std::memchr(FData + AFrom, '\r', size_t(FSize - AFrom));
            FNextCR = cr ? static_cast<const char*>(cr) - FData : FSize;
        }
        const qsizetype limit = std::min(ALimit, FNextCR);
        const void* lf = std::memchr(FData + AFrom, '\n', size_t(limit - AFrom));
        return lf ? static_cast<const char*>(lf) - FData : limit;
    }

    const char* FData;
    qsizetype FSize;
    qsizetype FScanned = 0;
    qsizetype FLineStart = 0;
    qsizetype FNextCR = -1;
    int FLine = 0;
};

// Decodes valid UTF-8 into a buffer kept from line to line.
void LineText(const char* AData, qsizetype ASize, QString& AText)
{
    AText.resize(ASize);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* end = decoder.appendToBuffer(AText.data(), QByteArrayView(AData, ASize));
    AText.resize(end - AText.constData());
    if (std::memchr(AData, 0, size_t(ASize)))
        AText.replace(QChar(0), QChar(0x1A)); // as the loaded text shows a NUL
}

} // namespace

bool IsStrictUtf8(const char* AData, qsizetype ASize)
{
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
    qsizetype i = 0;
    while (i < ASize) {
        if (i + 32 <= ASize) {
            // Long runs of ASCII, as most source text is, 32 bytes a step.
            std::uint64_t words[4];
            std::memcpy(words, s + i, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= ASize) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else
            return false;
        if (i + follow >= ASize)
            return false;
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k <= follow; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

qsizetype Utf16Length(const char* AData, qsizetype ASize)
{
    qsizetype units = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(AData);
    for (qsizetype i = 0; i < ASize; ++i) {
        // Every byte that starts a character is one unit; a four-byte one is two.
        if ((s[i] & 0xC0) != 0x80)
            ++units;
        if (s[i] >= 0xF0)
            ++units;
    }
    return units;
}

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
    , FWholeWords(AOptions.WholeWords)
    , FShowOnlyResult(AOptions.ShowOnlyResult)
{
}

bool TUtf8LiteralSearch::Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult)
{
    qsizetype mark = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        mark = 3;
    else if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF"))
        return false; // UTF-16
    const char* data = ABytes.constData() + mark;
    const qsizetype size = ABytes.size() - mark;
    if (!IsStrictUtf8(data, size))
        return false;
    const qsizetype patternSize = FBytes.size();
    const int length = int(FPattern.size());
    TByteLines lines(data, size);
    int textLine = -1;
    QString& text = FLine;
    qsizetype from = 0;
    while (from + patternSize <= size) {
        const void* found = memmem(data + from, size_t(size - from), FBytes.constData(), size_t(patternSize));
        if (!found)
            break;
        const qsizetype at = static_cast<const char*>(found) - data;
        lines.AdvanceTo(at);
        if (lines.Line() != textLine) {
            textLine = lines.Line();
            LineText(data + lines.LineStart(), lines.LineEnd(at) - lines.LineStart(), text);
        }
        const int character = int(Utf16Length(data + lines.LineStart(), at - lines.LineStart())) + 1;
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
