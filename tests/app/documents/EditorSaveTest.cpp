/*
 * Checks saving: what reaches the disk, what happens to the modified mark and the caption, and
 * which questions come first. The tests open a real file, type into it through Edit, save, and
 * read the file back. Failures are provoked with a file size limit or a folder that blocks the
 * backup, and in those cases the old file and the modified mark must both remain. The dialogs are
 * answered by fixture fields, which also count or collect the questions.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/utils/Utils.h"
#include "tests/support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>

using TEditorSaveTest = TDocumentsTest;

TEST_F(TEditorSaveTest, SaveWritesTheFileAndClearsTheMark)
{
    const QString path = File("a.txt", "text");
    Editor->Open(path);
    // Without a text of its own, Edit types an "x" at the caret, so "text" becomes "xtext".
    Edit(Text(0));
    Editor->Save();
    EXPECT_EQ(ReadTestFile(path), "xtext");
    EXPECT_FALSE(Text(0)->Modified());
    EXPECT_EQ(Captions().first(), "a.txt");
    EXPECT_FALSE(Editor->ModifiedEditors());
}

TEST_F(TEditorSaveTest, AFailedWriteKeepsTheOldFileAndTheModifiedMark)
{
    const QString path = File("a.txt", "old text");
    Editor->Open(path);
    Edit(Text(0), QString(200, u'y'));
    {
        // The text is now 208 bytes, well over the 64 allowed, so the write must fail partway. The
        // inner block confines the limit to the save.
        TFileSizeLimit limit(64);
        Editor->Save();
    }
    // The old content survives just when the failed write never touches the target itself before
    // the new content is complete.
    EXPECT_EQ(ReadTestFile(path), "old text");
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_EQ(Captions().first(), "a.txt~");
    EXPECT_EQ(Errors.size(), 1);
}

// A write that the disk cuts short (here a size limit, as a disk filling up) names the
// system's reason: for a text buffered until the end and for one written straight through,
// for a save and for a hot copy.
TEST_F(TEditorSaveTest, AFailedWriteNamesTheSystemsReason)
{
    // EFBIG is the error the system reports when a write would pass the size limit.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const int length : { 200, 100000 }) {
        SCOPED_TRACE(length);
        // The list gathers over the whole test, and each round expects exactly two new messages.
        Errors.clear();
        const QByteArray old(length, 'y');
        const QString path = File(QStringLiteral("long%1.txt").arg(length), old);
        Editor->Open(path);
        Edit(Editor->GetActiveEditor());
        {
            // Half the old length, 100 or 50000 bytes, lets the write begin and then cuts it off.
            TFileSizeLimit limit(length / 2);
            Editor->Save();
            Editor->SaveAll(true);
        }
        EXPECT_EQ(ReadTestFile(path), old);
        ASSERT_EQ(Errors.size(), 2) << Errors.join('\n').toStdString();
        for (const QString& error : std::as_const(Errors)) {
            EXPECT_TRUE(error.contains(reason)) << error.toStdString();
            EXPECT_FALSE(error.contains("Unknown error")) << error.toStdString();
        }
    }
}

// Another program's work is never written over without a word: a save of a file changed
// outside since it was read or last saved asks; Cancel keeps both as they are.
TEST_F(TEditorSaveTest, ASaveOverAFileChangedOutsideAsksFirst)
{
    const QString path = File("a.txt", "theirs v1");
    Editor->Open(path);
    Edit(Text(0), "mine ");
    Editor->Save(); // unchanged outside: no question
    EXPECT_TRUE(OverwriteQuestions.isEmpty());
    EXPECT_EQ(ReadTestFile(path), "mine theirs v1");

    // The caret stands behind the "mine " typed before, so this goes in after it. That is why the
    // final text reads "mine more theirs v1".
    Edit(Text(0), "more ");
    File("a.txt", "theirs v2, longer");
    OverwriteAnswer = false;
    Editor->Save();
    ASSERT_EQ(OverwriteQuestions.size(), 1);
    EXPECT_TRUE(OverwriteQuestions[0].contains(path)) << OverwriteQuestions[0].toStdString();
    // Declining is neither a save nor a failure: the outside text stays, the document stays
    // modified, and no error is shown.
    EXPECT_EQ(ReadTestFile(path), "theirs v2, longer");
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_TRUE(Errors.isEmpty());

    OverwriteAnswer = true;
    Editor->Save();
    EXPECT_EQ(OverwriteQuestions.size(), 2);
    EXPECT_EQ(ReadTestFile(path), "mine more theirs v1");
    EXPECT_FALSE(Text(0)->Modified());
}

TEST_F(TEditorSaveTest, AFailedBackupLeavesTheDocumentUnwritten)
{
    OptionsContainer()->SetBackupActive(true);
    const QString path = File("a.txt", "old text");
    // The inner folder "in" keeps a.bak from being empty, so it cannot simply be removed to make
    // room for the backup file.
    QDir().mkpath(Dir.filePath("a.bak/in")); // the backup's name is taken by a folder
    Editor->Open(path);
    Edit(Text(0));
    QString name;
    // The result is false because the backup comes before the write. Going on without it would
    // replace the only copy of the old text.
    EXPECT_FALSE(Editor->SaveTabSheet(Page(0), false, QString(), name));
    EXPECT_EQ(ReadTestFile(path), "old text");
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(TEditorSaveTest, AnUnnamedDocumentAsksForANameAndACancelKeepsItUnsaved)
{
    TsTabSheet* page = Editor->New();
    Edit(page->FEditor);
    QString name;
    // SaveNames is still empty here, so the save dialog gives no name and counts as cancelled.
    EXPECT_FALSE(Editor->SaveTabSheet(page, false, QString(), name));
    EXPECT_EQ(SaveDialogs, 1);
    EXPECT_TRUE(page->FEditor->Modified());

    SaveNames = { Dir.filePath("named.txt") };
    EXPECT_TRUE(Editor->SaveTabSheet(page, false, QString(), name));
    // The chosen path comes back through the last parameter, and the same path goes to the top of
    // the reopen list.
    EXPECT_EQ(name, Dir.filePath("named.txt"));
    EXPECT_EQ(ReadTestFile(name), "x");
    EXPECT_EQ(Captions().first(), "named.txt");
    EXPECT_EQ(OptionsContainer()->ReopenFileStrings.first(), name);
}

TEST_F(TEditorSaveTest, SaveAsWithAGivenNameTakesEveryStepOfAChosenOne)
{
    Editor->Open(File("a.txt", "text"));
    const QString target = Dir.filePath("b.json");
    // The name is given, so no dialog appears. The document had no changes, yet the file is
    // written, because the target is a new one.
    EXPECT_EQ(Editor->SaveAs(target), QString());
    EXPECT_EQ(SaveDialogs, 0);
    EXPECT_EQ(ReadTestFile(target), "text");
    EXPECT_EQ(Text(0)->FullFilename(), target);
    EXPECT_EQ(Captions().first(), "b.json");
    EXPECT_EQ(OptionsContainer()->ReopenFileStrings.first(), target);
    EXPECT_EQ(DocumentKind(Text(0)), dkJSON); // the highlighter follows the new name
}

TEST_F(TEditorSaveTest, SaveAllSavesTheTickedDocumentsAndTicksAgainAfterwards)
{
    const QString a = File("a.txt", "a"), b = File("b.txt", "b");
    Editor->Open(a);
    Editor->Open(b);
    Edit(Text(0));
    Edit(Text(1));
    // FSaveChanges is the tick of a document. It holds for one SaveAll and is then set again, so
    // the second call does save b.txt.
    Page(1)->FSaveChanges = false;
    Editor->SaveAll();
    EXPECT_EQ(ReadTestFile(a), "xa");
    EXPECT_EQ(ReadTestFile(b), "b");
    EXPECT_TRUE(Page(1)->FSaveChanges);
    Editor->SaveAll();
    EXPECT_EQ(ReadTestFile(b), "xb");
}
