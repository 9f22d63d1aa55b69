/*
 * These tests run the binary-to-text coders and the net encodings against fixed strings, then
 * against their own inverse. Known pairs are checked in both directions, while the coders with an
 * alphabet of their own are checked at the lowest and highest digit and at the padding. A round
 * trip over bytes and text then covers lengths and characters the tables leave out. Malformed
 * input must end in an EBaseNError whose whole message is compared, so wording and positions are
 * fixed here too.
 */
#include "platform/codecs/BaseNCoder.h"
#include "platform/codecs/LooseUtf8.h"
#include "platform/codecs/NetEncoding.h"

#include <gtest/gtest.h>

namespace {

// Plain is read as a C string and ends at its first NUL, so input with zero bytes cannot stand in
// this table and is checked apart from it.
struct Vector {
    const TBaseNCoder& (*Coder)();
    const char* Plain;
    const char* Encoded;
};

} // namespace

// RFC 4648 section 10 for Base32 and Base64, the common Ascii85 and basE91 examples.
TEST(TBaseNCoderTest, KnownVectors)
{
    // Short inputs show the unfinished last group. "fo" has 16 bits, which take four Base32 digits
    // of 5 bits, and "=" fills the block to eight. Base85 has no padding: the four bytes "sure"
    // give five digits and the last byte two more, seven in all.
    const Vector vectors[] = {
        { Base32Coder, "", "" },
        { Base32Coder, "f", "MY======" },
        { Base32Coder, "fo", "MZXQ====" },
        { Base32Coder, "foo", "MZXW6===" },
        { Base32Coder, "foob", "MZXW6YQ=" },
        { Base32Coder, "fooba", "MZXW6YTB" },
        { Base32Coder, "foobar", "MZXW6YTBOI======" },
        { Base64Coder, "", "" },
        { Base64Coder, "f", "Zg==" },
        { Base64Coder, "fo", "Zm8=" },
        { Base64Coder, "foo", "Zm9v" },
        { Base64Coder, "foob", "Zm9vYg==" },
        { Base64Coder, "foobar", "Zm9vYmFy" },
        { Base85Coder, "Man ", "9jqo^" },
        { Base85Coder, "sure.", "F*2M7/c" },
        { Base91Coder, "test", "fPNKd" },
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.Encoded);
        EXPECT_EQ(v.Coder().Encode(QByteArray(v.Plain)), QString::fromLatin1(v.Encoded));
        EXPECT_EQ(v.Coder().Decode(QString::fromLatin1(v.Encoded)), QByteArray(v.Plain));
    }
    // Four zero bytes shorten to one "z", so eight give two.
    EXPECT_EQ(Base85Coder().Encode(QByteArray(8, '\0')), QStringLiteral("zz"));
    // "z" stands for four zero bytes and the short group "!!" for one more, five in all.
    EXPECT_EQ(Base85Coder().Decode(u"z!!"), QByteArray(5, '\0'));
}

// The alphabets of our own bases, fixed in BaseNCoder.h: check the first and last value
// and the padding to a whole block.
TEST(TBaseNCoderTest, OwnAlphabetsAndBlocks)
{
    EXPECT_EQ(Base256Coder().Encode(QByteArray("\x00\xFF", 2)), QString::fromUtf16(u"\u2800\u28FF"));
    // The 8 bits split into seven ones (127, U+017F) and a last one followed by six filling zeros
    // (64, U+0140).
    EXPECT_EQ(Base128Coder().Encode(QByteArray("\xFF", 1)), QString::fromUtf16(u"\u017F\u0140======"));
    EXPECT_EQ(
        Base1024Coder().Encode(QByteArray("\xFF\xFF\xFF\xFF\xFF", 5)), QString::fromUtf16(u"\u51FF\u51FF\u51FF\u51FF"));
    EXPECT_EQ(Base4096Coder().Encode(QByteArray("\x00", 1)), QString::fromUtf16(u"\u4E00=="));
    EXPECT_EQ(Base4096Coder().Encode(QByteArray("\x00\x00", 2)), QString::fromUtf16(u"\u4E00\u4E00="));
    // Four bytes need four digits, just as five do, and only the "=" tells them apart. The last
    // digit holds two ones and eight zeros: 0x4E00 + 0x300 = 0x5100.
    EXPECT_EQ(
        Base1024Coder().Encode(QByteArray("\xFF\xFF\xFF\xFF", 4)), QString::fromUtf16(u"\u51FF\u51FF\u51FF\u5100="));
    EXPECT_EQ(Base4096Coder().Encode(QByteArray("\xFF\xFF\xFF", 3)), QString::fromUtf16(u"\u5DFF\u5DFF"));
}

