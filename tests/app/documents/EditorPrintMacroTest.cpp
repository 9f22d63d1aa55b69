/*
 * Runs the document manager against real documents to check what it prints and how it records
 * macros. The printing tests fill a print engine from the options and the active document, then
 * look at its header and footer or read the resulting PDF back as text. The macro tests drive one
 * recorder through recording, pausing, stopping, playback and a trip through a file. The fixture
 * replaces the yes/no prompt and the rebuilding of the reopen list with counters, so a test can
 * tell whether the manager asked or refreshed. The window is shown before a document takes focus
 * and receives typed text.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/printing/PrintPreviewForm.h"
#include "inkory/addons/macros/InkoryMacroRecorder.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

class TEditorPrintMacroTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        Window.show();
        // The answer is read from YesOrNo at the moment of asking, so a test may change it between
        // two calls. Questions counts the calls.
        Editor->Prompts().AskYesOrNo = [this](const QString&) {
            ++Questions;
            return YesOrNo;
        };
        Editor->CreateMacroReopenList = [this] { ++ReopenMenus; };
    }
    void TearDown() override
    {
        OptionsContainer()->NoIni();
        TDocumentsTest::TearDown();
    }
    TInkory* OpenText(const QString& AName, const QString& AText)
    {
        Editor->Open(File(AName, AText.toUtf8()));
        TInkory* editor = Editor->GetActiveEditor();
        editor->setFocus();
        return editor;
    }
    // Flattens a header or footer section to "text:alignment" strings, with the alignment as its
    // enum number, so one list comparison checks both. An item "Untitled1" with alignment 0
    // becomes "Untitled1:0".
    static QStringList Items(TInkorySection* ASection)
    {
        QStringList items;
        for (int i = 0; i < ASection->Count(); ++i)
            items.append(QStringLiteral("%1:%2").arg(ASection->Get(i)->Text()).arg(int(ASection->Get(i)->Alignment())));
        return items;
    }

    // The text of a PDF file as pdftotext reads it.
    static QString PdfText(const QString& APdf)
    {
        // The tool is looked up on the PATH. When it is missing, the test fails with a reason
        // instead of comparing against an unexplained empty text.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) {
            ADD_FAILURE() << "pdftotext (poppler-utils) is not installed";
            return QString();
        }
        QProcess process;
        process.start(pdftotext, { QStringLiteral("-layout"), APdf, QStringLiteral("-") });
        // Waits at most 20 seconds. On a timeout the empty result makes the caller's contains()
        // checks fail rather than hang the run.
        if (!process.waitForFinished(20000))
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    bool YesOrNo = false;
    int ReopenMenus = 0;
};

TEST_F(TEditorPrintMacroTest, HeaderAndFooterItemsFollowTheirPositionOptions)
{
    TOptionsContainer* o = OptionsContainer();
    // The four positions used here show the mapping: 1 lands in the footer right-justified, 2 and
    // 3 land in the header with alignments 0 and 1, and 4 leaves the item out.
    o->SetPrintPageNumber(3);
    o->SetPrintShowOnlyPageNumber(true);
    o->SetPrintDateTime(4);
    o->SetPrintFilename(2);
    o->SetPrintPrintedBy(1);
    o->SetPrintShowHeaderLine(false);
    Editor->New();
    TInkory* editor = Editor->GetActiveEditor();
    TypeText(editor, QStringLiteral("abc"));
    TInkoryPrint engine;
    Editor->InitializeEditorPrint(&engine);
    EXPECT_EQ(engine.Title(), QStringLiteral("Untitled1")) << "unnamed: the caption without its modified mark";
    QStringList header = Items(engine.Header());
    // The order in which the engine adds its items is not part of the check. After sorting,
    // "$PAGENUM$" comes before "Untitled1" because '$' has the lower code.
    header.sort();
    EXPECT_EQ(header, QStringList({ "$PAGENUM$:1", "Untitled1:0" }));
    ASSERT_EQ(engine.Footer()->Count(), 1) << "position 4 prints no date";
    EXPECT_TRUE(engine.Footer()->Get(0)->Text().startsWith(QStringLiteral("Printed by ")));
    EXPECT_EQ(engine.Footer()->Get(0)->Alignment(), taRightJustify);
    // Switching the header line off must leave the footer line alone, so both sections are
    // checked.
    EXPECT_FALSE(engine.Header()->FrameTypes().Contains(ftLine));
    EXPECT_TRUE(engine.Footer()->FrameTypes().Contains(ftLine));
    ASSERT_NE(engine.Editor(), nullptr);
    EXPECT_NE(engine.Editor(), editor) << "a detached copy";
    EXPECT_EQ(engine.Editor()->Text(), QStringLiteral("abc"));
}

TEST_F(TEditorPrintMacroTest, PrintsTheDocumentToAPdfFile)
{
    OptionsContainer()->SetPrintShowOnlyPageNumber(false);
    OpenText(QStringLiteral("doc.txt"), QStringLiteral("first line of the document\nsecond line"));
    TInkoryPrint engine;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(pdf);
    // The printer has to be set before Print(), with its format and file name already chosen, so
    // that the output goes to out.pdf.
    engine.SetPrinter(&printer);
    Editor->InitializeEditorPrint(&engine);
    engine.Print();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("first line of the document"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("second line")));
    // With "only page number" off, the page item carries words and the page count as well. The
    // document fits on one page, hence 1 of 1.
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 of 1")));
    EXPECT_TRUE(text.contains(Dir.filePath(QStringLiteral("doc.txt"))));
}

// On a machine without a printer queue the preview still opens, and its Print writes a
// PDF file beside the document.
TEST_F(TEditorPrintMacroTest, WithoutAPrinterThePreviewOpensAndPrintsToAPdfFile)
{
    OpenText(QStringLiteral("p.txt"), QStringLiteral("printed without a printer"));
    Editor->HasPrinter = [] { return false; };
    Editor->PrintPreview();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    TPrintPreviewForm* form = PrintPreviewForm();
    // Closes the preview on leaving the test, whichever way it is left.
    const auto close = qScopeGuard([form] { form->close(); });
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Printer()->outputFormat(), QPrinter::PdfFormat);
    const QString pdf = Dir.filePath(QStringLiteral("p.pdf"));
    EXPECT_EQ(form->Printer()->outputFileName(), pdf);
    int dialogs = 0;
    // Stands in for the print dialog. It leaves the two page-number references untouched, which
    // keeps the range as offered, and accepts when the preview reports a single page.
    form->ExecPrintDialog = [&dialogs](QPrinter*, int APageCount, int&, int&) {
        ++dialogs;
        return APageCount == 1; // accepted as offered: all pages to the PDF file
    };
    form->PrintWithDialog();
    EXPECT_EQ(dialogs, 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("printed without a printer"))) << text.toStdString();
}

TEST_F(TEditorPrintMacroTest, RecordPauseResumeAndReRecordByState)
{
    TInkory* editor = OpenText(QStringLiteral("m.txt"), QString());
    // RecordMacro acts by the recorder's state: it starts when nothing has been recorded, pauses
    // while recording, resumes while paused, and asks first when a stopped macro would be
    // replaced.
    Editor->RecordMacro();
    TInkoryMacroRecorder* recorder = TEditor::GetMacroRecorder(editor, false);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->State(), msRecording);
    TypeText(editor, QStringLiteral("ab"));
    Editor->RecordMacro();
    EXPECT_EQ(recorder->State(), msPaused);
    TypeText(editor, QStringLiteral("zz"));
    Editor->RecordMacro();
    EXPECT_EQ(recorder->State(), msRecording);
    Editor->StopMacro();
    EXPECT_EQ(recorder->State(), msStopped);
    const int events = recorder->EventCount();
    // The two events are "a" and "b". The "zz" typed during the pause still reaches the text but
    // not the macro.
    EXPECT_EQ(events, 2) << "typing while paused is not recorded";

    YesOrNo = false;
    Editor->RecordMacro();
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(recorder->State(), msStopped);
    EXPECT_EQ(recorder->EventCount(), events) << "No keeps the old macro";

    Editor->PlaybackMacro(false);
    // The text was "abzz" with the caret at its end, and playback appends the recorded "ab",
    // giving "abzzab".
    EXPECT_EQ(editor->Text(), QStringLiteral("abzzab"));
}

TEST_F(TEditorPrintMacroTest, MacroFilesRoundTripAndBadFilesLeaveNothingToPlay)
{
    Editor->SaveMacro(QStringLiteral("unused.mcr"));
    EXPECT_EQ(ReopenMenus, 1) << "no document: the reopen menu is still rebuilt";

    TInkory* editor = OpenText(QStringLiteral("a.txt"), QString());
    Editor->RecordMacro();
    TypeText(editor, QStringLiteral("hi"));
    Editor->StopMacro();
    const QString file = Dir.filePath(QStringLiteral("m.mcr"));
    Editor->SaveMacro(file);
    EXPECT_EQ(ReopenMenus, 2);
    EXPECT_EQ(OptionsContainer()->MacroReopenFileStrings.value(0), file);

    // The macro is loaded while another document is active, so playing it there shows that the
    // file carried the commands, not the first document.
    TInkory* other = OpenText(QStringLiteral("b.txt"), QString());
    Editor->LoadMacro(file);
    Editor->PlaybackMacro(false);
    EXPECT_EQ(other->Text(), QStringLiteral("hi"));

    // A file that ends before its last command: the commands read must not stay to be played.
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray cut = saved.readAll();
    // Checks that the first byte really is the low byte of the count, 2 for "h" and "i", before it
    // is patched. Raised to 3, it makes the reader look for a third command that the data does not
    // hold.
    ASSERT_EQ(cut[0], 2);
    cut[0] = 3; // the event count, little-endian
    Editor->LoadMacro(File(QStringLiteral("cut.mcr"), cut));
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(TEditor::GetMacroRecorder(other, false)->EventCount(), 0);
    Editor->PlaybackMacro(false);
    // Had the two commands read before the failure been kept, playback would have given "hihi".
    EXPECT_EQ(other->Text(), QStringLiteral("hi"));
}

} // namespace
