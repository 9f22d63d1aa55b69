/*
 * Checks the commands that take the user somewhere: links, lines, bookmarks, PDF pages, HTML
 * export, preview file names and the PDF password prompt. The fixture replaces the editor's
 * prompts with lambdas, so no browser or dialog opens and each call leaves a record. Tests set the
 * reply first (Typed, YesNoAnswers or SaveNames), then run the command and compare the record or
 * the caret. Line positions count from 0 inside the editor, but from 1 in what the user sees and
 * types.
 */
#include "tests/app/documents/DocumentsFixture.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include "app/viewers/pdf/Leafview.h"

#include <QUrl>

class TEditorNavigationTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        // Records the address and reports success, so OpenLink returns true exactly when a link
        // got this far.
        Editor->Prompts().OpenUrl = [this](const QUrl& AUrl) {
            Opened.append(AUrl.toString());
            return true;
        };
        // Keeps the offered value and limits before overwriting AValue, which serves as both the
        // suggestion and the reply.
        Editor->Prompts().AskInteger = [this](const QString&, int& AValue, int AMin, int AMax) {
            Asked = { AValue, AMin, AMax };
            AValue = Typed;
            return true;
        };
    }
    QStringList Opened;
    QList<int> Asked; // initial value, lowest, highest
    int Typed = 0;
};

TEST_F(TEditorNavigationTest, WebAndMailLinksOpenAtOnceOthersOnlyWhenConfirmedScriptsAndProgramsNever)
{
    struct TCase {
        const char* Link;
        bool Launch;
        bool Question; // asked with No as the default answer
        bool Notice; // refused with a notice that shows the target
        bool Opens; // when the user answers Yes to any question
    };
    const TCase cases[] = {
        { "https://example.com/page?a=1", false, false, false, true },
        { "http://example.com", false, false, false, true },
        { "mailto:someone@example.com", false, false, false, true },
        { "HTTPS://EXAMPLE.COM", false, false, false, true },
        { "file:///etc/passwd", false, true, false, true },
        { "http://", false, true, false, true }, // no host: not a web address
        { "custom-scheme:thing", false, true, false, true },
        { "javascript:alert(1)", false, false, true, false },
        { " JavaScript:alert(1)", false, false, true, false },
        { "/bin/sh -c id", true, false, true, false }, // a launch action
        { "https://example.com", true, false, true, false }, // launched, even as an address
        { "", false, false, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Link);
        // The records are kept between calls, so they are cleared to let each case count from
        // zero.
        Opened.clear();
        DefaultNoMessages.clear();
        Notices.clear();
        // A Yes is ready in every case, so a link that stays closed was refused by the editor and
        // not by the answer.
        YesNoAnswers = { true };
        EXPECT_EQ(Editor->OpenLink(c.Link, c.Launch), c.Opens);
        EXPECT_EQ(DefaultNoMessages.size(), c.Question ? 1 : 0);
        EXPECT_EQ(Notices.size(), c.Notice ? 1 : 0);
        if (c.Notice) {
            // The script link with a leading blank is still recognised; its target is compared
            // without that blank.
            EXPECT_TRUE(Notices[0].contains(QString::fromLatin1(c.Link).trimmed()));
        }
        EXPECT_EQ(Opened.size(), c.Opens ? 1 : 0);
        EXPECT_TRUE(YesNoMessages.isEmpty()) << "no question with Yes as its default";
    }
    // No (and Enter, which answers No) opens nothing.
    Opened.clear();
    YesNoAnswers = { false };
    EXPECT_FALSE(Editor->OpenLink("file:///etc/passwd"));
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(TEditorNavigationTest, GoToLineOffersTheLinesAsNumberedAndLandsOnTheLine)
{
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += "line\n";
    // Cutting the last line break leaves ten lines; with it there would be an empty eleventh and
    // the upper limit would not be 10.
    Editor->Open(File("ten.txt", text.chopped(1)));
    Text(0)->SetTextPosition({ 1, 3 });
    Typed = 10;
    Editor->GoToLine();
    EXPECT_EQ(Asked, QList<int>({ 4, 1, 10 }));
    EXPECT_EQ(Text(0)->TextPosition().Line, 9);
}

TEST_F(TEditorNavigationTest, NumberedBookmarksAreReachedByNumber)
{
    Editor->Open(File("a.txt", "0\n1\n2\n3\n"));
    Text(0)->SetBookmark(1, { 1, 2 }, -1);
    Text(0)->SetBookmark(4, { 1, 3 }, -1);
    Editor->GoToBookmarks(2);
    EXPECT_EQ(Text(0)->TextPosition().Line, 2);
    Editor->GoToBookmarks(5);
    EXPECT_EQ(Text(0)->TextPosition().Line, 3);
    Editor->GoToPreviousBookmark();
    EXPECT_EQ(Text(0)->TextPosition().Line, 2);
}

TEST_F(TEditorNavigationTest, HTMLExportWritesTheGivenFileOrAsksForOne)
{
    Editor->Open(File("a.txt", "hello <world>"));
    const QString target = Dir.filePath("out.html");
    Editor->HTMLExport(target);
    EXPECT_TRUE(ReadTestFile(target).contains("&lt;world&gt;"));
    // The chosen name has no extension, and the export adds .html to it.
    SaveNames = { Dir.filePath("chosen") };
    Editor->HTMLExport();
    // A count of one for both exports shows that the call with a given file asked nothing.
    EXPECT_EQ(SaveDialogs, 1);
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("chosen.html")));
}

