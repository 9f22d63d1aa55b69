/*
 * Converts between bytes and basE91 text through a small bit buffer that fills from the top and
 * empties from the bottom. Encode and Decode decide between 13 and 14 bits by the same test on the
 * low 13 bits, so they stay in step without any marker in the text.
 */
#include "platform/codecs/Base91Coder.h"

#include <array>

namespace {

constexpr char Alphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,./:;<=>?@[]^_`{|}~\"";

// The reverse of Alphabet: the digit for each ASCII code, or -1 outside the alphabet.
std::array<int, 128> MakeValues()
{
    std::array<int, 128> values {};
    values.fill(-1);
    for (int i = 0; i < 91; ++i)
        values[std::size_t(Alphabet[i])] = i;
    return values;
}

} // namespace

QString TBase91Coder::Encode(const QByteArray& ABytes) const
{
    QString result;
    result.reserve(ABytes.size() * 16 / 13 + 2);
    quint32 bits = 0;
    int count = 0;
    for (const char byte : ABytes) {
        bits |= quint32(uchar(byte)) << count;
        count += 8;
        // Waits for 14 bits, as the test below may need the extra one.
        if (count > 13) {
            quint32 value = bits & 8191;
            // Two digits hold 91 * 91 = 8281 values, 89 more than 13 bits need. A value up to 88
            // can thus take a 14th bit: 88 + 8192 = 8280 still fits.
            if (value > 88) {
                bits >>= 13;
                count -= 13;
            } else {
                value = bits & 16383;
                bits >>= 14;
                count -= 14;
            }
            result.append(QLatin1Char(Alphabet[value % 91]));
            result.append(QLatin1Char(Alphabet[value / 91]));
        }
    }
    if (count > 0) {
        result.append(QLatin1Char(Alphabet[bits % 91]));
        // With more than 8 bits left two bytes are still due, and a lone character decodes to just
        // one.
        if (count > 7 || bits > 90)
            result.append(QLatin1Char(Alphabet[bits / 91]));
    }
    return result;
}

QByteArray TBase91Coder::Decode(QStringView AText) const
{
    static const std::array<int, 128> values = MakeValues();
    QByteArray result;
    result.reserve(AText.size() * 14 / 16 + 1);
    quint32 bits = 0;
    int count = 0;
    int pending = -1;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (IsSkipped(c))
            continue;
        // Codes from 128 up are refused before they can index the table.
        const int digit = c.unicode() < 128 ? values[c.unicode()] : -1;
        if (digit < 0)
            Fail(QStringLiteral("Base91"), QStringLiteral("the character"), c, i);
        if (pending < 0) {
            pending = digit;
            continue;
        }
        const quint32 value = quint32(pending + digit * 91);
        bits |= value << count;
        count += (value & 8191) > 88 ? 13 : 14;
        do {
            result.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        } while (count > 7);
        pending = -1;
    }
    if (pending >= 0)
        result.append(char((bits | quint32(pending) << count) & 0xFF));
    return result;
}
