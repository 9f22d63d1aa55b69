#include "inkory/core/buffer/InkoryLinesLoader.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"
#include "tests/inkory/core/buffer/LoadCases.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Sets the loader's tuning for one test and puts the defaults back after it.
struct TTuningScope {
    explicit TTuningScope(const TInkoryLoadTuning& ATuning) { TInkoryLinesLoader::Tuning() = ATuning; }
    ~TTuningScope() { TInkoryLinesLoader::Tuning() = TInkoryLoadTuning(); }
};

void Load(TInkoryLines& ALines, const QByteArray& ABytes, TEncoding* AEncoding, const TInkoryLoadTuning& ATuning)
{
    TTuningScope tuning(ATuning);
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    ALines.LoadFromStream(&buffer, AEncoding);
}

const TInkoryLoadTuning OneDecoder { 0, 0, false };

QString Repeated(const QString& AText, int ATimes)
{
    QString result;
    for (int i = 0; i < ATimes; ++i)
        result += AText;
    return result;
}

// Lines of thousands of bytes, longer than a read round of the small pieces the table test
// uses, so that their bytes are cut between rounds inside characters, surrogate pairs and
// break pairs.
std::vector<TEncodedCase> LongLineCases()
{
    const QString mixed = QStringLiteral("ab \u00e9\u65e5\u672c \U0001F600 z");
    const QString nul = QStringLiteral("n") + QChar(0) + QStringLiteral("s") + QChar(26);
    QString wide = Repeated(mixed, 150) + QStringLiteral("\r\n") + Repeated(QStringLiteral("\u65e5\u672c\u8a9e"), 700)
        + QStringLiteral("\r") + Repeated(mixed + nul, 90) + QStringLiteral("\n\r")
        + Repeated(QStringLiteral("x"), 1500) + QStringLiteral("\n") + Repeated(QStringLiteral("\U0001F600"), 600)
        + QStringLiteral("\r\n") + Repeated(mixed, 120);
    const QString crEnded = wide + QStringLiteral("\r");
    const QString narrow = Repeated(QStringLiteral("caf\u00e9 \u20ac "), 300) + QStringLiteral("\r\n")
        + Repeated(QStringLiteral("\u00e9"), 2000) + QStringLiteral("\r") + Repeated(nul, 500) + QStringLiteral("\n\n")
        + Repeated(QStringLiteral("end "), 400);
    // Truncated sequences before ASCII and before a lead byte, stray continuation bytes,
    // bytes never valid, and a stretch with no character cut at all.
    QByteArray invalid;
    for (int i = 0; i < 120; ++i)
        invalid += "ok\xFF\xE2\x82 \xE2\x82\xE6\x97\xA5\xC3\xC3\xA9\x80\x80\x80\x80\x80\xF0\x9F\x98\x80";
    invalid += "\r\n" + QByteArray(3000, '\x80') + "\n" + invalid + "\r" + invalid;
    const QByteArray invalidEnded = invalid + "\r\n";
    return {
        { "long utf8 detected", wide.toUtf8(), nullptr },
        { "long utf8 with mark ending in a cr", QByteArray("\xEF\xBB\xBF") + crEnded.toUtf8(), nullptr },
        { "long utf16 le", TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(wide), nullptr },
        { "long utf16 be",
            TEncoding::BigEndianUnicode()->GetPreamble() + TEncoding::BigEndianUnicode()->GetBytes(crEnded), nullptr },
        { "long ansi given", TEncoding::GetEncoding(1252)->GetBytes(narrow), TEncoding::GetEncoding(1252) },
        { "long invalid utf8", invalid, TEncoding::UTF8() },
        { "long invalid utf8 ending in a break", invalidEnded, TEncoding::UTF8() },
    };
}

} // namespace

// However the bytes are cut into pieces and however many threads decode them, the lines,
// their breaks, the encoding, the NUL placeholders and the saved bytes are those of one
// decoder reading the stream from start to end.
TEST(TInkoryLinesLoaderTest, PiecesLoadAsOneDecoderDoes)
{
    std::vector<TEncodedCase> cases = EncodedCases();
    for (TEncodedCase& c : LongLineCases())
        cases.push_back(std::move(c));
    for (const TEncodedCase& c : cases) {
        TInkoryLines reference(nullptr);
        Load(reference, c.Bytes, c.Given, OneDecoder);
        const QString expected = Describe(reference);
        const QByteArray saved = Save(reference);
        ASSERT_GT(reference.Count(), 3) << c.Name;
        // A block as large as the text reads it in one round; a small one in many, with
        // lines longer than a round and cuts between rounds at every offset.
        for (const int blockBytes : { 524288, 61 })
            for (const qsizetype pieceBytes : { 1, 2, 3, 5, 8, 13, 64, 0 })
                for (const int threads : { 1, 3 }) {
                    TInkoryLines lines(nullptr);
                    lines.SetBufferSize(blockBytes);
                    Load(lines, c.Bytes, c.Given, { pieceBytes, threads, true });
                    const QString context = QStringLiteral("%1, blocks of %2, pieces of %3 bytes, %4 threads")
                                                .arg(QString::fromLatin1(c.Name))
                                                .arg(blockBytes)
                                                .arg(pieceBytes)
                                                .arg(threads);
                    EXPECT_EQ(Describe(lines), expected) << qPrintable(context);
                    EXPECT_EQ(Save(lines), saved) << qPrintable(context);
                    EXPECT_FALSE(lines.LoadIncomplete()) << qPrintable(context);
                }
    }
}

