/*
 * Opens PDF, image and text files in a real main window and checks that commands and actions reach
 * the view of the active page, and that buttons and actions are enabled only where they can act.
 * Files are opened through the same command dispatch that the tests then use for paging, zooming
 * and searching. Loading and searching a PDF finish later, so the tests wait for them before they
 * look at results. The window is built in SetUp and is not shown.
 */
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/ImageView.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class MainFormViewerCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
        Form = std::make_unique<TMainForm>(QStringList());
        // General reports are discarded; only the column's own error prompts reach Errors, which
        // the tests expect to stay empty.
        Form->ReportError = [](const QString&) {};
        TEditorPrompts& p = Form->FEditor1->Prompts();
        p.ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        // Answers "no" in place of a message box, so closing a changed document cannot stop the
        // test to wait for a user.
        p.AskSaveChanges = [](const QString&) { return int(mrNo); };
    }
    void TearDown() override
    {
        // The window goes first: its prompts write to Errors, and it should not see the parameters
        // and options change under it.
        Form.reset();
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }
    void Open(const QString& APath) { Form->ProcessCommand(ecFileOpen, APath); }
    // An unknown action name gives false as well, so only a true result also proves that the
    // action exists.
    bool Enabled(const char* AName) const
    {
        QAction* action = Form->Actions()->Action(QLatin1String(AName));
        return action && action->isEnabled();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;
    QStringList Errors;
};

TEST_F(MainFormViewerCommandsTest, ThePDFCommandsReachTheOpenedPDF)
{
    const QString pdf = Dir.filePath("doc.pdf");
    ASSERT_TRUE(WriteTextPdf(pdf, LetterPages({ "alpha", "beta alpha", "gamma" })));
    Open(pdf);
    TLeafview* view = Form->FEditor->GetLeafview();
    ASSERT_NE(view, nullptr); // a PDF opens in its page, not as text
    ASSERT_TRUE(WaitFor([view] { return view->PageCount() == 3; }));
    // The pages arrived after the file was opened, so the states are worked out again here. After
    // a command, as with the next page below, no such call is needed.
    Form->UpdateActionStates();
    EXPECT_TRUE(Enabled("ActionPDFNextPage"));
    EXPECT_FALSE(Enabled("ActionPDFPreviousPage"));
    Form->ProcessCommand(ecPDFNextPage);
    EXPECT_EQ(view->PageNumber(), 2);
    EXPECT_TRUE(Enabled("ActionPDFPreviousPage"));
    const double before = view->ZoomPercent();
    Form->Actions()->Action("ActionPDFZoomIn")->trigger();
    EXPECT_GT(view->ZoomPercent(), before);
    Form->ProcessCommand(ecFileToggleSearch); // the search button opens the PDF search bar
    TsTabSheet* page = Form->FEditor->GetActivePage();
    // isHidden tells whether the panel itself was hidden. isVisible would be false in any case,
    // since the window around it is not shown.
    EXPECT_FALSE(page->FPDFSearchPanel->isHidden());
    page->FPDFSearchEdit->setText("alpha");
    Form->FEditor->PDFSearchText();
    ASSERT_TRUE(WaitFor([view] { return !view->Searching(); }));
    // "alpha" is on pages 1 and 2 and not on page 3. The index counts from zero, so one step from
    // the first match gives 1.
    EXPECT_EQ(view->SearchCount(), 2);
    Form->ProcessCommand(ecFindNext); // the search commands step through the PDF's matches
    EXPECT_EQ(view->SearchIndex(), 1);
    // The button's present state is read instead of assumed, so the check holds whatever the
    // default is.
    const bool highlight = page->FSpeedButtonPDFHighlightAll->isChecked();
    Form->Actions()->Action("ActionPDFSearchHighlightAll")->trigger();
    EXPECT_NE(view->SearchHighlightAll(), highlight);
    Form->ProcessCommand(ecPDFSearchClose);
    EXPECT_TRUE(page->FPDFSearchPanel->isHidden());
    EXPECT_TRUE(Errors.isEmpty());
}