TEST_F(TEditorNavigationTest, APreviewNameWithoutFolderIsTakenFromTheDocumentsFolder)
{
    Editor->Open(File("doc.md", "# title"));
    QString result;
    Editor->MarkdownPreviewExpandName("image.png", result);
    EXPECT_EQ(result, Dir.path() + "/image.png");
    // A name that already has a folder part is passed through unchanged, not joined to the
    // document's folder.
    Editor->MarkdownPreviewExpandName("pics/image.png", result);
    EXPECT_EQ(result, "pics/image.png");
}

TEST_F(TEditorNavigationTest, ThePageNumberBoxGoesToAPageInsideTheDocument)
{
    const QString pdf = Dir.filePath("three.pdf");
    ASSERT_TRUE(WriteTextPdf(pdf, LetterPages({ "one", "two", "three" })));
    Editor->PDFiumDLLFound = true;
    Editor->Open(pdf);
    TLeafview* view = Editor->GetLeafview();
    ASSERT_NE(view, nullptr);
    // The page count may arrive after Open returns, and page numbers can only be limited once it
    // is known.
    ASSERT_TRUE(WaitFor([view] { return view->PageCount() == 3; }));
    // Numbers outside the document go to the nearest page, so 0 gives 1 and 999 gives 3. Text that
    // is no number gives page 1 instead of staying on page 3, and blanks around a number are
    // ignored.
    const std::pair<const char*, int> cases[] = { { "2", 2 }, { "0", 1 }, { "999", 3 }, { "abc", 1 }, { " 3 ", 3 } };
    for (const auto& [text, page] : cases) {
        Editor->PDFPageNumberExit(text);
        EXPECT_EQ(view->PageNumber(), page) << text;
    }
}

TEST_F(TEditorNavigationTest, APasswordIsAskedHiddenAndHandedOnAsUTF8)
{
    QString caption;
    Editor->Prompts().AskPassword = [&](const QString& ACaption, QString& APassword) {
        caption = ACaption;
        APassword = QString::fromUtf8("p\xc3\xa4ss");
        return true;
    };
    QByteArray password;
    EXPECT_TRUE(Editor->PDFViewLoadProtected(password));
    // The accented letter must arrive as its two UTF-8 bytes, C3 A4.
    EXPECT_EQ(password, QByteArray("p\xc3\xa4ss"));
    EXPECT_EQ(caption, "Password");
    // A prompt that returns false stands for a cancelled dialog, and the load request must then be
    // refused.
    Editor->Prompts().AskPassword = [](const QString&, QString&) { return false; };
    EXPECT_FALSE(Editor->PDFViewLoadProtected(password));
}
