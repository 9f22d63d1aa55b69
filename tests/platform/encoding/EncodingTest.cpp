/*
 * These tests fix how text and bytes are converted by encodings that are looked up by function,
 * number or name and shared between callers. Since a lookup returns the same object each time, the
 * tests compare pointers to tell which encoding was found. Conversions are checked on whole
 * strings, on input that cannot be mapped, and through a decoder that is fed in pieces. The ANSI
 * code page is state common to the tests, so the one that changes it has to restore it.
 */
#include "platform/encoding/Encoding.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// Builds the array byte by byte, so that zero bytes are kept, which a C string without a length
// would cut off.
QByteArray Bytes(std::initializer_list<int> AValues)
{
    QByteArray result;
    for (int v : AValues)
        result.append(char(v));
    return result;
}
} // namespace

TEST(TEncodingTest, SharedInstancesAndPreambles)
{
    EXPECT_EQ(TEncoding::UTF8(), TEncoding::UTF8());
    EXPECT_EQ(TEncoding::UTF8()->GetPreamble(), Bytes({ 0xEF, 0xBB, 0xBF }));
    EXPECT_EQ(TEncoding::Unicode()->GetPreamble(), Bytes({ 0xFF, 0xFE }));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetPreamble(), Bytes({ 0xFE, 0xFF }));
    EXPECT_TRUE(TEncoding::UTF7()->GetPreamble().isEmpty());
    EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().isEmpty());

    EXPECT_EQ(TEncoding::UTF8()->CodePage(), 65001);
    EXPECT_EQ(TEncoding::Unicode()->CodePage(), 1200);
    EXPECT_EQ(TEncoding::BigEndianUnicode()->CodePage(), 1201);
    EXPECT_EQ(TEncoding::UTF7()->CodePage(), 65000);
    EXPECT_EQ(TEncoding::ASCII()->CodePage(), 20127);
    EXPECT_EQ(TEncoding::ANSI()->CodePage(), 1252);
    // Default and ANSI are one object, which lets the detection cases below compare with Default
    // by pointer.
    EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
    EXPECT_TRUE(TEncoding::ANSI()->IsSingleByte());
    EXPECT_FALSE(TEncoding::UTF8()->IsSingleByte());
}

TEST(TEncodingTest, AnsiCodePageIsASetting)
{
    TEncoding::SetANSICodePage(1251);
    EXPECT_EQ(TEncoding::ANSI()->CodePage(), 1251);
    EXPECT_EQ(TEncoding::ANSI()->GetString(Bytes({ 0xC0 })), QString(QChar(0x0410)));
    // The setting outlives this test. Without this line, later checks that expect 1252 from ANSI
    // would fail, depending on the order the tests run in.
    TEncoding::SetANSICodePage(1252);
    EXPECT_EQ(TEncoding::ANSI()->CodePage(), 1252);
}

TEST(TEncodingTest, LookupByCodePageAndName)
{
    struct Case {
        int CodePage;
        const char* Name;
    };
    for (const Case& c : { Case { 1252, "windows-1252" }, Case { 932, "shift_jis" }, Case { 65001, "utf-8" },
             Case { 1250, "windows-1250" }, Case { 28591, "iso-8859-1" }, Case { 20866, "koi8-r" },
             Case { 1201, "UTF-16BE" }, Case { 866, "ibm866" } }) {
        // Number and name must lead to the same object, not just to two equal ones.
        TEncoding* byNumber = TEncoding::GetEncoding(c.CodePage);
        ASSERT_NE(byNumber, nullptr) << c.CodePage;
        EXPECT_EQ(byNumber->CodePage(), c.CodePage);
        EXPECT_EQ(TEncoding::GetEncoding(QString::fromLatin1(c.Name)), byNumber) << c.Name;
    }
    EXPECT_EQ(TEncoding::GetEncoding(123456), nullptr);
    EXPECT_EQ(TEncoding::GetEncoding(QStringLiteral("no-such-charset")), nullptr);
    // A name that gives no byte order means the little-endian encoding.
    EXPECT_EQ(TEncoding::GetEncoding(QStringLiteral("utf-16")), TEncoding::Unicode());
    // A converter without a code page number of ours: one instance for all its aliases.
    TEncoding* latin6 = TEncoding::GetEncoding(QStringLiteral("ISO-8859-10"));
    ASSERT_NE(latin6, nullptr);
    EXPECT_EQ(latin6->CodePage(), 0);
    EXPECT_EQ(TEncoding::GetEncoding(QStringLiteral("latin6")), latin6);
    EXPECT_EQ(latin6->GetString(QByteArray("\xA1")), QStringLiteral("\u0104"));
}

