// The line-state job gives every line the state that tokenizing the lines one after the
// other gives it, for every shipped definition it takes, with chunk borders inside ranges
// that span many lines; and it turns down definitions where the range alone does not
// tell how the next line is tokenized.
#include "HighlighterTestSupport.h"

#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/addons/highlighter/InkoryLineStateJob.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

std::vector<TInkoryRange*> TokenizedStates(TInkoryHighlighter& AHighlighter, const QStringList& ALines)
{
    std::vector<TInkoryRange*> states;
    AHighlighter.ResetRange();
    for (const QString& line : ALines) {
        AHighlighter.SetLine(line);
        AHighlighter.NextToEndOfLine();
        states.push_back(AHighlighter.Range());
    }
    return states;
}

std::vector<TInkoryStringRecord> Records(const QStringList& ALines)
{
    std::vector<TInkoryStringRecord> records(std::size_t(ALines.size()));
    for (int i = 0; i < ALines.size(); ++i)
        records[std::size_t(i)].SetText(ALines[i]);
    return records;
}

// As a loaded text holds them: every other line that fits one byte a character kept so
// (its bytes in ABytes), the rest wide.
std::vector<TInkoryStringRecord> MixedRecords(const QStringList& ALines, std::vector<QByteArray>& ABytes)
{
    std::vector<TInkoryStringRecord> records = Records(ALines);
    ABytes.resize(std::size_t(ALines.size()));
    for (int i = 0; i < ALines.size(); i += 2) {
        const QString& line = ALines[i];
        if (line.isEmpty() || std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 0xFF; }))
            continue;
        ABytes[std::size_t(i)] = line.toLatin1();
        records[std::size_t(i)].SetCompactText(ABytes[std::size_t(i)].constData(), line.size());
    }
    return records;
}

// The sample, then each block comment left open over a stretch of the sample (strings and
// line comments that hold its symbols inside it), then one left open to the end.
QStringList Text(TInkoryHighlighter& AHighlighter)
{
    QString sample = AHighlighter.Sample;
    sample.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = sample.split(u'\n');
    QStringList text = lines;
    const QStringList& blocks = AHighlighter.Comments().BlockComments;
    for (int i = 0; i + 1 < blocks.size(); i += 2) {
        for (int stretch : { 3, 40, 90 }) {
            text << QStringLiteral("a ") + blocks[i] + QStringLiteral(" open");
            for (int line = 0; line < stretch; ++line)
                text << (line % 5 == 0 ? QStringLiteral("\"") + blocks[i] + QStringLiteral("\" // ") + blocks[i]
                                       : lines[line % lines.size()]);
            text << QStringLiteral("x ") + blocks[i + 1] + QStringLiteral(" y");
            text << lines;
        }
    }
    if (blocks.size() >= 2)
        text << blocks[0] << lines;
    return text;
}

TEST(LineStateJob, EveryShippedDefinitionItTakesGetsTheStatesOfTokenizingLineByLine)
{
    const QFileInfoList files = QDir(DataDir + "/Highlighters").entryInfoList({ "*.json" }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.completeBaseName().toStdString());
        TTestHost host;
        TInkoryHighlighter highlighter(&host);
        ASSERT_NO_THROW(LoadDefinition(highlighter, ReadFile(file.filePath()), file.completeBaseName()));
        if (!TInkoryLineStateJob::Suits(&highlighter))
            continue;
        const QStringList lines = Text(highlighter);
        std::vector<QByteArray> bytes;
        const std::vector<TInkoryStringRecord> records = MixedRecords(lines, bytes);
        for (const int chunks : { 1, 7 }) {
            SCOPED_TRACE(chunks);
            TInkoryLineStateJob job(&highlighter, records.data(), int(records.size()), {}, chunks);
            ASSERT_EQ(job.Wait(), TInkoryLineStateJob::jsDone);
            const std::vector<TInkoryRange*> exact = TokenizedStates(highlighter, lines);
            for (int i = 0; i < lines.size(); ++i)
                ASSERT_EQ(job.State(i), exact[std::size_t(i)]) << "line " << i + 1 << ": " << lines[i].toStdString();
        }
    }
}

