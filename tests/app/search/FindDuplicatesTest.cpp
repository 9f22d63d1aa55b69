/*
 * Writes small text files and checks which blocks of equal lines the duplicate finder reports for
 * them. Two files can be pictured as a table with the lines of the first against the lines of the
 * second, where a common block is a run along a diagonal. The options decide which diagonals are
 * scanned, how lines are prepared before comparing and how long a run has to be. Most checks look
 * at the text report, reduced to the starting lines in the first file; others look at the
 * progress, the line total or the collected file names.
 */
#include "app/search/FindDuplicates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FindDuplicatesTest : public ::testing::Test {
protected:
    QString Write(const QString& AName, const QStringList& ALines)
    {
        const QString path = FDir.filePath(AName);
        QDir().mkpath(QFileInfo(path).path());
        // The file is closed when this object leaves the scope, so its content is complete before
        // a finder reads it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ALines.join(u'\n').toUtf8() + '\n');
        return path;
    }
    QString Find(const QStringList& AFiles, const TFindDuplicatesOptions& AOptions = {})
    {
        TFindDuplicates finder(AFiles, AOptions);
        return finder.Execute();
    }
    // First-file line numbers of the reported blocks, in order.
    static QList<int> BlockStarts(const QString& AReport, const QString& AFirst)
    {
        QList<int> starts;
        for (const QString& line : AReport.split(u'\n'))
            if (line.startsWith(AFirst + QLatin1String(" (Line ")))
                starts.append(line.mid(AFirst.size() + 7).chopped(1).toInt());
        return starts;
    }
    QTemporaryDir FDir;
};

// Three different lines, so the block matches itself on one diagonal alone. It is long enough to
// be reported with the default options.
const QStringList Block { QStringLiteral("alpha = 1;"), QStringLiteral("beta = 2;"), QStringLiteral("gamma = 3;") };

} // namespace

TEST_F(FindDuplicatesTest, ReportFormatAndRunThatReachesTheEnd)
{
    const QString a = Write("a.txt", QStringList { "first line" } + Block);
    const QString b = Write("b.txt", QStringList { "other", "lines", "here" } + Block);
    // Line numbers count from 1: one line stands before the block in the first file and three in
    // the second, hence 2 and 4. The block ends with both files, so it has to be closed without a
    // differing line after it.
    EXPECT_EQ(Find({ a, b }),
        a + " (Line 2)\n" + b + " (Line 4)\nalpha = 1;\nbeta = 2;\ngamma = 3;\n\n\n");
}

TEST_F(FindDuplicatesTest, ScanDirections)
{
    // The block comes later in the first file than in the second.
    const QString later = Write("later.txt", QStringList { "one line", "two lines", "three" } + Block);
    const QString early = Write("early.txt", Block);
    TFindDuplicatesOptions options;
    EXPECT_EQ(Find({ later, early }, options), QString());
    options.ScanVertically = true;
    EXPECT_EQ(BlockStarts(Find({ later, early }, options), later), QList<int> { 4 });

    // On the main diagonal, both scans find it once.
    const QString same = Write("same.txt", Block);
    EXPECT_EQ(BlockStarts(Find({ early, same }, options), early), QList<int> { 1 });

    // Order: vertical diagonals first, then horizontal ones from the main diagonal outwards.
    const QString mixed1 = Write("m1.txt", Block + QStringList { "separator 1" } + Block);
    const QString mixed2 = Write("m2.txt", QStringList { "pad line 1" } + Block);
    EXPECT_EQ(BlockStarts(Find({ mixed1, mixed2 }, options), mixed1), (QList<int> { 5, 1 }));
}

TEST_F(FindDuplicatesTest, LinePreparation)
{
    TFindDuplicatesOptions options;
    options.IgnoreBlanks = false;
    options.IgnoreCase = false;
    // White space goes even with blanks not ignored; case counts only when asked.
    const QString a = Write("a.txt", { "alpha =  1;", "BETA = 2;", "gamma = 3;" });
    // "BETA" differs from "beta" here, which leaves single matching lines above and below it, too
    // short for a block.
    EXPECT_EQ(Find({ a, Write("b.txt", Block) }, options), QString());
    options.IgnoreCase = true;
    EXPECT_EQ(BlockStarts(Find({ a, Write("b.txt", Block) }, options), a), QList<int> { 1 });

    // A line shorter than the minimum cuts a block, even when both files have it.
    const QString cut1 = Write("c1.txt", { "alpha = 1;", "beta = 2;", "}", "gamma = 3;", "delta = 4;" });
    const QString cut2 = Write("c2.txt", { "alpha = 1;", "beta = 2;", "}", "gamma = 3;", "delta = 4;" });
    options.MinimumBlockSize = 3;
    EXPECT_EQ(Find({ cut1, cut2 }, options), QString());
    options.MinimumBlockSize = 2;
    EXPECT_EQ(BlockStarts(Find({ cut1, cut2 }, options), cut1), (QList<int> { 1, 4 }));

    // Lines whose characters share low bytes hash alike but are not equal.
    const QString latin = Write("l1.txt", { "value A1", "value A2", "value A3" });
    const QString other = Write("l2.txt", { "value \u01411", "value \u01412", "value \u01413" });
    EXPECT_EQ(Find({ latin, other }), QString());
}

