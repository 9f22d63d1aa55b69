/*
 * Converts between bytes and Ascii85 text in groups of four bytes and five digits. Both directions
 * treat a group as one 32-bit number and share the rule for a short last group: n bytes match n +
 * 1 digits. Encode writes through AppendDigits and Decode through AppendBytes, each able to write
 * just the leading part of a group.
 */
#include "platform/codecs/Base85Coder.h"

namespace {

// The digits come out last first, so all five are worked out before the first ACount are written.
// 0x4D616E20 gives "9jqo^".
void AppendDigits(QString& AOut, quint32 AValue, int ACount)
{
    char16_t digits[5];
    for (int i = 4; i >= 0; --i) {
        digits[i] = char16_t(u'!' + AValue % 85);
        AValue /= 85;
    }
    for (int i = 0; i < ACount; ++i)
        AOut.append(QChar(digits[i]));
}

void AppendBytes(QByteArray& AOut, quint32 AValue, int ACount)
{
    for (int i = 0; i < ACount; ++i)
        AOut.append(char((AValue >> (24 - 8 * i)) & 0xFF));
}

} // namespace

QString TBase85Coder::Encode(const QByteArray& ABytes) const
{
    QString result;
    result.reserve(ABytes.size() * 5 / 4 + 5);
    qsizetype i = 0;
    for (; i + 4 <= ABytes.size(); i += 4) {
        const quint32 value = quint32(uchar(ABytes[i])) << 24 | quint32(uchar(ABytes[i + 1])) << 16
            | quint32(uchar(ABytes[i + 2])) << 8 | quint32(uchar(ABytes[i + 3]));
        // The short form is for whole groups only; a single zero byte at the end becomes "!!".
        if (value == 0)
            result.append(u'z');
        else
            AppendDigits(result, value, 5);
    }
    const int rest = int(ABytes.size() - i);
    if (rest > 0) {
        quint32 value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | (k < rest ? uchar(ABytes[i + k]) : 0);
        AppendDigits(result, value, rest + 1);
    }
    return result;
}

QByteArray TBase85Coder::Decode(QStringView AText) const
{
    const QString name = QStringLiteral("Base85");
    QByteArray result;
    result.reserve(AText.size() * 4 / 5 + 4);
    // 64 bits, because five digits reach 85^5 - 1 = 4437053124, beyond 32 bits. "s8W-!" is
    // 0xFFFFFFFF, the largest group accepted.
    quint64 value = 0;
    int count = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (IsSkipped(c))
            continue;
        if (c == u'z') {
            if (count != 0)
                Fail(name, QStringLiteral("\"z\" inside a group:"), c, i);
            AppendBytes(result, 0, 4);
            continue;
        }
        if (c < u'!' || c > u'u')
            Fail(name, QStringLiteral("the character"), c, i);
        value = value * 85 + (c.unicode() - u'!');
        if (++count == 5) {
            if (value > 0xFFFFFFFFull)
                Fail(name, QStringLiteral("a group too large, ending with"), c, i);
            AppendBytes(result, quint32(value), 4);
            value = 0;
            count = 0;
        }
    }
    // One digit cannot hold a byte, and Encode writes at least two for a short group.
    if (count == 1)
        throw EBaseNError(QStringLiteral("The text is not valid Base85: it ends with a group of one character."));
    if (count > 1) {
        // Filling with the highest digit makes up for the digits cut off. The byte 0x41 is written
        // as "5l"; filled with 84 its top byte is 65 again, but filled with 0 it would be 64.
        for (int k = count; k < 5; ++k)
            value = value * 85 + 84;
        if (value > 0xFFFFFFFFull)
            throw EBaseNError(QStringLiteral("The text is not valid Base85: its last group is too large."));
        AppendBytes(result, quint32(value), count - 1);
    }
    return result;
}
