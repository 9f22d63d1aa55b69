/*
 * Collects an HTML document in memory and hands it on at line ends once about a megabyte has
 * gathered, or keeps all of it when there is no flush function. One writer produces UTF-8 bytes
 * directly; the other builds a UTF-16 string in which characters the target encoding lacks become
 * numeric references. Put passes markup through unchanged, while Text escapes what it gets. Finish
 * has to come last, because destroying a writer flushes nothing.
 */
#include "inkory/addons/export/HTMLWriters.h"

#include "platform/encoding/Encoding.h"

#include <cstring>

namespace {

// Lines gather up to this size before they are handed on.
constexpr qsizetype FlushSize = 1 << 20;

// The longest form one UTF-16 unit takes in the output ("&nbsp;").
constexpr qsizetype LongestForm = 6;

// Whether every character of every text reaches the document as itself.
bool HoldsEverything(const TEncoding* AEncoding)
{
    // With any other code page, Text asks the encoding about each unit from 128 up.
    return !AEncoding || AEncoding->CodePage() == 65001 || AEncoding->CodePage() == 1200
        || AEncoding->CodePage() == 1201;
}

template <std::size_t N> char* Copy(char* AOut, const char (&AText)[N])
{
    // N counts the terminating zero, which must not reach the document: "&amp;" has N = 6 and
    // copies 5 bytes.
    std::memcpy(AOut, AText, N - 1);
    return AOut + N - 1;
}

} // namespace

THTMLUtf8Writer::THTMLUtf8Writer(TFlush AFlush)
    : FFlush(std::move(AFlush))
{
    // The extra quarter lets a line that starts just below the flush limit run on without growing
    // the buffer.
    FOut.resize(FFlush ? FlushSize + FlushSize / 4 : 4096);
}

void THTMLUtf8Writer::Number(int AValue)
{
    EndPendingSurrogate();
    char digits[16];
    char* end = digits + sizeof digits;
    char* p = end;
    // Negating as unsigned also covers the lowest int, whose magnitude no int can hold. Digits are
    // then stored backwards from the end of the buffer: -120 is put down as 0, 2, 1 and the sign.
    unsigned value = AValue < 0 ? 0u - unsigned(AValue) : unsigned(AValue);
    do
        *--p = char('0' + value % 10);
    while ((value /= 10) != 0);
    if (AValue < 0)
        *--p = '-';
    Append(p, end - p);
}

// Qt's own encoder decides how a surrogate without its partner is written.
void THTMLUtf8Writer::WriteLoneSurrogate()
{
    const QChar unit(FHighSurrogate);
    // Cleared before Append, which would otherwise find it still pending and call back here
    // without end.
    FHighSurrogate = 0;
    const QByteArray bytes = QStringView(&unit, 1).toUtf8();
    Append(bytes.constData(), bytes.size());
}

void THTMLUtf8Writer::Text(QStringView AText)
{
    const char16_t* p = AText.utf16();
    const char16_t* const end = p + AText.size();
    // An empty text leaves a pending high surrogate waiting, so its partner may still come with a
    // later text.
    if (p == end)
        return;
    if (FHighSurrogate && QChar::isLowSurrogate(*p)) {
        // The pair split over two texts becomes one four-byte sequence: D83D, then DE00, gives
        // U+1F600 and the bytes F0 9F 98 80.
        const char32_t code = QChar::surrogateToUcs4(FHighSurrogate, *p++);
        FHighSurrogate = 0;
        const char bytes[4] = { char(0xF0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3F)),
            char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F)) };
        Append(bytes, 4);
    }
    EndPendingSurrogate();
    // Room for the worst case is taken at once, so the loop writes through out without checking
    // bounds. FSize stays behind until the loop is left or a lone surrogate is written.
    char* out = Reserve((end - p) * LongestForm);
    while (p < end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            switch (u) {
            case u'&':
                out = Copy(out, "&amp;");
                break;
            case u'<':
                out = Copy(out, "&lt;");
                break;
            case u'>':
                out = Copy(out, "&gt;");
                break;
            case u'"':
                out = Copy(out, "&quot;");
                break;
            case u'\'':
                out = Copy(out, "&#39;");
                break;
            case u' ': // a browser would fold runs of spaces into one
                out = Copy(out, "&nbsp;");
                break;
            default:
                *out++ = char(u);
            }
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t code = QChar::surrogateToUcs4(u, *p++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            FHighSurrogate = u;
            if (p == end && QChar::isHighSurrogate(u))
                break; // the next text may begin with its partner
            // WriteLoneSurrogate appends at FSize and may move the buffer. So the size is brought
            // up to date first, and out is fetched again afterwards with room for the remaining
            // units.
            FSize = out - FOut.data();
            WriteLoneSurrogate();
            out = Reserve((end - p) * LongestForm);
        }
    }
    FSize = out - FOut.data();
}

