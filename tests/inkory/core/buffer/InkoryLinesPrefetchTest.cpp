#include "inkory/core/buffer/InkoryLinesPrefetch.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "tests/inkory/core/buffer/LoadCases.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace {

class TPrefetchTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    // Lines of a few hundred KB, so that the loader cuts them into pieces.
    static QByteArray ManyLines(int ACount, const char* ABreak = "\n")
    {
        QByteArray text;
        for (int i = 0; i < ACount; ++i)
            text += "line " + QByteArray::number(i) + " with some words to fill it" + ABreak;
        return text;
    }

    QTemporaryDir Dir;
};

// What a buffer shows of a load besides its lines: the stamps and the events it fired.
struct TLoadTrace {
    explicit TLoadTrace(TInkoryLines& ALines)
    {
        ALines.OnChanging = [this](QObject*) { Events += "changing "; };
        ALines.OnCleared = [this](QObject*) { Events += "cleared "; };
        ALines.OnChange = [this](QObject*) { Events += "change "; };
        ALines.OnInserted = [this](QObject*, int, int) { Events += "inserted "; };
    }
    QString Events;
};

// The stamps are new to the buffer and in order, as a load gives them.
bool FreshStampsInOrder(const TInkoryLines& ALines, std::uint32_t AEarlierLast)
{
    std::uint32_t last = AEarlierLast;
    for (int i = 0; i < ALines.Count(); ++i)
        if (ALines.Stamp(i) <= std::exchange(last, ALines.Stamp(i)))
            return false;
    return true;
}

} // namespace

// A text read ahead and taken over is the text a load in place gives: lines, breaks, NUL
// placeholders, encoding (detected, with its mark and the fallback when bytes after an
// ASCII start are not UTF-8), line-break style, stamps new to the buffer, the same events.
TEST_F(TPrefetchTest, AnAdoptedTextIsTheTextLoadedInPlace)
{
    struct TCase {
        QString Name;
        QByteArray Bytes;
    };
    std::vector<TCase> cases;
    for (const TEncodedCase& c : EncodedCases())
        if (!c.Given) // the editor's loads detect the encoding
            cases.push_back({ QString::fromLatin1(c.Name), c.Bytes });
    cases.push_back({ "empty", QByteArray() });
    cases.push_back({ "lf only", ManyLines(3) });
    cases.push_back({ "cr only", ManyLines(3, "\r") });
    cases.push_back({ "crlf, many pieces", ManyLines(40000, "\r\n") });
    cases.push_back({ "ascii start, ansi later", ManyLines(30000) + "caf\xE9\n" });

    QStringList files;
    for (std::size_t i = 0; i < cases.size(); ++i)
        files.append(File(QStringLiteral("case%1.txt").arg(i), cases[i].Bytes));
    TInkoryPrefetchLimits limits;
    limits.BufferSize = 4096; // the ASCII start ends before the byte that is not UTF-8
    limits.FilesAhead = int(cases.size());
    TInkoryLinesPrefetch prefetch(files, limits);
    ASSERT_TRUE(LoadedSoon(prefetch, int(cases.size())));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto context = qPrintable(cases[i].Name);
        // Both buffers held a text before, so that stamps and the cleared event count.
        TInkoryLines inPlace(nullptr), adopted(nullptr);
        for (TInkoryLines* lines : { &inPlace, &adopted }) {
            lines->SetBufferSize(limits.BufferSize);
            lines->SetText(QStringLiteral("earlier\ntext"));
        }
        const std::uint32_t earlier = adopted.Stamp(1);
        const TLoadTrace inPlaceTrace(inPlace), adoptedTrace(adopted);
        inPlace.LoadFromFile(files[qsizetype(i)]);
        std::optional<TInkoryLoadedText> text = prefetch.Take(files[qsizetype(i)]);
        ASSERT_TRUE(text.has_value()) << context;
        adopted.AdoptLoadedText(std::move(*text));

        EXPECT_EQ(Describe(adopted), Describe(inPlace)) << context;
        EXPECT_EQ(Save(adopted), Save(inPlace)) << context;
        EXPECT_FALSE(adopted.LoadIncomplete()) << context;
        // A load in place that reads again by the ANSI code page fires its events twice.
        EXPECT_EQ(adoptedTrace.Events, QStringLiteral("changing cleared change ")) << context;
        EXPECT_TRUE(inPlaceTrace.Events.endsWith(adoptedTrace.Events)) << context;
        adopted.Add(QStringLiteral("added"));
        EXPECT_TRUE(FreshStampsInOrder(adopted, earlier)) << context;
    }
}

