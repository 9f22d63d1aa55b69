/*
 * Cuts and compares short texts, and reformats JSON and XML. JSON formatting and XML minifying are
 * single-pass scanners that write through TTextWriter and accept malformed input, since neither
 * builds a tree. FormatXML and ValidateXML instead hand the text to a parser or validator and
 * report errors to the user. The scanners share only the writer and keep no state between calls.
 */
#include "app/foundation/text/StringUtils.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/text/XMLParser.h"
#include "app/foundation/text/XMLValidator.h"
#include "inkory/core/control/CustomInkory.h"

#include <algorithm>

// Example: "a(b)c" with the markers "(" and ")" leaves "b)c" after the first step and returns "b".
// An empty start marker counts as absent; an empty end marker gives an empty result.
QString GetTextBetween(const QString& AText, const QString& AStartMarker, const QString& AEndMarker)
{
    const int start = AText.indexOf(AStartMarker);
    const QString rest = start < 0 || AStartMarker.isEmpty() ? AText : AText.mid(start + 1);
    const int end = rest.indexOf(AEndMarker);
    return end < 0 || AEndMarker.isEmpty() ? QString() : rest.left(end);
}

// An empty marker counts as not found, although indexOf would report it at 0; otherwise the result
// would be empty instead of the whole text.
QString GetTextBefore(const QString& AMarker, const QString& AText)
{
    const int at = AMarker.isEmpty() ? -1 : AText.indexOf(AMarker);
    return at < 0 ? AText : AText.left(at);
}

// Skips exactly one character at the match, whatever the marker's length, and unlike GetTextAfter
// hands back the whole text when nothing is found: ":" in "a:b" gives "b", in "ab" gives "ab".
QString GetTextAfterChar(const QString& AMarker, const QString& AText)
{
    const int at = AMarker.isEmpty() ? -1 : AText.indexOf(AMarker);
    return at < 0 ? AText : AText.mid(at + 1);
}

QString GetTextAfter(const QString& AMarker, const QString& AText)
{
    const int at = AMarker.isEmpty() ? -1 : AText.indexOf(AMarker);
    return at < 0 ? QString() : AText.mid(at + AMarker.size());
}

// Walks backwards from APosition - 1 and stops at the first other character: in "xaab", position 3
// and "a" give 2. A position past the end counts from the end of the text; 0 or less gives 0.
int CountCharsBefore(const QString& AText, int APosition, QChar AChar)
{
    int count = 0;
    for (int i = std::min(APosition, int(AText.size())) - 1; i >= 0 && AText[i] == AChar; --i)
        ++count;
    return count;
}

