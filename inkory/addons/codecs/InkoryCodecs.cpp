/*
 * Turns text into one of the codings of TInkoryCoding and back. InkoryEncodeText and
 * InkoryDecodeText both pass through Transform, which first asks StringCodec for a codec that
 * works on text alone; when there is none, it handles HTML directly and takes Base64 with line
 * breaks and URL through bytes in the given encoding. The number decoders share the helpers at the
 * top: the input is cleaned, cut into tokens or fixed groups, and read as code units or as bytes
 * that are decoded as UTF-8 together. One constant instance of each codec serves every caller.
 */
#include "inkory/addons/codecs/InkoryCodecs.h"

#include "inkory/core/util/InkoryUtils.h"
#include "platform/codecs/BaseNCoder.h"
#include "platform/codecs/LooseUtf8.h"
#include "platform/encoding/Encoding.h"

namespace {

// CR LF and LF become spaces, the ends are trimmed of characters below 33.
QString Prepare(const QString& AInput)
{
    QString text = AInput;
    // The pair goes first: were LF replaced alone, its CR would stay behind and stick to the token
    // before it. A CR without LF, or a tab, inside the text is kept and does not separate tokens.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text = TextTrim(text);
    text.replace(u'\n', u' ');
    return TextTrim(text);
}

QStringList Tokens(const QString& AInput)
{
    // Runs of spaces count as one separator, and empty input gives no tokens, so the token
    // decoders then return an empty text.
    return Prepare(AInput).split(u' ', Qt::SkipEmptyParts);
}

QString WithoutSpaces(const QString& AInput)
{
    QString text = Prepare(AInput);
    text.remove(u' ');
    return text;
}

// ADigits is a least width: Hex(10, 2) gives "0A", but a longer number is not cut. Callers pass a
// byte with 2 or a code unit with 4, so the width is exact, which the decoders without spaces rely
// on.
QString Hex(uint AValue, int ADigits)
{
    return QString::number(AValue, 16).toUpper().rightJustified(ADigits, u'0');
}

// A token as the integer syntax reads it: decimal with an optional sign, or
// hexadecimal after "$" or "0x"; false when it is not one.
bool ReadInteger(const QString& AToken, qint64& AValue)
{
    // The sign is taken off first so that it may stand before a prefix: "-$41" gives -65.
    QStringView text(AToken);
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    // Stays false when no branch below applies, as for an empty token, a sign alone or a word;
    // AValue then keeps what the caller put in it. The digit test also refuses a second sign, as
    // in "--5".
    bool ok = false;
    if (text.startsWith(u'$'))
        AValue = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        AValue = text.mid(2).toLongLong(&ok, 16);
    else if (!text.isEmpty() && text[0].isDigit())
        AValue = text.toLongLong(&ok, 10);
    if (ok && negative)
        AValue = -AValue;
    return ok;
}

// A token that is not hexadecimal, has a sign or overflows 64 bits gives 0. The result is
// therefore never negative, and THexEncoding::Decode needs to test only the upper limit of a byte.
qint64 HexValue(QStringView AToken)
{
    bool ok = false;
    const qint64 value = AToken.toLongLong(&ok, 16);
    return ok && !AToken.startsWith(u'-') && !AToken.startsWith(u'+') ? value : 0;
}

// Keeps the lowest 16 bits, so a number of any size gives one code unit: 65601 (hexadecimal 10041)
// gives "A", and -1 gives FFFF.
QChar LowBits(qint64 AValue)
{
    return QChar(char16_t(quint64(AValue) & 0xFFFF));
}

char16_t SwapBytes(char16_t AUnit)
{
    // The shift works on an int and may pass 16 bits; the cast cuts that off. 1234 becomes 3412,
    // and a second swap restores it, so encoding and decoding share this function.
    return char16_t((AUnit >> 8) | (AUnit << 8));
}

// Collects byte values and code units in order; runs of bytes are read as UTF-8.
class TByteRunText {
public:
    void AddByte(uint AValue) { FBytes.append(char(AValue)); }
    void AddUnit(QChar AUnit)
    {
        // The waiting bytes come before this unit in the input, so they must be turned into text
        // before it is appended.
        Flush();
        FText.append(AUnit);
    }
    QString Take()
    {
        // Bytes after the last unit are still waiting here; without this step the end of the text
        // would be missing.
        Flush();
        return FText;
    }

private:
    void Flush()
    {
        // A character can take several bytes in UTF-8, so the run is decoded as a whole and then
        // cleared, or its bytes would appear again at the next flush.
        FText += FromLooseUtf8(FBytes);
        FBytes.clear();
    }
    QByteArray FBytes;
    QString FText;
};

QChar Rotate(QChar AChar, char16_t ABase, int AHalf)
{
    const int c = AChar.unicode();
    if (c < ABase || c >= ABase + 2 * AHalf)
        return AChar;
    // The range is twice as long as the shift, so rotating twice gives the character back. "7"
    // with base "0" and half 5: 55 + 5 - 48 = 12, modulo 10 is 2, giving "2"; "2" gives "7" again.
    return QChar(char16_t(ABase + (c + AHalf - ABase) % (2 * AHalf)));
}

QString RotateText(const QString& AInput, bool ADigits, bool ALetters)
{
    QString result = AInput;
    for (QChar& c : result) {
        // The three ranges do not overlap and Rotate stays within its range, so a character moved
        // by one call is left alone by the next ones.
        if (ADigits)
            c = Rotate(c, u'0', 5);
        if (ALetters) {
            c = Rotate(c, u'A', 13);
            c = Rotate(c, u'a', 13);
        }
    }
    return result;
}

} // namespace

