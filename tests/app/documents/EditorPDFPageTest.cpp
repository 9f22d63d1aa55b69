/*
 * Drives PDF tabs through the editor manager's commands and checks that the view, the tool bar
 * boxes and the stored state agree. Most tests start from a small PDF written to the test folder,
 * opened as a tab and awaited until its pages are loaded. Commands go to the active tab, so one
 * test runs them on a text tab to see that they do nothing. The form test follows edits from the
 * view into newly saved files and reads those back with the PDF engine.
 */
#include "tests/app/documents/DocumentsFixture.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include "app/foundation/IniFile.h"
#include "app/viewers/pdf/Leafview.h"
#include "app/viewers/pdf/LeafviewThumbnails.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

class TEditorPDFPageTest : public TDocumentsTest {
protected:
    // The base SetUp has to run first, because Editor is used right after it. The flag is set by
    // hand, so the tests do not depend on the editor having looked for the library.
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        Editor->PDFiumDLLFound = true;
    }
    // Three pages, each with the word "alpha"; the second has it twice.
    TsTabSheet* OpenPdf()
    {
        const QString pdf = Dir.filePath("three.pdf");
        // Four occurrences of "alpha" in all, 1 + 2 + 1, and a single "two". The search test
        // relies on these counts.
        QList<TTestPage> pages = LetterPages({ "alpha one", "alpha two alpha", "three alpha" });
        if (!WriteTextPdf(pdf, pages))
            return nullptr;
        Editor->Open(pdf);
        TsTabSheet* page = Editor->GetActivePage();
        // The pages may not be there yet when Open returns, so the count is awaited. Any failure
        // gives null, which callers must check before they touch the page.
        if (!page || !page->FLeafview || !WaitFor([page] { return page->FLeafview->PageCount() == 3; }))
            return nullptr;
        return page;
    }
};

TEST_F(TEditorPDFPageTest, APDFOpensWithThumbnailsBarsAndTheStoredZoom)
{
    // The stored option is the index of an entry in the zoom box. Entry 0 is a mode of its own,
    // actual size, which still reports 100 percent, while entries 3 and 6 are plain percentages.
    const struct {
        int Option;
        int Index;
        TPDFZoomMode Mode;
        double Percent;
    } cases[] = { { 6, 6, zmPercent, 125 }, { 0, 0, zmActualSize, 100 }, { 3, 3, zmPercent, 50 } };
    for (const auto& c : cases) {
        OptionsContainer()->SetPDFViewZoom(c.Option);
        TsTabSheet* page = OpenPdf();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->FPDFComboBoxZoom->currentIndex(), c.Index) << c.Option;
        EXPECT_EQ(page->FLeafview->ZoomMode(), c.Mode) << c.Option;
        EXPECT_DOUBLE_EQ(page->FLeafview->ZoomPercent(), c.Percent) << c.Option;
        // Closing the tab lets the next round open the same file afresh, with the option value set
        // at the top of the loop.
        Editor->Close(-1);
    }
    TsTabSheet* page = OpenPdf();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FPDFComboBoxZoom->itemText(6), "125 %");
    EXPECT_EQ(page->FLeafviewThumbnail->Leafview(), page->FLeafview);
    EXPECT_EQ(page->FPDFLabelPageCount->text(), "/ 3");
    EXPECT_EQ(page->FPDFSpinEditPageNumber->maximum(), 3);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TEditorPDFPageTest, PageZoomAndRotateCommandsMoveTheViewAndItsBoxes)
{
    OptionsContainer()->SetPDFViewZoom(6);
    TsTabSheet* page = OpenPdf();
    ASSERT_NE(page, nullptr);
    TLeafview* view = page->FLeafview;
    // Starting on page 1, the three calls go to 2, 3 and 3 again, and the page number box has to
    // follow the view.
    Editor->PDFNextPage();
    Editor->PDFNextPage();
    Editor->PDFNextPage(); // past the last page stays there
    EXPECT_EQ(view->PageNumber(), 3);
    EXPECT_EQ(page->FPDFSpinEditPageNumber->value(), 3);
    Editor->PDFPreviousPage();
    EXPECT_EQ(page->FPDFSpinEditPageNumber->value(), 2);
    Editor->PDFZoomIn(); // enlarges: 125 % to 150 %
    EXPECT_EQ(page->FPDFComboBoxZoom->currentIndex(), 7);
    EXPECT_DOUBLE_EQ(view->ZoomPercent(), 150);
    // Two steps down from 150 percent: first 125, then 100.
    Editor->PDFZoomOut();
    Editor->PDFZoomOut();
    EXPECT_DOUBLE_EQ(view->ZoomPercent(), 100);
    page->FPDFComboBoxZoom->setCurrentIndex(1); // the box applies its entry
    EXPECT_EQ(view->ZoomMode(), zmFitHeight);
    Editor->PDFZoomIn(); // from fit height to 100 %
    EXPECT_EQ(view->ZoomMode(), zmPercent);
    EXPECT_DOUBLE_EQ(view->ZoomPercent(), 100);
    const int current = view->PageIndex();
    Editor->PDFRotatePageClockwise();
    // Rotation counts clockwise quarter turns and wraps round: one turn gives 1, and two turns
    // back go through 0 to 3 instead of -1.
    EXPECT_EQ(view->PageInfo(current).Rotation, 1);
    Editor->PDFRotatePageCounterClockwise();
    Editor->PDFRotatePageCounterClockwise();
    EXPECT_EQ(view->PageInfo(current).Rotation, 3);
}

