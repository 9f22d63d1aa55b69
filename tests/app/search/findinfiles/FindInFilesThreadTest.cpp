#include "app/search/findinfiles/FindInFilesThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void Write(const QString& APath, const QByteArray& AText)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AText);
}

// A small tree: nested folders, a file the masks leave out, a dangling link that cannot
// be read, and a link back to the root that must not loop.
class FindInFilesTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        Write(Path("a.txt"), "needle one\nnothing\nneedle needle\n");
        Write(Path("sub/b.txt"), "no match here\n");
        Write(Path("sub/deeper/c.txt"), "a needle\n");
        Write(Path("sub/skip.bin"), "needle\n");
        ASSERT_EQ(symlink("missing-target.txt", Path("sub/broken.txt").toLocal8Bit().constData()), 0);
        ASSERT_EQ(symlink(FDir.path().toLocal8Bit().constData(), Path("sub/loop").toLocal8Bit().constData()), 0);
    }

    QString Path(const QString& AName) const { return FDir.filePath(AName); }

    TFindInFilesOptions Options() const
    {
        TFindInFilesOptions options;
        options.FindWhat = "needle";
        options.FileType = "*.txt";
        options.Directories = FDir.path();
        return options;
    }

    struct TRun {
        TFindInFilesLines Lines;
        int Steps = 0;
        int Terminations = 0;
        int Count = 0;
    };

    // Runs the search to its end on the event loop of this thread.
    TRun Run(const TFindInFilesOptions& AOptions, int AThreads, std::function<bool()> ACancel = {})
    {
        TRun run;
        TFindInFilesThread thread(AOptions);
        thread.SetThreadCount(AThreads);
        thread.OnProgressBarStep = [&](QObject*, int ASteps) { run.Steps += ASteps; };
        thread.OnAddTreeViewLines = [&](QObject*, const TFindInFilesHitList& AList) {
            for (const TFindInFilesHits& hits : AList) {
                const TFindInFilesLines lines = hits.Lines();
                run.Lines.insert(run.Lines.end(), lines.begin(), lines.end());
            }
        };
        thread.OnTerminate = [&](QObject*) { ++run.Terminations; };
        thread.OnCancelSearch = std::move(ACancel);
        thread.Start();
        QElapsedTimer timer;
        timer.start();
        while (!thread.Finished() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        run.Count = thread.Count();
        return run;
    }

    static QStringList Describe(const TFindInFilesLines& ALines, const QString& ARoot)
    {
        QStringList result;
        for (const TFindInFilesLine& line : ALines)
            result.append(QStringLiteral("%1:%2:%3:%4")
                              .arg(QDir(ARoot).relativeFilePath(line.Filename))
                              .arg(line.Line)
                              .arg(line.Character)
                              .arg(line.Line < 0 ? line.Text.left(4) : line.Text));
        return result;
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(FindInFilesTree, WalkSearchesMatchingFilesAndReportsUnreadableOnes)
{
    const TRun run = Run(Options(), 2);
    QStringList lines = Describe(run.Lines, FDir.path());
    lines.sort();
    // The dangling link is a file of the walk that cannot be loaded: one message line
    // that names it.
    EXPECT_EQ(lines,
        (QStringList { ":-1:0:File", "a.txt:0:1:needle one", "a.txt:2:1:needle needle", "a.txt:2:8:needle needle",
            "sub/deeper/c.txt:0:3:a needle" }));
    const auto message = std::find_if(run.Lines.begin(), run.Lines.end(), [](auto& L) { return L.Line == -1; });
    ASSERT_NE(message, run.Lines.end());
    EXPECT_EQ(message->Text, "File " + Path("sub/broken.txt") + " access error.");
    EXPECT_EQ(run.Count, 4);
    EXPECT_EQ(run.Steps, 4); // a.txt, b.txt, c.txt and the broken link; the loop is not followed twice
    EXPECT_EQ(run.Terminations, 1);
}

// The default mask "*.*" takes every file, also those without an extension (as many
// files here have: README, headers of the C++ library).
TEST_F(FindInFilesTree, TheEveryFileMasksTakeNamesWithoutAnExtension)
{
    Write(Path("sub/README"), "needle\n");
    for (const char* mask : { "*.*", "*" }) {
        SCOPED_TRACE(mask);
        TFindInFilesOptions options = Options();
        options.FileType = QString::fromLatin1(mask);
        const TRun run = Run(options, 2);
        QStringList files;
        for (const TFindInFilesLine& line : run.Lines)
            if (line.Line >= 0)
                files.append(QDir(FDir.path()).relativeFilePath(line.Filename));
        files.removeDuplicates();
        files.sort();
        EXPECT_EQ(files, (QStringList { "a.txt", "sub/README", "sub/deeper/c.txt", "sub/skip.bin" }));
    }
}

TEST_F(FindInFilesTree, OneThreadAndManyGiveTheSameTab)
{
    // Spread over folders, which the walk reads side by side with several threads.
    for (int i = 0; i < 40; ++i)
        Write(Path(QStringLiteral("many/g%1/d%2/f%2.txt").arg(i % 5).arg(i, 2, 10, QLatin1Char('0'))),
            QByteArray("x\n").repeated(i) + "needle\n");
    const TRun one = Run(Options(), 1);
    const TRun many = Run(Options(), 6);
    EXPECT_EQ(Describe(one.Lines, FDir.path()), Describe(many.Lines, FDir.path()));
    EXPECT_EQ(one.Count, many.Count);
    EXPECT_EQ(one.Count, 44);
}

TEST_F(FindInFilesTree, ScopesThatFindNoFiles)
{
    TFindInFilesOptions missing = Options();
    missing.Directories = Path("gone") + ";;" + Path("also-gone");
    EXPECT_TRUE(Run(missing, 2).Lines.empty());

    // An empty list of open files searches nothing, never the folders.
    TFindInFilesOptions noFiles = Options();
    noFiles.UseFileList = true;
    const TRun run = Run(noFiles, 2);
    EXPECT_TRUE(run.Lines.empty());
    EXPECT_EQ(run.Terminations, 1);

    TFindInFilesOptions flat = Options();
    flat.IncludeSubdirectories = false;
    EXPECT_EQ(Run(flat, 2).Count, 3);
}

TEST_F(FindInFilesTree, FileListIsSearchedInItsOrder)
{
    TFindInFilesOptions options = Options();
    options.UseFileList = true;
    options.Files = { Path("sub/deeper/c.txt"), Path("sub/skip.bin"), Path("a.txt") };
    EXPECT_EQ(Describe(Run(options, 3).Lines, FDir.path()),
        (QStringList { "sub/deeper/c.txt:0:3:a needle", "sub/skip.bin:0:1:needle", "a.txt:0:1:needle one",
            "a.txt:2:1:needle needle", "a.txt:2:8:needle needle" }));
}

TEST_F(FindInFilesTree, CancelStopsTheRunAndEndsOnce)
{
    for (int i = 0; i < 200; ++i)
        Write(Path(QStringLiteral("many/f%1.txt").arg(i)), "needle\n");
    std::atomic<int> asked { 0 };
    const TRun run = Run(Options(), 4, [&] { return ++asked > 20; });
    EXPECT_LT(run.Steps, 200);
    EXPECT_LT(int(run.Lines.size()), 200);
    EXPECT_EQ(run.Terminations, 1);

    // Destroying a running search stops it without calling any event.
    int calls = 0;
    {
        TFindInFilesThread thread(Options());
        thread.OnAddTreeViewLines = [&](QObject*, const TFindInFilesHitList&) { ++calls; };
        thread.OnTerminate = [&](QObject*) { ++calls; };
        thread.Start();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