QString TASCIIDecimalEncoding::Encode(const QString& AInput) const
{
    QStringList values;
    values.reserve(AInput.size());
    // Goes by UTF-16 code units, so a character above U+FFFF gives two numbers: U+1F600 becomes
    // "55357 56832".
    for (const QChar c : AInput)
        values.append(QString::number(c.unicode()));
    return values.join(u' ');
}

QString TASCIIDecimalEncoding::Decode(const QString& AInput) const
{
    QString result;
    for (const QString& token : Tokens(AInput)) {
        qint64 value = 0;
        // A token that is no number still adds a character, U+0000, so the result has one
        // character for each token. "65 $42 0x43" gives "ABC".
        result.append(ReadInteger(token, value) ? LowBits(value) : QChar(0));
    }
    return result;
}

QString TBinaryEncoding::Encode(const QString& AInput) const
{
    QStringList groups;
    // The cast matters where char is signed: bytes from 80 up would otherwise be negative numbers.
    // The padding to eight digits is needed because Decode ignores the spaces and only counts
    // digits.
    for (const char byte : ToLooseUtf8(AInput))
        groups.append(QString::number(uchar(byte), 2).rightJustified(8, u'0'));
    return groups.join(u' ');
}

QString TBinaryEncoding::Decode(const QString& AInput) const
{
    const QString digits = WithoutSpaces(AInput);
    QByteArray bytes;
    for (qsizetype i = 0; i + 8 <= digits.size(); i += 8) {
        uint value = 0;
        // The first digit ends up as the highest bit: "01000001" gives 64 + 1 = 65, the byte of
        // "A".
        for (int k = 0; k < 8; ++k)
            value = (value << 1) | (digits[i + k] == u'1' ? 1 : 0);
        bytes.append(char(value));
    }
    return FromLooseUtf8(bytes);
}

QString THexEncoding::Encode(const QString& AInput) const
{
    QString result;
    for (const char byte : ToLooseUtf8(AInput))
        result += Hex(uchar(byte), 2) + u' ';
    return result;
}

QString THexEncoding::Decode(const QString& AInput) const
{
    TByteRunText text;
    // With "C3 A9 263A 41" the first two bytes wait and are read together as U+00E9, 263A is
    // appended as a unit, and Take adds the "A" of 41.
    for (const QString& token : Tokens(AInput)) {
        const qint64 value = HexValue(token);
        if (value <= 0xFF)
            text.AddByte(uint(value));
        else
            text.AddUnit(LowBits(value));
    }
    return text.Take();
}

QString THexBigEndianEncoding::Encode(const QString& AInput) const
{
    QStringList units;
    for (const QChar c : AInput)
        units.append(Hex(c.unicode(), 4));
    return units.join(u' ');
}

QString THexBigEndianEncoding::Decode(const QString& AInput) const
{
    QString result;
    for (const QString& token : Tokens(AInput))
        result.append(LowBits(HexValue(token)));
    return result;
}

QString THexLittleEndianEncoding::Encode(const QString& AInput) const
{
    QStringList units;
    for (const QChar c : AInput)
        units.append(Hex(SwapBytes(c.unicode()), 4));
    return units.join(u' ');
}

