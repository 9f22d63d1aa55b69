/*
 * Implements the Base64, URL and HTML codecs behind one interface and hands each out as a shared
 * constant instance. The text forms of Base64 and URL pass through loose UTF-8, so the byte forms
 * do the real work and a surrogate without a partner survives the round trip. HTML works on the
 * characters themselves and inherits the byte forms, which go through Latin-1. Malformed URL and
 * HTML input is copied through unchanged, while Base64 leaves bad input to its coder.
 */
#include "platform/codecs/NetEncoding.h"

#include "platform/codecs/BaseNCoder.h"
#include "platform/codecs/LooseUtf8.h"

#include <QHash>

QByteArray TNetEncoding::EncodeBytes(const QByteArray& AInput) const
{
    // Latin-1 maps each byte to the character of the same value, so no byte changes on its way
    // into the text.
    return Encode(QString::fromLatin1(AInput)).toLatin1();
}

QByteArray TNetEncoding::DecodeBytes(const QByteArray& AInput) const
{
    return Decode(QString::fromLatin1(AInput)).toLatin1();
}

const TNetEncoding& TNetEncoding::Base64()
{
    static const TBase64Encoding codec;
    return codec;
}

const TNetEncoding& TNetEncoding::URL()
{
    static const TURLEncoding codec;
    return codec;
}

const TNetEncoding& TNetEncoding::HTML()
{
    static const THTMLEncoding codec;
    return codec;
}

// Base64

QByteArray TBase64Encoding::EncodeBytes(const QByteArray& AInput) const
{
    const QString plain = Base64Coder().Encode(AInput);
    QByteArray result;
    result.reserve(plain.size() + plain.size() / 76 * 2);
    // The break goes before each line but the first, so no line break ends the result: 80
    // characters give 76, CR LF and 4, and empty input gives an empty result.
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        if (i > 0)
            result.append("\r\n");
        result.append(plain.mid(i, 76).toLatin1());
    }
    return result;
}

QByteArray TBase64Encoding::DecodeBytes(const QByteArray& AInput) const
{
    // The line breaks that EncodeBytes adds are passed on as they are; skipping them is left to
    // the coder.
    return Base64Coder().Decode(QString::fromLatin1(AInput));
}

QString TBase64Encoding::Encode(const QString& AInput) const
{
    // Example: "é" becomes the bytes C3 A9 and then "w6k=".
    return QString::fromLatin1(EncodeBytes(ToLooseUtf8(AInput)));
}

QString TBase64Encoding::Decode(const QString& AInput) const
{
    return FromLooseUtf8(Base64Coder().Decode(AInput));
}

// URL

namespace {

bool IsUnreserved(uchar AByte)
{
    // The ranges are compared directly, so the locale has no influence and bytes from 0x80 up are
    // escaped.
    return (AByte >= 'A' && AByte <= 'Z') || (AByte >= 'a' && AByte <= 'z') || (AByte >= '0' && AByte <= '9')
        || AByte == '-' || AByte == '.' || AByte == '_' || AByte == '~';
}

int HexValue(char AChar)
{
    if (AChar >= '0' && AChar <= '9')
        return AChar - '0';
    if (AChar >= 'A' && AChar <= 'F')
        return AChar - 'A' + 10;
    if (AChar >= 'a' && AChar <= 'f')
        return AChar - 'a' + 10;
    // Zero is a valid digit, so failure needs a negative value; DecodeBytes tests for it.
    return -1;
}

} // namespace

QByteArray TURLEncoding::EncodeBytes(const QByteArray& AInput) const
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray result;
    // The worst case: each byte becomes "%" and two digits.
    result.reserve(AInput.size() * 3);
    for (const char c : AInput) {
        // Where char is signed, a byte such as 0xE9 would be negative and its shift would index
        // before the digits.
        const uchar b = uchar(c);
        if (IsUnreserved(b))
            result.append(c);
        else {
            result.append('%');
            result.append(digits[b >> 4]);
            result.append(digits[b & 15]);
        }
    }
    return result;
}

QByteArray TURLEncoding::DecodeBytes(const QByteArray& AInput) const
{
    QByteArray result;
    result.reserve(AInput.size());
    for (qsizetype i = 0; i < AInput.size(); ++i) {
        // Both digits must lie inside the input. Decoded bytes are not scanned again, so "%2541"
        // gives "%41" and not "A".
        if (AInput[i] == '%' && i + 2 < AInput.size() && HexValue(AInput[i + 1]) >= 0 && HexValue(AInput[i + 2]) >= 0) {
            result.append(char(HexValue(AInput[i + 1]) * 16 + HexValue(AInput[i + 2])));
            i += 2;
        } else
            result.append(AInput[i]);
    }
    return result;
}

