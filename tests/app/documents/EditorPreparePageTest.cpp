#include "tests/app/documents/DocumentsFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>

#include "app/documents/MarkdownPreview.h"

namespace {

class EditorPreparePageTest : public TDocumentsTest {
protected:
    // Files that give a first show work of every kind: colours over lines (a block comment),
    // folds, a Markdown preview beside its text.
    QStringList Files()
    {
        QByteArray cpp = "/* a comment\n   over lines */\nint main()\n{\n";
        for (int i = 0; i < 300; ++i)
            cpp += "    if (x) {\n        call(" + QByteArray::number(i) + ", \"text\");\n    }\n";
        cpp += "}\n";
        QByteArray md = "# Title\n\nSome *text* and `code`.\n\n";
        for (int i = 1; i <= 40; ++i)
            md += QByteArray::number(i) + ". item with **strong** words\n";
        return { File("a.cpp", cpp), File("b.md", md), File("c.txt", "plain\ntext\n"), File("d.cpp", cpp) };
    }

    static QImage Shown(TEditor* AEditor, int AIndex)
    {
        AEditor->SetActivePage(AEditor->Document(AIndex));
        QCoreApplication::sendPostedEvents(); // what the show posted (scroll bars coming and going)
        TsTabSheet* page = AEditor->Document(AIndex);
        QImage image(page->size(), QImage::Format_RGB32);
        page->render(&image);
        return image;
    }
};

} // namespace

// A tab opened out of sight is readied once the batch is in, before the user goes to it,
// and then shows just as a tab readied at its first show does.
TEST_F(EditorPreparePageTest, TabsOpenedOutOfSightAreReadiedAfterTheBatchAndShowTheSame)
{
    OptionsContainer()->SetMarkdownPreviewVisible(true);
    const QStringList files = Files();
    Window.show();
    OpenNames = files;
    Editor->Open(QString());
    ASSERT_EQ(Editor->DocumentCount(), files.size());
    const int hidden = int(files.size()) - 1; // the last file's tab is the one shown
    EXPECT_TRUE(Text(1)->ScansWaiting()); // nothing done during the batch
    const QDeadlineTimer deadline(10000);
    TMarkdownPreview* preview = Editor->Document(1)->FMarkdownPreviewPanel;
    ASSERT_TRUE(preview);
    const auto ready = [&] {
        for (int i = 0; i < hidden; ++i)
            if (Text(i)->ScansWaiting())
                return false;
        return !preview->Pending();
    };
    while (!ready() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(ready());
    // The preview was built out of sight, at the width it shows with.
    EXPECT_FALSE(preview->isVisible());
    EXPECT_GT(preview->PieceCount(), 0);
    EXPECT_TRUE(preview->toPlainText().contains(QStringLiteral("item with strong words")));

    QList<QImage> readied;
    for (int i = 0; i < hidden; ++i)
        readied.append(Shown(Editor.get(), i));

    // The same files in a fresh manager in the same place, whose tabs are shown before
    // anything runs between.
    MakePages();
    Pages->show();
    Editor = MakeEditor(Pages);
    Editor->Open(QString());
    ASSERT_EQ(Editor->DocumentCount(), files.size());
    // Posted events (the page stack's layout) are delivered; the pages are readied by a
    // timer, which does not run.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Text(1)->ScansWaiting());
    for (int i = 0; i < hidden; ++i) {
        const QImage onShow = Shown(Editor.get(), i);
        EXPECT_FALSE(onShow.isNull()) << i;
        EXPECT_TRUE(readied[i] == onShow) << qPrintable(files[i]);
    }
}

// Tabs closed while they wait to be readied, or while their preview is being built on
// workers, go without harm; the rest are readied.
TEST_F(EditorPreparePageTest, TabsClosedWhileBeingReadiedGoSafely)
{
    OptionsContainer()->SetMarkdownPreviewVisible(true);
    QByteArray md = "# Long\n\n";
    for (int i = 0; i < 20000; ++i)
        md += "- item **" + QByteArray::number(i) + "** with `code`\n";
    QStringList files = Files();
    files.insert(0, File("long.md", md));
    Window.show();
    OpenNames = files;
    Editor->Open(QString());
    ASSERT_EQ(Editor->DocumentCount(), files.size());
    // One closed while queued, before anything ran.
    Editor->Close(2);
    ASSERT_EQ(Editor->DocumentCount(), files.size() - 1);
    // One closed while its preview is built: the long list takes a while.
    TMarkdownPreview* preview = Editor->Document(0)->FMarkdownPreviewPanel;
    ASSERT_TRUE(preview);
    const QDeadlineTimer deadline(10000);
    while (!(preview->Pending() && preview->PieceCount() == 0) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(preview->Pending());
    Editor->Close(0);
    ASSERT_EQ(Editor->DocumentCount(), files.size() - 2);
    const int hidden = Editor->DocumentCount() - 1;
    const auto ready = [&] {
        for (int i = 0; i < hidden; ++i)
            if (Text(i)->ScansWaiting())
                return false;
        return true;
    };
    while (!ready() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ready());
}
