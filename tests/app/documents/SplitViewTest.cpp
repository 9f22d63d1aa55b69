/*
 * Checks the second view of a document in the editor: that both views stay one text with one set
 * of bookmarks, and that the widgets around them are put together and taken apart properly. Each
 * test opens a file and calls ToggleSplit, where 1 puts the views one above the other and 2 side
 * by side. The same number again removes the split, the other one turns it. Edits and bookmarks
 * made in one view are then looked for in the other, in the tab and in the preview.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/MarkdownPreview.h"
#include "app/documents/XMLTree.h"
#include "inkory/core/marks/InkoryMarkList.h"

#include <QSplitter>

using TSplitViewTest = TDocumentsTest;

namespace {

// Sorted, so that the result does not depend on the order in which the bookmarks were placed or
// copied. Lines count from 0.
QList<int> BookmarkLines(TInkory* AEditor)
{
    QList<int> lines;
    for (int i = 0; i < AEditor->Bookmarks()->Count(); ++i)
        lines.append(AEditor->Bookmarks()->Items(i)->Line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST_F(TSplitViewTest, BothViewsShowOneTextAndTheSplitHearsEveryEvent)
{
    Editor->Open(File("a.txt", "one\ntwo\nthree"));
    TsTabSheet* page = Page(0);
    Editor->ToggleSplit(1);
    ASSERT_TRUE(page->FSplitEditor);
    EXPECT_TRUE(page->FSplit);
    EXPECT_EQ(page->FSplitterSplitEditor->orientation(), Qt::Vertical);
    EXPECT_EQ(page->FSplitEditor->Text(), "one\ntwo\nthree");

    // An edit in the split view changes the document and marks its tab.
    page->FSplitEditor->SetTextPosition({ 1, 0 });
    Edit(page->FSplitEditor, "x");
    EXPECT_EQ(Text(0)->Text(), "xone\ntwo\nthree");
    EXPECT_TRUE(page->CaptionMarked());

    // After unsplitting the edit stays and the main view is back alone and editable.
    Editor->ToggleSplit(1);
    EXPECT_EQ(page->FSplitEditor, nullptr);
    EXPECT_FALSE(page->FSplit);
    // Counts the editor widgets that exist, so a split view merely hidden would be found here.
    EXPECT_EQ(Text(0)->parentWidget()->findChildren<TInkory*>().size(), 1);
    Text(0)->SetTextPosition({ 2, 0 });
    Edit(Text(0), "y");
    EXPECT_EQ(Text(0)->Text(), "xyone\ntwo\nthree");
}

TEST_F(TSplitViewTest, TheOtherStyleTurnsTheSplitAndTheSameStyleRemovesIt)
{
    Editor->Open(File("a.txt", "text"));
    TsTabSheet* page = Page(0);
    Editor->ToggleSplit(1);
    Editor->ToggleSplit(2);
    ASSERT_TRUE(page->FSplitEditor);
    EXPECT_EQ(page->FSplitterSplitEditor->orientation(), Qt::Horizontal);
    // Still two editors after the turn: a third would mean that the first split had left its view
    // behind.
    EXPECT_EQ(page->PanelContent()->findChildren<TInkory*>().size(), 2);
    Editor->ToggleSplit(2);
    EXPECT_EQ(page->FSplitEditor, nullptr);
    EXPECT_EQ(page->PanelContent()->findChildren<TInkory*>().size(), 1);
    EXPECT_EQ(page->PanelContent()->findChildren<QSplitter*>(QStringLiteral("EditorSplit")).size(), 0);
}

TEST_F(TSplitViewTest, BookmarksShowInBothViewsAndArePlacedOnce)
{
    Editor->Open(File("a.txt", "a\nb\nc\nd"));
    TsTabSheet* page = Page(0);
    int mainPlaced = 0;
    // Installed before the split, so it shows whether mirroring keeps the main view's own handler
    // in place. It counts 1 here, 2 and 3 during the split, and 4 after it.
    Text(0)->Events().OnAfterBookmarkPlaced = [&](QObject*, int, int, const TInkoryTextPosition&) { ++mainPlaced; };
    Text(0)->SetBookmark(1, { 1, 0 });
    Editor->ToggleSplit(2);
    TInkory* split = page->FSplitEditor;
    // The split view starts with the bookmarks that were there before it existed.
    EXPECT_EQ(BookmarkLines(split), QList<int>({ 0 }));

    split->SetBookmark(2, { 1, 2 });
    Text(0)->SetBookmark(3, { 1, 3 });
    EXPECT_EQ(BookmarkLines(Text(0)), QList<int>({ 0, 2, 3 }));
    EXPECT_EQ(BookmarkLines(split), QList<int>({ 0, 2, 3 }));
    EXPECT_EQ(mainPlaced, 3); // the main view's own handler still runs, once per bookmark

    Editor->ToggleSplit(2);
    Text(0)->SetBookmark(4, { 1, 1 });
    EXPECT_EQ(mainPlaced, 4); // and is its own again after the split
}

TEST_F(TSplitViewTest, ABookmarkSetInEitherViewStaysInBoth)
{
    // The manager's own handlers mirror too: together they must not delete what they copy.
    Editor->Open(File("a.txt", "a\nb\nc\nd"));
    Editor->ToggleSplit(2);
    TInkory* split = Page(0)->FSplitEditor;
    Text(0)->SetBookmark(1, { 1, 3 });
    split->SetBookmark(2, { 1, 1 });
    EXPECT_EQ(BookmarkLines(Text(0)), QList<int>({ 1, 3 }));
    EXPECT_EQ(BookmarkLines(split), QList<int>({ 1, 3 }));
}

TEST_F(TSplitViewTest, ClosingASplitTabAndNestingWithAPreviewAreSafe)
{
    OptionsContainer()->SetXMLTreeVisible(true);
    Editor->Open(File("a.xml", "<a><b/></a>"));
    Editor->ToggleSplit(2);
    ASSERT_TRUE(Page(0)->FXMLTree);
    ASSERT_TRUE(Page(0)->FSplitEditor);
    // Takes the tree away and brings it back while the page is split, so the widgets are nested
    // anew around both views.
    Editor->ToggleXMLTree();
    Editor->ToggleXMLTree();
    Edit(Page(0)->FSplitEditor, "z");
    Editor->Close(0);
    EXPECT_EQ(Editor->DocumentCount(), 1); // the modified document asked and stayed (cancel)
    // Answers no to the question about saving, so the page closes without its changes.
    Answers = { mrNo };
    Editor->Close(0);
    EXPECT_EQ(Editor->DocumentCount(), 0);
    OptionsContainer()->SetXMLTreeVisible(false);
}

TEST_F(TSplitViewTest, AnEditInTheSplitViewRefreshesThePreview)
{
    Editor->Open(File("a.md", "text"));
    Editor->ToggleSplit(2);
    TsTabSheet* page = Page(0);
    ASSERT_TRUE(page->FMarkdownPreviewPanel && page->FSplitEditor);
    page->FSplitEditor->SetTextPosition({ 1, 0 });
    // The page's preview must follow at once, as no events are handled before the check.
    Edit(page->FSplitEditor, "# ");
    EXPECT_TRUE(page->FMarkdownPreviewPanel->PreviewHtml().contains("<h1>text</h1>"));
}

TEST_F(TSplitViewTest, ATreeAddedToASplitPageKeepsBothViewsTogether)
{
    Editor->Open(File("a.xml", "<a/>"));
    TsTabSheet* page = Page(0);
    Editor->ToggleSplit(2);
    ASSERT_TRUE(Editor->ToggleXMLTree());
    ASSERT_TRUE(page->FSplitterSplitEditor);
    // Both views must be direct children of the splitter. If the tree had taken only the main view
    // along, the two would have different parents.
    EXPECT_EQ(page->FSplitEditor->parentWidget(), page->FSplitterSplitEditor);
    EXPECT_EQ(Text(0)->parentWidget(), page->FSplitterSplitEditor);
    EXPECT_EQ(page->FSplitterSplitEditor->parentWidget(), page->FXMLTree->parentWidget()); // side by side
    Editor->ToggleSplit(2);
    // Without the split the main view takes the splitter's former place beside the tree.
    EXPECT_EQ(Text(0)->parentWidget(), page->FXMLTree->parentWidget());
}
