/*
 * Holds what the Base-N coders have in common, the bit-packing coder for bases that are powers of
 * two, and the functions that give out one shared coder per base. Text goes through loose UTF-8 on
 * its way into Encode and out of Decode. The packing coder moves bits through a buffer that keeps
 * fewer bits than one output unit between steps, and its constructor arguments alone make the
 * difference between Base32, Base64, Base128, Base256, Base1024 and Base4096.
 */
#include "platform/codecs/BaseNCoder.h"

#include "platform/codecs/Base85Coder.h"
#include "platform/codecs/Base91Coder.h"
#include "platform/codecs/LooseUtf8.h"

#include <numeric>

QString TBaseNCoder::EncodeString(const QString& AText) const
{
    return Encode(ToLooseUtf8(AText));
}

QString TBaseNCoder::DecodeToString(const QString& AText) const
{
    return FromLooseUtf8(Decode(AText));
}

bool TBaseNCoder::IsSkipped(QChar AChar)
{
    return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n';
}

// AIndex counts from 0 in the text as given, skipped blanks included. A character that cannot be
// printed is shown by its code, such as U+0007.
void TBaseNCoder::Fail(const QString& AName, const QString& AReason, QChar AChar, qsizetype AIndex)
{
    QString shown = AChar.isPrint() ? QString(AChar) : QStringLiteral("U+%1").arg(AChar.unicode(), 4, 16, QChar(u'0'));
    throw EBaseNError(QStringLiteral("The text is not valid %1: %2 \"%3\" at position %4.")
                          .arg(AName, AReason, shown)
                          .arg(AIndex + 1));
}

namespace {

QString Run(char16_t AFirst, int ACount)
{
    QString result;
    result.reserve(ACount);
    for (int i = 0; i < ACount; ++i)
        result.append(QChar(char16_t(AFirst + i)));
    return result;
}

} // namespace

// The block length follows from the least common multiple with 8: 5 bits give 40 / 5 = 8
// characters, 6 bits give 24 / 6 = 4, and 12 bits give 24 / 12 = 2.
TBitPackCoder::TBitPackCoder(QString AName, int ABits, QString AAlphabet, QChar APadding)
    : FName(std::move(AName))
    , FBits(ABits)
    , FAlphabet(std::move(AAlphabet))
    , FPadding(APadding)
    , FBlockChars(std::lcm(ABits, 8) / ABits)
{
    FContiguous = true;
    // One gap is enough to clear the flag. In Base64 "a" does not follow "Z" directly, so its
    // values are looked up by search.
    for (qsizetype i = 1; i < FAlphabet.size(); ++i)
        FContiguous &= FAlphabet[i].unicode() == FAlphabet[0].unicode() + i;
}

int TBitPackCoder::ValueOf(QChar AChar) const
{
    if (FContiguous) {
        const int value = int(AChar.unicode()) - int(FAlphabet[0].unicode());
        return value >= 0 && value < FAlphabet.size() ? value : -1;
    }
    return int(FAlphabet.indexOf(AChar));
}

QString TBitPackCoder::Encode(const QByteArray& ABytes) const
{
    QString result;
    result.reserve(ABytes.size() * 8 / FBits + FBlockChars);
    const quint32 mask = (1u << FBits) - 1;
    quint32 buffer = 0;
    int held = 0;
    for (const char byte : ABytes) {
        buffer = (buffer << 8) | uchar(byte);
        held += 8;
        while (held >= FBits) {
            held -= FBits;
            result.append(FAlphabet[(buffer >> held) & mask]);
        }
        buffer &= (1u << held) - 1;
    }
    // The bits left over move to the top of the last character. In Base64 the byte 0x41 gives 16,
    // "Q", and leaves the bits 01, which become 010000, again "Q"; with padding that is "QQ==".
    if (held > 0)
        result.append(FAlphabet[(buffer << (FBits - held)) & mask]);
    if (FPadding.isNull())
        return result;
    if (FBits > 8) {
        const qsizetype blockBytes = FBlockChars * FBits / 8;
        // The outer remainder turns a full block's worth into 0, so whole blocks and empty input
        // get no padding. In Base1024 a block has 5 bytes: 4 bytes and 5 bytes both take 4
        // characters, and only the one "=" tells them apart.
        result.append(QString((blockBytes - ABytes.size() % blockBytes) % blockBytes, FPadding));
    } else
        while (result.size() % FBlockChars != 0)
            result.append(FPadding);
    return result;
}