bool MatchString(const QString& AText, const QStringList& AStrings, bool ACaseSensitive)
{
    return std::any_of(AStrings.cbegin(), AStrings.cend(), [&](const QString& AString) {
        return AText.compare(AString, ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    });
}

namespace {

// Appends to a QString through a raw pointer; grows by doubling.
class TTextWriter {
public:
    // The string is sized up front and FLength marks how much of it is filled. FData points into
    // FText, so each resize has to be followed by fetching the pointer again.
    explicit TTextWriter(qsizetype ACapacity)
    {
        FText.resize(std::max<qsizetype>(ACapacity, 16));
        FData = reinterpret_cast<char16_t*>(FText.data());
    }
    void Put(char16_t AChar)
    {
        if (FLength == FText.size())
            Grow(1);
        FData[FLength++] = AChar;
    }
    void Put(const char16_t* AText, qsizetype ALength)
    {
        if (FLength + ALength > FText.size())
            Grow(ALength);
        std::copy(AText, AText + ALength, FData + FLength);
        FLength += ALength;
    }
    void PutBlanks(qsizetype ACount)
    {
        if (ACount <= 0)
            return;
        if (FLength + ACount > FText.size())
            Grow(ACount);
        std::fill(FData + FLength, FData + FLength + ACount, u' ');
        FLength += ACount;
    }
    // Cuts off the unused tail and gives the buffer away. FData is stale afterwards, so nothing
    // may be written after this call.
    QString Take()
    {
        FText.truncate(FLength);
        return std::move(FText);
    }

private:
    void Grow(qsizetype AMore)
    {
        // Doubling keeps the cost per character low; the second operand covers a long piece. With
        // size 16, 10 characters filled and 30 more to come, the new size is 40, not 32.
        FText.resize(std::max(FText.size() * 2, FLength + AMore));
        FData = reinterpret_cast<char16_t*>(FText.data());
    }

    QString FText;
    char16_t* FData = nullptr;
    qsizetype FLength = 0;
};

} // namespace

namespace {

// Measures what a TTextWriter would hold, so that the output is allocated once.
class TTextCounter {
public:
    void Put(char16_t) { ++FLength; }
    void Put(const char16_t*, qsizetype ALength) { FLength += ALength; }
    void PutBlanks(qsizetype ACount) { FLength += std::max<qsizetype>(ACount, 0); }
    qsizetype Length() const { return FLength; }

private:
    qsizetype FLength = 0;
};

// Walks the text with two pieces of state, the bracket level and whether it is inside a string.
// With an indent of 2, {"a":1} becomes "{", a break and two blanks, "a": 1, a break and "}". The
// output depends on nothing but the arguments, which lets FormatJSON run it twice, first to
// measure and then to write.
template <typename TOut>
void ScanJSON(const char16_t* AText, qsizetype ALength, int AIndentSize, QStringView ALineBreak, TOut& AOut)
{
    const bool minify = AIndentSize < 1;
    const auto* lineBreak = reinterpret_cast<const char16_t*>(ALineBreak.utf16());
    const qsizetype lineBreakLength = ALineBreak.size();
    auto newLine = [&](qsizetype ALevel) {
        AOut.Put(lineBreak, lineBreakLength);
        AOut.PutBlanks(qsizetype(AIndentSize) * ALevel);
    };
    const char16_t* text = AText;
    const qsizetype length = ALength;
    auto& out = AOut;
    qsizetype level = 0;
    bool inString = false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (inString) {
            // Copy up to the next quote in one go.
            qsizetype j = i;
            while (j < length && text[j] != u'"')
                ++j;
            out.Put(text + i, j - i);
            // An unterminated string is copied as it stands up to the end of the text.
            if (j == length)
                break;
            // A quote closes the string only after an even number of backslashes: \" has one and
            // is an escaped quote, \\" has two, which form an escaped backslash, so the string
            // ends.
            int backslashes = 0;
            for (qsizetype k = j - 1; k >= 0 && text[k] == u'\\'; --k)
                ++backslashes;
            out.Put(u'"');
            if (backslashes % 2 == 0)
                inString = false;
            // The loop's own ++i then steps past the quote.
            i = j;
            continue;
        }
        switch (c) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u' ':
            break;
        case u'"':
            out.Put(c);
            inString = true;
            break;
        case u',':
            out.Put(c);
            if (!minify)
                newLine(level);
            break;
        case u':':
            out.Put(c);
            if (!minify)
                out.Put(u' ');
            break;
        case u'[':
        case u'{':
            out.Put(c);
            // Raised before the break, so the first item is already indented; the closing bracket
            // lowers it before its break and thus lines up with the line that opened it.
            ++level;
            if (!minify)
                newLine(level);
            break;
        case u']':
        case u'}':
            // A closing bracket without its opening one stays at the left edge.
            level = std::max<qsizetype>(level - 1, 0);
            if (!minify)
                newLine(level);
            out.Put(c);
            break;
        default:
            out.Put(c);
        }
    }
}

} // namespace

QString FormatJSON(const QString& AText, int AIndentSize, const QString& ALineBreak)
{
    const auto* text = reinterpret_cast<const char16_t*>(AText.utf16());
    // utf16() gives a plain character array, so the length is passed along; searching for NUL
    // first sets where the scan ends.
    qsizetype length = AText.indexOf(QChar(u'\0'));
    if (length < 0)
        length = AText.size();
    TTextCounter counter;
    ScanJSON(text, length, AIndentSize, ALineBreak, counter);
    TTextWriter out(counter.Length());
    ScanJSON(text, length, AIndentSize, ALineBreak, out);
    return out.Take();
}

namespace {

bool IsBlank(char16_t AChar)
{
    return AChar == u' ' || AChar == u'\t' || AChar == u'\n' || AChar == u'\r';
}

bool IsLineBreak(char16_t AChar)
{
    return AChar == u'\n' || AChar == u'\r';
}

// The bounds test comes before the read, so a prefix cut off by the end of the text returns false.
bool StartsWithAt(const char16_t* AText, qsizetype ALength, qsizetype AAt, const char16_t* APrefix)
{
    for (qsizetype i = 0; APrefix[i]; ++i)
        if (AAt + i >= ALength || AText[AAt + i] != APrefix[i])
            return false;
    return true;
}

// Index just past the first ATerminator at or after AFrom; ALength when none.
qsizetype PastTerminator(const char16_t* AText, qsizetype ALength, qsizetype AFrom, const char16_t* ATerminator)
{
    // The first character is compared here to avoid a call at nearly every position.
    for (qsizetype i = AFrom; i < ALength; ++i)
        if (AText[i] == ATerminator[0] && StartsWithAt(AText, ALength, i, ATerminator))
            return i + qsizetype(std::char_traits<char16_t>::length(ATerminator));
    return ALength;
}

// Splits the text at "<" into text and markup and writes each piece in turn. It keeps a pointer
// into the caller's string, which must outlive it. No step writes more characters than it reads,
// so a buffer of the input's size suffices.
class TXMLMinifier {
public:
    explicit TXMLMinifier(const QString& AText)
        : FText(reinterpret_cast<const char16_t*>(AText.utf16()))
        , FLength(AText.size())
        , FOut(AText.size())
    {
    }

