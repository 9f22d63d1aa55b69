/*
 * Exercises the output panel as a whole: hits and messages becoming tree nodes, clipboard text,
 * closing tabs during a search, saving and restoring, bookmarks, the loading dialog and the dark
 * skin. A test that fills a tab opens it with AddTreeView, switches processing on and then hands
 * over lines, in that order, because lines given while nothing is processed are dropped. Results
 * are read from the tab's tree model, from the panel's own queries or from files in the fixture's
 * folder.
 */
#include "app/search/output/Output.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/OutputFile.h"
#include "app/search/output/OutputTreeModel.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "platform/runtime/Color.h"
#include "tests/app/search/output/OutputFixture.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class OutputPanel : public TOutputFixture<> {
protected:
    void SetUp() override
    {
        TOutputFixture<>::SetUp();
        // Answers the panel's question with FAnswer in place of a dialog and counts it, so that a
        // test can check both the effect of the reply and that the question was asked.
        FOutput->OnAskYesOrNo = [this](const QString&) {
            ++FQuestions;
            return FAnswer;
        };
    }

    TOutputSearch Search(const QString& AFindWhat) const
    {
        TOutputSearch search;
        search.FindWhat = AFindWhat;
        return search;
    }

    // ALine counts from 0 while captions count from 1, so Hit("/b.txt", 1) is shown as "b.txt
    // (2)". The character counts from 1: in "a needle" the match starts at 3 and is 6 long.
    static TFindInFilesLine Hit(const QString& AFile, int ALine, const QString& AText = "a needle")
    {
        return { AFile, ALine, 3, AText, "needle", 6 };
    }
    // Unlike a hit, a message has no file name and carries -1 as its line.
    static TFindInFilesLine Message(const QString& AText) { return { QString(), -1, 0, AText, QString(), 0 }; }

    TOutputTreeModel* Model(int ATab) const { return FOutput->Tab(ATab)->Model; }

    bool FAnswer = true;
    int FQuestions = 0;
};

} // namespace

TEST_F(OutputPanel, GroupedAndFlatTreesHoldLinesAndMessages)
{
    QTreeView* tree = FOutput->AddTreeView(Search("needle"));
    FOutput->AddTreeViewLines(tree, { Hit("/a.txt", 0) }); // not processing: ignored
    EXPECT_EQ(Model(0)->RootCount(), 0);

    FOutput->SetProcessingTabSheet(true);
    FOutput->AddTreeViewLines(tree, { Hit("/a.txt", 0), Hit("/a.txt", 2) });
    FOutput->AddTreeViewLines(tree, { Hit("/a.txt", 5), Message("File /x access error."), Hit("/b.txt", 1) });
    // The second batch goes on under the file node of the first, so 2 and 1 hits make "/a.txt
    // [3]". The message and /b.txt follow as roots 1 and 2.
    ASSERT_EQ(Model(0)->RootCount(), 3);
    EXPECT_EQ(Model(0)->Caption(Model(0)->index(0, 0)), "/a.txt [3]");
    EXPECT_EQ(Model(0)->RootLevel(1), olMessage);
    // This is the first child of root 2. A child shows the bare file name because its parent has
    // the path, while a root line in the flat tree below shows the whole path.
    EXPECT_EQ(Model(0)->Caption(Model(0)->index(0, 0, Model(0)->index(2, 0))), "b.txt (2): a needle");
    EXPECT_EQ(FPages.tabText(0), "Search for 'needle'");
    EXPECT_EQ(FPages.count(), 2); // the button tab stays last

    // Without grouping every line is a root, and messages still show as message nodes.
    OptionsContainer()->SetOutputGroupResultsByFile(false);
    tree = FOutput->AddTreeView(Search("a&b"));
    EXPECT_EQ(FPages.count(), 2); // the first result tab is reused
    // The ampersand is doubled because Qt takes a single one in a tab caption as the mark of a
    // shortcut key.
    EXPECT_EQ(FPages.tabText(0), "Search for 'a&&b'");
    FOutput->SetProcessingTabSheet(true);
    FOutput->AddTreeViewLines(tree, { Hit("/a.txt", 0), Message("Cannot find"), Hit("/a.txt", 1) });
    ASSERT_EQ(Model(0)->RootCount(), 3);
    EXPECT_EQ(Model(0)->RootLevel(1), olMessage);
    EXPECT_EQ(Model(0)->data(Model(0)->index(1, 0), Qt::CheckStateRole), QVariant()); // no check box
    EXPECT_EQ(Model(0)->flags(Model(0)->index(1, 0)) & Qt::ItemIsSelectable, Qt::NoItemFlags);
    EXPECT_EQ(Model(0)->Caption(Model(0)->index(0, 0)), "/a.txt (1): a needle");
}