TEST_F(TEditorPDFPageTest, TheSearchBarSearchesCountsStepsAndCloses)
{
    TsTabSheet* page = OpenPdf();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Editor->TogglePDFSearch());
    EXPECT_FALSE(page->FPDFSearchPanel->isHidden());
    page->FPDFSearchEdit->setText("alpha"); // searched after the typing pause
    // Reaching four matches is not enough, since the count can be complete while the search is
    // still running. Both conditions must hold before the label is compared.
    ASSERT_TRUE(WaitFor([page] { return page->FLeafview->SearchCount() == 4 && !page->FLeafview->Searching(); }));
    EXPECT_EQ(page->FPDFLabelSearchResult->text(), "1 of 4 matches found");
    Editor->PDFFindNext();
    EXPECT_EQ(page->FPDFLabelSearchResult->text(), "2 of 4 matches found");
    Editor->PDFFindPrevious();
    // SearchIndex counts from 0 while the label counts from 1, so index 0 is the match shown as "1
    // of 4".
    EXPECT_EQ(page->FLeafview->SearchIndex(), 0);
    page->FSpeedButtonPDFWholeWords->click(); // a change of what matches searches again
    ASSERT_TRUE(WaitForSearch(*page->FLeafview));
    // Each "alpha" stands as a word of its own, so limiting the search to whole words keeps the
    // count at four.
    EXPECT_EQ(page->FLeafview->SearchCount(), 4);
    page->FPDFSearchEdit->setText("two");
    // Starts the search at once instead of leaving it to the typing pause.
    Editor->PDFSearchText();
    ASSERT_TRUE(WaitForSearch(*page->FLeafview));
    // A single match has its own wording without a position, and no match at all leaves the label
    // empty.
    EXPECT_EQ(page->FPDFLabelSearchResult->text(), "1 match found");
    page->FPDFSearchEdit->setText("nowhere");
    Editor->PDFSearchText();
    ASSERT_TRUE(WaitForSearch(*page->FLeafview));
    EXPECT_EQ(page->FPDFLabelSearchResult->text(), "");
    page->FSpeedButtonPDFHighlightAll->setChecked(false);
    // The command takes its value from the button, so the button is unchecked before the call.
    Editor->PDFHighlightAll();
    EXPECT_FALSE(page->FLeafview->SearchHighlightAll());
    Editor->PDFSearchClose();
    EXPECT_TRUE(page->FPDFSearchPanel->isHidden());
    EXPECT_EQ(page->FLeafview->SearchCount(), 0);
}

// With a text tab active there is no PDF view and GetLeafview gives null. The commands have to
// cope with that silently, without adding an error.
TEST_F(TEditorPDFPageTest, PDFCommandsOnATextTabChangeNothing)
{
    Editor->Open(File("a.txt", "text"));
    EXPECT_FALSE(Editor->TogglePDFSearch());
    Editor->PDFNextPage();
    Editor->PDFZoomIn();
    Editor->PDFFindNext();
    Editor->PDFSearchText();
    EXPECT_EQ(Editor->GetLeafview(), nullptr);
    EXPECT_TRUE(Errors.isEmpty());
}