// The buttons of a PDF page's bars and of an image page's bar grey out where their command
// cannot act: at the first and the last page, at the zoom limits, where the search has no
// further match.
TEST_F(MainFormViewerCommandsTest, ViewerBarButtonsGreyOutWhereTheirCommandCannotAct)
{
    const QString pdf = Dir.filePath("doc.pdf");
    ASSERT_TRUE(WriteTextPdf(pdf, LetterPages({ "alpha", "beta alpha", "gamma" })));
    // Set before the file is opened, because the numbers of zoom steps below are counted from 100
    // %.
    OptionsContainer()->SetPDFViewZoom(5); // 100 %
    Open(pdf);
    TsTabSheet* page = Form->FEditor->GetActivePage();
    ASSERT_TRUE(page && page->FLeafview);
    TLeafview* view = page->FLeafview;
    ASSERT_TRUE(WaitFor([view] { return view->PageCount() == 3; }));
    // Previous and next page, zoom in and out, find previous and next: 1 enabled.
    const auto states = [page] {
        QString flags;
        for (const QToolButton* button :
            { page->FPDFSpeedButtonPreviousPage, page->FPDFSpeedButtonNextPage, page->FPDFSpeedButtonZoomIn,
                page->FPDFSpeedButtonZoomOut, page->FPDFSpeedButtonFindPrevious, page->FPDFSpeedButtonFindNext })
            flags += button && button->isEnabled() ? u'1' : u'0';
        return flags.toStdString();
    };
    // The steps build on one another: each starts from the page, zoom and search the one before it
    // left, so they cannot be reordered. "011100" on page 1 means no previous page, a next page,
    // both zooms possible and, without a search, no match to step to.
    const struct {
        const char* Step;
        std::function<void()> Do;
        const char* States;
    } steps[] = {
        { "opened on page 1", [] {}, "011100" },
        { "page 2", [this] { Form->ProcessCommand(ecPDFNextPage); }, "111100" },
        { "the last page", [this] { Form->ProcessCommand(ecPDFNextPage); }, "101100" },
        { "400 %",
            [this] {
                // Six steps lead from 100 % to the upper limit of 400 %, where only zooming in
                // turns off. The page is still the last, so next stays off: "100100".
                for (int i = 0; i < 6; ++i)
                    Form->ProcessCommand(ecPDFZoomIn);
            },
            "100100" },
        { "50 %",
            [this] {
                // Nine steps lead from 400 % down to the lower limit of 50 %. It stays in force
                // for the rest of the table, so the fourth flag is 0 from here on.
                for (int i = 0; i < 9; ++i)
                    Form->ProcessCommand(ecPDFZoomOut);
            },
            "101000" },
        { "two matches, the first current (on page 1)",
            [this, page, view] {
                // The view was on page 3, and the search takes it to the first match on page 1.
                // Previous page and previous match are therefore both off: "011001".
                page->FPDFSearchEdit->setText("alpha");
                Form->FEditor->PDFSearchText();
                ASSERT_TRUE(WaitFor([view] { return !view->Searching(); }));
                QApplication::processEvents();
            },
            "011001" },
        { "the last match (on page 2)", [this] { Form->ProcessCommand(ecFindNext); }, "111010" },
        { "the last page", [this, view] { view->SetPageNumber(3); }, "101010" },
    };
    for (const auto& step : steps) {
        step.Do();
        QApplication::processEvents();
        EXPECT_EQ(states(), step.States) << step.Step;
    }

    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = Dir.filePath("pic.png");
    ASSERT_TRUE(image.save(png));
    Open(png);
    TsTabSheet* picture = Form->FEditor->GetActivePage();
    ASSERT_TRUE(picture && picture->FImage32);
    // The two ends of the image zoom, 800 % and 10 %, each turn off just the button that would go
    // beyond them.
    const struct {
        int Percent;
        bool ZoomIn, ZoomOut;
    } zooms[] = { { 100, true, true }, { 800, false, true }, { 10, true, false } };
    for (const auto& z : zooms) {
        Form->FEditor->SetImageScale(picture, z.Percent);
        EXPECT_EQ(picture->FImageViewSpeedButtonZoomIn->isEnabled(), z.ZoomIn) << z.Percent;
        EXPECT_EQ(picture->FImageViewSpeedButtonZoomOut->isEnabled(), z.ZoomOut) << z.Percent;
    }
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainFormViewerCommandsTest, ImageAndHexCommandsReachTheirViews)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = Dir.filePath("pic.png");
    ASSERT_TRUE(image.save(png));
    Open(png);
    TImageView* view = Form->FEditor->GetImageView();
    ASSERT_NE(view, nullptr);
    // A fixed starting scale, so that one zoom step has a known result. The scale is set in
    // percent but read as a factor: 100 becomes 1.1 after one step.
    Form->FEditor->SetImageScale(Form->FEditor->GetActivePage(), 100);
    Form->UpdateActionStates();
    EXPECT_TRUE(Enabled("ActionImageViewZoomIn"));
    Form->ProcessCommand(ecImageViewZoomIn);
    EXPECT_DOUBLE_EQ(view->Scale(), 1.1);
    Form->ProcessCommand(ecImageViewRotateClockwise);
    // Width and height change places in the bitmap itself, so the rotation is applied to the
    // picture and not only to how it is drawn.
    EXPECT_EQ(view->Bitmap().size(), QSize(100, 200));

    const QString text = WriteTestFile(Dir, "a.txt", "abc");
    Open(text);
    Form->UpdateActionStates();
    EXPECT_TRUE(Enabled("ActionViewHexEditor"));
    Form->Actions()->Action("ActionViewHexEditor")->trigger();
    ASSERT_NE(Form->FEditor->GetActiveHexEditor(), nullptr);
    // The hex view holds the three bytes of "abc".
    EXPECT_EQ(Form->FEditor->GetActiveHexEditor()->DataSize(), 3);
    // The same command closes the hex view again, and the text editor behind it has to come back,
    // or the page would be left empty.
    Form->ProcessCommand(ecToggleHexEditor);
    EXPECT_EQ(Form->FEditor->GetActiveHexEditor(), nullptr);
    EXPECT_FALSE(Form->FEditor->GetActiveEditor()->isHidden());
}

} // namespace