QString THexLittleEndianEncoding::Decode(const QString& AInput) const
{
    QString result;
    // The number is cut to 16 bits before the swap. "4100" gives "A", while a short token counts
    // as if it had leading zeros: "41" is 0041 and gives U+4100.
    for (const QString& token : Tokens(AInput))
        result.append(QChar(SwapBytes(LowBits(HexValue(token)).unicode())));
    return result;
}

QString THexWithoutSpacesEncoding::Encode(const QString& AInput) const
{
    QString result;
    for (const char byte : ToLooseUtf8(AInput))
        result += Hex(uchar(byte), 2);
    return result;
}

QString THexWithoutSpacesEncoding::Decode(const QString& AInput) const
{
    const QString digits = Prepare(AInput);
    QByteArray bytes;
    // Groups are taken by position alone. "C3A94" gives the bytes C3 and A9 and drops the 4; a
    // pair that is not hexadecimal becomes a zero byte and decoding goes on.
    for (qsizetype i = 0; i + 2 <= digits.size(); i += 2)
        bytes.append(char(HexValue(QStringView(digits).mid(i, 2))));
    return FromLooseUtf8(bytes);
}

QString THexBigEndianWithoutSpacesEncoding::Encode(const QString& AInput) const
{
    QString result;
    for (const QChar c : AInput)
        result += Hex(c.unicode(), 4);
    return result;
}

QString THexBigEndianWithoutSpacesEncoding::Decode(const QString& AInput) const
{
    const QString digits = Prepare(AInput);
    QString result;
    for (qsizetype i = 0; i + 4 <= digits.size(); i += 4)
        result.append(LowBits(HexValue(QStringView(digits).mid(i, 4))));
    return result;
}

QString THexLittleEndianWithoutSpacesEncoding::Encode(const QString& AInput) const
{
    QString result;
    for (const QChar c : AInput)
        result += Hex(SwapBytes(c.unicode()), 4);
    return result;
}

QString THexLittleEndianWithoutSpacesEncoding::Decode(const QString& AInput) const
{
    const QString digits = Prepare(AInput);
    QString result;
    // As in the form with spaces, each group is read as a number first and its bytes swapped
    // afterwards: "41004200" gives "AB".
    for (qsizetype i = 0; i + 4 <= digits.size(); i += 4)
        result.append(QChar(SwapBytes(LowBits(HexValue(QStringView(digits).mid(i, 4))).unicode())));
    return result;
}

QString TOctalEncoding::Encode(const QString& AInput) const
{
    QStringList values;
    for (const QChar c : AInput)
        values.append(QString::number(c.unicode(), 8));
    return values.join(u' ');
}

QString TOctalEncoding::Decode(const QString& AInput) const
{
    QString result;
    for (const QString& token : Tokens(AInput)) {
        quint64 value = 0;
        for (const QChar c : token) {
            if (c < u'0' || c > u'7')
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(token));
            // "101" runs through 1, 8 and 65 and gives "A". The mask keeps a long token from
            // overflowing; it drops only high bits, so the 16 bits that LowBits takes are right
            // for any length.
            value = (value * 8 + (c.unicode() - u'0')) & 0xFFFFFFFF;
        }
        result.append(LowBits(qint64(value)));
    }
    return result;
}

QString TRotate5Encoding::Encode(const QString& AInput) const
{
    return RotateText(AInput, true, false);
}

QString TRotate13Encoding::Encode(const QString& AInput) const
{
    return RotateText(AInput, false, true);
}

QString TRotate18Encoding::Encode(const QString& AInput) const
{
    return RotateText(AInput, true, true);
}

QString TRotate47Encoding::Encode(const QString& AInput) const
{
    QString result = AInput;
    // One range from 33 to 126 covers digits, letters and punctuation together, so "A" (65)
    // becomes "p" (112). Space, at 32, lies just below it and stays. The loop changes the copy,
    // not AInput.
    for (QChar& c : result)
        c = Rotate(c, 33, 47);
    return result;
}

QString TBaseNEncoding::Encode(const QString& AInput) const
{
    return FCoder.EncodeString(AInput);
}

QString TBaseNEncoding::Decode(const QString& AInput) const
{
    return FCoder.DecodeToString(AInput);
}

