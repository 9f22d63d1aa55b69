// A line record holds its text in the record (a string's own data block), in a string
// kept apart, or as Latin-1 bytes; every way in and out must give the same text, never
// share a change with another owner, and let no reference go twice.
#include "inkory/core/util/InkoryTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

struct TTextCase {
    const char* Name;
    std::function<QString()> Make;
};

// Strings of each shape a caller may hand over.
std::vector<TTextCase> TextCases()
{
    return {
        { "empty", [] { return QString(); } },
        { "built", [] { return QString(QStringLiteral("built text \u6f22")).append(u'!'); } },
        { "literal", [] { return QStringLiteral("a literal"); } },
        { "front removed",
            [] {
                QString text = QStringLiteral("xxxtext after");
                text.detach();
                return text.remove(0, 3); // its characters no longer start its block
            } },
        { "raw data",
            [] {
                static const char16_t chars[] = u"raw chars";
                return QString::fromRawData(reinterpret_cast<const QChar*>(chars), 9);
            } },
    };
}

void ExpectText(const TInkoryStringRecord& ARecord, const QString& AExpected)
{
    QString scratch;
    EXPECT_EQ(ARecord.Text(), AExpected);
    EXPECT_EQ(ARecord.TextView(scratch), AExpected);
    EXPECT_EQ(ARecord.TextRef(scratch), AExpected);
    EXPECT_EQ(ARecord.TextLength(), AExpected.size());
    EXPECT_EQ(ARecord.LineText().ToString(), AExpected);
}

} // namespace

TEST(TInkoryStringRecordTest, EveryShapeOfStringGoesInAndComesOutTheSame)
{
    static const char compact[] = "compact bytes";
    for (const TTextCase& c : TextCases()) {
        SCOPED_TRACE(c.Name);
        const QString text = c.Make();
        QString given = c.Make();

        TInkoryStringRecord record;
        record.SetText(given);
        ExpectText(record, text);
        given.append(u'+'); // the caller's copy changes alone
        ExpectText(record, text);

        // Copies, moves and swaps keep each record's text its own.
        TInkoryStringRecord copy(record);
        TInkoryStringRecord moved(std::move(copy));
        ExpectText(moved, text);
        moved.WideText().append(u'*');
        ExpectText(record, text);
        ExpectText(moved, text + u'*');
        TInkoryStringRecord other;
        other.SetCompactText(compact, 7);
        other.SwapText(record);
        ExpectText(other, text);
        ExpectText(record, QStringLiteral("compact"));

        // Exchanged both ways: the old text comes out whole.
        EXPECT_EQ(other.ExchangeText(QString(c.Make() + u'2')), text);
        ExpectText(other, text + u'2');
        EXPECT_EQ(other.ExchangeLineText(TInkoryLineText(QLatin1StringView(compact, 7))).ToString(), text + u'2');
        ExpectText(other, QStringLiteral("compact"));
        EXPECT_EQ(other.ExchangeLineText(TInkoryLineText(c.Make())).ToString(), QStringLiteral("compact"));
        ExpectText(other, text);
        other = record;
        ExpectText(other, QStringLiteral("compact"));
        record.SetText(c.Make());
        other = std::move(record);
        ExpectText(other, text);
    }
}
