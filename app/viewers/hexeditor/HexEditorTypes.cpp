/*
 * Turns bytes and numbers into digit text and back, and parses the text that says how offsets are
 * printed. Both readers of digits go through HexDigitValue but treat a foreign character
 * differently: ConvertHexToBin skips it, RadixToInt raises EHexEditor. ParseOffsetFormat works
 * from left to right and cuts each part off the remaining text before it looks for the next, so
 * its steps cannot be reordered. Nothing is kept between calls.
 */
#include "HexEditorTypes.h"

const QString SDataOutOfBounds = QStringLiteral("Data position/length out of data bounds");

namespace {
const char* const HexUpper = "0123456789ABCDEF";
} // namespace

int HexDigitValue(QChar AChar)
{
    // Compares with the ASCII ranges, so digits of other scripts, which QChar::isDigit would
    // accept, give -1.
    const char16_t c = AChar.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsValidBytesPerUnit(int AValue)
{
    return AValue == 1 || AValue == 2 || AValue == 4 || AValue == 8;
}

QString ConvertBinToHex(const QByteArray& AData, bool ASwapNibbles)
{
    QString result(AData.size() * 2, Qt::Uninitialized);
    QChar* out = result.data();
    for (char c : AData) {
        // char may be signed; without the cast 0xF0 would shift to a negative index into HexUpper.
        const uint8_t b = uint8_t(c);
        const QChar hi = QLatin1Char(HexUpper[b >> 4]);
        const QChar lo = QLatin1Char(HexUpper[b & 0x0F]);
        *out++ = ASwapNibbles ? lo : hi;
        *out++ = ASwapNibbles ? hi : lo;
    }
    return result;
}

QByteArray ConvertHexToBin(const QString& AText, bool ASwapNibbles)
{
    QByteArray result;
    result.reserve(AText.size() / 2);
    int first = -1;
    for (QChar ch : AText) {
        const int d = HexDigitValue(ch);
        // The pending digit survives a skipped character, so "1 2x3" gives the single byte 0x12
        // and the 3 is dropped.
        if (d < 0)
            continue;
        if (first < 0) {
            first = d;
            continue;
        }
        result.append(char(ASwapNibbles ? (d << 4 | first) : (first << 4 | d)));
        first = -1;
    }
    return result;
}

QString IntToRadix(quint64 AValue, int ARadix, int AMinWidth, bool ALowerCase)
{
    QString digits;
    const char* table = ALowerCase ? "0123456789abcdef" : HexUpper;
    // Remainders come lowest digit first, hence the prepending: 255 in radix 16 with width 4
    // becomes "00FF". ARadix must be 2 to 16, because the table has 16 digits and a radix of 1
    // would loop forever.
    while (AValue > 0) {
        digits.prepend(QLatin1Char(table[AValue % quint64(ARadix)]));
        AValue /= quint64(ARadix);
    }
    if (digits.size() < AMinWidth)
        digits.prepend(QString(AMinWidth - digits.size(), QLatin1Char('0')));
    return digits;
}

qint64 RadixToInt(const QString& AText, int ARadix)
{
    qint64 result = 0;
    for (QChar ch : AText) {
        const int d = HexDigitValue(ch);
        if (d < 0 || d >= ARadix)
            throw EHexEditor(QStringLiteral("Invalid character %1, cannot convert using radix %2h")
                                 .arg(QString(ch))
                                 .arg(QString::number(ARadix, 16).toUpper()));
        // "1F" goes 1, then 1 * 16 + 15 = 31; empty text skips the loop and reads as 0.
        result = result * ARadix + d;
    }
    return result;
}

THexEditorOffsetFormat ParseOffsetFormat(
    const QString& AFormat, int ABytesPerRow, int ABytesPerColumn, int ARulerBytesPerUnit)
{
    // With 8 bytes per row, "r%-!10:0x|h" gives unit 8 with offCalcRow, width 1 with offCalcWidth,
    // radix 16 (10 hexadecimal), prefix "0x" and suffix "h".
    THexEditorOffsetFormat f;
    f.Format = AFormat;
    if (AFormat.isEmpty())
        return f;
    QString rest = AFormat;

    // Unit part
    const int percent = rest.indexOf(QLatin1Char('%'));
    int unit = ARulerBytesPerUnit;
    if (percent >= 0) {
        const QString part = rest.left(percent);
        rest = rest.mid(percent + 1);
        if (part.compare(QLatin1String("r"), Qt::CaseInsensitive) == 0) {
            f.Flags |= 1u << offCalcRow;
            unit = ABytesPerRow;
        } else if (part.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
            f.Flags |= 1u << offCalcColumn;
            unit = ABytesPerColumn;
        } else if (part.isEmpty()) {
            f.Flags |= 1u << offBytesPerUnit;
        } else {
            unit = int(RadixToInt(part));
        }
    } else {
        f.Flags |= 1u << offBytesPerUnit;
    }
    if (!IsValidBytesPerUnit(unit))
        throw EHexEditor(QStringLiteral("Invalid bytes per unit value %1, allowed: 1,2,4,8").arg(unit));
    f.BytesPerUnit = uint8_t(unit);

    // Width part
    const int bang = rest.indexOf(QLatin1Char('!'));
    const int colon = rest.indexOf(QLatin1Char(':'));
    // A "!" after the first colon belongs to the prefix or suffix and must not be taken for a
    // width.
    if (bang >= 0 && (colon < 0 || bang < colon)) {
        const QString part = rest.left(bang);
        rest = rest.mid(bang + 1);
        if (part == QLatin1String("-")) {
            f.Flags |= 1u << offCalcWidth;
            f.MinWidth = 1;
        } else if (part.isEmpty()) {
            f.MinWidth = 1;
        } else {
            f.MinWidth = int(RadixToInt(part));
        }
    }

    // Radix
    const int radixEnd = rest.indexOf(QLatin1Char(':'));
    if (radixEnd < 0)
        throw EHexEditor(QStringLiteral("Missing char in offset format: %1").arg(QStringLiteral(":")));
    const QString radixText = rest.left(radixEnd);
    if (radixText.isEmpty())
        throw EHexEditor(QStringLiteral("Missing char in offset format: %1").arg(QStringLiteral("number radix")));
    const qint64 radix = RadixToInt(radixText);
    // Checked before the narrowing to uint8_t, which would let 110h pass as 16.
    if (radix < 2 || radix > 16)
        throw EHexEditor(QStringLiteral("Invalid radix in offset format (%1h), allowed: 02h..10h")
                             .arg(QString::number(radix, 16).toUpper()));
    f.Radix = uint8_t(radix);
    rest = rest.mid(radixEnd + 1);

    const int bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0)
        throw EHexEditor(QStringLiteral("Missing char in offset format: %1").arg(QStringLiteral("|")));
    f.Prefix = rest.left(bar);
    f.Suffix = rest.mid(bar + 1);
    return f;
}