// This constructor and those below differ only in the coder they choose. The base class keeps a
// reference to it, so the coder must live at least as long as the codec.
TBase32Encoding::TBase32Encoding()
    : TBaseNEncoding(Base32Coder())
{
}
TBase64NoLineBreaksEncoding::TBase64NoLineBreaksEncoding()
    : TBaseNEncoding(Base64Coder())
{
}
TBase85Encoding::TBase85Encoding()
    : TBaseNEncoding(Base85Coder())
{
}
TBase91Encoding::TBase91Encoding()
    : TBaseNEncoding(Base91Coder())
{
}
TBase128Encoding::TBase128Encoding()
    : TBaseNEncoding(Base128Coder())
{
}
TBase256Encoding::TBase256Encoding()
    : TBaseNEncoding(Base256Coder())
{
}
TBase1024Encoding::TBase1024Encoding()
    : TBaseNEncoding(Base1024Coder())
{
}
TBase4096Encoding::TBase4096Encoding()
    : TBaseNEncoding(Base4096Coder())
{
}

// The static object is built once, even when several threads make the first call, and outlives the
// function, so StringCodec may hand out its address. A new codec needs a line in the list below, a
// declaration in the header and a case in StringCodec.
#define INKORY_SHARED_CODEC(Accessor, Class)                                                                           \
    const TNetEncoding& Accessor()                                                                                     \
    {                                                                                                                  \
        static const Class codec;                                                                                      \
        return codec;                                                                                                  \
    }

INKORY_SHARED_CODEC(ASCIIDecimalEncoding, TASCIIDecimalEncoding)
INKORY_SHARED_CODEC(BinaryEncoding, TBinaryEncoding)
INKORY_SHARED_CODEC(HexEncoding, THexEncoding)
INKORY_SHARED_CODEC(HexBigEndianEncoding, THexBigEndianEncoding)
INKORY_SHARED_CODEC(HexLittleEndianEncoding, THexLittleEndianEncoding)
INKORY_SHARED_CODEC(HexWithoutSpacesEncoding, THexWithoutSpacesEncoding)
INKORY_SHARED_CODEC(HexBigEndianWithoutSpacesEncoding, THexBigEndianWithoutSpacesEncoding)
INKORY_SHARED_CODEC(HexLittleEndianWithoutSpacesEncoding, THexLittleEndianWithoutSpacesEncoding)
INKORY_SHARED_CODEC(OctalEncoding, TOctalEncoding)
INKORY_SHARED_CODEC(Rotate5Encoding, TRotate5Encoding)
INKORY_SHARED_CODEC(Rotate13Encoding, TRotate13Encoding)
INKORY_SHARED_CODEC(Rotate18Encoding, TRotate18Encoding)
INKORY_SHARED_CODEC(Rotate47Encoding, TRotate47Encoding)
INKORY_SHARED_CODEC(Base32Encoding, TBase32Encoding)
INKORY_SHARED_CODEC(Base64NoLineBreaksEncoding, TBase64NoLineBreaksEncoding)
INKORY_SHARED_CODEC(Base85Encoding, TBase85Encoding)
INKORY_SHARED_CODEC(Base91Encoding, TBase91Encoding)
INKORY_SHARED_CODEC(Base128Encoding, TBase128Encoding)
INKORY_SHARED_CODEC(Base256Encoding, TBase256Encoding)
INKORY_SHARED_CODEC(Base1024Encoding, TBase1024Encoding)
INKORY_SHARED_CODEC(Base4096Encoding, TBase4096Encoding)

#undef INKORY_SHARED_CODEC

