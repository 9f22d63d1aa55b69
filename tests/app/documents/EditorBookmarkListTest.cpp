#include "tests/app/documents/DocumentsFixture.h"

#include <QComboBox>
#include <QListView>
#include <QSplitter>
#include <QStringListModel>
#include <QToolButton>

namespace {

class TEditorBookmarkListTest : public TDocumentsTest {
protected:
    // A document of 50 lines "line N" with bookmarks (line, image) and the list shown.
    TInkory* OpenWithBookmarks(const QList<QPair<int, int>>& ABookmarks, const QStringList& ATexts = {})
    {
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines.append(i < ATexts.size() ? ATexts[i] : QStringLiteral("line %1").arg(i));
        Editor->Open(File("b.txt", lines.join('\n').toUtf8()));
        TInkory* editor = Editor->GetActiveEditor();
        int index = 10;
        for (const auto& [line, image] : ABookmarks)
            editor->SetBookmark(index++, { 1, line }, image);
        EXPECT_TRUE(Editor->ToggleBookmarkList());
        return editor;
    }
    QList<int> ListedLines() const
    {
        QList<int> lines;
        for (const TBookmarkListItem& item : Page(0)->FBookmarkListItems)
            lines.append(item.Line);
        return lines;
    }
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

    Page(0)->FComboBoxBookmarkListFilter->setEditText("alpha");
    EXPECT_EQ(ListedLines(), (QList<int> { 1, 3, 4 }));
    Page(0)->FComboBoxBookmarkListFilter->setEditText("line"); // other lines say "line": never looked at
    EXPECT_TRUE(ListedLines().isEmpty());
}

TEST_F(TEditorBookmarkListTest, TheListSitsBesideTheEditorAndGoesAwayWhole)
{
    OptionsContainer()->SetBookmarkListAlign(1);
    TInkory* editor = OpenWithBookmarks({ { 5, 9 } });
    QSplitter* splitter = Page(0)->FSplitterBookmarkListBox;
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), editor);
    EXPECT_EQ(splitter->widget(1), Page(0)->FBookmarkListPanel);
    Window.show();
    EXPECT_TRUE(Editor->BookmarkListVisible());

    Page(0)->FBookmarkListBox->setCurrentIndex(Page(0)->FBookmarkListModel->index(0));
    Editor->BookmarkListBoxClick();
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 5 }));

    EXPECT_FALSE(Editor->ToggleBookmarkList());
    EXPECT_EQ(Page(0)->FBookmarkListPanel, nullptr);
    EXPECT_EQ(editor->parentWidget(), Page(0)->PanelContent());
    EXPECT_FALSE(Editor->BookmarkListVisible());
}

} // namespace
