/*
 * Checks the text codings in both directions: fixed pairs of plain and coded text, round trips,
 * loose or bad input to the decoders, and the influence of the buffer's encoding. The codec
 * objects are tested directly through Encode and Decode, while InkoryEncodeText and
 * InkoryDecodeText pick a coding by its enum value and also take an encoding. Decoders differ in
 * how strict they are: some read faulty digits as zero or drop an incomplete rest, others throw.
 */
#include "inkory/addons/codecs/InkoryCodecs.h"

#include "platform/codecs/BaseNCoder.h"
#include "platform/encoding/Encoding.h"

#include <gtest/gtest.h>

namespace {

QString U(const char16_t* AText)
{
    // Reads up to the terminating NUL, so a text that contains a NUL has to add it separately as
    // QChar(0).
    return QString::fromUtf16(AText);
}

struct Vector {
    // Holds the function and not the codec, so the codec is fetched only when a test calls it.
    const TNetEncoding& (*Codec)();
    QString Plain;
    QString Encoded;
};

} // namespace

TEST(InkoryCodecsTest, Vectors)
{
    // Some values can be worked out by hand. U+00E9 is C3 A9 in UTF-8, hence two groups in binary
    // and hex. Octal writes code 8 as 10 and A, code 65, as 101. Rotate47 turns over the 94
    // characters from ! to ~: a is number 64 of them, 64 + 47 = 111, less 94 is 17, which is the
    // character 2; the space lies outside and stays. The trailing space after "A9" belongs to the
    // hex format.
    const Vector vectors[] = {
        { ASCIIDecimalEncoding, "Hi", "72 105" },
        { BinaryEncoding, "A", "01000001" },
        { BinaryEncoding, U(u"\u00E9"), "11000011 10101001" },
        { HexEncoding, U(u"A\u00E9"), "41 C3 A9 " },
        { HexBigEndianEncoding, "A", "0041" },
        { HexLittleEndianEncoding, "A", "4100" },
        { HexWithoutSpacesEncoding, U(u"\u00E9"), "C3A9" },
        { HexBigEndianWithoutSpacesEncoding, "AB", "00410042" },
        { HexLittleEndianWithoutSpacesEncoding, "AB", "41004200" },
        { OctalEncoding, QString(QChar(0)) + QChar(8) + "A", "0 10 101" },
        { Rotate5Encoding, "a0189", "a5634" },
        { Rotate13Encoding, "Hello, World!", "Uryyb, Jbeyq!" },
        { Rotate18Encoding, "Az09", "Nm54" },
        { Rotate47Encoding, "a !~", "2 PO" },
        { Base32Encoding, "foobar", "MZXW6YTBOI======" },
        { Base64NoLineBreaksEncoding, "foobar", "Zm9vYmFy" },
        { Base85Encoding, "sure.", "F*2M7/c" },
        { Base91Encoding, "test", "fPNKd" },
        { Base128Encoding, "", "" },
        { Base256Encoding, "A", U(u"\u2841") },
        { Base1024Encoding, "", "" },
        { Base4096Encoding, "", "" },
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.Encoded.toStdString());
        EXPECT_EQ(v.Codec().Encode(v.Plain), v.Encoded);
        EXPECT_EQ(v.Codec().Decode(v.Encoded), v.Plain);
    }
}

// Every coding gives back any text it encoded: letters outside Latin-1, a pair and a lone
// surrogate, NUL, SUB, line breaks and runs of spaces.
TEST(InkoryCodecsTest, EveryCodingRoundTripsAnyText)
{
    // The lone surrogate is appended as a QChar and comes after a space, so it cannot join the
    // emoji's pair.
    const QString any
        = U(u"  Hello,\r\n\tW\u00F6rld \u4E2D\U0001F600 ") + QChar(0xDC00) + QChar(0) + QChar(26) + "~ 89";
    const QString latin = QStringLiteral("caf\u00E9 & <b> 100% sure?\r\n");
    // Walks the enum up to but not including eNone, so a coding added between the two ends is
    // tested without a change here.
    for (int c = eASCIIDecimal; c < eNone; ++c) {
        const auto coding = TInkoryCoding(c);
        SCOPED_TRACE(c);
        const bool bytes = coding == eBase64WithLineBreaks || coding == eURL || coding == eHTML;
        for (TEncoding* encoding : { TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode() }) {
            // A byte coding codes the text's bytes: no encoding holds a surrogate alone.
            const QString text = bytes ? QString(any).remove(QChar(0xDC00)) : any;
            EXPECT_EQ(InkoryDecodeText(coding, InkoryEncodeText(coding, text, encoding), encoding), text);
        }
        // ANSI gets the milder text, because the Chinese character in the other one makes a byte
        // coding throw.
        EXPECT_EQ(
            InkoryDecodeText(coding, InkoryEncodeText(coding, latin, TEncoding::ANSI()), TEncoding::ANSI()), latin);
    }
}