// A file changed or gone between its read and its taking is not taken: its text would be
// stale. Neither is a file too big to read ahead, nor one the list does not hold.
TEST_F(TPrefetchTest, OnlyUnchangedFilesAreTaken)
{
    const QString same = File("same.txt", "same\n"), grown = File("grown.txt", "short\n"),
                  touched = File("touched.txt", "text\n"), gone = File("gone.txt", "gone\n"),
                  replaced = File("replaced.txt", "old\n"), big = File("big.txt", ManyLines(2000));
    TInkoryPrefetchLimits limits;
    limits.MaxFileBytes = 10000;
    TInkoryLinesPrefetch prefetch({ same, grown, touched, gone, replaced, big }, limits);
    ASSERT_TRUE(LoadedSoon(prefetch, 5));

    File("grown.txt", "short, then longer\n");
    // Same size and content, another modification time.
    const struct timespec times[2] = { { 0, UTIME_OMIT }, { 1000000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(touched).constData(), times, 0), 0);
    ASSERT_TRUE(QFile::remove(gone));
    // Same size, another file in its place.
    const QString other = File("other.txt", "new\n");
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(QFile::rename(other, replaced));

    EXPECT_FALSE(prefetch.Take(Dir.filePath("not listed.txt")).has_value());
    std::optional<TInkoryLoadedText> text = prefetch.Take(same);
    ASSERT_TRUE(text.has_value());
    TInkoryLines lines(nullptr);
    lines.AdoptLoadedText(std::move(*text));
    EXPECT_EQ(lines.Strings(0), QStringLiteral("same"));
    for (const QString& file : { grown, touched, gone, replaced, big })
        EXPECT_FALSE(prefetch.Take(file).has_value()) << qPrintable(file);
}

// The read-ahead stops at the file count and the bytes it may hold; a file passed over
// is dropped, which makes room for the next ones.
TEST_F(TPrefetchTest, ReadsAheadOnlyAsFarAsItsLimits)
{
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files.append(File(QStringLiteral("f%1.txt").arg(i), ManyLines(100)));
    TInkoryPrefetchLimits limits;
    limits.FilesAhead = 3;
    limits.Threads = 3;
    TInkoryLinesPrefetch prefetch(files, limits);
    ASSERT_TRUE(LoadedSoon(prefetch, 3));
    QThread::msleep(50);
    EXPECT_EQ(prefetch.LoadedCount(), 3);

    EXPECT_TRUE(prefetch.Take(files[2]).has_value()); // the first two are passed over
    ASSERT_TRUE(LoadedSoon(prefetch, 6));
    QThread::msleep(50);
    EXPECT_EQ(prefetch.LoadedCount(), 6);
    EXPECT_FALSE(prefetch.Take(files[0]).has_value()) << "dropped when passed over";

    limits.FilesAhead = 8;
    limits.BytesAhead = 1; // one file at a time
    TInkoryLinesPrefetch bytes(files, limits);
    ASSERT_TRUE(LoadedSoon(bytes, 1));
    QThread::msleep(50);
    EXPECT_LE(bytes.LoadedCount(), limits.Threads) << "each thread may start one before it knows its size";
    EXPECT_TRUE(bytes.Take(files[0]).has_value());
}

// Cancelling stops the loads under way, starts no more and answers nothing after.
TEST_F(TPrefetchTest, CancelStopsTheLoadsAndFreesTheTexts)
{
    QStringList files;
    const QByteArray big = ManyLines(400000); // about 16 MB each
    for (int i = 0; i < 4; ++i)
        files.append(File(QStringLiteral("big%1.txt").arg(i), big));
    TInkoryPrefetchLimits limits;
    limits.Threads = 1;
    limits.MaxFileBytes = qint64(big.size());
    TInkoryLinesPrefetch prefetch(files, limits);
    prefetch.Cancel();
    EXPECT_LE(prefetch.LoadedCount(), 1);
    for (const QString& file : files)
        EXPECT_FALSE(prefetch.Take(file).has_value());
}
