/*
 * Tests how documents are closed, one by one and in groups, and what reaches the disk. A single
 * close asks one question, answered from Answers; a group close shows one list of the modified
 * documents, answered by ListAnswer and Untick. The files start with known text and an edit puts
 * an "x" in front, so reading a file back shows whether it was saved. TGroupCloseTest opens four
 * files, of which a and c are modified and b is active.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/dialogs/SaveChangesDialog.h"
#include "app/viewers/hexeditor/HexEditor.h"

#include <QPushButton>
#include <QTimer>

using TEditorCloseTest = TDocumentsTest;

// Close() returns 0 when there was nothing to ask, otherwise the answer. It returns mrCancel
// whenever the tab stays, be it a cancelled save dialog or a protected tab whose queued answer was
// No.
TEST_F(TEditorCloseTest, CloseAnswersWithTheQuestionsResult)
{
    struct Case {
        const char* Name;
        bool Modified;
        bool CanClose;
        QList<int> Answers;
        QStringList SaveNames; // for an unnamed document
        int Result;
        bool Stays;
    } cases[] = {
        { "unmodified", false, true, {}, {}, 0, false },
        { "no", true, true, { mrNo }, {}, mrNo, false },
        { "cancel", true, true, { mrCancel }, {}, mrCancel, true },
        { "yes", true, true, { mrYes }, {}, mrYes, false },
        { "protected", true, false, { mrNo }, {}, mrCancel, true },
        { "yes, save dialog cancelled", true, true, { mrYes }, { "" }, mrCancel, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A list with one empty name is not empty itself, so the last case gets a new, unnamed
        // document and a save dialog that returns no name.
        const bool unnamed = !c.SaveNames.isEmpty();
        TsTabSheet* page = unnamed ? Editor->New() : nullptr;
        if (!unnamed) {
            Editor->Open(File(QString(c.Name) + ".txt", "text"));
            page = Editor->GetActivePage();
        }
        if (c.Modified)
            Edit(page->FEditor);
        page->FCanClose = c.CanClose;
        Answers = c.Answers;
        SaveNames = c.SaveNames;
        const int count = Editor->DocumentCount();
        // -1 stands for the active page.
        EXPECT_EQ(Editor->Close(-1), c.Result);
        EXPECT_EQ(Editor->DocumentCount(), c.Stays ? count : count - 1);
        // A tab that stayed is closed without saving, so the next case starts clean. The
        // protection has to be lifted first, and Answers set anew because the case may have used
        // up its own.
        if (c.Stays) {
            page->FCanClose = true;
            Answers = { mrNo };
            Editor->Close(page->PageIndex());
        }
    }
    EXPECT_EQ(ReadTestFile(Dir.filePath("yes.txt")), "xtext");
    EXPECT_EQ(ReadTestFile(Dir.filePath("no.txt")), "text");
}

TEST_F(TEditorCloseTest, ABackgroundTabsCloseButtonSavesThatDocument)
{
    const QString a = File("a.txt", "a"), b = File("b.txt", "b");
    Editor->Open(a);
    Editor->Open(b);
    Edit(Text(0));
    Answers = { mrYes };
    // Sends the signal of the tab's close button. b is active here, so a save that went to the
    // active document would change the wrong file.
    emit Pages->tabCloseRequested(0);
    EXPECT_EQ(ReadTestFile(a), "xa");
    EXPECT_EQ(ReadTestFile(b), "b");
    EXPECT_EQ(Captions(), QStringList({ "b.txt", "+" }));
}

TEST_F(TEditorCloseTest, TheLastCloseReportsNoTabsAndEndsTheProgramWhenAsked)
{
    int allClosed = 0;
    Editor->OnAllTabsClosed = [&](QObject*) { ++allClosed; };
    Editor->Open(File("a.txt", "a"));
    Editor->Close(-1);
    EXPECT_EQ(allClosed, 1);
    // Closing the last tab reports it but does not end the program while the option is off.
    EXPECT_EQ(Terminated, 0);
    OptionsContainer()->SetExitWhenLastTabIsClosed(true);
    Editor->Open(File("a.txt", "a"));
    Editor->Close(-1);
    EXPECT_EQ(Terminated, 1);
}

class TGroupCloseTest : public TDocumentsTest {
protected:
    // Each file contains its own name, so an edited and saved a.txt reads "xa.txt". Tests that
    // call this again get the files rewritten and the tabs rebuilt.
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        for (const char* name : { "a.txt", "b.txt", "c.txt", "d.txt" })
            Editor->Open(File(name, name));
        Edit(Text(0)); // a and c modified, b and d not
        Edit(Text(2));
        Editor->SetActivePage(Page(1));
    }
    QStringList Names() const
    {
        QStringList names = Captions();
        // Drops the "+" tab, which is always the last caption.
        names.removeLast();
        return names;
    }
};

TEST_F(TGroupCloseTest, CloseAllWithoutChangesShowsNoList)
{
    Editor->CloseModified(); // with No: modified ones go unsaved
    EXPECT_EQ(Lists, 1);
    EXPECT_EQ(Names(), QStringList({ "b.txt", "d.txt" }));
    Editor->CloseAll();
    // The two documents left are unmodified, so the count stays at 1.
    EXPECT_EQ(Lists, 1);
    EXPECT_EQ(Editor->DocumentCount(), 0);
}

TEST_F(TGroupCloseTest, TheListAnswerDecidesWhatIsSavedAndAFailedSaveKeepsItsTab)
{
    struct Case {
        const char* Name;
        int Answer;
        // The list holds modified documents only: entry 0 is a and entry 1 is c.
        int Untick; // entry index unticked in the list
        QStringList Left;
        QByteArray A, C;
    } cases[] = {
        { "cancel", mrCancel, -1, { "a.txt~", "b.txt", "c.txt~", "d.txt" }, "a.txt", "c.txt" },
        { "no", mrNo, -1, {}, "a.txt", "c.txt" },
        { "yes", mrYes, -1, {}, "xa.txt", "xc.txt" },
        { "yes, c unticked", mrYes, 1, {}, "xa.txt", "c.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before may have saved over the files and closed the tabs, so both are set up
        // again.
        SetUp();
        ListAnswer = c.Answer;
        Untick = c.Untick;
        Editor->CloseAll();
        EXPECT_EQ(Names(), c.Left);
        EXPECT_EQ(ReadTestFile(Dir.filePath("a.txt")), c.A);
        EXPECT_EQ(ReadTestFile(Dir.filePath("c.txt")), c.C);
        // Must hold after a cancelled close too, or the manager would go on as if still busy.
        EXPECT_FALSE(Editor->Processing());
        Editor->SetActivePage(nullptr);
        ListAnswer = mrNo;
        Editor->CloseAll();
        Pages->setCurrentIndex(0);
    }
}

TEST_F(TGroupCloseTest, ATabWhoseSaveFailsStaysOpenInEveryGroupClose)
{
    // The inner folder keeps a.bak from being empty, so it cannot simply be removed to make room
    // for the backup file.
    QDir().mkpath(Dir.filePath("a.bak/in")); // a's backup cannot be written, so a is not saved
    for (auto close : { &TEditor::CloseAll, &TEditor::CloseModified, &TEditor::CloseAllOtherPages }) {
        SetUp();
        OptionsContainer()->SetBackupActive(true);
        // d is unmodified, so with d active "all other pages" still includes both modified
        // documents.
        Editor->SetActivePage(Page(3));
        (Editor.get()->*close)();
        EXPECT_TRUE(Names().contains("a.txt~"));
        // The failure of a does not stop the rest: c is saved and closed all the same.
        EXPECT_FALSE(Names().contains("c.txt~"));
        EXPECT_EQ(ReadTestFile(Dir.filePath("a.txt")), "a.txt");
        EXPECT_EQ(ReadTestFile(Dir.filePath("c.txt")), "xc.txt");
    }
}

TEST_F(TGroupCloseTest, AnsweredTicksDoNotOutliveTheirList)
{
    Untick = 0; // a unticked: closed unsaved by Close modified
    Editor->CloseModified();
    EXPECT_EQ(ReadTestFile(Dir.filePath("a.txt")), "a.txt");
    // Every document left is ticked again, so Save all and hot exit skip nothing.
    for (int i = 0; i < Editor->DocumentCount(); ++i)
        EXPECT_TRUE(Page(i)->FSaveChanges);
}

TEST_F(TGroupCloseTest, CloseModifiedWithNothingModifiedShowsNothing)
{
    ListAnswer = mrNo;
    Editor->CloseModified();
    ASSERT_EQ(Lists, 1);
    Editor->CloseModified();
    EXPECT_EQ(Lists, 1);
    EXPECT_EQ(Names(), QStringList({ "b.txt", "d.txt" }));
    EXPECT_EQ(Editor->GetActivePage(), Page(0)); // b was active and stays so
}

TEST_F(TGroupCloseTest, OtherPagesAndUnmodifiedOnesAndAProtectedTab)
{
    Page(3)->FCanClose = false;
    Editor->CloseUnmodified();
    // d is unmodified like b but stays because it is protected.
    EXPECT_EQ(Names(), QStringList({ "a.txt~", "c.txt~", "d.txt" }));
    EXPECT_EQ(Editor->GetActivePage(), Page(0)); // b was active and went

    // Page 1 is c by now. Closing the others drops a unsaved and leaves the protected d.
    Editor->SetActivePage(Page(1));
    ListAnswer = mrNo;
    Editor->CloseAllOtherPages();
    EXPECT_EQ(Names(), QStringList({ "c.txt~", "d.txt" }));
    EXPECT_EQ(Editor->GetActivePage(), Page(0));

    // The protected tab is not offered for selection.
    Editor->Prompts().Lists.SelectFiles = [](TDocumentList& AList) {
        EXPECT_EQ(AList.size(), 1);
        for (TDocumentListEntry& entry : AList)
            entry.Checked = true;
        return true;
    };
    Answers = { mrNo };
    Editor->CloseSelected();
    EXPECT_EQ(Names(), QStringList({ "d.txt" }));
    Editor->CloseAll();
    EXPECT_EQ(Names(), QStringList({ "d.txt" }));
}

TEST_F(TGroupCloseTest, HexViewEditsAreListed)
{
    // The hex view belongs to the tab's panel and is freed with it.
    auto* hex = new THexEditor(Page(1)->PanelContent());
    hex->LoadFromFile(Dir.filePath("b.txt"));
    Page(1)->FHexEditor = hex;
    hex->SetModified(true);
    ListAnswer = mrCancel;
    Editor->CloseAll();
    // b has no text edit, only a change in its hex view. The list follows the tab order a, b, c,
    // so b is entry 1.
    ASSERT_EQ(Listed.size(), 3);
    EXPECT_EQ(Listed[1].Name, Dir.filePath("b.txt"));
}

TEST_F(TGroupCloseTest, TheSaveChangesDialogsTicksReachTheDocuments)
{
    // Replaces the fixture's recorded answers with the real dialog, which is modal and blocks
    // CloseAll() until a button is clicked.
    Editor->Prompts().Lists = TDocumentListDialogs::Default();
    int rows = 0;
    // The timer keeps firing inside the dialog's own event loop, so it has to be started before
    // CloseAll(). It tries again until the dialog is visible, then stops itself so that the answer
    // is given once.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TSaveChangesDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer.stop();
        rows = dialog->RowCount();
        dialog->SetRowChecked(1, false); // c is not saved
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().contains("Yes"))
                button->click();
    });
    timer.start();
    Editor->CloseAll();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Editor->DocumentCount(), 0);
    EXPECT_EQ(ReadTestFile(Dir.filePath("a.txt")), "xa.txt");
    EXPECT_EQ(ReadTestFile(Dir.filePath("c.txt")), "c.txt");
}