TEST(TEncodingTest, RoundTrips)
{
    // The emoji is a surrogate pair in the string, so only encodings that cover all of Unicode are
    // in the loop. Code page 54936 is GB18030, which does.
    const QString text = QStringLiteral("Grüße, € \u65e5\u672c + 1 ~ \U0001F600");
    for (TEncoding* encoding : { TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(),
             TEncoding::UTF7(), TEncoding::GetEncoding(54936) }) {
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(encoding->GetString(encoding->GetBytes(text)), text) << encoding->CodePage();
    }
    EXPECT_EQ(TEncoding::Unicode()->GetBytes(QStringLiteral("A")), Bytes({ 0x41, 0x00 }));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(QStringLiteral("A")), Bytes({ 0x00, 0x41 }));
    // "+" opens a Base64 run and the next "-" closes it and is dropped, while the "-" after that
    // is text. "Jjo" gives the bits of 0x263A.
    EXPECT_EQ(TEncoding::UTF7()->GetString(QByteArray("Hi Mom -+Jjo--!")), QStringLiteral("Hi Mom -\u263a-!"));

    TEncoding* sjis = TEncoding::GetEncoding(932);
    EXPECT_EQ(sjis->GetBytes(QStringLiteral("\u65e5")), Bytes({ 0x93, 0xFA }));
    EXPECT_EQ(sjis->GetString(Bytes({ 0x93, 0xFA })), QStringLiteral("\u65e5"));
}

TEST(TEncodingTest, Windows1252SpecialsAndUnmappable)
{
    TEncoding* cp1252 = TEncoding::GetEncoding(1252);
    // Bytes 0x80 and 0x99 are where Windows-1252 differs from Latin-1, which has control
    // characters there.
    EXPECT_EQ(cp1252->GetString(Bytes({ 0x80, 0x99, 0xE9 })), QStringLiteral("\u20ac\u2122\u00e9"));
    EXPECT_EQ(cp1252->GetBytes(QStringLiteral("\u20ac\u00e9")), Bytes({ 0x80, 0xE9 }));
    EXPECT_EQ(cp1252->GetBytes(QStringLiteral("a\u65e5b")), QByteArray("a?b"));
    // A genuine SUB byte stays SUB; an undefined byte becomes U+FFFD, never SUB.
    EXPECT_EQ(cp1252->GetString(Bytes({ 0x1A })), QString(QChar(0x1A)));
    // ASCII ends at 0x7F, so 0xC8 has no character.
    EXPECT_EQ(TEncoding::ASCII()->GetString(Bytes({ 0x41, 0xC8 })), QStringLiteral("A\ufffd"));
}

