#include "app/search/findinfiles/StrictUtf8.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>

// The check agrees with the strict decoder on texts made of valid and broken pieces,
// placed at every distance from the ends of the 32- and 64-byte steps.
TEST(StrictUtf8, AgreesWithTheStrictDecoder)
{
    const QByteArray pieces[] = { "a", "text ", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\xf4\x8f\xbf\xbf",
        "\xed\x9f\xbf", "\xee\x80\x80", "\xe0\xa0\x80", "\xf0\x90\x80\x80", "\xc2\x80", "\xdf\xbf",
        // Broken: overlong, surrogate, too large, cut, lone continuation, bytes never used.
        "\xc1\xbf", "\xe0\x9f\xbf", "\xf0\x8f\xbf\xbf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3", "\xe2\x82",
        "\xf0\x9d\x84", "\x80", "\xbf", "\xf5\x80\x80\x80", "\xff", "\xc3\xa9\xa9" };
    std::mt19937 random(8);
    int invalid = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes(int(random() % 140), 'x');
        const int count = int(random() % 4);
        for (int k = 0; k < count; ++k) {
            const QByteArray& piece = pieces[random() % std::size(pieces)];
            // Most pieces valid, so that a broken one is seldom hidden by another.
            if (k > 0 && piece.size() > 0 && random() % 3 != 0)
                continue;
            bytes.insert(int(random() % (bytes.size() + 1)), piece);
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)decoder.decode(bytes).operator QString();
        const bool expected = !decoder.hasError();
        invalid += !expected;
        ASSERT_EQ(IsStrictUtf8(bytes.constData(), bytes.size()), expected) << bytes.toHex().constData();
    }
    EXPECT_GT(invalid, 500); // both outcomes were tried
    EXPECT_LT(invalid, 3500);
}
