#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/BookmarksFile.h"
#include "app/documents/HotCopyOrigins.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/encodings/Encodings.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/marks/InkoryMarkList.h"

#include <QImage>
#include <QMap>

class TEditorStateTest : public TDocumentsTest {
protected:
    // The program ends (hot copies, then the state) and starts again on the same settings.
    void Restart()
    {
        Editor->SaveAll(true);
        Editor->WriteIniFile();
        Editor.reset();
        while (Pages->count() > 1)
            delete Pages->widget(0);
        Editor = MakeEditor(Pages);
        Opened = Editor->ReadIniOpenFiles();
    }
    static QString IniFile()
    {
        QString name;
        GetDataFilename(dfIni, QString(), name);
        return name;
    }
    static QString BookmarksFile()
    {
        QString name;
        GetDataFilename(dfBookmarks, QString(), name);
        return name;
    }
    static QString Stored(const QString& ASection, const QString& AKey)
    {
        TIniFile ini(IniFile());
        return ini.ReadString(ASection, AKey, QStringLiteral("<none>"));
    }
    static QStringList Section(const QString& AFile, const QString& ASection)
    {
        TIniFile ini(AFile);
        QStringList values;
        ini.ReadSectionValues(ASection, values);
        return values;
    }
    bool Opened = false;
};

TEST_F(TEditorStateTest, DocumentsComeBackWithCaretsSelectionsFlagsBookmarksAndHotCopies)
{
    OptionsContainer()->SetHotExit(true);
    const QString a = File("a.txt", "alpha\nbeta\ngamma\ndelta\n");
    const QString b = File("semi;colon.txt", "one\ntwo\n");
    Editor->Open(a);
    Text(0)->SetTextPosition({ 3, 2 });
    Text(0)->SetBookmark(1, { 2, 1 }, 4);
    Text(0)->SetReadOnly(true);
    Page(0)->FCanClose = false;
    Editor->New(); // untouched: not written, leaving a gap in the keys
    Editor->Open(b);
    Edit(Text(2), "new ");
    Text(2)->SetSelectionStartPosition({ 1, 0 });
    Text(2)->SetSelectionEndPosition({ 3, 1 });
    Editor->SetActivePage(Page(2));

    Restart();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Stored("OpenFiles", "1"), "<none>");
    EXPECT_TRUE(Stored("OpenFiles", "2").startsWith(b + ";")) << Stored("OpenFiles", "2").toStdString();

    ASSERT_TRUE(Opened);
    ASSERT_EQ(Editor->DocumentCount(), 2);
    EXPECT_EQ(Text(0)->FullFilename(), a);
    EXPECT_EQ(Text(0)->TextPosition(), (TInkoryTextPosition { 3, 2 }));
    EXPECT_TRUE(Text(0)->ReadOnly());
    EXPECT_FALSE(Page(0)->FCanClose);
    TInkoryTextPosition mark;
    ASSERT_TRUE(Text(0)->GetBookmark(1, mark));
    EXPECT_EQ(mark, (TInkoryTextPosition { 2, 1 }));
    EXPECT_EQ(Text(0)->Bookmarks()->Find(1)->ImageIndex, 4);

    EXPECT_EQ(Text(1)->FullFilename(), b); // ";" in the name
    EXPECT_TRUE(Text(1)->Text().startsWith("new one")) << Text(1)->Text().toStdString();
    EXPECT_TRUE(Text(1)->Modified());
    EXPECT_EQ(Text(1)->SelectionStartPosition(), (TInkoryTextPosition { 1, 0 }));
    EXPECT_EQ(Text(1)->SelectionEndPosition(), (TInkoryTextPosition { 3, 1 }));
    EXPECT_EQ(ReadTestFile(b), "one\ntwo\n");
    EXPECT_EQ(Editor->GetActivePage(), Page(1)); // the stored index 2 is now past the documents
    // The copy stays until a state that no longer needs it is written.
    EXPECT_TRUE(QFileInfo(Stored("HotFiles", "2")).isFile());
}

