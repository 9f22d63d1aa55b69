/*
 * Converts UTF-16 text to bytes and back by packing the bits by hand. Writing joins each surrogate
 * pair into one code point before it is split into bytes; reading collects a code from its lead
 * and continuation bytes, then splits large codes into a pair again. Neither direction reports
 * failure or keeps state between calls.
 */
#include "platform/codecs/LooseUtf8.h"

namespace {

void AppendCodePoint(QByteArray& AOut, char32_t ACode)
{
    if (ACode < 0x80)
        AOut.append(char(ACode));
    else if (ACode < 0x800) {
        AOut.append(char(0xC0 | (ACode >> 6)));
        AOut.append(char(0x80 | (ACode & 0x3F)));
    } else if (ACode < 0x10000) {
        // Example: U+20AC gives E2 82 AC. A lone surrogate also takes this branch: D800 gives ED
        // A0 80.
        AOut.append(char(0xE0 | (ACode >> 12)));
        AOut.append(char(0x80 | ((ACode >> 6) & 0x3F)));
        AOut.append(char(0x80 | (ACode & 0x3F)));
    } else {
        AOut.append(char(0xF0 | (ACode >> 18)));
        AOut.append(char(0x80 | ((ACode >> 12) & 0x3F)));
        AOut.append(char(0x80 | ((ACode >> 6) & 0x3F)));
        AOut.append(char(0x80 | (ACode & 0x3F)));
    }
}

bool IsContinuation(const QByteArray& ABytes, qsizetype AIndex)
{
    // The index is checked first, so a sequence cut off by the end of the input counts as invalid
    // and is not read past.
    return AIndex < ABytes.size() && (uchar(ABytes[AIndex]) & 0xC0) == 0x80;
}

void AppendCode(QString& AOut, char32_t ACode)
{
    if (ACode >= 0x10000) {
        AOut.append(QChar::highSurrogate(ACode));
        AOut.append(QChar::lowSurrogate(ACode));
    } else
        AOut.append(QChar(char16_t(ACode)));
}

} // namespace

QByteArray ToLooseUtf8(QStringView AText)
{
    QByteArray result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c.isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate()) {
            AppendCodePoint(result, QChar::surrogateToUcs4(c, AText[i + 1]));
            ++i;
        } else
            AppendCodePoint(result, c.unicode());
    }
    return result;
}

QString FromLooseUtf8(const QByteArray& ABytes)
{
    QString result;
    result.reserve(ABytes.size());
    qsizetype i = 0;
    while (i < ABytes.size()) {
        const uchar b = uchar(ABytes[i]);
        int length = 0;
        char32_t code = 0;
        // The smallest code allowed for this length. It rejects overlong forms: E0 80 80 decodes
        // to 0, below 0x800.
        char32_t least = 0;
        if (b < 0x80) {
            length = 1;
            code = b;
        } else if (b >= 0xC2 && b < 0xE0) {
            length = 2;
            code = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b < 0xF0) {
            length = 3;
            code = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b < 0xF5) {
            length = 4;
            code = b & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k) {
            if (!IsContinuation(ABytes, i + k))
                valid = false;
            else
                code = (code << 6) | (uchar(ABytes[i + k]) & 0x3F);
        }
        if (valid && (code < least || code > 0x10FFFF))
            valid = false;
        if (!valid) {
            result.append(QChar(QChar::ReplacementCharacter));
            // Only the lead byte is given up, so the next one gets its own chance: E2 41 reads as
            // U+FFFD and "A".
            ++i;
            continue;
        }
        AppendCode(result, code); // a lone surrogate's code comes back as that code unit
        i += length;
    }
    return result;
}