namespace {

// The string codec of a coding; nullptr for the byte codings and eNone.
const TNetEncoding* StringCodec(TInkoryCoding ACoding, TEncoding* AEncoding)
{
    // Compares addresses, so only the shared UTF-16 objects of TEncoding are recognised. Any other
    // encoding, or nullptr, leads the two hexadecimal codings to their UTF-8 form; the remaining
    // codecs ignore the encoding.
    const bool bigEndian = AEncoding && AEncoding == TEncoding::BigEndianUnicode();
    const bool littleEndian = AEncoding && AEncoding == TEncoding::Unicode();
    switch (ACoding) {
    case eASCIIDecimal:
        return &ASCIIDecimalEncoding();
    case eBase32:
        return &Base32Encoding();
    case eBase64:
        return &Base64NoLineBreaksEncoding();
    case eBase85:
        return &Base85Encoding();
    case eBase91:
        return &Base91Encoding();
    case eBase128:
        return &Base128Encoding();
    case eBase256:
        return &Base256Encoding();
    case eBase1024:
        return &Base1024Encoding();
    case eBase4096:
        return &Base4096Encoding();
    case eBinary:
        return &BinaryEncoding();
    case eHex:
        return bigEndian ? &HexBigEndianEncoding() : littleEndian ? &HexLittleEndianEncoding() : &HexEncoding();
    case eHexWithoutSpaces:
        return bigEndian   ? &HexBigEndianWithoutSpacesEncoding()
            : littleEndian ? &HexLittleEndianWithoutSpacesEncoding()
                           : &HexWithoutSpacesEncoding();
    case eOctal:
        return &OctalEncoding();
    case eRotate5:
        return &Rotate5Encoding();
    case eRotate13:
        return &Rotate13Encoding();
    case eRotate18:
        return &Rotate18Encoding();
    case eRotate47:
        return &Rotate47Encoding();
    // These have no text codec, and Transform deals with them after nullptr. As the switch has no
    // default label, a compiler can warn when a new coding is added without a case.
    case eBase64WithLineBreaks:
    case eHTML:
    case eURL:
    case eNone:
        break;
    }
    return nullptr;
}

TEncoding* BytesEncoding(TEncoding* AEncoding)
{
    return AEncoding ? AEncoding : TEncoding::UTF8();
}

QByteArray BytesOf(const QString& AText, TEncoding* AEncoding)
{
    TEncoding* encoding = BytesEncoding(AEncoding);
    // Checked before the conversion so that no character is lost unnoticed; a negative result
    // means that all can be written. Positions in the message start at 1, so index 2 is reported
    // as 3.
    const qsizetype bad = encoding->FirstUnencodable(AText);
    if (bad >= 0)
        throw EInkoryCodingException(
            QStringLiteral("The character U+%1 at position %2 cannot be written in the encoding %3.")
                .arg(QString::number(AText.at(bad).unicode(), 16).toUpper().rightJustified(4, u'0'))
                .arg(bad + 1)
                .arg(encoding->EncodingName()));
    return encoding->GetBytes(AText);
}

// The bytes of a coded text: its ASCII characters are the code itself, one byte each
// whatever the encoding (a UTF-16 buffer would put a zero byte beside each); characters
// outside ASCII were never coded and keep their bytes in the encoding.
QByteArray CodedBytesOf(const QString& AText, TEncoding* AEncoding)
{
    QByteArray result;
    qsizetype i = 0;
    while (i < AText.size()) {
        qsizetype j = i;
        const bool ascii = AText[i].unicode() < 128;
        // The run holds at least the character at i, so every round moves forward. Both halves of
        // a surrogate pair are above 127 and stay in one run, which lets the encoding see the pair
        // whole.
        while (j < AText.size() && (AText[j].unicode() < 128) == ascii)
            ++j;
        const QString run = AText.mid(i, j - i);
        result += ascii ? run.toLatin1() : BytesOf(run, AEncoding);
        i = j;
    }
    return result;
}

QString Transform(TInkoryCoding ACoding, const QString& AText, TEncoding* AEncoding, bool AEncode)
{
    if (const TNetEncoding* codec = StringCodec(ACoding, AEncoding))
        return AEncode ? codec->Encode(AText) : codec->Decode(AText);
    switch (ACoding) {
    case eHTML:
        // Only ASCII characters are coded: the text's encoding does not change the result.
        return AEncode ? TNetEncoding::HTML().Encode(AText) : TNetEncoding::HTML().Decode(AText);
    case eBase64WithLineBreaks:
    case eURL: {
        const TNetEncoding& codec = ACoding == eURL ? TNetEncoding::URL() : TNetEncoding::Base64();
        TEncoding* encoding = BytesEncoding(AEncoding);
        // Encoding goes from text to bytes in the encoding to code, and decoding runs the same way
        // backwards, so both need the same encoding. In UTF-8, U+00E9 is C3 A9 and its URL form
        // "%C3%A9"; read back in another encoding, those bytes may give other characters.
        if (AEncode)
            return QString::fromLatin1(codec.EncodeBytes(BytesOf(AText, encoding)));
        return encoding->GetString(codec.DecodeBytes(CodedBytesOf(AText, encoding)));
    }
    default:
        return QString();
    }
}

} // namespace

QString InkoryEncodeText(TInkoryCoding ACoding, const QString& AText, TEncoding* AEncoding)
{
    return Transform(ACoding, AText, AEncoding, true);
}

// Nothing is caught on the way, so callers must expect EConvertError from octal, EBaseNError from
// the Base-N codings, and EInkoryCodingException when URL or Base64 with line breaks meets a
// character outside ASCII that the encoding cannot hold.
QString InkoryDecodeText(TInkoryCoding ACoding, const QString& AText, TEncoding* AEncoding)
{
    return Transform(ACoding, AText, AEncoding, false);
}