// A kill (or crash) at any moment after a start from hot copies brings back the edits
// the copies held: each copy stays, and the stored state names it, until a state that
// no longer needs it is on disk.
TEST_F(TEditorStateTest, AHotCopyOutlivesTheStartThatRestoredIt)
{
    OptionsContainer()->SetHotExit(true);
    const QString saved = File("saved.txt", "saved"), closed = File("closed.txt", "closed");
    const QString kept = File("kept.txt", "kept");
    for (const QString& file : { saved, closed, kept }) {
        Editor->Open(file);
        Edit(Text(Editor->DocumentCount() - 1), "edited ");
    }
    Restart();
    const QStringList copies = { Stored("HotFiles", "0"), Stored("HotFiles", "1"), Stored("HotFiles", "2") };
    for (const QString& copy : copies)
        EXPECT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();

    // Killed: nothing written since the start. The next start still finds every edit.
    Editor.reset();
    while (Pages->count() > 1)
        delete Pages->widget(0);
    Editor = MakeEditor(Pages);
    ASSERT_TRUE(Editor->ReadIniOpenFiles());
    ASSERT_EQ(Editor->DocumentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Text(i)->Text().startsWith("edited ")) << i;
        EXPECT_TRUE(Text(i)->Modified()) << i;
    }

    // A state written while a document is still modified keeps naming its copy; one
    // saved or closed lets its copy go.
    Editor->SetActivePage(Page(0));
    Editor->Save();
    Answers = { mrNo };
    Editor->Close(1); // its changes dropped
    ASSERT_EQ(Editor->DocumentCount(), 2);
    Editor->WriteIniFile();
    EXPECT_EQ(Stored("HotFiles", "0"), "<none>");
    EXPECT_EQ(Stored("HotFiles", "1"), copies[2]);
    EXPECT_FALSE(QFileInfo::exists(copies[0]));
    EXPECT_FALSE(QFileInfo::exists(copies[1]));
    EXPECT_TRUE(QFileInfo(copies[2]).isFile());
    EXPECT_EQ(ReadTestFile(saved), "edited saved");
    EXPECT_EQ(ReadTestFile(closed), "closed");

    // The next exit: the new copy replaces the one the document was restored from.
    Editor->SaveAll(true);
    Editor->WriteIniFile();
    const QString newest = Stored("HotFiles", "1");
    EXPECT_NE(newest, copies[2]);
    EXPECT_TRUE(QFileInfo(newest).isFile());
    EXPECT_FALSE(QFileInfo::exists(copies[2]));
    EXPECT_EQ(QFileInfo(newest).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Two instances on one settings folder: the one that ends last keeps naming the copies
// the other wrote; a file both had changed comes back twice, the other's version unnamed.
TEST_F(TEditorStateTest, TheLastInstanceToEndKeepsTheOthersHotCopies)
{
    OptionsContainer()->SetHotExit(true);
    const QString a = File("a.txt", "a"), b = File("b.txt", "b"), both = File("both.txt", "both");
    auto* otherPages = new TMyPageControl(&Window);
    auto* otherNew = new QWidget;
    SetTabType(otherNew, TTabType::ttButton);
    otherPages->addTab(otherNew, "+");
    std::unique_ptr<TEditor> other = MakeEditor(otherPages);
    Editor->Open(a);
    Editor->Open(both);
    other->Open(b);
    other->Open(both);
    Edit(Text(0), "first ");
    Edit(Text(1), "first ");
    Edit(other->Document(0)->FEditor, "second ");
    Edit(other->Document(1)->FEditor, "second ");

    Editor->SaveAll(true); // the first instance ends ...
    Editor->WriteIniFile();
    other->SaveAll(true); // ... then the second
    other->WriteIniFile();
    other.reset();
    delete otherPages;

    Editor.reset();
    while (Pages->count() > 1)
        delete Pages->widget(0);
    Editor = MakeEditor(Pages);
    ASSERT_TRUE(Editor->ReadIniOpenFiles());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(Editor->DocumentCount(), 4);
    const QStringList expected = { "second b", "second both", "first a", "first both" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(i)->Text(), expected[i]) << i;
        EXPECT_TRUE(Text(i)->Modified()) << i;
    }
    EXPECT_EQ(Text(2)->FullFilename(), a);
    EXPECT_TRUE(Text(3)->FullFilename().isEmpty());
}

// Killed after the copies were written and before the state naming them: each copy comes
// back as a modified document, named when it was, unnamed when it was.
TEST_F(TEditorStateTest, CopiesThatNoStateNamesComeBackAsWhatTheyWere)
{
    OptionsContainer()->SetHotExit(true);
    const QString a = File("a.txt", "a");
    Editor->Open(a);
    Edit(Text(0), "edited ");
    Edit(Editor->New()->FEditor, "draft");
    Editor->SaveAll(true); // killed here
    QString hotSaves;
    GetHotSavesPath(hotSaves);
    WriteTestFile(Dir, "settings/HotSaves/stray.txt", "from an older run");

    Editor.reset();
    while (Pages->count() > 1)
        delete Pages->widget(0);
    Editor = MakeEditor(Pages);
    EXPECT_FALSE(Editor->ReadIniOpenFiles());
    const QList<THotCopyOrphan> orphans = FindHotCopyOrphans(hotSaves, Editor->HeldHotCopies());
    ASSERT_EQ(orphans.size(), 3);
    Editor->ReopenHotCopyOrphans(orphans);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(Editor->DocumentCount(), 3);
    QMap<QString, QString> byText;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Text(i)->Modified()) << i;
        byText.insert(Text(i)->Text(), Text(i)->FullFilename());
    }
    EXPECT_EQ(byText.value("edited a", "<none>"), a);
    EXPECT_EQ(byText.value("draft", "<none>"), "");
    EXPECT_EQ(byText.value("from an older run", "<none>"), "");

    // Now held: the next state names them, and nothing is found twice.
    Editor->WriteIniFile();
    EXPECT_TRUE(FindHotCopyOrphans(hotSaves, Editor->HeldHotCopies()).isEmpty());
    EXPECT_EQ(Section(IniFile(), "HotFiles").size(), 3);
}

