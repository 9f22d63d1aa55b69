/*
 * Checks how the editor manager notices files that changed, vanished or were replaced on disk, and
 * what it then does with the open document. Most tests open a file, alter it behind the editor's
 * back and call CheckFileDateTimes by hand, then look at the text, the tab caption and the number
 * of questions asked. Some call Refresh instead, to test the reload without the detection. The
 * last test calls neither and leaves the work to the file watcher.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSaveFile>

class TEditorPollTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        // Tabs in the background must be polled too: one test deletes the first file while the
        // second tab is active.
        OptionsContainer()->SetPollOnlyActiveFile(false);
    }
    // Rewrites the file and moves its time stamp by ASeconds (0 keeps the old one).
    static void Rewrite(const QString& APath, const QByteArray& AContent, int ASeconds = 5)
    {
        // Taken before the file is opened for writing, because truncating and writing change it.
        // Setting the new stamp relative to the old one makes the difference certain, even when
        // both writes fall within the clock's resolution.
        const QDateTime old = QFileInfo(APath).lastModified();
        QFile file(APath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AContent);
        ASSERT_TRUE(file.setFileTime(old.addSecs(ASeconds), QFileDevice::FileModificationTime));
    }
    // The text ends with a line break, so an editor shows one line more than ACount: Lines(3)
    // gives four, the last one empty.
    static QByteArray Lines(int ACount)
    {
        QByteArray text;
        for (int i = 0; i < ACount; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        return text;
    }
};

TEST_F(TEditorPollTest, AChangedFileIsNoticedByTimeOrSizeAndReloadedAfterTheQuestion)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 0);

    Rewrite(a, "two");
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 1);
    EXPECT_EQ(Text(0)->Text(), "two");
    EXPECT_FALSE(Text(0)->Modified());
    // The reload has to take over the new stamp, or the next poll would report the same change
    // again.
    EXPECT_EQ(Text(0)->FileDateTime(), QFileInfo(a).lastModified());

    // Going from three to five bytes under an unchanged stamp, this change can be found only by
    // its size.
    Rewrite(a, "three", 0); // same time, other size
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 2);
    EXPECT_EQ(Text(0)->Text(), "three");

    Edit(Text(0), "x"); // saved by the program itself: nothing to report
    Editor->Save();
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 2);
}

// A refused change counts as settled: the second poll sees the same file state and must stay
// quiet, while the old text remains.
TEST_F(TEditorPollTest, ACancelledQuestionKeepsTheTextAndIsNotAskedAgain)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    ReloadAnswer = false;
    Rewrite(a, "two");
    Editor->CheckFileDateTimes();
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 1);
    EXPECT_EQ(Text(0)->Text(), "one");
}

// Two rules apply to a document with unsaved edits. It is left out of the check unless
// ReloadModifiedFiles is on, and even with automatic reload set it is never replaced without a
// question.
TEST_F(TEditorPollTest, AModifiedDocumentIsPolledOnlyWhenAskedForAndAlwaysAsks)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Page(0)->FReloadAutomatically = true; // would reload without a question if unmodified
    Edit(Text(0), "mine ");
    Rewrite(a, "theirs");
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 0);
    EXPECT_EQ(Text(0)->Text(), "mine one");

    OptionsContainer()->SetReloadModifiedFiles(true);
    ReloadAnswer = false;
    // The change was made before the option was switched on, so the skipped poll must not have
    // recorded it as seen.
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 1);
    EXPECT_EQ(Text(0)->Text(), "mine one");
    EXPECT_TRUE(Text(0)->Modified());
}

// A modified document is not polled for changes by default, but its tab still says when
// its file is gone; a save writes the file again and the mark goes.
TEST_F(TEditorPollTest, AModifiedDocumentWhoseFileIsDeletedSaysSoOnItsTab)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Edit(Text(0), "mine ");
    QFile::remove(a);
    Editor->CheckFileDateTimes();
    // The tilde marks unsaved edits and the suffix reports the missing file, so both states show
    // at once.
    EXPECT_EQ(Captions()[0], "a.txt~ (deleted)");
    EXPECT_FALSE(Pages->tabToolTip(0).isEmpty());
    EXPECT_EQ(ReloadQuestions, 0);

    // Saving recreates the file from the editor's text and clears both marks.
    Editor->Save();
    EXPECT_EQ(ReadTestFile(a), "mine one");
    EXPECT_EQ(Captions()[0], "a.txt");
    EXPECT_TRUE(OverwriteQuestions.isEmpty()); // nothing of another program's to lose

    QFile::remove(a);
    Editor->CheckFileDateTimes(); // unmodified: marked modified and missing
    // Once the file exists again the deleted mark has to go, even though the poll before had
    // marked the document modified.
    File("a.txt", "back");
    Editor->CheckFileDateTimes();
    EXPECT_FALSE(Captions()[0].contains("deleted")) << Captions()[0].toStdString();
}

TEST_F(TEditorPollTest, AutomaticReloadNeedsNoQuestionAndWaitsForTheLastLineWhenSoSet)
{
    const QString a = File("log.txt", Lines(3));
    Editor->Open(a);
    Page(0)->FReloadAutomatically = true;
    Page(0)->FReloadAutomaticallyOnLastLine = true;
    Text(0)->SetTextPosition({ 1, 0 });
    Rewrite(a, Lines(5));
    Editor->CheckFileDateTimes();
    // Four lines are the old Lines(3) text. The change on disk stays pending rather than being
    // dropped, and the next poll picks it up.
    EXPECT_EQ(Text(0)->Lines()->Count(), 4); // not polled: the caret is not on the last line
    // Lines count from 0, so the last one is Count() - 1. After the reload there are six: five
    // written plus the empty one at the end.
    Text(0)->SetTextPosition({ 1, Text(0)->Lines()->Count() - 1 });
    Editor->CheckFileDateTimes();
    EXPECT_EQ(ReloadQuestions, 0);
    EXPECT_EQ(Text(0)->Lines()->Count(), 6);
}

TEST_F(TEditorPollTest, ADeletedFileMarksTheDocumentModifiedAndAnAtomicReplaceIsSeen)
{
    const QString a = File("a.txt", "one"), b = File("b.txt", "bee");
    Editor->Open(a);
    Editor->Open(b);
    QFile::remove(a);
    Editor->CheckFileDateTimes();
    // The editor now holds the sole copy of the text, so the document counts as modified although
    // nobody typed in it.
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_EQ(Captions()[0], "a.txt~ (deleted)");
    EXPECT_EQ(ReloadQuestions, 0);

    {
        QSaveFile file(b); // written beside, then renamed over the old file
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("replaced");
        ASSERT_TRUE(file.commit());
    }
    // Moves the stamp clearly ahead, so the replacement differs in time as well as in size.
    QFile(b).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    Editor->CheckFileDateTimes();
    EXPECT_EQ(Text(1)->Text(), "replaced");
}

TEST_F(TEditorPollTest, TheCaretKeepsItsDistanceFromTheEndInTheLowerHalf)
{
    // Expected is the caret line after the reload, counted from 0. ToEnd is the option that sends
    // the caret to the last line wherever it was.
    struct TCase {
        int OldLines, CaretLine, NewLines;
        bool ToEnd;
        int Expected;
    };
    const TCase cases[] = {
        { 100, 90, 120, false, 110 },
        { 100, 10, 120, false, 10 },
        { 100, 90, 5, false, 0 }, // shrank past the distance: first line
        { 100, 10, 5, false, 5 }, // the old line is gone: last line
        { 100, 10, 120, true, 120 },
    };
    for (const TCase& c : cases) {
        const QString a = File("c.txt", Lines(c.OldLines)); // the last break ends the last line
        Editor->Open(a);
        TInkory* text = Editor->GetActiveEditor();
        ASSERT_EQ(text->Lines()->Count(), c.OldLines + 1);
        OptionsContainer()->SetMoveCaretAtTheEndAfterReload(c.ToEnd);
        text->SetTextPosition({ 1, c.CaretLine });
        Rewrite(a, Lines(c.NewLines));
        // Reloads directly, without the poll, so neither time stamps nor questions affect the
        // caret result.
        Editor->Refresh(0, true);
        EXPECT_EQ(text->TextPosition().Line, c.Expected) << c.OldLines << " " << c.CaretLine << " " << c.NewLines;
        Editor->Close(0);
    }
}

// A file rewritten outside in another encoding comes back byte for byte: the next save
// writes its bytes, never U+FFFD for ones the old encoding could not decode.
TEST_F(TEditorPollTest, AReloadKeepsTheBytesOfAFileRewrittenInAnotherEncoding)
{
    // In the last row the new bytes would also be valid UTF-8, yet the document was opened as
    // Latin-1 and keeps that reading, so the text shows two characters for each pair. The first
    // row has to switch, because 0xE9 alone is not valid UTF-8.
    const struct {
        const char* Case;
        QByteArray Before, After;
        QString Text;
    } cases[] = {
        { "ASCII taken for UTF-8, now Latin-1", "cafe", "caf\xe9", QString::fromUtf8("caf\xc3\xa9") },
        { "UTF-8, still UTF-8", "caf\xc3\xa9", "na\xc3\xafve", QString::fromUtf8("na\xc3\xafve") },
        { "Latin-1 stays Latin-1 while the bytes fit", "caf\xe9", "\xc3\xa9t\xc3\xa9",
            QString::fromLatin1("\xc3\xa9t\xc3\xa9") },
    };
    for (const auto& c : cases) {
        const QString a = File("a.txt", c.Before);
        Editor->Open(a);
        Rewrite(a, c.After);
        Editor->Refresh(0, true);
        EXPECT_EQ(Text(0)->Text(), c.Text) << c.Case;
        Text(0)->SetTextPosition({ 0, 0 });
        // X is a single identical byte in these encodings, so the saved file must be X followed by
        // exactly the bytes written from outside.
        Edit(Text(0), "X");
        Editor->Save();
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "X" + c.After) << c.Case;
        Editor->Close(0);
    }
}

TEST_F(TEditorPollTest, AFailedReloadKeepsTheModifiedMarkAndTheOldStamp)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Edit(Text(0), "mine ");
    const QDateTime stamp = Text(0)->FileDateTime();
    QFile::remove(a);
    // A folder now sits at the file's path, so the path exists but reading it fails.
    QDir().mkdir(a); // cannot be read as a file any more
    Editor->Refresh(0, true);
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_TRUE(Captions()[0].endsWith('~'));
    // The stamp must not move on when nothing was read, or the document would claim to match a
    // state it never loaded.
    EXPECT_EQ(Text(0)->FileDateTime(), stamp);
    EXPECT_EQ(Text(0)->Text(), "mine one");
}

TEST_F(TEditorPollTest, NoPollWhileAnotherOperationIsBusy)
{
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Rewrite(a, "two");
    int polls = 0;
    // CloseAll asks about unsaved documents through this callback, so the poll inside it runs
    // while the close is still in progress. Answering mrNo lets the close continue without saving.
    Editor->Prompts().Lists.SaveChanges = [&](TDocumentList&) {
        Editor->CheckFileDateTimes(); // re-entered from inside a group close
        ++polls;
        return int(mrNo);
    };
    Edit(Text(0));
    Editor->CloseAll();
    // Proves that the callback really ran; without it, zero questions would say nothing.
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(ReloadQuestions, 0);
}

TEST_F(TEditorPollTest, TheWatcherStartsTheCheckAtOnceAndFollowsAReplacedFile)
{
    Window.show();
    Window.activateWindow();
    QElapsedTimer shown;
    shown.start();
    // The test needs the application to be active, which not every platform grants to a test
    // window. It waits up to a second and is skipped if that does not happen.
    while (QGuiApplication::applicationState() != Qt::ApplicationActive && shown.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        GTEST_SKIP() << "no active application on this platform";
    const QString a = File("a.txt", "one");
    Editor->Open(a);
    Editor->SetWatchFiles(true);
    // Two replacements are needed: a rename puts a new file at the path, and a watch tied to the
    // old one would miss the second change.
    for (const QByteArray& text : { QByteArray("two"), QByteArray("three") }) {
        QSaveFile file(a); // a rename over the watched file
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        ASSERT_TRUE(file.commit());
        QElapsedTimer wait;
        wait.start();
        // Only events are processed here and no check is called, so the new text can arrive only
        // through the watcher. The five seconds are an upper bound; the loop ends as soon as the
        // text matches.
        while (Text(0)->Text() != text && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(Text(0)->Text(), QString::fromLatin1(text));
    }
}
