/*
 * Checks the list of 49 encodings that the program addresses by index, and the names shown for
 * them. An entry has a name, a code page and a converter, which may be null where the system has
 * no table for it. Names are found by comparing object pointers, not code pages. They also depend
 * on two options shared by the whole process, which the fixture resets before and after each test.
 */
#include "app/foundation/encodings/Encodings.h"

#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

class EncodingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionsContainer()->SetUseEncodingShortDisplayName(false);
        OptionsContainer()->SetUseReverseUTF8Naming(false);
        // Comes last because the UTF-8 names are rewritten by this call, not by setting the
        // option.
        UpdateUTF8EncodingNames();
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(EncodingsTest, EntriesKeepTheirIndexesNamesAndCodePages)
{
    struct Case {
        int Index;
        const char* Name;
        int CodePage;
    };
    // Samples spread over the list catch an entry inserted or removed in the middle: a new one at
    // 20 would push Windows 1252 from 48 to 49.
    const Case cases[] = {
        { 1, "ASCII", 20127 },
        { 6, "Unicode (UTF-16 Little Endian)", 1200 },
        { 7, "Arabic (ISO 8859-6)", 28596 },
        { 13, "Central European (Mac OS)", 10029 },
        { 28, "Japanese (Windows 932, Shift JIS)", 932 },
        { 30, "Korean (Mac OS)", 10003 },
        { 35, "Simplified Chinese (HZ GB 2312)", 52936 },
        { 37, "Traditional Chinese (CNS)", 20000 },
        { 39, "Traditional Chinese (ISO 2022)", 50229 },
        { 48, "Western European (Windows 1252)", 1252 },
    };
    ASSERT_EQ(Encodings()->Names().size(), 49);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Encodings()->Name(c.Index), QLatin1String(c.Name));
        EXPECT_EQ(Encodings()->CodePage(c.Index), c.CodePage);
    }
    // Compared as pointers: these entries must be the shared objects themselves, not equal copies.
    EXPECT_EQ(Encodings()->Encoding(0), TEncoding::ANSI());
    EXPECT_EQ(Encodings()->Encoding(4), UTF8WithoutBOM());
    EXPECT_EQ(Encodings()->Encoding(5), TEncoding::BigEndianUnicode());
    // Valid indexes run from 0 to 48, so 49 is the first one past the end. Both ends must throw
    // instead of reading outside the list.
    EXPECT_THROW(Encodings()->Encoding(49), EListError);
    EXPECT_THROW(Encodings()->Name(-1), EListError);
}

// Every entry with a converter converts text of its own script there and back; only
// the Mac Korean and Mac Ukrainian tables are missing on this system.
TEST_F(EncodingsTest, EveryAvailableEntryRoundTripsText)
{
    for (int i = 0; i < TEncodings::Count; ++i) {
        SCOPED_TRACE(Encodings()->Name(i).toStdString());
        TEncoding* encoding = Encodings()->Encoding(i);
        // A missing converter is reported as null, not by an exception, so callers have to test
        // for it.
        if (!encoding) {
            EXPECT_TRUE(i == 30 || i == 43) << i;
            continue;
        }
        EXPECT_EQ(encoding->CodePage(), Encodings()->CodePage(i));
        const QString ascii = QStringLiteral("Hello, world 123");
        EXPECT_EQ(encoding->GetString(encoding->GetBytes(ascii)), ascii);
    }
    // ASCII passes through almost any table, so a wrong one is only noticed with text of the
    // entry's own script.
    const struct {
        int Index;
        const char16_t* Text;
    } scripts[] = { { 19, u"Привет" }, { 23, u"Καλημέρα" }, { 27, u"日本語" }, { 29, u"한국어" }, { 33, u"中文字" },
        { 35, u"中文 mixed ~ 文字" }, { 37, u"中文字" }, { 39, u"中文字" }, { 44, u"Đà đâu" } };
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.Index);
        const QString text = QString::fromUtf16(s.Text);
        TEncoding* encoding = Encodings()->Encoding(s.Index);
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(encoding->GetString(encoding->GetBytes(text)), text);
    }
}

