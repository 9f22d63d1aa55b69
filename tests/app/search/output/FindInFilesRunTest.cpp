/*
 * Runs whole searches over real files in a temporary folder and checks the output tab, the status
 * text and the progress steps they leave. The fixture builds an output on a tab widget and a run
 * that reports into that output. A test starts the run, handles events until it stops, then reads
 * the tab's tree model. A search of a text handed to Start finishes inside that call and needs no
 * event handling.
 */
#include "app/search/output/FindInFilesRun.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTreeModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FindInFilesRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before UseIni changes, so that TearDown puts back the values from before the
        // test.
        FSaved = AppParams;
        AppParams.UseIni = false;
        OptionsContainer()->NoIni();
        FOutput = std::make_unique<TOutput>(&FPages);
        FRun = std::make_unique<TFindInFilesRun>(FOutput.get());
        FRun->OnFinished = [this] { ++FFinished; };
        for (int i = 0; i < 30; ++i) {
            // Padding to two digits makes name order equal number order: f02 sorts before f10, f2
            // would not.
            QFile file(FDir.filePath(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("one needle\ntwo needle\n");
        }
    }
    void TearDown() override
    {
        // The run was built with a bare pointer to the output, so it has to go first.
        FRun.reset();
        FOutput.reset();
        AppParams = FSaved;
    }

    TFindInFilesOptions Options(const QString& AFindWhat) const
    {
        TFindInFilesOptions options;
        options.FindWhat = AFindWhat;
        options.Directories = FDir.path();
        options.FileType = "*.txt";
        return options;
    }

    // Handles this thread's events until the run stops. After ten seconds it returns silently with
    // the run still going, and the caller's checks are what fail.
    void WaitForEnd()
    {
        QElapsedTimer timer;
        timer.start();
        while (FRun->Running() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    QTabWidget FPages;
    std::unique_ptr<TOutput> FOutput;
    std::unique_ptr<TFindInFilesRun> FRun;
    int FFinished = 0;
};

} // namespace

TEST_F(FindInFilesRunTest, RunEndsWithTotalsOrNotFound)
{
    OptionsContainer()->SetOutputShowResultCount(true);
    EXPECT_EQ(TFindInFilesRun::FileCount(Options("needle")), 30);
    ASSERT_TRUE(FRun->Start(Options("needle")));
    // No events are handled between the two calls, so the first run still counts as running and
    // the second is turned down.
    EXPECT_FALSE(FRun->Start(Options("again"))); // one run at a time
    WaitForEnd();
    EXPECT_EQ(FFinished, 1);
    EXPECT_FALSE(FOutput->ProcessingTabSheet());
    TOutputTreeModel* model = FOutput->Tab(0)->Model;
    // Lines count hits, 30 files times 2, while roots count top-level rows, where the hits of one
    // file share a row.
    EXPECT_EQ(model->LineCount(), 60);
    ASSERT_EQ(model->RootCount(), 32); // 30 files, a blank line and the totals
    EXPECT_TRUE(model->RootRec(31).Filename.startsWith("60 occurence(s) have been found in "));

    ASSERT_TRUE(FRun->Start(Options("absent")));
    WaitForEnd();
    model = FOutput->Tab(0)->Model; // the first result tab was reused
    EXPECT_EQ(model->RootRec(0).Filename, "Cannot find the string ''absent''");
}

TEST_F(FindInFilesRunTest, ClosingTheRunningTabCancelsWithoutTotals)
{
    FOutput->OnAskYesOrNo = [](const QString&) { return true; };
    FRun->ThreadCount = 1;
    bool closed = false;
    // Closes the tab from inside the run's own callback, while the search is under way. The flag
    // keeps later steps from closing again; a refused Close leaves it false and is tried again at
    // the next step.
    FRun->OnProgressStep = [&](int) {
        if (!closed)
            closed = FOutput->Close(0);
    };
    ASSERT_TRUE(FRun->Start(Options("needle")));
    WaitForEnd();
    EXPECT_TRUE(closed);
    EXPECT_EQ(FFinished, 1);
    EXPECT_EQ(FOutput->TabCount(), 0);
    EXPECT_FALSE(FOutput->ProcessingTabSheet());
}

TEST_F(FindInFilesRunTest, CurrentFileIsSearchedAtOnce)
{
    TFindInFilesOptions options = Options("b");
    QString status;
    FRun->OnStatusText = [&](const QString& AText) { status = AText; };
    // The text comes in as an argument, so no file /doc.txt has to exist. "b" is in both "abc" and
    // "b", which gives the two hits.
    ASSERT_TRUE(FRun->Start(options, true, "/doc.txt", "abc\nb"));
    EXPECT_FALSE(FRun->Running());
    TOutputTreeModel* model = FOutput->Tab(0)->Model;
    EXPECT_EQ(model->LineCount(), 2);
    EXPECT_TRUE(status.startsWith("2 occurence(s)"));
    EXPECT_TRUE(FOutput->Tab(0)->Search.SearchInCurrentFile);
}

// Without the count in the tab, the status bar is the only place that tells the run ended.
TEST_F(FindInFilesRunTest, ARunWithoutHitsReportsItsTotalsInTheStatusBar)
{
    QString status = "<none>";
    FRun->OnStatusText = [&](const QString& AText) { status = AText; };
    ASSERT_TRUE(FRun->Start(Options("absent"), true, "/doc.txt", "abc"));
    EXPECT_TRUE(status.startsWith("0 occurence(s) have been found in ")) << status.toStdString();
    EXPECT_EQ(FOutput->Tab(0)->Model->RootRec(0).Filename, "Cannot find the string ''absent''");
}

TEST_F(FindInFilesRunTest, OpenFilesWithNoNamedDocumentSearchNoFolderAlsoOnRefresh)
{
    TFindInFilesOptions options = Options("needle");
    // The folder still holds 60 hits, so falling back to Directories would fill the tab instead of
    // leaving the one not-found row.
    options.UseFileList = true; // all open files, none of them named
    ASSERT_TRUE(FRun->Start(options));
    WaitForEnd();
    TOutputTreeModel* model = FOutput->Tab(0)->Model;
    ASSERT_EQ(model->RootCount(), 1);
    EXPECT_EQ(model->RootRec(0).Filename, "Cannot find the string ''needle''");

    // The options are rebuilt from what the tab stored. Losing UseFileList there would turn the
    // empty list into a folder search.
    const TFindInFilesOptions again = TFindInFilesRun::OptionsOf(FOutput->Tab(0)->Search);
    EXPECT_TRUE(again.UseFileList);
    EXPECT_TRUE(again.Files.isEmpty());
}

// The progress bar's end is counted beside the search: it must be the number of files
// the run takes up, whatever the masks, folders and links.
TEST_F(FindInFilesRunTest, FileCountIsTheNumberOfFilesTheRunTakesUp)
{
    for (const char* name : { "sub/a.cpp", "sub/b.txt", "sub/deeper/c.txt", "sub/deeper/d.h", "other/e.txt" }) {
        const QString path = FDir.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("needle\n");
    }
    ASSERT_TRUE(QFile::link(FDir.path(), FDir.filePath("sub/loop")));
    ASSERT_TRUE(QFile::link(FDir.filePath("other"), FDir.filePath("alias")));
    int steps = 0;
    FRun->OnProgressStep = [&](int ASteps) { steps += ASteps; };
    // Each folder of the list is walked on its own: "alias" again after "sub" led back
    // to the root and on to "other".
    struct Case {
        const char* Masks;
        bool Recursive;
        QString Directories;
        // Files over the whole folder list. In the last case "sub" gives b.txt and c.txt, and its
        // loop adds the 30 root files and e.txt, making 33; walking "alias" then takes e.txt once
        // more, 34.
        int Expected;
    } cases[] = {
        { "*.txt", true, FDir.path(), 33 },
        { "*.*", true, FDir.path(), 35 },
        { "*.cpp;*.h", true, FDir.path(), 2 },
        { "*.txt", false, FDir.path(), 30 },
        { "*.txt", true, FDir.filePath("sub") + u';' + FDir.filePath("alias"), 34 },
    };
    for (const Case& c : cases) {
        TFindInFilesOptions options = Options("needle");
        options.FileType = QString::fromLatin1(c.Masks);
        options.IncludeSubdirectories = c.Recursive;
        options.Directories = c.Directories;
        steps = 0;
        ASSERT_TRUE(FRun->Start(options));
        WaitForEnd();
        // Compared with a fixed number first, since the count and the run could agree on the same
        // wrong one.
        EXPECT_EQ(steps, c.Expected) << c.Masks << " " << qPrintable(c.Directories);
        EXPECT_EQ(TFindInFilesRun::FileCount(options), steps) << c.Masks << " " << qPrintable(c.Directories);
    }
}

// A search with many hits, through the workers and the gathering of their lines, reaches
// the tab whole and in the list's order, grouped under its files or one line a row.
TEST_F(FindInFilesRunTest, LargeSearchOfAFileListReachesItsTabWholeAndInOrder)
{
    constexpr int Files = 12;
    constexpr int Lines = 4000;
    QStringList names;
    // 7 and 12 share no factor, so each name comes up once: 0, 7, 2, 9, 4, 11 and so on.
    for (int f = 0; f < Files; ++f) {
        // Listed against their names' order, which the tab must keep.
        const QString path = FDir.filePath(QStringLiteral("big/%1.log").arg((f * 7) % Files));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int l = 0; l < Lines; ++l)
            file.write(QByteArray::number(l) + " needle\n");
        names.append(path);
    }
    for (bool grouped : { true, false }) {
        OptionsContainer()->SetOutputGroupResultsByFile(grouped);
        TFindInFilesOptions options = Options("needle");
        options.UseFileList = true;
        // The .log names do not fit the "*.txt" mask, which must not filter a file list.
        options.Files = names;
        ASSERT_TRUE(FRun->Start(options, false, QString(), QString(), FOutput->AddTreeView({}, true)));
        WaitForEnd();
        const TOutputTreeModel* model = FOutput->Tab(FOutput->TabCount() - 1)->Model;
        ASSERT_EQ(model->LineCount(), Files * Lines) << "grouped " << grouped;
        int at = 0;
        for (int r = 0; r < model->RootCount() && at < Files * Lines; ++r) {
            const int children = grouped ? model->ChildCount(r) : 1;
            for (int c = 0; c < children; ++c, ++at) {
                const TOutputRec rec = grouped ? model->ChildRec(r, c) : model->RootRec(r);
                ASSERT_EQ(rec.Filename, names[at / Lines]) << "grouped " << grouped << " line " << at;
                ASSERT_EQ(rec.Line, at % Lines) << "grouped " << grouped;
                ASSERT_EQ(rec.Text, QString::number(at % Lines) + QStringLiteral(" needle"));
            }
        }
        EXPECT_EQ(at, Files * Lines);
    }
}