// One decoder fed in small blocks carries lines longer than a block into the next block and
// gives what it gives over the whole text at once. (Invalid bytes are left out: a sequence
// cut by a block is counted in replacement characters differently.)
TEST(TInkoryLinesLoaderTest, OneDecoderCarriesLongLinesAcrossBlocks)
{
    for (const TEncodedCase& c : LongLineCases()) {
        if (QByteArray(c.Name).contains("invalid"))
            continue;
        TInkoryLines whole(nullptr), blocks(nullptr);
        Load(whole, c.Bytes, c.Given, OneDecoder);
        blocks.SetBufferSize(61);
        Load(blocks, c.Bytes, c.Given, OneDecoder);
        EXPECT_EQ(Describe(blocks), Describe(whole)) << c.Name;
        EXPECT_EQ(Save(blocks), c.Bytes) << c.Name;
    }
}

TEST(TInkoryLinesLoaderTest, RoundTripsAndDetectionHoldInPieces)
{
    const TInkoryLoadTuning tiny { 3, 4, true };
    TInkoryLines lines(nullptr);
    const QByteArray utf8 = SampleText(true).toUtf8();
    Load(lines, utf8, nullptr, tiny);
    EXPECT_EQ(lines.Encoding(), UTF8WithoutBOM());
    EXPECT_EQ(lines.LineBreak(), lbCRLF); // the first line's break
    EXPECT_EQ(Save(lines), utf8); // a NUL comes back as NUL, a genuine SUB as SUB

    // Only ASCII in the examined head: UTF-8 without mark, unless bytes further on are
    // not UTF-8; the whole text is then read by the ANSI code page.
    lines.SetBufferSize(8);
    Load(lines, QByteArray("plain\nascii\nthen caf\xE9\n"), nullptr, tiny);
    EXPECT_EQ(lines.Encoding(), TEncoding::ANSI());
    EXPECT_EQ(lines.Strings(2), QStringLiteral("then caf\u00e9"));
    Load(lines, QByteArray("plain\nascii\nonly\n"), nullptr, tiny);
    EXPECT_EQ(lines.Encoding(), UTF8WithoutBOM());
    EXPECT_EQ(lines.Count(), 4);

    Load(lines, QByteArray(), nullptr, tiny);
    EXPECT_EQ(lines.Count(), 0);
}

TEST(TInkoryLinesLoaderTest, ProgressAndCancelBetweenPieces)
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    auto run = [&text](const TInkoryLoadTuning& ATuning, int ACancelAt, TInkoryLines& ALines) {
        ALines.SetShowProgress(true);
        ALines.SetProgressPosition(0);
        ALines.SetProgressStep(text.size() / 10);
        std::vector<int> seen;
        ALines.PaintProgress = [&](QObject*) {
            seen.push_back(ALines.ProgressPosition());
            if (int(seen.size()) == ACancelAt)
                ALines.SetLoadingCancelled(true);
        };
        Load(ALines, text, nullptr, ATuning);
        ALines.PaintProgress = nullptr;
        return seen;
    };

    TInkoryLines reference(nullptr);
    const std::vector<int> referenceSteps = run(OneDecoder, 0, reference);
    TInkoryLines lines(nullptr);
    const std::vector<int> steps = run({ 100, 3, true }, 0, lines);
    EXPECT_GT(steps.size(), 3u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(std::adjacent_find(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ(lines.ProgressPosition(), reference.ProgressPosition());
    EXPECT_GE(lines.ProgressPosition(), 9); // one step per tenth of the text
    EXPECT_EQ(lines.Count(), 401);

    run({ 100, 3, true }, 2, lines);
    EXPECT_TRUE(lines.LoadIncomplete());
    EXPECT_GT(lines.Count(), 10);
    EXPECT_LT(lines.Count(), 300);
    // What was loaded is whole lines from the start, with the empty line after the last break.
    for (int i = 0; i < lines.Count() - 1; ++i)
        ASSERT_EQ(lines.Strings(i), QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(lines.Strings(lines.Count() - 1).isEmpty());
}