TEST_F(EncodingsTest, HZUsesItsEscapesAroundChineseText)
{
    TEncoding* hz = Encodings()->Encoding(35);
    const QByteArray bytes = hz->GetBytes(QString::fromUtf16(u"a中b~"));
    // HZ puts Chinese text between ~{ and ~} and writes GB 2312 bytes without their high bit: 中 is
    // D6 D0, which becomes 56 50, the letters VP. A literal ~ is doubled so that it cannot start
    // an escape.
    EXPECT_EQ(bytes, QByteArray("a~{VP~}b~~"));
    EXPECT_EQ(hz->GetBytes(QStringLiteral("plain ascii")), QByteArray("plain ascii"));
    // A GB run is closed before a line break; characters outside GB 2312 become "?".
    EXPECT_EQ(hz->GetBytes(QString::fromUtf16(u"中\n€")), QByteArray("~{VP~}\n?"));
    // The save check stops exactly where the encoder would write "?".
    EXPECT_EQ(hz->FirstUnencodable(QString::fromUtf16(u"a中b~")), -1);
    // Positions count from 0: 中 is 0, the line break 1, and the euro sign 2.
    EXPECT_EQ(hz->FirstUnencodable(QString::fromUtf16(u"中\n€")), 2);
    // Reading undoes both uses of the tilde: ~~ gives one ~, while ~ before a line break joins the
    // lines and leaves nothing behind.
    EXPECT_EQ(hz->GetString(QByteArray("~{VP~}x~~y~\nz")), QString::fromUtf16(u"中x~yz"));

    // A block boundary inside an escape or a pair is completed by the next block.
    const QByteArray text("ab~{VPND~}c");
    // The 11 bytes are cut at each of the 12 possible places. Cut 3 leaves a lone ~ at the end of
    // the first block, cut 5 separates V from P, and cuts 0 and 11 make one block empty. The
    // decoder carries state between blocks, so each cut needs a new one.
    for (int cut = 0; cut <= text.size(); ++cut) {
        auto decoder = hz->CreateDecoder();
        QString decoded = decoder->Decode(text.constData(), cut, false);
        // The last argument marks the final block, after which nothing more can complete an open
        // pair.
        decoded += decoder->Decode(text.constData() + cut, text.size() - cut, true);
        EXPECT_EQ(decoded, QString::fromUtf16(u"ab中文c")) << cut;
    }
    // Half a pair at the very end becomes one replacement character and is not dropped silently.
    EXPECT_EQ(hz->GetString(QByteArray("~{V")), QStringLiteral("\uFFFD"));
}

TEST_F(EncodingsTest, ListedObjectsAreTheirOwnAndNamedByIdentity)
{
    // The list's Windows 1252 is not the platform's shared one, which names files that
    // were loaded with the ANSI default.
    EXPECT_NE(Encodings()->Encoding(48), TEncoding::GetEncoding(1252));
    EXPECT_EQ(GetEncodingName(Encodings()->Encoding(48)), QStringLiteral("Western European (Windows 1252)"));
    // An object that is not in the list is named ANSI whatever its code page, and so is null.
    EXPECT_EQ(GetEncodingName(TEncoding::GetEncoding(28605)), QStringLiteral("ANSI"));
    EXPECT_EQ(GetEncodingName(nullptr), QStringLiteral("ANSI"));

    // Same class and same behaviour as entry 4, yet another object, so it does not get that
    // entry's name.
    TUTF8WithoutBOM another;
    EXPECT_EQ(GetEncodingName(&another), QStringLiteral("ANSI"));
}

TEST_F(EncodingsTest, ShortNames)
{
    // Takes effect at the next name lookup; no update call is needed, unlike for the reversed
    // UTF-8 naming.
    OptionsContainer()->SetUseEncodingShortDisplayName(true);
    const struct {
        const TEncoding* Encoding;
        const char* Name;
    } cases[] = {
        { TEncoding::ANSI(), "ANSI" },
        { TEncoding::ASCII(), "ASCII" },
        { UTF8WithoutBOM(), "UTF-8 without BOM" },
        { TEncoding::BigEndianUnicode(), "UTF-16 BE" },
        { TEncoding::Unicode(), "UTF-16 LE" },
        { Encodings()->Encoding(48), "Windows 1252" },
        { Encodings()->Encoding(11), "CP 850, DOS" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetEncodingName(c.Encoding), QLatin1String(c.Name));
}

TEST_F(EncodingsTest, ReverseUTF8NamingRenamesInPlace)
{
    // Kept to show that renaming leaves the objects alone, so pointers taken earlier stay valid.
    TEncoding* withMark = Encodings()->Encoding(3);
    OptionsContainer()->SetUseReverseUTF8Naming(true);
    UpdateUTF8EncodingNames();
    // The bare name "Unicode (UTF-8)" moves from entry 3 to entry 4, and the entry that loses it
    // gets the longer one.
    EXPECT_EQ(Encodings()->Name(3), QStringLiteral("Unicode (UTF-8 with BOM)"));
    EXPECT_EQ(Encodings()->Name(4), QStringLiteral("Unicode (UTF-8)"));
    EXPECT_EQ(Encodings()->Encoding(3), withMark);
    OptionsContainer()->SetUseReverseUTF8Naming(false);
    UpdateUTF8EncodingNames();
    EXPECT_EQ(Encodings()->Name(3), QStringLiteral("Unicode (UTF-8)"));
    EXPECT_EQ(Encodings()->Name(4), QStringLiteral("Unicode (UTF-8 without BOM)"));

    QComboBox box;
    FillEncodingsComboBox(&box);
    ASSERT_EQ(box.count(), 49);
    // Items follow the list's order, so a combo box row can be used directly as an encoding index.
    EXPECT_EQ(box.itemText(42), QStringLiteral("Ukrainian (KOI8-U)"));
}

TEST_F(EncodingsTest, SetEncodingOnAControl)
{
    TInkory editor;
    SetEncoding(&editor, 45);
    EXPECT_EQ(editor.Lines()->Encoding(), Encodings()->Encoding(45));
    SetEncoding(nullptr, 45); // nothing to do
    EXPECT_THROW(SetEncoding(&editor, 49), EListError);
    // An entry without a converter says so and keeps the encoding.
    EXPECT_THROW(SetEncoding(&editor, 30), Exception);
    // None of the calls since the first, neither the null control nor the two that threw, may have
    // changed the editor.
    EXPECT_EQ(editor.Lines()->Encoding(), Encodings()->Encoding(45));
}