void THTMLUtf8Writer::EndLine()
{
    Put(QLatin1StringView("\r\n"));
    // Tested only here, so a single long line may grow the buffer well past the limit. The storage
    // is reused after the flush; the function must not keep the pointer.
    if (FFlush && FSize >= FlushSize) {
        FFlush(FOut.data(), FSize);
        FSize = 0;
    }
}

void THTMLUtf8Writer::Finish()
{
    EndPendingSurrogate();
    if (FFlush && FSize > 0) {
        FFlush(FOut.data(), FSize);
        FSize = 0;
    }
}

THTMLUtf16Writer::THTMLUtf16Writer(TEncoding* AEncoding, TFlush AFlush)
    : FEncoding(AEncoding)
    , FFlush(std::move(AFlush))
    , FReferences(!HoldsEverything(AEncoding))
{
}

void THTMLUtf16Writer::Text(QStringView AText)
{
    // Unchanged characters are copied as runs: for "a<b" the loop adds "a" and "&lt;", and the
    // line after it adds "b".
    qsizetype plain = 0; // start of the run of characters written as they are
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        const char16_t u = c.unicode();
        if (u != u'&' && u != u'<' && u != u'>' && u != u'"' && u != u'\'' && u != u' ' && (u < 128 || !FReferences))
            continue;
        FOut += AText.mid(plain, i - plain);
        plain = i + 1;
        switch (u) {
        case u'&':
            FOut += QLatin1String("&amp;");
            break;
        case u'<':
            FOut += QLatin1String("&lt;");
            break;
        case u'>':
            FOut += QLatin1String("&gt;");
            break;
        case u'"':
            FOut += QLatin1String("&quot;");
            break;
        case u'\'':
            FOut += QLatin1String("&#39;");
            break;
        case u' ': // a browser would fold runs of spaces into one
            FOut += QLatin1String("&nbsp;");
            break;
        default:
            // Reached only when FReferences is set, which a null FEncoding rules out. Result 0
            // means that this very unit cannot be encoded.
            if (FEncoding->FirstUnencodable(AText.mid(i, 1)) == 0) {
                uint code = c.unicode();
                if (c.isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate())
                    code = QChar::surrogateToUcs4(c, AText[++i]);
                // A pair yields one reference, such as "&#128512;" for U+1F600. Its low half was
                // consumed by ++i, so plain must move past it too.
                FOut += QStringLiteral("&#%1;").arg(code);
                plain = i + 1;
            } else
                FOut += c;
        }
    }
    FOut += AText.mid(plain);
}

void THTMLUtf16Writer::EndLine()
{
    FOut += QLatin1String("\r\n");
    if (FFlush && FOut.size() >= FlushSize) {
        FFlush(FOut);
        // Unlike clear(), this keeps the allocated capacity for the lines that follow.
        FOut.resize(0);
    }
}

void THTMLUtf16Writer::Finish()
{
    if (FFlush && !FOut.isEmpty()) {
        FFlush(FOut);
        FOut.resize(0);
    }
}
