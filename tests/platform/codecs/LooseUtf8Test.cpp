/*
 * Checks that the loose conversion equals standard UTF-8 for well-formed text and also carries
 * lone surrogates there and back.
 */
#include "platform/codecs/LooseUtf8.h"

#include <gtest/gtest.h>

TEST(LooseUtf8Test, WellFormedTextIsStandardUtf8)
{
    const QString text = QString::fromUtf16(u"a\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(ToLooseUtf8(text), text.toUtf8());
    EXPECT_EQ(FromLooseUtf8(text.toUtf8()), text);
}

TEST(LooseUtf8Test, LoneSurrogatesComeBackAndForeignBytesBecomeReplacements)
{
    // The "x" keeps the two surrogates apart, and each is written as three bytes of its own:
    // U+DC00 becomes ED B0 80.
    const QString lone = QString(QChar(0xDC00)) + QString::fromUtf16(u"x") + QChar(0xD83D);
    EXPECT_EQ(ToLooseUtf8(lone), QByteArray("\xED\xB0\x80x\xED\xA0\xBD"));
    EXPECT_EQ(FromLooseUtf8(ToLooseUtf8(lone)), lone);
    // A stray continuation byte, a truncated sequence and an overlong form.
    EXPECT_EQ(FromLooseUtf8(QByteArray("\x80"
                                       "a\xC3"
                                       "b\xC0\x80")),
        QString::fromUtf16(u"\uFFFDa\uFFFDb\uFFFD\uFFFD"));
}