    QString Run()
    {
        qsizetype textStart = 0;
        qsizetype i = 0;
        while (i < FLength) {
            if (FText[i] != u'<') {
                ++i;
                continue;
            }
            // Text before the markup goes out first, to keep the order; PutMarkup then returns
            // where the next text begins. It always advances past the "<", so the loop ends.
            PutText(textStart, i);
            i = PutMarkup(i);
            textStart = i;
        }
        PutText(textStart, FLength);
        return FOut.Take();
    }

private:
    // Text between two pieces of markup.
    void PutText(qsizetype ABegin, qsizetype AEnd)
    {
        // Finds the first and last non-blank character and treats both edges apart from the
        // middle. A line break, "a", a line break, "b" and one blank become " a b ".
        qsizetype first = ABegin;
        while (first < AEnd && IsBlank(FText[first]))
            ++first;
        if (first == AEnd) {
            // Only white space: layout when it spans lines, else a meaningful blank.
            if (!HasLineBreak(ABegin, AEnd))
                FOut.Put(FText + ABegin, AEnd - ABegin);
            return;
        }
        qsizetype last = AEnd;
        // Needs no lower bound, because the text is known to hold a non-blank character at first.
        while (IsBlank(FText[last - 1]))
            --last;
        PutEdge(ABegin, first);
        PutFlattened(first, last);
        PutEdge(last, AEnd);
    }

    // An empty edge has no line break and writes nothing, so text that touches a tag gets no extra
    // blank.
    void PutEdge(qsizetype ABegin, qsizetype AEnd)
    {
        if (HasLineBreak(ABegin, AEnd))
            FOut.Put(u' ');
        else
            FOut.Put(FText + ABegin, AEnd - ABegin);
    }

    // Copies the range with each line break (CR LF counts as one) as one blank.
    void PutFlattened(qsizetype ABegin, qsizetype AEnd)
    {
        for (qsizetype i = ABegin; i < AEnd; ++i) {
            const char16_t c = FText[i];
            if (!IsLineBreak(c)) {
                FOut.Put(c);
                continue;
            }
            if (c == u'\r' && i + 1 < AEnd && FText[i + 1] == u'\n')
                ++i;
            FOut.Put(u' ');
        }
    }

    bool HasLineBreak(qsizetype ABegin, qsizetype AEnd) const
    {
        for (qsizetype i = ABegin; i < AEnd; ++i)
            if (IsLineBreak(FText[i]))
                return true;
        return false;
    }

    // Writes the markup that starts with "<" at AAt; returns the index after it.
    qsizetype PutMarkup(qsizetype AAt)
    {
        // The special forms must be recognised before PutTag, whose quote and bracket rules do not
        // apply to them: an apostrophe in a comment would open a quote and hide the closing ">".
        if (StartsWithAt(FText, FLength, AAt, u"<!--"))
            return PutVerbatim(AAt, PastTerminator(FText, FLength, AAt + 4, u"-->"));
        if (StartsWithAt(FText, FLength, AAt, u"<![CDATA["))
            return PutVerbatim(AAt, PastTerminator(FText, FLength, AAt + 9, u"]]>"));
        if (StartsWithAt(FText, FLength, AAt, u"<?")) {
            const qsizetype end = PastTerminator(FText, FLength, AAt + 2, u"?>");
            // Quotes are ignored here, since a processing instruction ends at "?>" even when a
            // quote is left open.
            PutTagText(AAt, end, false);
            return end;
        }
        return PutTag(AAt);
    }

    qsizetype PutVerbatim(qsizetype ABegin, qsizetype AEnd)
    {
        FOut.Put(FText + ABegin, AEnd - ABegin);
        return AEnd;
    }