TEST_F(FindDuplicatesTest, PairsInOrderAndTooFewFiles)
{
    const QString a = Write("a.txt", Block), b = Write("b.txt", Block), c = Write("c.txt", Block);
    EXPECT_EQ(Find({ a }), QString());
    EXPECT_EQ(Find({}), QString());
    const QString report = Find({ a, b, c });
    const qsizetype ab = report.indexOf(a + " (Line 1)\n" + b), ac = report.indexOf(a + " (Line 1)\n" + c),
                    bc = report.indexOf(b + " (Line 1)\n" + c);
    // indexOf gives -1 for a missing pair, so the chain of comparisons proves that all three pairs
    // are there as well as their order.
    EXPECT_TRUE(ab >= 0 && ab < ac && ac < bc) << report.toStdString();

    // A file that cannot be read does not shorten the progress: done and total still both end at
    // 3.
    TFindDuplicates finder({ a, FDir.filePath("missing.txt"), b }, {});
    std::atomic_bool cancel { false };
    qint64 lastDone = -1, total = -1;
    finder.Execute(&cancel, [&](qint64 ADone, qint64 ATotal) { lastDone = ADone, total = ATotal; });
    EXPECT_EQ(total, 3);
    EXPECT_EQ(lastDone, 3);
    // The same finder runs again, now with the flag set, and must not return the report of its
    // earlier run.
    cancel = true;
    EXPECT_EQ(finder.Execute(&cancel), QString());
}

TEST_F(FindDuplicatesTest, LargeRepetitiveFiles)
{
    // Every line equal: each diagonal is one block; no r x c table is needed for that.
    const QStringList same(3000, QStringLiteral("return value;"));
    const QString a = Write("a.txt", same), b = Write("b.txt", same);
    TFindDuplicatesOptions options;
    options.MinimumBlockSize = 2990;
    options.ScanVertically = true;
    TFindDuplicates finder({ a, b }, options);
    finder.Execute();
    // Diagonals -10 .. 10 are long enough: 21 blocks of 3000 - |d| lines.
    int expected = 0;
    // The sum is 21 * 3000 less twice 1 + 2 + ... + 10, that is 63000 - 110 = 62890. Overlapping
    // blocks count in full, so the total is far above the 3000 lines of a file.
    for (int d = -10; d <= 10; ++d)
        expected += 3000 - (d < 0 ? -d : d);
    EXPECT_EQ(finder.DuplicateLines(), expected);
}

TEST_F(FindDuplicatesTest, CollectFilesTakesWildcardMasks)
{
    Write("x/a.txt", { "a" });
    Write("x/b.cpp", { "b" });
    Write("x/sub/c.TXT", { "c" });
    Write("y/d.txt", { "d" });
    // Reduces paths to sorted names, so the order in which files are collected is not part of the
    // check.
    auto names = [](QStringList AFiles) {
        for (QString& f : AFiles)
            f = QFileInfo(f).fileName();
        AFiles.sort();
        return AFiles;
    };
    // The last folder does not exist and must simply add nothing.
    const QString folders = FDir.filePath("x") + ";" + FDir.filePath("y") + ";" + FDir.filePath("none");
    EXPECT_EQ(names(TFindDuplicates::CollectFiles(folders, "*.txt", true)), (QStringList { "a.txt", "c.TXT", "d.txt" }));
    EXPECT_EQ(names(TFindDuplicates::CollectFiles(folders, "*.txt", false)), (QStringList { "a.txt", "d.txt" }));
    // Several masks are separated like the folders, and a question mark stands for one character.
    // c.TXT is left out because subfolders are off, not because of its case.
    EXPECT_EQ(names(TFindDuplicates::CollectFiles(folders, "?.cpp;*.t?t", false)), (QStringList { "a.txt", "b.cpp", "d.txt" }));
    EXPECT_EQ(TFindDuplicates::CollectFiles(folders, "*.*", true).size(), 4);
    // A blank mask takes the same four files as "*.*".
    EXPECT_EQ(TFindDuplicates::CollectFiles(folders, " ", true).size(), 4);
}