TEST_F(TEditorStateTest, AnUnnamedModifiedDocumentComesBackUnnamedFromItsCopy)
{
    OptionsContainer()->SetHotExit(true);
    TsTabSheet* page = Editor->New();
    Edit(page->FEditor, "draft");
    Restart();
    ASSERT_EQ(Editor->DocumentCount(), 1);
    EXPECT_TRUE(Text(0)->FullFilename().isEmpty());
    EXPECT_EQ(Text(0)->Text(), "draft");
    EXPECT_TRUE(Text(0)->Modified());
}

TEST_F(TEditorStateTest, AMissingFileComesBackFromItsHotCopyAndIsSkippedWithout)
{
    OptionsContainer()->SetHotExit(true);
    const QString kept = File("kept.txt", "kept"), gone = File("gone.txt", "gone"), lost = File("lost.txt", "lost");
    Editor->Open(kept);
    Editor->Open(gone);
    Editor->Open(lost);
    Edit(Text(0), "edited ");
    Editor->SaveAll(true);
    Editor->WriteIniFile();
    QFile::remove(kept);
    QFile::remove(lost);
    Editor.reset();
    while (Pages->count() > 1)
        delete Pages->widget(0);
    Editor = MakeEditor(Pages);
    EXPECT_TRUE(Editor->ReadIniOpenFiles());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(Editor->DocumentCount(), 2);
    EXPECT_EQ(Text(0)->FullFilename(), kept);
    EXPECT_EQ(Text(0)->Text(), "edited kept");
    EXPECT_TRUE(Text(0)->Modified());
    EXPECT_EQ(Text(1)->FullFilename(), gone);
}

TEST_F(TEditorStateTest, StoredValuesAreReadTolerantly)
{
    const QString a = File("a.txt", "1\n2\n3\n");
    {
        TIniFile ini(IniFile());
        ini.WriteString("OpenFiles", "5", a + ";;;");
        ini.WriteString("CaretY", "5", "two");
        ini.WriteString("CaretX", "5", "2");
        ini.WriteString("ReadOnly", "5", "1");
        ini.WriteString("CanClose", "5", "yes"); // not exactly "True"
        ini.WriteString("Minimaps", "5", "True");
        ini.WriteString("Options", "ActivePageIndex", "1"); // the "new file" tab
    }
    EXPECT_TRUE(Editor->ReadIniOpenFiles());
    ASSERT_EQ(Editor->DocumentCount(), 1);
    EXPECT_EQ(Text(0)->TextPosition(), (TInkoryTextPosition { 2, 0 }));
    EXPECT_TRUE(Text(0)->ReadOnly());
    EXPECT_FALSE(Page(0)->FCanClose);
    Editor->WriteIniFile();
    EXPECT_EQ(Stored("Minimaps", "0"), "True");
    EXPECT_EQ(Editor->GetActivePage(), Page(0));
}

TEST_F(TEditorStateTest, ImageTabsAreStoredByNameOnlyAndSavingTabsOffStoresNone)
{
    const QString image = Dir.filePath("picture.png");
    QImage(4, 4, QImage::Format_RGB32).save(image);
    const QString text = File("t.txt", "t");
    Editor->Open(image);
    Editor->Open(text);
    Editor->WriteIniFile();
    EXPECT_EQ(Stored("OpenFiles", "0"), image + ";;;");
    EXPECT_EQ(Stored("CaretY", "0"), "<none>");
    EXPECT_EQ(Stored("CaretY", "1"), "0");

    OptionsContainer()->SetDocSaveTabs(false);
    Editor->SetActivePage(Page(1));
    Editor->WriteIniFile();
    EXPECT_TRUE(Section(IniFile(), "OpenFiles").isEmpty());
    EXPECT_EQ(Stored("Options", "ActivePageIndex"), "1");
}

