/*
 * Tests the bookmark list shown beside a document: its order, filters, row text and drawing, its
 * place in the splitter and the width it remembers. Most tests set options, open a document
 * through OpenWithBookmarks(), which also shows the list, and compare ListedLines() with the
 * expected line numbers. Those numbers count from 0, while the rows show them from 1. After an
 * option changes, the tests refresh the list themselves; after a bookmark or text change it has to
 * follow on its own. The last test checks the width of a Markdown preview in the same kind of
 * splitter.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/MarkdownPreview.h"
#include "app/documents/TabSheetBody.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/images/DataModuleImages.h"
#include "inkory/core/input/InkoryKeyCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

namespace {

class TEditorBookmarkListTest : public TDocumentsTest {
protected:
    // A document of 50 lines "line N" with bookmarks (line, image) and the list shown.
    TInkory* OpenWithBookmarks(const QList<QPair<int, int>>& ABookmarks, const QStringList& ATexts = {})
    {
        // ATexts replaces the first lines and the rest keep their number as text, so a row shows
        // which original line it came from even after the line has moved.
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines.append(i < ATexts.size() ? ATexts[i] : QStringLiteral("line %1").arg(i));
        Editor->Open(File("b.txt", lines.join('\n').toUtf8()));
        TInkory* editor = Editor->GetActiveEditor();
        // Indexes start at 10, which leaves the low ones to tests that place bookmarks of their
        // own. The first pair gets index 10, the second 11.
        int index = 10;
        for (const auto& [line, image] : ABookmarks)
            editor->SetBookmark(index++, { 1, line }, image);
        // This is a toggle, so the list must not be shown yet on this tab; otherwise the call
        // would hide it.
        EXPECT_TRUE(Editor->ToggleBookmarkList());
        return editor;
    }
    // Reads the first tab, so the document under test has to be the first one open.
    QList<int> ListedLines() const
    {
        QList<int> lines;
        for (const TBookmarkListItem& item : Page(0)->FBookmarkListItems)
            lines.append(item.Line);
        return lines;
    }
    // Types AText into the filter box and waits for the pause after typing.
    void Filter(const QString& AText)
    {
        Page(0)->FComboBoxBookmarkListFilter->setEditText(AText);
        auto* timer = Page(0)->FComboBoxBookmarkListFilter->findChild<QTimer*>(QStringLiteral("FilterOnTypingTimer"));
        // A failed assertion leaves this helper only; the calling test goes on and compares an
        // unfiltered list.
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive()); // nothing applied at the key itself
        QElapsedTimer clock;
        clock.start();
        // The time limit keeps a timer that never stops from hanging the whole run.
        while (timer->isActive() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // Finds a button by its bookmark image. The result is null when no button carries that image,
    // and the callers click it unchecked.
    QToolButton* FilterButton(int AImage) const
    {
        for (QToolButton* button : Page(0)->FBookmarkListFilterButtons)
            if (button->property("ImageIndex").toInt() == AImage)
                return button;
        return nullptr;
    }
};

TEST_F(TEditorBookmarkListTest, WithoutATabThereIsNoListToToggle)
{
    // The result tells whether the list is shown after the call, so false is also what a toggle
    // that hides the list returns.
    EXPECT_FALSE(Editor->ToggleBookmarkList());
    EXPECT_FALSE(Editor->BookmarkListVisible());
}

TEST_F(TEditorBookmarkListTest, SortsByColourThenLineByLineOrByTextOrdinally)
{
    OptionsContainer()->SetBookmarkListSortBy(0);
    OpenWithBookmarks({ { 40, 9 }, { 3, 9 }, { 1, 10 } });
    EXPECT_EQ(ListedLines(), (QList<int> { 3, 40, 1 }));
    EXPECT_EQ(Page(0)->FBookmarkListMaxLineNumber, 40);
    OptionsContainer()->SetBookmarkListSortBy(1);
    Editor->UpdateBookmarkList(Page(0));
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 3, 40 }));

    // Closing makes the next document Page(0) again, with its list not shown yet, as
    // OpenWithBookmarks() and ListedLines() need.
    Editor->CloseAll();
    OptionsContainer()->SetBookmarkListSortBy(2);
    OpenWithBookmarks({ { 0, 9 }, { 1, 9 }, { 2, 9 } }, { "apple", "Zebra", "banana" });
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 0, 2 })); // "Z" before "a"
    EXPECT_EQ(Page(0)->FBookmarkListModel->rowCount(), 3);
}

TEST_F(TEditorBookmarkListTest, FiltersByColourButtonsAndByTextOfTheBookmarkedLineOnly)
{
    OptionsContainer()->SetBookmarkListSortBy(1);
    OpenWithBookmarks({ { 1, 9 }, { 2, 10 }, { 3, 11 }, { 4, 12 } }, { "", "Alpha", "beta", "ALPHA BETA", "x alpha" });
    FilterButton(9)->click();
    FilterButton(11)->click();
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 3 }));
    FilterButton(9)->click();
    FilterButton(11)->click();
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 2, 3, 4 }));

    Filter("alpha");
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 3, 4 }));
    Filter("line"); // other lines say "line": never looked at
    EXPECT_TRUE(ListedLines().isEmpty());
}

TEST_F(TEditorBookmarkListTest, TheListSitsBesideTheEditorAndGoesAwayWhole)
{
    // Set before the list is built. With 1 the editor is the first widget of the splitter and the
    // list the second.
    OptionsContainer()->SetBookmarkListAlign(1);
    TInkory* editor = OpenWithBookmarks({ { 5, 9 } });
    QSplitter* splitter = Page(0)->FSplitterBookmarkListBox;
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), editor);
    EXPECT_EQ(splitter->widget(1), Page(0)->FBookmarkListPanel);
    Window.show();
    EXPECT_TRUE(Editor->BookmarkListVisible());

    // Setting the current row does not move the caret by itself here; the click handler is called
    // directly and reads that row.
    Page(0)->FBookmarkListBox->setCurrentIndex(Page(0)->FBookmarkListModel->index(0));
    Editor->BookmarkListBoxClick();
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 5 }));

    EXPECT_FALSE(Editor->ToggleBookmarkList());
    EXPECT_EQ(Page(0)->FBookmarkListPanel, nullptr);
    // A splitter deletes its child widgets, so the editor must be back in the tab's own panel when
    // the list goes.
    EXPECT_EQ(editor->parentWidget(), Page(0)->PanelContent());
    EXPECT_FALSE(Editor->BookmarkListVisible());
}

TEST_F(TEditorBookmarkListTest, ListFollowsBookmarksPlacedRemovedAndMovedByEdits)
{
    OptionsContainer()->SetBookmarkListSortBy(1);
    TInkory* editor = OpenWithBookmarks({ { 5, 9 } });
    ASSERT_EQ(ListedLines(), (QList<int> { 5 }));
    // The list is not refreshed by hand from here on: each change of a bookmark has to reach it
    // through the manager.
    editor->SetBookmark(1, { 1, 20 }, 10);
    EXPECT_EQ(ListedLines(), (QList<int> { 5, 20 }));
    // The 10 here is the index OpenWithBookmarks() gave the first bookmark, while the 10 in the
    // call above is an image.
    editor->DeleteBookmark(5, 10);
    EXPECT_EQ(ListedLines(), (QList<int> { 20 }));
    // A line deleted above the bookmark moves it up one line.
    editor->SetTextPosition({ 1, 2 });
    editor->CommandProcessor(TKeyCommands::DeleteLine, QChar(), nullptr);
    EXPECT_EQ(ListedLines(), (QList<int> { 19 }));
    const QStringList rows = Page(0)->FBookmarkListModel->stringList();
    EXPECT_EQ(rows, QStringList { QStringLiteral("20  line 20") });
}

TEST_F(TEditorBookmarkListTest, RowsFollowTheNumberAndTrimOptionsAndDrawImageNumberAndText)
{
    OptionsContainer()->SetBookmarkListShowLineNumbers(false);
    OptionsContainer()->SetBookmarkListTrimText(false);
    OpenWithBookmarks({ { 2, 9 } }, { "", "", "  A&B\tC " });
    // With both options off the row is the raw line, with its outer blanks.
    EXPECT_EQ(Page(0)->FBookmarkListModel->stringList(), QStringList { QStringLiteral("  A&B\tC ") });
    OptionsContainer()->SetBookmarkListShowLineNumbers(true);
    OptionsContainer()->SetBookmarkListTrimText(true);
    Editor->UpdateBookmarkList(Page(0));
    EXPECT_EQ(Page(0)->FBookmarkListModel->stringList(), QStringList { QStringLiteral("3  A&B\tC") });

    // A selected row is filled with the highlight colour and carries its bookmark image.
    QListView* list = Page(0)->FBookmarkListBox;
    QImage row(200, 20, QImage::Format_ARGB32);
    row.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels of the image are read.
        QPainter painter(&row);
        Editor->BookmarkListBoxDrawItem(&painter, row.rect(), true, list, Page(0), 0);
        Editor->BookmarkListBoxDrawItem(&painter, row.rect(), true, list, Page(0), 1); // no such row: nothing
    }
    // The last pixel of the 200 by 20 row lies clear of the image and the text, so it shows the
    // plain fill.
    EXPECT_EQ(row.pixelColor(199, 19), list->palette().color(QPalette::Highlight));
    const QImage image = DataModuleImages()->ImageListBookmarks->Image(9);
    // Looks for one fully opaque image pixel at its place in the row, one pixel right and down.
    // Translucent pixels are blended with the fill and could not be compared.
    bool imageDrawn = false;
    for (int y = 0; y < image.height() && !imageDrawn; ++y)
        for (int x = 0; x < image.width() && !imageDrawn; ++x)
            imageDrawn
                = image.pixelColor(x, y).alpha() == 255 && row.pixelColor(x + 1, y + 1) == image.pixelColor(x, y);
    EXPECT_TRUE(imageDrawn);
}

TEST_F(TEditorBookmarkListTest, FilterEnterKeepsTheTextOnceAndThePopupTogglesTheFilterRow)
{
    OpenWithBookmarks({ { 1, 9 } });
    Window.show();
    QComboBox* box = Page(0)->FComboBoxBookmarkListFilter;
    box->setEditText("line");
    // The second Enter with the same text must not add a second entry.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &enter);
    }
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("line"));

    OptionsContainer()->SetBookmarkListShowFilters(true);
    // Applies the option to the list that is already open.
    Editor->AlignBookmarkList(Page(0));
    EXPECT_TRUE(Editor->BookmarkListShowFilters());
    Editor->ToggleBookmarkListShowFilters();
    EXPECT_FALSE(Editor->BookmarkListShowFilters());
    Editor->ToggleBookmarkListShowFilters();
    EXPECT_TRUE(Editor->BookmarkListShowFilters());
}

TEST_F(TEditorBookmarkListTest, ReleasingTheSplitterKeepsTheWidthOnlyWhenAsked)
{
    OptionsContainer()->SetBookmarkListAlign(1);
    OptionsContainer()->SetBookmarkListWidth(300);
    OpenWithBookmarks({ { 1, 9 } });
    Window.show();
    // Lets the layout settle, since the sizes below are computed from the real splitter width.
    QApplication::processEvents();
    int allLists = 0;
    Editor->BookmarkListUpdateForAllBookmarkLists = [&allLists] { ++allLists; };
    QSplitter* splitter = Page(0)->FSplitterBookmarkListBox;
    const int total = splitter->width() - splitter->handleWidth();
    // Gives the list 222 pixels without a mouse, so nothing is stored until the button is
    // released.
    splitter->setSizes({ total - 222, 222 });
    const auto release = [splitter] {
        // Handle 1 is the one between the two widgets; handle 0 of a QSplitter is always hidden.
        QSplitterHandle* handle = splitter->handle(1);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), handle->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &up);
    };
    // The width is stored without the skin's scale: at a scale of 1.5, a panel 222 pixels wide is
    // kept as 148. A scale of 0 or less counts as 1.
    const double scale = SkinManager()->Scale() > 0 ? SkinManager()->Scale() : 1.0;
    OptionsContainer()->SetBookmarkListUpdateWidthWhenResized(false);
    release();
    EXPECT_EQ(OptionsContainer()->BookmarkListWidth(), 300);
    OptionsContainer()->SetBookmarkListUpdateWidthWhenResized(true);
    release();
    EXPECT_EQ(OptionsContainer()->BookmarkListWidth(), qRound(Page(0)->FBookmarkListPanel->width() / scale));
    // Two releases have gone by without a call: the other lists are told only when their own
    // option is on as well.
    EXPECT_EQ(allLists, 0);
    OptionsContainer()->SetBookmarkListUpdateForAllBookmarkLists(true);
    release();
    EXPECT_EQ(allLists, 1);
    OptionsContainer()->SetBookmarkListUpdateForAllBookmarkLists(false);
}

TEST_F(TEditorBookmarkListTest, AMarkdownPreviewThatSizesItselfKeepsHalfTheTabWhenItResizes)
{
    Editor->Open(File("a.md", "# Title\n"));
    Window.show();
    TsTabSheet* page = Page(0);
    Editor->ShowMarkdownPreview(page, true, false);
    QWidget* preview = page->FMarkdownPreviewPanel;
    ASSERT_NE(preview, nullptr);
    const int handle = BodySplitter(page)->handleWidth();
    OptionsContainer()->SetMarkdownPreviewAutoSize(true);
    for (const int grow : { 300, -400 }) {
        Pages->resize(Pages->width() + grow, 600);
        QApplication::processEvents();
        // The space left beside the handle is shared equally: with a page 1000 wide and a handle
        // of 4, the preview gets 498. One pixel of tolerance covers the rounding.
        EXPECT_NEAR(preview->width(), (page->width() - handle) / 2, 1) << grow;
    }
}

} // namespace