TEST(LineStateJob, TakesOnlyDefinitionsWhereTheRangeTellsTheNextLine)
{
    struct TCase {
        const char* Name;
        std::function<void(TInkoryHighlighter&)> Change;
        bool Suits;
    };
    const auto blockComment = [](TInkoryHighlighter& AHighlighter) {
        for (const auto& range : AHighlighter.MainRules()->Ranges)
            if (range->TokenType == ttBlockComment)
                return range.get();
        return static_cast<TInkoryRange*>(nullptr);
    };
    const std::vector<TCase> cases = {
        { "as loaded", [](TInkoryHighlighter&) {}, true },
        { "a range with two closing symbols",
            [&](TInkoryHighlighter& AHighlighter) {
                blockComment(AHighlighter)->AddTokenRange(QStringLiteral("(*"), btAny, btAny, QStringLiteral("*)"));
            },
            false },
        { "rules made before each preparation", [](TInkoryHighlighter& AHighlighter) { AHighlighter.SetYAML(true); },
            false },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestHost host;
        TInkoryHighlighter highlighter(&host);
        ASSERT_NO_THROW(LoadDefinition(highlighter, ReadFile(DataDir + "/Highlighters/C++.json"), "C++"));
        ASSERT_NE(blockComment(highlighter), nullptr);
        test.Change(highlighter);
        EXPECT_EQ(TInkoryLineStateJob::Suits(&highlighter), test.Suits);
    }
}

// The job answers for the text as it was when it had copied it: the lines may change, and
// go, as soon as it has (an edit right after the open), while its threads still work.
TEST(LineStateJob, LinesChangedAndFreedOnceCopiedLeaveItsStatesAsTheyWere)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    ASSERT_NO_THROW(LoadDefinition(highlighter, ReadFile(DataDir + "/Highlighters/C++.json"), "C++"));
    ASSERT_TRUE(TInkoryLineStateJob::Suits(&highlighter));
    QStringList lines;
    for (int i = 0; i < 60000; ++i)
        lines << (i % 997 == 0   ? QStringLiteral("int a; /* opened")
                : i % 997 == 500 ? QStringLiteral("closed */ int b;")
                                 : QStringLiteral("x = \"/*\"; // y"));
    auto records = std::make_unique<std::vector<TInkoryStringRecord>>(Records(lines));
    TInkoryLineStateJob job(&highlighter, records->data(), int(records->size()), {}, 4);
    job.WaitUntilCopied();
    for (TInkoryStringRecord& record : *records)
        record.SetText(QStringLiteral("*/ /* every line changed"));
    records.reset();
    ASSERT_EQ(job.Wait(), TInkoryLineStateJob::jsDone);
    const std::vector<TInkoryRange*> exact = TokenizedStates(highlighter, lines);
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_EQ(job.State(i), exact[std::size_t(i)]) << "line " << i + 1;
}

// A job left while its threads still read (the text closed right after it was opened):
// the job ends at once, with no thread left reading lines that go next.
TEST(LineStateJob, LeftWhileRunningStopsItsThreadsBeforeItGoes)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    ASSERT_NO_THROW(LoadDefinition(highlighter, ReadFile(DataDir + "/Highlighters/C++.json"), "C++"));
    ASSERT_TRUE(TInkoryLineStateJob::Suits(&highlighter));
    QStringList lines { QStringLiteral("/* a comment over every chunk border") };
    while (lines.size() < 400000)
        lines << QStringLiteral("int value = \"/*\" + 1; // */ still inside");
    auto records = std::make_unique<std::vector<TInkoryStringRecord>>(Records(lines));
    auto job = std::make_unique<TInkoryLineStateJob>(
        &highlighter, records->data(), int(records->size()), TInkoryTextBlocks(), 4);
    // Left on a thread of its own, so that a job that never stops fails here instead of
    // hanging the run.
    std::promise<void> left;
    std::future<void> done = left.get_future();
    std::thread leaving([&job, &left] {
        job.reset();
        left.set_value();
    });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        leaving.detach();
        static_cast<void>(records.release()); // its threads may still read the lines
        FAIL() << "the job did not stop";
    }
    leaving.join();
    records.reset();
}

} // namespace