TEST(TEncodingTest, FirstCharacterAnEncodingCannotHold)
{
    struct Case {
        TEncoding* Encoding;
        QString Text;
        qsizetype Expected;
    };
    const QString lone = QStringLiteral("ab") + QChar(0xD83D) + u'c';
    const Case cases[] = {
        { TEncoding::GetEncoding(1252), QStringLiteral("caf\u00e9 \u20ac"), -1 },
        { TEncoding::GetEncoding(1252), QStringLiteral("ab\u00e9\u4e2d\u03bb"), 3 },
        { TEncoding::GetEncoding(1252), QStringLiteral("a\U0001F600"), 1 },
        { TEncoding::ASCII(), QStringLiteral("abc\u00e9"), 3 },
        { TEncoding::GetEncoding(932), QStringLiteral("\u65e5\u00e9"), 1 },
        { TEncoding::UTF8(), QStringLiteral("\u4e2d\U0001F600"), -1 },
        { TEncoding::UTF8(), lone, 2 },
        { TEncoding::Unicode(), lone, -1 },
        { TEncoding::UTF7(), QStringLiteral("\u4e2d"), -1 },
        { TEncoding::GetEncoding(1252), QString(), -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Encoding->FirstUnencodable(c.Text), c.Expected)
            << c.Encoding->EncodingName().toStdString() << " " << c.Text.toStdString();
}

TEST(TEncodingTest, InvalidBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(TEncoding::UTF8()->GetString(Bytes({ 0x41, 0xC0, 0x80, 0x42 })).front(), QChar('A'));
    // Only the presence of a replacement is required here, not how many the two bad bytes give.
    // The cut-off sequence on the next line must give exactly one.
    EXPECT_TRUE(TEncoding::UTF8()->GetString(Bytes({ 0x41, 0xC0, 0x80, 0x42 })).contains(QChar(0xFFFD)));
    EXPECT_EQ(TEncoding::UTF8()->GetString(Bytes({ 0x41, 0xE2, 0x82 })), QStringLiteral("A\ufffd"));
    // 0x81 is a lead byte in Shift_JIS and needs a second byte after it.
    EXPECT_TRUE(TEncoding::GetEncoding(932)->GetString(Bytes({ 0x41, 0x81 })).endsWith(QChar(0xFFFD)));
}

TEST(TEncodingTest, BufferEncodingDetection)
{
    struct Case {
        QByteArray Buffer;
        TEncoding* Expected;
        int MarkLength;
    };
    // A mark counts only when it is complete: EF BB without BF is taken as plain text, with length
    // 0 and the default encoding.
    const Case cases[] = {
        { Bytes({ 0xEF, 0xBB, 0xBF, 0x41 }), TEncoding::UTF8(), 3 },
        { Bytes({ 0xFF, 0xFE, 0x41, 0x00 }), TEncoding::Unicode(), 2 },
        { Bytes({ 0xFE, 0xFF, 0x00, 0x41 }), TEncoding::BigEndianUnicode(), 2 },
        { QByteArray("plain"), TEncoding::Default(), 0 },
        { Bytes({ 0xEF, 0xBB }), TEncoding::Default(), 0 },
        { QByteArray(), TEncoding::Default(), 0 },
    };
    for (const Case& c : cases) {
        // The argument is both input and output. Null asks for detection, so it has to be null
        // again for each case; a value left from the case before would limit the search to that
        // encoding's mark.
        TEncoding* found = nullptr;
        EXPECT_EQ(TEncoding::GetBufferEncoding(c.Buffer, found), c.MarkLength) << c.Buffer.toHex().constData();
        EXPECT_EQ(found, c.Expected) << c.Buffer.toHex().constData();
    }
    // A given encoding only looks for its own mark.
    TEncoding* given = TEncoding::Unicode();
    EXPECT_EQ(TEncoding::GetBufferEncoding(Bytes({ 0xEF, 0xBB, 0xBF }), given), 0);
    EXPECT_EQ(given, TEncoding::Unicode());
    EXPECT_EQ(TEncoding::GetBufferEncoding(Bytes({ 0xFF, 0xFE, 0x41, 0x00 }), given), 2);
    // The mark is not removed by GetString.
    EXPECT_EQ(TEncoding::UTF8()->GetString(Bytes({ 0xEF, 0xBB, 0xBF, 0x41 })), QStringLiteral("\ufeffA"));
}

TEST(TEncodingTest, DecoderJoinsSequencesSplitAcrossBlocks)
{
    const QString text = QStringLiteral("a\u00e9\u20ac\U0001F600\u65e5z");
    for (TEncoding* encoding : { TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(),
             TEncoding::UTF7(), TEncoding::GetEncoding(932), TEncoding::GetEncoding(54936) }) {
        const QByteArray bytes = encoding->GetBytes(text);
        // Cuts at every byte, so each multi-byte sequence and each surrogate pair is split at
        // every possible place.
        for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
            // A decoder remembers the unfinished bytes of the block before, so each cut starts
            // with a new one.
            auto decoder = encoding->CreateDecoder();
            QString result = decoder->Decode(bytes.constData(), cut, false);
            // The last argument says that no more bytes follow, so nothing may be held back any
            // longer.
            result += decoder->Decode(bytes.constData() + cut, bytes.size() - cut, true);
            if (encoding == TEncoding::GetEncoding(932))
                EXPECT_EQ(result, encoding->GetString(bytes)) << cut; // Shift_JIS lacks the emoji
            else
                EXPECT_EQ(result, text) << encoding->CodePage() << " cut at " << cut;
        }
    }
    auto decoder = TEncoding::UTF8()->CreateDecoder();
    // The two bytes after "A" begin a three-byte sequence. They are held back without output until
    // the next call, where the end of input turns them into one replacement character.
    EXPECT_EQ(decoder->Decode("A\xE2\x82", 3, false), QStringLiteral("A"));
    EXPECT_EQ(decoder->Decode("", 0, true), QString(QChar(0xFFFD)));
}

TEST(TEncodingTest, UsableFromSeveralThreads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start. Each thread writes only its own element, so the vector needs
    // no lock.
    std::vector<TEncoding*> found(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&found, i] {
            // No other test in this file asks for 1257, so several threads may meet in its first
            // lookup.
            found[i] = TEncoding::GetEncoding(1257);
            EXPECT_EQ(found[i]->GetString(found[i]->GetBytes(QStringLiteral("\u0104a"))), QStringLiteral("\u0104a"));
        });
    // The results may be read only after all threads have ended.
    for (auto& t : threads)
        t.join();
    for (TEncoding* e : found)
        EXPECT_EQ(e, found[0]);
}