QByteArray TBitPackCoder::Decode(QStringView AText) const
{
    QByteArray result;
    result.reserve(AText.size() * FBits / 8);
    quint32 buffer = 0;
    int held = 0;
    qsizetype chars = 0; // data characters so far
    qsizetype padding = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (IsSkipped(c))
            continue;
        // Without a padding character "=" is looked up like any other character.
        if (!FPadding.isNull() && c == FPadding) {
            ++padding;
            continue;
        }
        const int value = ValueOf(c);
        if (value < 0)
            Fail(FName, QStringLiteral("the character"), c, i);
        if (padding > 0)
            Fail(FName, QStringLiteral("a character after the padding"), c, i);
        buffer = (buffer << FBits) | quint32(value);
        held += FBits;
        ++chars;
        while (held >= 8) {
            held -= 8;
            result.append(char((buffer >> held) & 0xFF));
        }
        buffer &= (1u << held) - 1;
    }
    // A last group of whole bytes needs as many characters as those bytes fill; one more
    // or one fewer cannot come from an encoder.
    const qsizetype rest = chars % FBlockChars;
    const auto broken = [this] {
        return EBaseNError(
            QStringLiteral("The text is not valid %1: it ends in the middle of a character group.").arg(FName));
    };
    // The characters needed for that many bytes, rounded up.
    const auto charsFor = [this](qsizetype ABytes) { return (ABytes * 8 + FBits - 1) / FBits; };
    if (FBits <= 8) {
        // Base64 with 2 characters over holds 1 byte, which needs 2, so it passes; 1 character
        // over holds 0 bytes, which need 0, so it is refused.
        if (rest != charsFor(rest * FBits / 8))
            throw broken();
        return result;
    }
    // A character holds more than a byte: the padding counts the bytes the last block lacks.
    const qsizetype blockBytes = FBlockChars * FBits / 8;
    // Whole blocks without padding, or no text at all: the loop has already written exactly the
    // right bytes.
    if (padding == 0 && rest == 0)
        return result;
    const qsizetype lastChars = rest == 0 ? FBlockChars : rest;
    const qsizetype lastBytes = blockBytes - padding;
    // Refuses padding without data, padding for a whole block or more, and a last block whose
    // characters do not fit its byte count. A short block without padding fails here as well,
    // since it then claims all of blockBytes.
    if (chars == 0 || padding >= blockBytes || lastChars != charsFor(lastBytes))
        throw broken();
    // The loop may have turned fill bits into a byte. In Base4096 two characters and one "=" yield
    // 3 bytes, and this cuts them to 0 / 2 * 3 + 2 = 2.
    result.truncate((chars - lastChars) / FBlockChars * blockBytes + lastBytes);
    return result;
}

const TBaseNCoder& Base32Coder()
{
    static const TBitPackCoder coder(
        QStringLiteral("Base32"), 5, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), QChar(u'='));
    return coder;
}

const TBaseNCoder& Base64Coder()
{
    static const TBitPackCoder coder(QStringLiteral("Base64"), 6,
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"), QChar(u'='));
    return coder;
}

const TBaseNCoder& Base85Coder()
{
    static const TBase85Coder coder;
    return coder;
}

const TBaseNCoder& Base91Coder()
{
    static const TBase91Coder coder;
    return coder;
}

const TBaseNCoder& Base128Coder()
{
    static const TBitPackCoder coder(QStringLiteral("Base128"), 7, Run(0x0100, 128), QChar(u'='));
    return coder;
}

const TBaseNCoder& Base256Coder()
{
    // A character is exactly one byte here, so a block is one character and padding is never
    // needed.
    static const TBitPackCoder coder(QStringLiteral("Base256"), 8, Run(0x2800, 256), QChar());
    return coder;
}

const TBaseNCoder& Base1024Coder()
{
    static const TBitPackCoder coder(QStringLiteral("Base1024"), 10, Run(0x4E00, 1024), QChar(u'='));
    return coder;
}

const TBaseNCoder& Base4096Coder()
{
    // The alphabet starts at the same code as Base1024's and contains it, so the characters do not
    // show which of the two wrote a text.
    static const TBitPackCoder coder(QStringLiteral("Base4096"), 12, Run(0x4E00, 4096), QChar(u'='));
    return coder;
}