TEST(InkoryCodecsTest, DecodersReadLooseInputAsTheRulesSay)
{
    // Runs of spaces count as one separator, and a number that cannot be read gives a NUL
    // character instead of an error. The $ and 0x prefixes mean hexadecimal: $42 is 66, the letter
    // B.
    EXPECT_EQ(ASCIIDecimalEncoding().Decode("72  105"), "Hi");
    EXPECT_EQ(ASCIIDecimalEncoding().Decode("72x"), QString(QChar(0)));
    EXPECT_EQ(ASCIIDecimalEncoding().Decode(" 65\r\n$42\n0x43 "), "ABC");
    // Spaces are ignored and bits are taken in eights: 01000001 is A, and the ninth bit is dropped
    // as an incomplete rest.
    EXPECT_EQ(BinaryEncoding().Decode("0100 0001 0"), "A");
    EXPECT_EQ(HexWithoutSpacesEncoding().Decode("414"), "A");
    // Each group is one character code: zz reads as 0, and 20AC gives the single character U+20AC.
    EXPECT_EQ(HexEncoding().Decode("41 zz 20AC"), QString("A") + QChar(0) + QChar(0x20AC));
    // Four digits make one character with the low byte first, so 4100 is U+0041 and the remaining
    // 42 is dropped.
    EXPECT_EQ(HexLittleEndianWithoutSpacesEncoding().Decode("410042"), "A");
    EXPECT_EQ(OctalEncoding().Decode("17 0"), QString(QChar(15)) + QChar(0));
    for (const QString& text : { U(u"Hi"), QString() })
        for (const TNetEncoding* codec : { &ASCIIDecimalEncoding(), &BinaryEncoding(), &HexEncoding(), &OctalEncoding(),
                 &Rotate13Encoding(), &HexWithoutSpacesEncoding() })
            EXPECT_EQ(codec->Decode(codec->Encode(text)), text);
}

TEST(InkoryCodecsTest, DecodeErrors)
{
    for (const char* bad : { "19", "7 8", "1x" }) {
        try {
            OctalEncoding().Decode(bad);
            // Reached only if Decode did not throw; without it a decoder that accepts the digit 9
            // would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().endsWith("' is not a valid integer value")) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(Base64NoLineBreaksEncoding().Decode("Zm9v!"), EBaseNError);
    EXPECT_THROW(Base85Encoding().Decode("9jqo^v"), EBaseNError);
    EXPECT_THROW(Base91Encoding().Decode(U(u"\u00E9")), EBaseNError);
    // A byte coding never drops a character its encoding cannot hold.
    EXPECT_THROW(InkoryEncodeText(eURL, U(u"\u4E2D"), TEncoding::ANSI()), EInkoryCodingException);
}

TEST(InkoryCodecsTest, ByteCodingsUseTheBufferEncoding)
{
    const QString text = U(u"\u00E9 x");
    // The same letter is two bytes in UTF-8 and one in ANSI, so the coded text can only be read
    // back with the encoding that wrote it.
    EXPECT_EQ(InkoryEncodeText(eURL, text, TEncoding::UTF8()), "%C3%A9%20x");
    EXPECT_EQ(InkoryEncodeText(eURL, text, TEncoding::ANSI()), "%E9%20x");
    EXPECT_EQ(InkoryEncodeText(eURL, "A", TEncoding::Unicode()), "A%00");
    EXPECT_EQ(InkoryEncodeText(eHex, "A", TEncoding::Unicode()), "4100");
    EXPECT_EQ(InkoryEncodeText(eHex, "A", TEncoding::BigEndianUnicode()), "0041");
    EXPECT_EQ(InkoryEncodeText(eHex, "A", TEncoding::UTF8()), "41 ");
    EXPECT_EQ(InkoryEncodeText(eHTML, "a<b", TEncoding::UTF8()), "a&lt;b");
    // 60 bytes make 80 Base64 characters, so the first line break falls after 76 of them.
    EXPECT_EQ(InkoryEncodeText(eBase64WithLineBreaks, QString(60, u'a'), TEncoding::UTF8()).indexOf("\r\n"), 76);
    EXPECT_EQ(InkoryEncodeText(eNone, "abc", TEncoding::UTF8()), QString());
}