// A PDF that cannot be loaded reports one error and keeps its tab, with no pages. It is left out
// of the stored list of open files, while the good one is kept in it.
TEST_F(TEditorPDFPageTest, APDFThatFailsToLoadStaysEmptyAndIsNotReopened)
{
    OptionsContainer()->SetDocSaveTabs(true);
    const QString good = Dir.filePath("good.pdf");
    ASSERT_TRUE(WriteTextPdf(good, LetterPages({ "fine" })));
    const QString bad = File("bad.pdf", "%PDF-1.4 this is no document");
    Editor->Open(good);
    Editor->Open(bad);
    EXPECT_EQ(Errors.size(), 1);
    ASSERT_EQ(Editor->DocumentCount(), 2);
    EXPECT_EQ(Page(1)->FLeafview->PageCount(), 0);
    Editor->WriteIniFile();
    // The list is read back from the ini file itself, so the check covers what was really stored.
    QString ini;
    GetDataFilename(dfIni, QString(), ini);
    TIniFile file(ini);
    QStringList stored;
    file.ReadSectionValues("OpenFiles", stored);
    EXPECT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.join('|').contains("good.pdf"));
    EXPECT_FALSE(stored.join('|').contains("bad.pdf"));
}

} // namespace

namespace {

// Reads the first field of the first page straight from the saved file, independent of any open
// view. A file that cannot be loaded yields a text no test expects, so the comparison fails
// visibly.
QString NameField(const QString& APath)
{
    TPdfEngineDocument document;
    if (document.LoadFromFile(APath) != TPdfEngineDocument::lrOk)
        return QStringLiteral("<unreadable>");
    return document.FormFields(0).at(0).Text;
}

} // namespace

TEST_F(TEditorPDFPageTest, AFilledInFormMarksItsTabAndIsSavedUnderANewName)
{
    OptionsContainer()->SetPDFViewAllowFormFieldEdit(true);
    const QString pdf = Dir.filePath("form.pdf");
    ASSERT_TRUE(WriteFormPdf(pdf));
    QFile original(pdf);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Kept for a byte comparison at the very end, after two saves under other names.
    const QByteArray bytes = original.readAll();
    original.close();
    Editor->Open(pdf);
    TsTabSheet* page = Editor->GetActivePage();
    ASSERT_TRUE(page && page->FLeafview && WaitFor([page] { return page->FLeafview->PageCount() == 1; }));
    TLeafview* view = page->FLeafview;
    ASSERT_TRUE(view->AllowFormFieldEdit());
    const QString caption = Captions().first();
    // Replaces the whole field content, so a second call leaves no rest of the first. A failed
    // ASSERT in here ends just the lambda; the test itself carries on.
    auto fill = [view](const QString& AText) {
        TLeafviewFormFill& form = view->FormFill();
        ASSERT_TRUE(form.FocusField(0, form.Fields(0).at(0).Id));
        form.SelectAllFormText();
        form.ReplaceFormSelection(AText);
    };

    fill("Zed");
    EXPECT_TRUE(Editor->IsDocumentModified(page));
    EXPECT_NE(Captions().first(), caption) << "the tab is marked";

    // Hot exit keeps no copy of a PDF: the form is offered for saving instead of dropped.
    SaveNames = { Dir.filePath("kept.pdf") };
    Editor->SaveAll(true);
    EXPECT_EQ(SaveDialogs, 1);
    EXPECT_EQ(NameField(Dir.filePath("kept.pdf")), "Zed");
    EXPECT_FALSE(Editor->IsDocumentModified(page));

    // Closing asks; Yes saves under the name chosen, and the tab goes.
    fill("Amy");
    Answers = { mrYes };
    SaveNames = { Dir.filePath("closed.pdf") };
    Editor->Close(-1);
    // The count covers the whole test, so the earlier SaveAll went straight to the save dialog
    // without a question.
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(NameField(Dir.filePath("closed.pdf")), "Amy");
    EXPECT_EQ(Editor->DocumentCount(), 0);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes) << "the original is never written";
    EXPECT_TRUE(Errors.isEmpty());
}