QString TURLEncoding::Encode(const QString& AInput) const
{
    return QString::fromLatin1(EncodeBytes(ToLooseUtf8(AInput)));
}

QString TURLEncoding::Decode(const QString& AInput) const
{
    // Characters outside ASCII were never encoded: they keep their UTF-8 through the bytes.
    return FromLooseUtf8(DecodeBytes(ToLooseUtf8(AInput)));
}

// HTML

QString THTMLEncoding::Encode(const QString& AInput) const
{
    QString result;
    result.reserve(AInput.size() + AInput.size() / 8);
    // Each input character is looked at once, so the "&" of an entity just written is not escaped
    // again. Surrogate halves take the default branch and stay in order.
    for (const QChar c : AInput) {
        switch (c.unicode()) {
        case u'&':
            result.append(QLatin1String("&amp;"));
            break;
        case u'<':
            result.append(QLatin1String("&lt;"));
            break;
        case u'>':
            result.append(QLatin1String("&gt;"));
            break;
        case u'"':
            result.append(QLatin1String("&quot;"));
            break;
        case u'\'':
            result.append(QLatin1String("&#39;"));
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

namespace {

const QHash<QString, char16_t>& NamedEntities()
{
    // Names are matched with their case, so "AMP" is unknown. Each value must fit one UTF-16 unit
    // and must not be 0, which ReferenceValue uses for "not found".
    static const QHash<QString, char16_t> entities = {
        { QStringLiteral("amp"), u'&' },
        { QStringLiteral("lt"), u'<' },
        { QStringLiteral("gt"), u'>' },
        { QStringLiteral("quot"), u'"' },
        { QStringLiteral("apos"), u'\'' },
        { QStringLiteral("nbsp"), 0xA0 },
        { QStringLiteral("copy"), 0xA9 },
        { QStringLiteral("reg"), 0xAE },
        { QStringLiteral("deg"), 0xB0 },
        { QStringLiteral("middot"), 0xB7 },
        { QStringLiteral("laquo"), 0xAB },
        { QStringLiteral("raquo"), 0xBB },
        { QStringLiteral("euro"), 0x20AC },
        { QStringLiteral("ndash"), 0x2013 },
        { QStringLiteral("mdash"), 0x2014 },
        { QStringLiteral("hellip"), 0x2026 },
        { QStringLiteral("trade"), 0x2122 },
        { QStringLiteral("times"), 0xD7 },
        { QStringLiteral("divide"), 0xF7 },
    };
    return entities;
}

// The character a reference between "&" and ";" stands for; 0 when it is not one.
char32_t ReferenceValue(QStringView AName)
{
    if (AName.startsWith(u'#')) {
        bool ok = false;
        const bool hex = AName.size() > 1 && (AName[1] == u'x' || AName[1] == u'X');
        // "#x41" is read from its third character in base 16 and "#65" from its second in base 10;
        // both give "A". A number too large for uint clears ok.
        const uint value = AName.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        return ok && value > 0 && value <= 0x10FFFF ? char32_t(value) : 0;
    }
    return NamedEntities().value(AName.toString(), 0);
}

} // namespace

QString THTMLEncoding::Decode(const QString& AInput) const
{
    QString result;
    result.reserve(AInput.size());
    for (qsizetype i = 0; i < AInput.size(); ++i) {
        if (AInput[i] == u'&') {
            const qsizetype end = AInput.indexOf(u';', i + 1);
            // Rules out a missing ";" (-1) and an empty "&;", and keeps a stray "&" from reaching
            // for a distant ";". The limit leaves room for 11 characters between the two;
            // "#x10FFFF" needs 8.
            if (end > i + 1 && end - i <= 12) {
                const char32_t value = ReferenceValue(QStringView(AInput).mid(i + 1, end - i - 1));
                if (value != 0) {
                    if (value >= 0x10000) {
                        result.append(QChar::highSurrogate(value));
                        result.append(QChar::lowSurrogate(value));
                    } else
                        result.append(QChar(char16_t(value)));
                    // The loop's own step then passes the ";". The result is not decoded again:
                    // "&amp;lt;" gives "&lt;".
                    i = end;
                    continue;
                }
            }
        }
        // After a failed reference only the "&" is copied and scanning goes on right behind it, so
        // "&x&lt;" still gives "&x<".
        result.append(AInput[i]);
    }
    return result;
}