TEST(TBaseNCoderTest, EveryBaseRoundTripsBytesAndText)
{
    QByteArray bytes;
    // Adding i / 7 keeps the pattern from repeating every 256 bytes. The first byte is 0, so the
    // short prefixes below begin with a NUL.
    for (int i = 0; i < 600; ++i)
        bytes.append(char((i * 37 + i / 7) & 0xFF));
    // A lone surrogate and a pair, a NUL and a SUB: text of any kind comes back.
    const QString text = QString::fromUtf16(u"a\u00E9\u4E2D") + QChar(0xD800) + QString::fromUtf16(u"x\U0001F600")
        + QChar(0) + QChar(26);
    const TBaseNCoder* coders[] = { &Base32Coder(), &Base64Coder(), &Base85Coder(), &Base91Coder(), &Base128Coder(),
        &Base256Coder(), &Base1024Coder(), &Base4096Coder() };
    for (const TBaseNCoder* coder : coders) {
        SCOPED_TRACE(coder->Encode("?").toStdString());
        // Lengths 0 to 9 pass through every unfinished group, as the longest block, that of
        // Base128, is seven bytes.
        for (qsizetype length = 0; length <= 9; ++length)
            EXPECT_EQ(coder->Decode(coder->Encode(bytes.left(length))), bytes.left(length));
        EXPECT_EQ(coder->Decode(coder->Encode(bytes)), bytes);
        EXPECT_EQ(coder->DecodeToString(coder->EncodeString(text)), text);
    }
}

TEST(TBaseNCoderTest, DecodingSkipsWhiteSpaceAndRefusesTheRest)
{
    EXPECT_EQ(Base64Coder().Decode(u"Zm9v\r\nYmFy "), QByteArray("foobar"));
    struct Bad {
        const TBaseNCoder& (*Coder)();
        const char16_t* Text;
        const char* Message;
    };
    // Positions in the messages count from 1, so the "!" at index 4 is reported at 5. "Zm9vY"
    // leaves one digit of 6 bits, too few for a byte. In Base85 "s8W-!" is 4294967295, the largest
    // value four bytes hold, so the same group ending with a quote is one too many.
    const Bad cases[] = {
        { Base64Coder, u"Zm9v!", "The text is not valid Base64: the character \"!\" at position 5." },
        { Base64Coder, u"Zg==Zg==",
            "The text is not valid Base64: a character after the padding \"Z\" at position 5." },
        { Base64Coder, u"Zm9vY", "The text is not valid Base64: it ends in the middle of a character group." },
        { Base32Coder, u"MZXW6Y==", "The text is not valid Base32: it ends in the middle of a character group." },
        { Base85Coder, u"9jqo^v", "The text is not valid Base85: the character \"v\" at position 6." },
        { Base85Coder, u"9jzo^", "The text is not valid Base85: \"z\" inside a group: \"z\" at position 3." },
        { Base85Coder, u"s8W-\"",
            "The text is not valid Base85: a group too large, ending with \"\"\" at position 5." },
        { Base91Coder, u"fP\u00E9", "The text is not valid Base91: the character \"\u00E9\" at position 3." },
        { Base4096Coder, u"\u4E00\u0041", "The text is not valid Base4096: the character \"A\" at position 2." },
    };
    for (const Bad& bad : cases) {
        try {
            bad.Coder().Decode(bad.Text);
            // Reached only if Decode returned, as a throw skips it.
            ADD_FAILURE() << "no error for " << QString::fromUtf16(bad.Text).toStdString();
        } catch (const EBaseNError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(bad.Message));
        }
    }
}

TEST(TNetEncodingTest, Base64UrlAndHtml)
{
    // 115 bytes make two full lines of 57 bytes, 76 characters each, and a third line for the last
    // byte. Line breaks stand between lines only, hence two of them and none at the end.
    const QByteArray long57(57 * 2 + 1, 'a');
    const QByteArray wrapped = TNetEncoding::Base64().EncodeBytes(long57);
    EXPECT_EQ(wrapped.indexOf("\r\n"), 76);
    EXPECT_EQ(wrapped.count("\r\n"), 2);
    EXPECT_FALSE(wrapped.endsWith("\r\n"));
    EXPECT_EQ(TNetEncoding::Base64().DecodeBytes(wrapped), long57);

    EXPECT_EQ(TNetEncoding::URL().EncodeBytes("a b/c~-._\xC3\xA9"), QByteArray("a%20b%2Fc~-._%C3%A9"));
    // "+" is not read as a space, hex digits may be lower case, and "%zz" and "%4" stay as they
    // are because they are no complete escapes.
    EXPECT_EQ(TNetEncoding::URL().DecodeBytes("a%20b+%2f%zz%4"), QByteArray("a b+/%zz%4"));
    EXPECT_EQ(TNetEncoding::URL().Decode(TNetEncoding::URL().Encode(QString::fromUtf16(u"\u00E9 % \u4E2D"))),
        QString::fromUtf16(u"\u00E9 % \u4E2D"));

    EXPECT_EQ(TNetEncoding::HTML().Encode(QStringLiteral("<a href=\"x\">Tom & 'Jerry'</a>")),
        QString::fromUtf16(u"&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;"));
    // The text is decoded once only: "&amp;lt;" becomes "&lt;" and not "<". Unknown names and a
    // bare "&" are kept.
    EXPECT_EQ(TNetEncoding::HTML().Decode(QString::fromUtf16(u"&lt;&#65;&#x42;&nbsp;&euro;&unknown; & &amp;lt;")),
        QString::fromUtf16(u"<AB\u00A0\u20AC&unknown; & &lt;"));
}