TEST_F(OutputPanel, ClipboardTextAndSelectedLine)
{
    QTreeView* tree = FOutput->AddTreeView(Search("needle"));
    FOutput->SetProcessingTabSheet(true);
    FOutput->AddTreeViewLines(tree, { Hit("/d/a.txt", 0), Hit("/d/a.txt", 2), Hit("/d/b.txt", 4) });
    EXPECT_EQ(FOutput->ClipboardText(false),
        "/d/a.txt\r\na.txt 1: a needle\r\na.txt 3: a needle\r\n/d/b.txt\r\nb.txt 5: a needle\r\n");
    Model(0)->setData(Model(0)->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    OptionsContainer()->SetOutputShowOnlyLineNumbers(false);
    EXPECT_EQ(FOutput->ClipboardText(true), "/d/b.txt\r\nb.txt (5, 3): a needle\r\n");

    QString file, text;
    int line = 0, character = 0;
    EXPECT_FALSE(FOutput->SelectedLine(file, line, character, text)); // nothing selected
    tree->selectionModel()->select(
        Model(0)->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(FOutput->SelectedLine(file, line, character, text)); // a file node
    tree->selectionModel()->select(
        Model(0)->index(0, 0, Model(0)->index(1, 0)), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(FOutput->SelectedLine(file, line, character, text));
    EXPECT_EQ(file, "/d/b.txt");
    // The stored line is returned, counted from 0, and not the 5 that the caption shows.
    EXPECT_EQ(line, 4);
    EXPECT_EQ(character, 3);

    QStringList opened;
    FOutput->OnOpenAll = [&](const QStringList& ANames) { opened = ANames; };
    // Passing true limits the call to checked files, so /d/a.txt, unchecked above, is left out.
    FOutput->OpenFiles(true);
    EXPECT_EQ(opened, QStringList { "/d/b.txt" });
}

TEST_F(OutputPanel, ClosingTheRunningTabAsksAndCancelsFirst)
{
    QTreeView* first = FOutput->AddTreeView(Search("one"), true);
    FOutput->AddTreeView(Search("two"), true);
    // Tab 0 is made current before processing starts, and it is then the tab whose closing asks.
    FPages.setCurrentIndex(0);
    FOutput->SetProcessingTabSheet(true);

    FAnswer = false;
    EXPECT_FALSE(FOutput->Close(0));
    EXPECT_EQ(FOutput->TabCount(), 2);
    // Answering No leaves the search running, so no cancel is requested.
    EXPECT_FALSE(FOutput->CancelSearch());

    // Close selected asks as well, and keeps the running tab on No.
    FOutput->OnSelectTabs = [](const TListEntries&, QList<int>& AChosen) {
        AChosen = { 0, 1 };
        return true;
    };
    FOutput->CloseSelected();
    // Both tabs were chosen, but only the idle one is gone. The second question, after the one
    // from Close, was for the running tab.
    EXPECT_EQ(FOutput->TabCount(), 1);
    EXPECT_EQ(FQuestions, 2);

    FAnswer = true;
    EXPECT_TRUE(FOutput->Close(0));
    EXPECT_TRUE(FOutput->CancelSearch());
    EXPECT_EQ(FOutput->TabCount(), 0);
    // A late batch for the closed tree reaches nothing.
    FOutput->AddTreeViewLines(first, { Hit("/a.txt", 0) });
    // The end of processing also clears the cancel request, so that it does not carry over to a
    // later search.
    FOutput->SetProcessingTabSheet(false);
    EXPECT_FALSE(FOutput->CancelSearch());
}

TEST_F(OutputPanel, OutputFileRestoresEveryTab)
{
    for (const char* what : { "one", "two" }) {
        QTreeView* tree = FOutput->AddTreeView(Search(what), true);
        FOutput->SetProcessingTabSheet(true);
        FOutput->AddTreeViewLines(tree, { Message("first a message"), Hit(QStringLiteral("/%1.txt").arg(what), 1) });
    }
    // A text output tab is added to see how a tab without search results fares: three tabs are
    // written and two are read back.
    FOutput->AddOutput("Tool");
    FOutput->SetProcessingTabSheet(false);
    const QString path = FDir.filePath("test.out");
    ASSERT_TRUE(FOutput->WriteOutputFile(path));

    QTabWidget pages;
    TOutput restored(&pages);
    restored.ReadOutputFile(path);
    ASSERT_EQ(restored.TabCount(), 2); // every block its own tab, separate tabs off or not
    EXPECT_EQ(restored.Tab(0)->Search.FindWhat, "one");
    // LineCount counts hits and not messages.
    EXPECT_EQ(restored.Tab(1)->Model->LineCount(), 1);
    // The message stood before the hit in the saved tab, yet the first root read back is the file
    // node.
    EXPECT_EQ(restored.Tab(1)->Model->RootRec(0).Filename, "/two.txt");

    // With saving switched off, writing still succeeds but removes the earlier file, so that old
    // tabs cannot be read back from it.
    OptionsContainer()->SetOutputSaveTabs(false);
    ASSERT_TRUE(FOutput->WriteOutputFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

// A line is stored as the tab shows it (a match far into a long line moved near the
// start, a long text cut): read back, it shows the same text with the match in place.
TEST_F(OutputPanel, RestoredLinesShowWhatTheyShowedBefore)
{
    // The match follows 289 other characters, so it starts at character 290, counted from 1.
    const QString far = QString(289, u'x') + "needle" + QString(100, u'y');
    const QString longFromStart = "a needle" + QString(300, u'z');
    QTreeView* tree = FOutput->AddTreeView(Search("needle"), true);
    FOutput->SetProcessingTabSheet(true);
    FOutput->AddTreeViewLines(
        tree, { { "/far.txt", 1, 290, far, "needle", 6 }, { "/near.txt", 2, 3, longFromStart, "needle", 6 } });
    FOutput->SetProcessingTabSheet(false);
    // Gathers roots and children and keeps only the hits, as file, character and text, so that two
    // models can be compared by what they show.
    const auto shown = [](const TOutputTreeModel* AModel) {
        QList<TOutputRec> recs;
        for (int r = 0; r < AModel->RootCount(); ++r) {
            recs.append(AModel->RootRec(r));
            for (int c = 0; c < AModel->ChildCount(r); ++c)
                recs.append(AModel->ChildRec(r, c));
        }
        QStringList lines;
        for (const TOutputRec& rec : recs)
            if (rec.Level == olResult)
                lines.append(QStringLiteral("%1 %2 %3").arg(rec.Filename).arg(rec.TextCharacter).arg(rec.Text));
        return lines;
    };
    const QStringList before = shown(Model(0));
    ASSERT_EQ(before.size(), 2);
    // Ten characters are kept before the match, which moves it from character 290 to 11.
    EXPECT_TRUE(before[0].startsWith("/far.txt 11 xxxxxxxxxxneedle")) << before[0].toStdString();
    const QString path = FDir.filePath("test.out");
    ASSERT_TRUE(FOutput->WriteOutputFile(path));

    QTabWidget pages;
    TOutput restored(&pages);
    restored.ReadOutputFile(path);
    ASSERT_EQ(restored.TabCount(), 1);
    EXPECT_EQ(shown(restored.Tab(0)->Model), before);
}

TEST_F(OutputPanel, BookmarksOfMissingFilesAreHiddenAndKept)
{
    const QString present = FDir.filePath("present.txt");
    // The file only has to exist, so opening it for writing and leaving it empty is enough.
    QFile(present).open(QIODevice::WriteOnly);
    const QString bookmarks = FDir.filePath("test.bookmarks");
    {
        // The inner block closes the file, which flushes its contents before they are read below.
        QFile file(bookmarks);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The second field is the line, here 4. The text is all that follows the fourth semicolon,
        // so semicolons of its own must survive.
        file.write(QStringLiteral("[Bookmarks_b]\nFilename=%1\n0=1;4;2;1;text; with; semicolons\n"
                                  "[Bookmarks_a]\nFilename=/gone/missing.txt\n0=0;1;1;0;lost\n")
                       .arg(present)
                       .toUtf8());
    }
    const QByteArray before = [&] {
        QFile file(bookmarks);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    FOutput->ShowBookmarks(bookmarks);
    ASSERT_EQ(FOutput->TabCount(), 1);
    TOutputTreeModel* model = Model(0);
    // Only the bookmark of the existing file gets a node.
    ASSERT_EQ(model->RootCount(), 1);
    EXPECT_EQ(model->RootRec(0).Line, 4);
    EXPECT_EQ(model->RootRec(0).Text, "text; with; semicolons");
    QFile file(bookmarks);
    file.open(QIODevice::ReadOnly);
    // The stored bookmarks must be the same byte for byte, so hiding the entry of a missing file
    // does not drop it.
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(OutputPanel, ReadingAnOutputFileThatTakesLongShowsPleaseWait)
{
    QTreeView* tree = FOutput->AddTreeView(Search("slow"), true);
    FOutput->SetProcessingTabSheet(true);
    FOutput->AddTreeViewLines(tree, { Hit(QStringLiteral("/a.txt"), 1), Hit(QStringLiteral("/b.txt"), 2) });
    FOutput->SetProcessingTabSheet(false);
    const QString path = FDir.filePath("wait.out");
    ASSERT_TRUE(FOutput->WriteOutputFile(path));

    // A visible "Please wait" window while the file is read, found by a timer that can
    // only fire while the reading serves the interface.
    for (int delay : { 0, 60000 }) {
        QTabWidget pages;
        TOutput restored(&pages);
        // A delay of 0 lets the dialog appear at once, while 60000 is not reached when reading two
        // lines. The second round shows that a quick read stays without a dialog.
        restored.SetLoadingDialogDelay(delay);
        bool sawDialog = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->inherits("TProgressDialog"))
                    sawDialog = true;
        });
        // A timer with interval 0 fires on each pass of the event loop, so it can look even during
        // a short read.
        probe.start(0);
        restored.ReadOutputFile(path);
        probe.stop();
        ASSERT_EQ(restored.TabCount(), 1);
        EXPECT_EQ(restored.Tab(0)->Model->LineCount(), 2);
        EXPECT_EQ(sawDialog, delay == 0) << delay;
    }
}

TEST_F(OutputPanel, DarkSkinDarkensTreesAndTextOutput)
{
    TSkinManager* skin = SkinManager();
    skin->SetSkinName(TSkinManager::DefaultSkinName());
    skin->SetActive(true);
    skin->Apply();
    // The skin manager outlives this test, so the guard switches the skin off again even when an
    // ASSERT returns early.
    const auto restore = qScopeGuard([skin] {
        skin->SetActive(false);
        skin->Apply();
    });
    ASSERT_LT(skin->EditColor().lightness(), 100) << "the default skin is a dark one";

    QTreeView* tree = FOutput->AddTreeView(Search("needle"), false);
    EXPECT_EQ(tree->palette().color(QPalette::Base), skin->EditColor());
    EXPECT_EQ(tree->palette().color(QPalette::Text), skin->EditFontColor());

    // The text output follows the documents' colour theme, dark here as by default.
    OptionsContainer()->SetDefaultColor("Windows 11 Dark");
    TInkory* text = FOutput->AddOutput("Tool");
    ASSERT_TRUE(text);
    // QColor lightness runs from 0 to 255, so below 100 stands for a dark background and above 150
    // for a light text.
    EXPECT_LT(TColorToQColor(text->Colors()->EditorBackground()).lightness(), 100);
    EXPECT_LT(text->viewport()->palette().color(QPalette::Base).lightness(), 100);
    EXPECT_GT(TColorToQColor(text->Colors()->EditorForeground()).lightness(), 150);
}

// A large search handed over in batches, as its workers do, shows every hit once, under
// its file and in the order found, when the whole tree is expanded.
TEST_F(OutputPanel, EveryHitOfALargeSearchReachesItsTabInOrder)
{
    constexpr int Hits = 30000;
    constexpr int PerFile = 70; // files end inside batches and across them
    constexpr int PerBatch = 500;
    QTreeView* tree = FOutput->AddTreeView(Search("needle"));
    FOutput->SetProcessingTabSheet(true);
    // The 30000 hits make 60 batches. A batch of 500 holds 7 whole files and 10 hits more: file 7
    // starts at hit 490 and runs to 559, into the next batch.
    for (int first = 0; first < Hits; first += PerBatch) {
        TFindInFilesLines lines;
        for (int i = first; i < first + PerBatch; ++i)
            lines.push_back(Hit(QStringLiteral("/f%1.txt").arg(i / PerFile), i, QStringLiteral("needle %1").arg(i)));
        FOutput->AddTreeViewLines(tree, lines);
    }
    tree->expandAll();

    int hit = 0;
    int files = 0;
    bool inOrder = true;
    // indexBelow steps through rows as the view shows them and skips children of collapsed nodes,
    // which is why the tree is expanded first.
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index)) {
        const TOutputRec rec = Model(0)->RecOf(index);
        if (rec.Level == olFile) {
            // files is also the number expected next, so a repeated, missing or misplaced file
            // node clears inOrder.
            inOrder &= rec.Filename == QStringLiteral("/f%1.txt").arg(files++) && !index.parent().isValid();
            continue;
        }
        // Integer division finds the expected file node: hit 490 belongs under root 490 / 70 = 7.
        inOrder &= rec.Line == hit && rec.Text == QStringLiteral("needle %1").arg(hit)
            && index.parent().row() == hit / PerFile && tree->isExpanded(index.parent());
        // The first misplaced hit ends the walk, which avoids thousands of failures. As inOrder
        // stays false, a wrong file row is reported here with the next hit.
        if (!inOrder) {
            ADD_FAILURE() << "hit " << hit << " out of place";
            break;
        }
        ++hit;
    }
    EXPECT_EQ(hit, Hits);
    // The division rounds up to count the last, partly filled file: 30069 / 70 gives 429.
    EXPECT_EQ(files, (Hits + PerFile - 1) / PerFile);
    EXPECT_EQ(Model(0)->LineCount(), Hits);
}
