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

} // namespace

// However the bytes are cut into pieces and however many threads decode them, the lines,
// their breaks, the encoding, the NUL placeholders and the saved bytes are those of one
// decoder reading the stream from start to end.
TEST(TInkoryLinesLoaderTest, PiecesLoadAsOneDecoderDoes)
{
    for (const TEncodedCase& c : EncodedCases()) {
        TInkoryLines reference(nullptr);
        Load(reference, c.Bytes, c.Given, OneDecoder);
        const QString expected = Describe(reference);
        const QByteArray saved = Save(reference);
        ASSERT_GT(reference.Count(), 3) << c.Name;
        for (const qsizetype pieceBytes : { 1, 2, 3, 5, 8, 13, 64, 0 })
            for (const int threads : { 1, 3 }) {
                TInkoryLines lines(nullptr);
                Load(lines, c.Bytes, c.Given, { pieceBytes, threads, true });
                const QString context = QStringLiteral("%1, pieces of %2 bytes, %3 threads")
                                            .arg(QString::fromLatin1(c.Name))
                                            .arg(pieceBytes)
                                            .arg(threads);
                EXPECT_EQ(Describe(lines), expected) << qPrintable(context);
                EXPECT_EQ(Save(lines), saved) << qPrintable(context);
                EXPECT_FALSE(lines.LoadIncomplete()) << qPrintable(context);
            }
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
