/*
 * Checks how an encoding is recognised from bytes. IsUTF8 tells whether the data shows itself to
 * be UTF-8 and whether it starts with a byte order mark, and GetBufferEncoding, GetStreamEncoding
 * and GetFileEncoding choose a TEncoding for a buffer, a stream or a file. The expected encodings
 * are compared as pointers, so the functions must return the shared instances and not new objects
 * with the same meaning.
 */
#include "app/dialogs/FileEncoding.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Data with zero bytes needs its size given, because a QByteArray made from a plain pointer ends
// at the first zero. UTF-16 text such as "h\0i\0" would otherwise be cut short.
QByteArray Bytes(const char* AData, qsizetype ASize = -1)
{
    return ASize < 0 ? QByteArray(AData) : QByteArray(AData, ASize);
}

} // namespace

TEST(FileEncoding, IsUTF8Table)
{
    // The border cases follow from the decoded values: ED 9F BF is U+D7FF and ED A0 80 is U+D800,
    // the first surrogate; E0 9F BF is U+07FF, which fits into two bytes; F4 90 80 80 is U+110000.
    // The last row splits its literal because the digits would otherwise be read as part of the
    // hex escape.
    const struct {
        QByteArray Bytes;
        // True needs a mark or a valid sequence beyond ASCII. Plain ASCII and empty data give
        // false, although they are valid UTF-8.
        bool Result;
        bool WithBOM;
        const char* Why;
    } cases[] = {
        { Bytes(""), false, false, "empty" },
        { Bytes("\xEF\xBB\xBF"), true, true, "mark only" },
        { Bytes("\xEF\xBB\xBFplain"), true, true, "mark" },
        { Bytes("plain ascii text, longer than one word"), false, false, "7-bit only" },
        { Bytes("gr\xC3\xBC\xC3\x9F"), true, false, "two-byte sequences" },
        { Bytes("\xC3\xA9 then \xE9 later"), false, false, "later invalid byte decides" },
        { Bytes("abc\xC0\x80"), false, false, "C0 lead" },
        { Bytes("abc\xC1\xBF"), false, false, "C1 lead" },
        { Bytes("abc\xF5\x80\x80\x80"), false, false, "F5 lead" },
        { Bytes("abc\xE2\x82"), false, false, "cut at the end" },
        { Bytes("\xC3\xA9 and \xE2\x82"), false, false, "later sequence cut at the end" },
        { Bytes("\xED\xA0\x80"), false, false, "encoded surrogate" },
        { Bytes("\xED\x9F\xBF"), true, false, "last before surrogates" },
        { Bytes("\xE0\x9F\xBF"), false, false, "overlong three bytes" },
        { Bytes("\xE0\xA0\x80"), true, false, "first three-byte" },
        { Bytes("\xF0\x8F\xBF\xBF"), false, false, "overlong four bytes" },
        { Bytes("\xF0\x9F\x98\x80"), true, false, "emoji" },
        { Bytes("\xF4\x8F\xBF\xBF"), true, false, "U+10FFFF" },
        { Bytes("\xF4\x90\x80\x80"), false, false, "above U+10FFFF" },
        { Bytes("\xC3\x28"), false, false, "bad continuation" },
        { Bytes("\xE2\x82\x28"), false, false, "bad third byte" },
        { Bytes("12345678\xC3\xA9"
                "12345678"),
            true, false, "after a whole word of ASCII" },
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the function has to set it on the false
        // results too.
        bool withBOM = !c.WithBOM;
        EXPECT_EQ(IsUTF8(c.Bytes, withBOM), c.Result) << c.Why;
        EXPECT_EQ(withBOM, c.WithBOM) << c.Why;
    }
}

TEST(FileEncoding, StreamEncodingTable)
{
    // The fallback for data that has no mark and is not valid UTF-8.
    TEncoding* ansi = TEncoding::ANSI();
    const struct {
        QByteArray Bytes;
        TEncoding* Expected;
        const char* Why;
    } cases[] = {
        { Bytes("\xEF\xBB\xBFtext"), TEncoding::UTF8(), "UTF-8 mark" },
        { Bytes("gr\xC3\xBC\xC3\x9F"), UTF8WithoutBOM(), "UTF-8 without mark" },
        { Bytes("plain"), UTF8WithoutBOM(), "ASCII is the system's encoding" },
        { Bytes(""), UTF8WithoutBOM(), "empty" },
        { Bytes("\xC3\xA9 then \xE9"), ansi, "invalid later: ANSI, never lossy UTF-8" },
        { Bytes("\xC0\x80"), ansi, "C0" },
        { Bytes("\xFF\xFEh\0i\0", 6), TEncoding::Unicode(), "UTF-16 LE mark" },
        { Bytes("\xFE\xFF\0h\0i", 6), TEncoding::BigEndianUnicode(), "UTF-16 BE mark" },
        { Bytes("caf\xE9"), ansi, "Latin-1 text" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBufferEncoding(c.Bytes), c.Expected) << c.Why;
        // A copy, since QBuffer needs an array it may change and the cases are const.
        QByteArray data = c.Bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // Starts in the middle, at byte 3 of 6 for the UTF-16 rows. The function must look from
        // the beginning regardless and leave the stream at 0, ready for reading the whole text.
        buffer.seek(data.size() / 2);
        EXPECT_EQ(GetStreamEncoding(buffer), c.Expected) << c.Why;
        EXPECT_EQ(buffer.pos(), 0) << c.Why;
    }
}

TEST(FileEncoding, Files)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.txt"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text ends in a zero byte: a mark of two bytes and one UTF-16
    // character.
    file.write("\xFF\xFEh\0", 4);
    file.close();
    EXPECT_EQ(GetFileEncoding(name), TEncoding::Unicode());
    // A file that cannot be opened raises an error and does not fall back to a default encoding.
    EXPECT_THROW(GetFileEncoding(dir.filePath(QStringLiteral("missing.txt"))), EFileOpenError);
}