    // A tag or declaration ends at the first ">" outside quotes (and, for a DOCTYPE,
    // outside its internal subset).
    qsizetype PutTag(qsizetype AAt)
    {
        // In <a b="x>y"> the first ">" is inside quotes and is skipped. Brackets are counted so
        // that the ">" of each declaration in a DOCTYPE subset does not end it. If no end is
        // found, i reaches FLength and the rest counts as one tag.
        char16_t quote = 0;
        int depth = 0;
        qsizetype i = AAt + 1;
        for (; i < FLength; ++i) {
            const char16_t c = FText[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']') {
                depth = std::max(depth - 1, 0);
            } else if (c == u'>' && depth == 0) {
                ++i;
                break;
            }
        }
        PutTagText(AAt, i, true);
        return i;
    }

    // Outside quotes a run of white space that spans lines becomes one blank; inside
    // quotes each line break (CR LF counts as one) becomes one blank.
    void PutTagText(qsizetype ABegin, qsizetype AEnd, bool AQuotes)
    {
        char16_t quote = 0;
        for (qsizetype i = ABegin; i < AEnd; ++i) {
            const char16_t c = FText[i];
            if (quote) {
                // The closing quote ends the quoted state but is still written below.
                if (c == quote)
                    quote = 0;
                if (IsLineBreak(c)) {
                    if (c == u'\r' && i + 1 < AEnd && FText[i + 1] == u'\n')
                        ++i;
                    FOut.Put(u' ');
                } else {
                    FOut.Put(c);
                }
                continue;
            }
            if (AQuotes && (c == u'"' || c == u'\'')) {
                quote = c;
                FOut.Put(c);
                continue;
            }
            if (!IsBlank(c)) {
                FOut.Put(c);
                continue;
            }
            // Takes the whole run of white space before deciding, since a line break may come
            // after some blanks. A run within one line is copied unchanged.
            qsizetype end = i;
            bool lineBreak = false;
            for (; end < AEnd && IsBlank(FText[end]); ++end)
                lineBreak = lineBreak || IsLineBreak(FText[end]);
            if (lineBreak)
                FOut.Put(u' ');
            else
                FOut.Put(FText + i, end - i);
            // One less than the end, because the loop adds one.
            i = end - 1;
        }
    }

    const char16_t* FText;
    qsizetype FLength;
    TTextWriter FOut;
};

} // namespace

QString MinifyXML(const QString& AText)
{
    return TXMLMinifier(AText).Run();
}

namespace {

// The declaration as the user wrote it, when the text starts with one.
QString LeadingDeclaration(const QString& AText)
{
    // A byte order mark is skipped and left out of the result. The character after "<?xml" must be
    // white space, so that <?xml-stylesheet ...?> is not taken for a declaration.
    qsizetype start = 0;
    if (AText.startsWith(QChar(0xFEFF)))
        start = 1;
    if (AText.mid(start, 5) != QLatin1String("<?xml") || start + 5 >= AText.size() || !AText[start + 5].isSpace())
        return {};
    const qsizetype end = AText.indexOf(QLatin1String("?>"), start);
    return end < 0 ? QString() : AText.mid(start, end + 2 - start);
}

QString ErrorText(const TXMLParseError& AError)
{
    if (AError.Line <= 0)
        return AError.Reason;
    return QStringLiteral("%1 (line %2, column %3)").arg(AError.Reason).arg(AError.Line).arg(AError.Column);
}

} // namespace

QString FormatXML(const QString& AText, QWidget* AParent)
{
    TXMLParseError error;
    // Blank layout nodes are dropped while parsing, because libxml2 does not indent elements that
    // have text beside them; the old layout would otherwise survive.
    std::unique_ptr<TXMLParsedDocument> document = TXMLParsedDocument::Parse(AText.toUtf8(), true, error);
    if (!document) {
        ReportErrorMessage(ErrorText(error), AParent);
        return AText;
    }
    QString result = QString::fromUtf8(document->SaveIndented());
    if (result.isEmpty())
        return AText;
    const QString declaration = LeadingDeclaration(AText);
    // SaveIndented writes no declaration, so putting the original one back cannot produce two.
    if (!declaration.isEmpty())
        result.prepend(declaration + u'\n');
    if (!result.endsWith(u'\n'))
        result.append(u'\n');
    return result;
}

bool ValidateXML(TCustomInkory* AEditor)
{
    if (!AEditor)
        return false;
    TXMLValidator validator;
    const bool valid = validator.ValidateXml(AEditor->Text());
    if (valid) {
        ReportInformationMessage(LanguageText(QStringLiteral("DocumentIsValid")), AEditor);
        return true;
    }
    if (validator.Line() > 0)
        AEditor->SetTextPosition(TInkoryTextPosition { std::max(validator.Char(), 1), validator.Line() - 1 });
    ReportErrorMessage(validator.Reason(), AEditor);
    return false;
}
