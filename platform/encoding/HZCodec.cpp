/*
 * Converts between UTF-16 text and HZ, a seven-bit form in which "~{" and "~}" switch between
 * ASCII and two-byte GB 2312 characters. ICU's GB2312 converter supplies the character mapping one
 * pair at a time, while the code here handles the escapes and the mode. A pair differs from its
 * EUC-CN form only in the high bits, which are cleared on encoding and set on decoding. The
 * decoder keeps its mode and unfinished bytes between blocks, so a text must go through one
 * decoder in order.
 */
#include "platform/encoding/HZCodec.h"

#include <unicode/ucnv.h>

namespace {

struct TConverterCloser {
    void operator()(UConverter* AConverter) const { ucnv_close(AConverter); }
};
using TGBConverter = std::unique_ptr<UConverter, TConverterCloser>;

TGBConverter OpenGB2312()
{
    UErrorCode error = U_ZERO_ERROR;
    TGBConverter converter(ucnv_open("GB2312", &error));
    if (U_FAILURE(error))
        return nullptr;
    // Unmappable characters must fail rather than become a substitute byte, so that
    // the encoder can write "?" in ASCII mode.
    error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    error = U_ZERO_ERROR;
    // Decoding stops on bad bytes too, so that DecodePair sees a failure and can choose the
    // replacement itself.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    return converter;
}

// The EUC-CN pair of one character (a surrogate pair counts as one), empty when the
// character is not in GB 2312.
QByteArray GBPair(UConverter* AConverter, const char16_t* AChar, int ALength)
{
    char bytes[8];
    UErrorCode error = U_ZERO_ERROR;
    // The converter is reused for many characters, and the reset drops whatever an earlier failed
    // one left in it.
    ucnv_resetFromUnicode(AConverter);
    const int32_t length = ucnv_fromUChars(AConverter, bytes, sizeof bytes, AChar, ALength, &error);
    // Only two bytes from A1 upward can be carried in HZ, since clearing their high bits must give
    // printable characters. U+4E2D gives D6 D0 and passes.
    if (U_FAILURE(error) || length != 2 || uint8_t(bytes[0]) < 0xA1 || uint8_t(bytes[1]) < 0xA1)
        return {};
    return QByteArray(bytes, 2);
}

class THZDecoder : public TEncodingDecoder {
public:
    QString Decode(const char* AData, qsizetype ASize, bool AFlush) override
    {
        // New bytes go behind those left from the last block, so the loop never has to treat a
        // block boundary inside an escape or pair specially.
        FPending.append(AData, ASize);
        QString result;
        result.reserve(FPending.size());
        qsizetype i = 0;
        const qsizetype n = FPending.size();
        while (i < n) {
            const char c = FPending[i];
            // The escape test comes before the pair handling, because "~}" has to be recognised in
            // GB mode as well.
            if (c == '~') {
                if (i + 1 >= n)
                    break; // the escape's second byte comes with the next block
                const char next = FPending[i + 1];
                if (next == '~' && !FGB)
                    result.append(u'~');
                else if (next == '{')
                    FGB = true;
                else if (next == '}')
                    FGB = false;
                else if (next == '\n')
                    ; // a soft line break
                else if (next == '\r' && i + 2 < n && FPending[i + 2] == '\n')
                    ++i;
                else
                    result.append(QChar(0xFFFD));
                i += 2;
                continue;
            }
            if (!FGB || c == '\n' || c == '\r') {
                // Outside GB mode HZ is pure ASCII, so a byte with the high bit set is invalid.
                result.append(uint8_t(c) < 0x80 ? QChar(uchar(c)) : QChar(0xFFFD));
                ++i;
                continue;
            }
            // Half a pair waits for the next block.
            if (i + 1 >= n)
                break;
            result.append(DecodePair(FPending[i], FPending[i + 1]));
            i += 2;
        }
        // What remains is at most the start of one escape or pair, so a flush adds a single U+FFFD
        // for it.
        FPending.remove(0, i);
        if (AFlush && !FPending.isEmpty()) {
            result.append(QChar(0xFFFD));
            FPending.clear();
        }
        return result;
    }

private:
    QString DecodePair(char AFirst, char ASecond)
    {
        // Opened at the first pair, so plain ASCII input never needs a converter.
        if (!FConverter)
            FConverter = OpenGB2312();
        // Setting the high bits restores the EUC-CN form: "VP" is 56 50 and becomes D6 D0, which
        // is U+4E2D.
        const char bytes[2] = { char(AFirst | 0x80), char(ASecond | 0x80) };
        char16_t target[4];
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(FConverter.get());
        const int32_t length
            = FConverter ? ucnv_toUChars(FConverter.get(), reinterpret_cast<UChar*>(target), 4, bytes, 2, &error) : 0;
        if (!FConverter || U_FAILURE(error) || length < 1)
            return QString(QChar(0xFFFD));
        return QString::fromUtf16(target, length);
    }

    QByteArray FPending;
    bool FGB = false;
    TGBConverter FConverter;
};

} // namespace

// Writes escapes only where the mode changes, so neighbouring GB characters share one "~{". For
// "a", U+4E2D, "b" the result is "a~{VP~}b".
QByteArray HZEncode(const QString& AText)
{
    TGBConverter converter = OpenGB2312();
    QByteArray result;
    result.reserve(AText.size());
    bool gb = false;
    const char16_t* text = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            if (gb) {
                result.append("~}");
                gb = false;
            }
            result.append(char(c));
            // A literal tilde is doubled, or it would be read back as the start of an escape.
            if (c == u'~')
                result.append('~');
            continue;
        }
        const int length = QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1]) ? 2 : 1;
        const QByteArray pair = converter ? GBPair(converter.get(), text + i, length) : QByteArray();
        // The loop itself adds one, so only the low half of a surrogate pair is skipped here.
        i += length - 1;
        if (pair.isEmpty()) {
            // The "?" must stand in ASCII mode; inside GB mode it would be read as the first half
            // of a pair.
            if (gb) {
                result.append("~}");
                gb = false;
            }
            result.append('?');
            continue;
        }
        if (!gb) {
            result.append("~{");
            gb = true;
        }
        result.append(char(pair[0] & 0x7F));
        result.append(char(pair[1] & 0x7F));
    }
    // Text that ends in GB mode is closed, so that whatever is appended to the bytes is read as
    // ASCII.
    if (gb)
        result.append("~}");
    return result;
}

qsizetype HZFirstUnencodable(QStringView AText)
{
    TGBConverter converter;
    const auto* text = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] < 0x80)
            continue;
        // Opened only once a non-ASCII character turns up; if that fails, this character is
        // reported, matching HZEncode, which writes "?" without a converter.
        if (!converter && !(converter = OpenGB2312()))
            return i;
        const int length = QChar::isHighSurrogate(text[i]) && i + 1 < n && QChar::isLowSurrogate(text[i + 1]) ? 2 : 1;
        if (GBPair(converter.get(), text + i, length).isEmpty())
            return i;
        i += length - 1;
    }
    return -1;
}

std::unique_ptr<TEncodingDecoder> CreateHZDecoder()
{
    return std::make_unique<THZDecoder>();
}