TEST_F(TEditorStateTest, TheSecondManagerKeepsItsOwnSections)
{
    const QString a = File("a.txt", "a"), b = File("b.txt", "b");
    Editor->Open(a);
    Editor->WriteIniFile();
    auto* pages2 = new TMyPageControl(&Window);
    auto* newTab = new QWidget;
    SetTabType(newTab, TTabType::ttButton);
    pages2->addTab(newTab, "+");
    auto second = MakeEditor(pages2);
    second->INIPostFix = "2";
    second->Open(b);
    second->WriteIniFile();
    EXPECT_TRUE(Stored("OpenFiles", "0").startsWith(a + ";"));
    EXPECT_TRUE(Stored("OpenFiles2", "0").startsWith(b + ";"));
}

TEST_F(TEditorStateTest, BookmarkSectionsAreCheckedAndBadLinesSkipped)
{
    const QString a = File("a b.txt", "l0\nl1\nl2\n");
    {
        TIniFile ini(BookmarksFile());
        const QString section = BookmarkSectionName(a);
        ini.WriteString(section, "Filename", a);
        ini.WriteString(section, "0", "x;1;1;0;not a number");
        ini.WriteString(section, "1", "2;2;3;img;l2"); // image index falls back to 9
        ini.WriteString(section, "2", "3;99;1;0;past the end");
        ini.WriteString("Bookmarks_", "0", "0;0;1;0;of an unnamed document");
    }
    Editor->Open(a);
    EXPECT_TRUE(Errors.isEmpty());
    ASSERT_EQ(Text(0)->Bookmarks()->Count(), 1);
    EXPECT_EQ(Text(0)->Bookmarks()->Items(0)->Index, 2);
    EXPECT_EQ(Text(0)->Bookmarks()->Items(0)->ImageIndex, 9);
    EXPECT_TRUE(Section(BookmarksFile(), "Bookmarks_").isEmpty());

    // Another file whose safe name is the same neither takes nor removes them.
    const QString c = File("a_b.txt", "c0\nc1\n");
    ASSERT_EQ(BookmarkSectionName(a), BookmarkSectionName(c));
    Editor->Open(c);
    EXPECT_EQ(Text(1)->Bookmarks()->Count(), 0);
    Editor->Close(1);
    EXPECT_EQ(Section(BookmarksFile(), BookmarkSectionName(a)).size(), 4);

    // Saved with the document; gone from the file once the last bookmark is.
    Text(0)->ClearBookmarks();
    Text(0)->SetBookmark(5, { 1, 1 }, 0);
    Edit(Text(0));
    Editor->SetActivePage(Page(0));
    Editor->Save();
    EXPECT_EQ(Section(BookmarksFile(), BookmarkSectionName(a)), QStringList({ "Filename=" + a, "0=5;1;1;0;l1" }));
    Text(0)->ClearBookmarks();
    Editor->Close(0);
    EXPECT_TRUE(Section(BookmarksFile(), BookmarkSectionName(a)).isEmpty());
}

TEST_F(TEditorStateTest, AHiddenDocumentIsAskedAboutInsteadOfLeavingACopyNothingReopens)
{
    OptionsContainer()->SetHotExit(true);
    const QString shown = File("shown.txt", "s"), hidden = File("hidden.txt", "h");
    Editor->Open(shown);
    Editor->Open(hidden, false);
    Edit(Text(0));
    Edit(Text(1));
    Answers = { mrNo };
    EXPECT_TRUE(Editor->AskAboutDocumentsNotReopened());
    EXPECT_EQ(Questions, 1);
    Editor->SaveAll(true);
    EXPECT_FALSE(Text(0)->HotFilename().isEmpty());
    EXPECT_TRUE(Text(1)->HotFilename().isEmpty());
    Editor->WriteIniFile();
    EXPECT_EQ(Section(IniFile(), "OpenFiles").size(), 1);

    Answers = { mrCancel };
    EXPECT_FALSE(Editor->AskAboutDocumentsNotReopened());
}

// Detection takes the bytes of a single-byte Cyrillic copy for the ANSI code page and
// a UTF-7 copy for ASCII: the copy comes back in the encoding it was written in.
TEST_F(TEditorStateTest, AHotCopyComesBackInTheEncodingTheUserChose)
{
    OptionsContainer()->SetHotExit(true);
    const QString text = QStringLiteral("Привет, мир");
    const int chosen[] = { 19 /* Windows 1251 */, 20 /* KOI8-R */, 2 /* UTF-7 */ };
    for (const int index : chosen) {
        TsTabSheet* page = Editor->New();
        Edit(page->FEditor, text);
        SetEncoding(page->FEditor, index);
    }
    Restart();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    ASSERT_EQ(Editor->DocumentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(Encodings()->Name(chosen[i]).toStdString());
        EXPECT_EQ(Text(i)->Text(), text);
        EXPECT_EQ(Text(i)->Lines()->Encoding(), Encodings()->Encoding(chosen[i]));
        EXPECT_TRUE(Text(i)->Modified());
    }
}
