#include "inkory/addons/export/HTMLWriters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Texts given to the writers one after the other, as the tokens of one line.
struct TTokens {
    const char* Name;
    std::vector<QString> Texts;
};

const QChar High(0xD83D), Low(0xDE00); // the two halves of one emoji

const TTokens Cases[] = {
    { "markup characters and spaces", { QStringLiteral("a < b && c > \"d\" 'e'  ") } },
    { "two- and three-byte characters", { QStringLiteral("\u00E9\u07FF\u0800\u4E2D\uFFFD") } },
    { "a pair inside one text", { QString(High) + Low + QStringLiteral("x") } },
    { "a pair split across two texts", { QStringLiteral("x") + High, QString(Low) + QStringLiteral("y") } },
    { "a lone high surrogate before a letter", { QString(High) + QStringLiteral("a") } },
    { "a lone low surrogate", { QStringLiteral("a") + Low + QStringLiteral("b") } },
    { "a high surrogate ending the line", { QStringLiteral("a") + High } },
    { "a high surrogate before markup", { QString(High), QStringLiteral("<") } },
    { "empty texts between", { QString(), QStringLiteral("&"), QString() } },
};

} // namespace

// The UTF-8 writer gives exactly the bytes of the UTF-16 document converted at the end,
// whatever the texts hold and however they are cut.
TEST(HTMLWriters, Utf8BytesEqualTheConvertedUtf16Document)
{
    const THTMLPiece style(QStringLiteral("<span style=\"font-family:D\u00E9j\u00E0\">"));
    for (const TTokens& tokens : Cases) {
        THTMLUtf8Writer bytes;
        THTMLUtf16Writer text(nullptr);
        const auto both = [&](const auto& AStep) {
            AStep(bytes);
            AStep(text);
        };
        both([&](auto& AOut) {
            AOut.Put(style);
            AOut.Number(-42);
            AOut.Number(1234567);
        });
        for (const QString& token : tokens.Texts)
            both([&](auto& AOut) { AOut.Text(token); });
        both([&](auto& AOut) {
            AOut.Put(QLatin1StringView("</span>"));
            AOut.EndLine();
        });
        for (const QString& token : tokens.Texts)
            both([&](auto& AOut) { AOut.Text(token); });
        both([](auto& AOut) { AOut.Finish(); });
        EXPECT_EQ(bytes.Bytes(), text.String().toUtf8()) << tokens.Name;
    }
}

// Long documents reach the stream in pieces, each ending with a whole line.
TEST(HTMLWriters, FlushesWholeLines)
{
    std::vector<QByteArray> pieces;
    THTMLUtf8Writer out([&pieces](const char* AData, qsizetype ASize) { pieces.emplace_back(AData, ASize); });
    const QString line(1000, u'x');
    for (int i = 0; i < 3000; ++i) {
        out.Text(line);
        out.EndLine();
    }
    out.Finish();
    ASSERT_GE(pieces.size(), 2u);
    qsizetype total = 0;
    for (const QByteArray& piece : pieces) {
        EXPECT_TRUE(piece.endsWith("x\r\n"));
        total += piece.size();
    }
    EXPECT_EQ(total, 3000 * 1002);
}
