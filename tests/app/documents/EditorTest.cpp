#include "tests/app/documents/DocumentsFixture.h"

#include "app/viewers/hexeditor/HexEditor.h"

#include <QComboBox>
#include <QToolButton>

using TEditorTabsTest = TDocumentsTest;

TEST_F(TEditorTabsTest, WithOnlyTheNewFileTabNothingIsADocument)
{
    EXPECT_EQ(Editor->DocumentCount(), 0);
    EXPECT_EQ(Editor->GetActivePage(), nullptr);
    EXPECT_FALSE(Editor->IsAnyModified(true));
    EXPECT_FALSE(Editor->CanClosePages());
    Editor->NextPage();
    Editor->PreviousPage();
    EXPECT_EQ(Pages->currentWidget(), NewTab);
    EXPECT_EQ(Editor->Close(-1), mrCancel);
    Editor->CloseAll();
    EXPECT_EQ(Pages->count(), 1);
}

TEST_F(TEditorTabsTest, DocumentsGoBeforeTheNewFileTabAndNavigationWrapsOverThemOnly)
{
    const QString a = File("a.txt", "a"), b = File("b.txt", "b"), c = File("c.txt", "c");
    Editor->Open(a);
    Editor->Open(b);
    Editor->Open(c);
    EXPECT_EQ(Captions(), QStringList({ "a.txt", "b.txt", "c.txt", "+" }));
    EXPECT_EQ(Editor->GetActivePage(), Page(2));

    Editor->NextPage(); // from the last document to the first
    EXPECT_EQ(Editor->GetActivePage(), Page(0));
    Editor->PreviousPage(); // from the first to the last document, never the new-file tab
    EXPECT_EQ(Editor->GetActivePage(), Page(2));

    // Closing the last document keeps the active page on a document.
    EXPECT_EQ(Editor->Close(-1), 0);
    EXPECT_EQ(Pages->currentIndex(), 1);
    EXPECT_EQ(Pages->indexOf(NewTab), Pages->count() - 1);
}

TEST_F(TEditorTabsTest, AnEditMarksTheCaptionAndTheFullNameWithoutItsExtension)
{
    OptionsContainer()->SetDocShowFileExtension(false);
    const QString path = File("notes~.txt", "text");
    Editor->Open(path);
    EXPECT_EQ(Captions().first(), "notes~"); // a "~" of the name itself is no mark
    Edit(Text(0));
    EXPECT_EQ(Captions().first(), "notes~~");
    EXPECT_TRUE(Editor->ModifiedEditors());
    EXPECT_EQ(Editor->ActiveFullFilename(), Dir.filePath("notes~") + "~");
    Text(0)->DoUndo();
    EXPECT_EQ(Captions().first(), "notes~");
}

TEST_F(TEditorTabsTest, AutoSaveSavesTheDocumentThatChangedAndNeverAsksForAName)
{
    OptionsContainer()->SetAutoSave(true);
    const QString a = File("a.txt", "a"), b = File("b.txt", "b");
    Editor->Open(a);
    Editor->Open(b);
    Editor->New();
    ASSERT_EQ(Editor->GetActivePage(), Page(2));

    Edit(Text(0), "1"); // a background document changes
    EXPECT_EQ(ReadTestFile(a), "1a");
    EXPECT_EQ(ReadTestFile(b), "b");
    EXPECT_EQ(Captions()[0], "a.txt");

    Edit(Text(2)); // the unnamed one stays unsaved, without a dialog
    EXPECT_EQ(SaveDialogs, 0);
    EXPECT_TRUE(Text(2)->Modified());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(TEditorTabsTest, ACaptionIsLeftAloneWhileAGroupOperationRuns)
{
    Editor->Open(File("a.txt", "a"));
    Editor->Open(File("b.txt", "b"));
    Edit(Text(0));
    // An edit that arrives while the close question of Close all is up.
    Editor->Prompts().Lists.SaveChanges = [this](TDocumentList&) {
        EXPECT_TRUE(Editor->Processing());
        Edit(Text(1));
        return int(mrCancel);
    };
    Editor->CloseAll();
    EXPECT_FALSE(Editor->Processing());
    EXPECT_EQ(Captions()[1], "b.txt");
}

TEST_F(TEditorTabsTest, AHexViewEditCountsAsAModification)
{
    const QString path = File("a.bin", "abc");
    Editor->Open(path);
    auto* hex = new THexEditor(Page(0)->PanelContent());
    hex->LoadFromFile(path);
    hex->OnChange = [this](QObject* ASender) { Editor->HexEditorChange(ASender); };
    Page(0)->FHexEditor = hex;
    hex->SetModified(true);
    EXPECT_TRUE(Editor->IsAnyModified(true));
    Answers = { mrNo };
    EXPECT_EQ(Editor->Close(-1), mrNo);
    EXPECT_EQ(Questions, 1);
}

TEST_F(TEditorTabsTest, TabsAndTheirBarsNoLongerReachAManagerThatIsGone)
{
    Editor->Open(File("a.txt", "alpha"));
    Editor->Open(File("b.txt", "beta"));
    Editor->ShowBookmarkList(Page(1), true);
    TsTabSheet* page = Page(1);
    ASSERT_TRUE(Editor->SearchBoxOf(page) && page->FBookmarkListBox);
    Editor.reset(); // the page control and its tabs stay, as in the main window at exit
    page->FComboBoxSearchText->setEditText("beta");
    page->FSpeedButtonMatchCase->toggle();
    page->FSpeedButtonFindAll->click();
    page->FComboBoxBookmarkListFilter->setEditText("b");
    emit Pages->tabCloseRequested(0);
    EXPECT_EQ(Pages->count(), 3);
}

// Hidden pages keep their updates off, so a switch walks the widgets of two pages only;
// the page shown has them on down to its editor, also after a close chose it.
TEST_F(TEditorTabsTest, OnlyThePageShownTakesUpdates)
{
    Window.show();
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        Editor->Open(File(name, name));
    const auto shown = [this] {
        QList<bool> on;
        for (int i = 0; i < Editor->DocumentCount(); ++i)
            on.append(Page(i)->updatesEnabled() && Text(i)->updatesEnabled());
        return on;
    };
    EXPECT_EQ(shown(), QList<bool>({ false, false, true }));
    Editor->SetActivePage(Page(0));
    EXPECT_EQ(shown(), QList<bool>({ true, false, false }));
    EXPECT_EQ(Editor->Close(-1), 0);
    EXPECT_EQ(shown(), QList<bool>({ true, false }));
    EXPECT_EQ(Editor->GetActivePage(), Page(0));
}
