/*
 * Checks the print engine from row breaking and paging to finished output. Layout tests set lines,
 * call GetPageCount to lay them out and then read MaxColumn, RowBreaks and Pages. Output tests
 * print to a PDF file and read its text back with pdftotext, while the engine's status and line
 * events record the order of pages. The last tests paint a page into an image and count dark and
 * coloured pixels. Expected positions are derived from the measured line height and column count,
 * so they do not depend on exact font metrics.
 */
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/addons/printing/InkoryPrintStream.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Font.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text of one page (from 1) of a PDF file, through pdftotext; empty on failure.
QString PdfPageText(const QString& AFileName, int APage)
{
    QProcess process;
    // The same number as first and last page limits the output to one page, and the final "-"
    // sends it to standard output.
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(APage), QStringLiteral("-l"), QString::number(APage),
            QStringLiteral("-layout"), AFileName, QStringLiteral("-") });
    // A tool that cannot be started also ends here, so callers cannot tell it from a page without
    // text; a test that needs the text asserts that it is not empty.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList NumberedLines(int ACount, const QString& APrefix = QStringLiteral("line"))
{
    QStringList lines;
    for (int i = 1; i <= ACount; ++i)
        lines << QStringLiteral("%1 %2").arg(APrefix).arg(i);
    return lines;
}

// The rows of every line laid out on each page, from the engine's page starts.
QList<int> RowsPerPage(TInkoryPrint& AEngine)
{
    QList<int> rows;
    const auto& pages = AEngine.Pages();
    for (size_t p = 0; p < pages.size(); ++p) {
        const bool last = p + 1 == pages.size();
        // The start of the next page is the end of this one, exclusive. The last page ends at row
        // 0 of a line just past the text.
        const TInkoryPageLine end = last ? TInkoryPageLine { int(AEngine.Lines().size()), 0 } : pages[p + 1];
        int count = 0;
        // The end line is included because a wrapped line can be split between two pages; the
        // limit keeps the index valid on the last page.
        for (int line = pages[p].FirstLine; line <= qMin(end.FirstLine, int(AEngine.Lines().size()) - 1); ++line) {
            const int lineRows = 1 + int(AEngine.RowBreaks(AEngine.Lines().at(line)).size());
            // Only the rows of this page count. If a line of five rows continues on the next page
            // at row 2, this page gets 2 - 0 = 2 rows and the next 5 - 2 = 3.
            const int from = line == pages[p].FirstLine ? pages[p].FirstRow : 0;
            const int to = line == end.FirstLine ? end.FirstRow : lineRows;
            count += qMax(0, to - from);
        }
        rows << count;
    }
    return rows;
}

TEST(InkoryPrint, FindWrapPositions)
{
    // Each position is the index where a new row starts, just after a break character: the blank
    // at index 9 gives 10. Without any break character the result is false and the list stays
    // empty. Positions count characters, not UTF-8 bytes, so the two-byte letter counts once and
    // the late break is 11. That literal is split because the letters after it would otherwise be
    // read as part of the hex escape.
    const struct {
        const char* Text;
        const char* Breaks;
        int MaxColumn;
        bool Result;
        std::vector<int> Expected;
    } cases[] = {
        { "short", " ", 10, true, {} }, { "aaaa bbbb cccc dddd", " ", 10, true, { 10 } },
        { "aaaa bbbb cccc dddd eeee", " ", 10, true, { 10, 20 } }, { "abcdefghijklmnopqrst", " ", 10, false, {} },
        { "f(a).g(b).h(c).i(d)", ")", 10, true, { 9 } },
        { "ab\xc3\xbc"
          "defghij klmnop",
            " ", 8, true, { 11 } }, // a run past the limit waits for its break
    };
    for (const auto& c : cases) {
        std::vector<int> list;
        EXPECT_EQ(
            TInkoryPrint::FindWrapPositions(QString::fromUtf8(c.Text), QString::fromUtf8(c.Breaks), list, c.MaxColumn),
            c.Result)
            << c.Text;
        EXPECT_EQ(list, c.Expected) << c.Text;
    }
}

// Gives the layout tests a fixed-pitch font, so that a row's width can be counted in characters.
class InkoryPrintLayout : public testing::Test {
protected:
    void SetUp() override
    {
        TFont font;
        font.SetName(QStringLiteral("DejaVu Sans Mono"));
        font.SetSize(10);
        Engine.SetFont(&font);
        Engine.SetTitle(QStringLiteral("layout.txt"));
    }

    TInkoryPrint Engine;
};

TEST_F(InkoryPrintLayout, EmptyTextGivesOnePage)
{
    EXPECT_EQ(Engine.GetPageCount(), 1);
}

TEST_F(InkoryPrintLayout, LongLinesWrapAtBreakCharactersElseEveryMaxColumnCharacters)
{
    Engine.SetLines({ QString() });
    // MaxColumn is known only after a layout, so one empty line is laid out first.
    Engine.GetPageCount();
    const int column = Engine.MaxColumn();
    ASSERT_GT(column, 10);
    EXPECT_TRUE(Engine.RowBreaks(QString(column, u'x')).empty()) << "a row exactly as wide as the limit";
    // Text without break characters is cut at exactly every full row; the remaining three quarters
    // of a row form a fourth row without a break of its own.
    const std::vector<int> hard { column, 2 * column, 3 * column };
    EXPECT_EQ(Engine.RowBreaks(QString(3 * column + column * 3 / 4, u'x')), hard);
    // The letters a and the blank after them take column - 2 characters. The next blank would end
    // at column + 5, past the limit, so the break falls after the first one, and the remaining
    // nine characters fit because column is above 10.
    const QString words = QString(column - 3, u'a') + QStringLiteral(" bbbbbb cc");
    EXPECT_EQ(Engine.RowBreaks(words), std::vector<int>({ column - 2 }));

    // A run without break characters past the limit is not cut: it goes on in further rows.
    const QString runs = QStringLiteral("ab ") + QString(2 * column, u'z') + QStringLiteral(" end");
    const std::vector<int> breaks = Engine.RowBreaks(runs);
    ASSERT_FALSE(breaks.empty());
    int start = 0;
    QString joined;
    // One pass more than there are breaks, since the last row ends at the end of the text.
    for (size_t i = 0; i <= breaks.size(); ++i) {
        const int end = i < breaks.size() ? breaks[i] : int(runs.size());
        EXPECT_LE(end - start, column) << "row " << i;
        joined += runs.mid(start, end - start);
        start = end;
    }
    // The rows put together give the text again, so no character is lost or doubled at a break.
    EXPECT_EQ(joined, runs);

    Engine.SetWrap(false);
    EXPECT_TRUE(Engine.RowBreaks(runs).empty());
}

TEST_F(InkoryPrintLayout, WrappedRowsNeverPassTheBottomMargin)
{
    Engine.SetLines({ QString() });
    Engine.GetPageCount();
    const int rowsPerPage = (Engine.Margins()->PixelBottom() - Engine.Margins()->PixelTop()) / Engine.LineHeight();
    const int column = Engine.MaxColumn();
    // A page filled but for two rows, then a line of five rows.
    QStringList lines = NumberedLines(rowsPerPage - 2);
    lines << QString(5 * column, u'w') << QStringLiteral("after");
    Engine.SetLines(lines);
    ASSERT_EQ(Engine.GetPageCount(), 2);
    EXPECT_EQ(Engine.Pages()[1].FirstLine, rowsPerPage - 2);
    // Two rows of the long line still fit on the first page, so the second starts at its row 2,
    // counted from 0.
    EXPECT_EQ(Engine.Pages()[1].FirstRow, 2);
    // The second page holds the other three rows and the line after it, four in all.
    EXPECT_EQ(RowsPerPage(Engine), QList<int>({ rowsPerPage, 4 }));
}

TEST_F(InkoryPrintLayout, PrintableWidthNarrowerThanTwoCharactersStillProgresses)
{
    TInkoryPrintMargins margins;
    margins.SetLeft(100);
    margins.SetRight(108);
    Engine.SetMargins(&margins);
    Engine.SetLines({ QStringLiteral("abcdef") });
    EXPECT_GE(Engine.GetPageCount(), 1);
    // One character is the least a row can take. Each row then uses up one character, so wrapping
    // comes to an end: six characters give five breaks.
    EXPECT_EQ(Engine.MaxColumn(), 1);
    EXPECT_EQ(Engine.RowBreaks(QStringLiteral("abcdef")), std::vector<int>({ 1, 2, 3, 4, 5 }));
}

TEST_F(InkoryPrintLayout, LineNumbersInsideTheTextAreaNarrowTheRows)
{
    Engine.SetLines(NumberedLines(10));
    Engine.GetPageCount();
    const int plain = Engine.MaxColumn();
    Engine.SetLineNumbers(true);
    Engine.GetPageCount();
    // The widest of ten numbers has two digits, and with the colon and the blank that makes four
    // characters. GetPageCount is called after each change because MaxColumn follows the layout.
    EXPECT_EQ(Engine.MaxColumn(), plain - 4) << "room for \"10: \"";
    Engine.SetLineNumbersInMargin(true);
    Engine.GetPageCount();
    EXPECT_EQ(Engine.MaxColumn(), plain);
}

TEST_F(InkoryPrintLayout, SettingsRecordRoundTripsAndADamagedOneChangesNothing)
{
    // The values set here differ from those of a new engine, so a setting that was not stored or
    // not read back shows up in the copy.
    Engine.Header()->Add(QStringLiteral("$TITLE$"), nullptr, taLeftJustify, 1);
    Engine.SetDocumentTitle(QStringLiteral("job"));
    Engine.SetWrap(false);
    Engine.SetColors(true);
    Engine.SetLineNumbers(true);
    Engine.SetLineOffset(7);
    Engine.SetPageOffset(-2);
    Engine.Margins()->SetTop(30);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    Engine.SaveToStream(&buffer);

    TInkoryPrint copy;
    buffer.seek(0);
    copy.LoadFromStream(&buffer);
    EXPECT_EQ(copy.Title(), u"layout.txt");
    EXPECT_EQ(copy.DocumentTitle(), u"job");
    EXPECT_FALSE(copy.Wrap());
    EXPECT_TRUE(copy.Colors());
    EXPECT_TRUE(copy.LineNumbers());
    EXPECT_EQ(copy.LineOffset(), 7);
    EXPECT_EQ(copy.PageOffset(), -2);
    EXPECT_DOUBLE_EQ(copy.Margins()->Top(), 30);
    ASSERT_EQ(copy.Header()->Count(), 1);

    TInkoryPrint untouched;
    QBuffer damaged;
    // The record is cut near its end, so most settings have been read when the fault appears.
    // Title, wrap and header must still be those of a new engine, which means nothing is applied
    // until the whole record has been read.
    damaged.setData(buffer.data().left(buffer.data().size() - 6));
    damaged.open(QIODevice::ReadOnly);
    EXPECT_THROW(untouched.LoadFromStream(&damaged), EInkoryPrintStreamException);
    EXPECT_EQ(untouched.Header()->Count(), 0);
    EXPECT_TRUE(untouched.Wrap());
    EXPECT_TRUE(untouched.Title().isEmpty());
}

TEST(InkoryPrintEditor, TakesTextTabsAndSelectionFromTheControlAndForgetsItsHighlighter)
{
    TInkoryPrint engine;
    auto* editor = new TInkory;
    editor->SetText(QStringLiteral("a\tb\nline 1\nline 2\nline three\nline 4\nline five\nline 6"));
    editor->SetSelectionStartPosition({ 5, 3 });
    editor->SetSelectionEndPosition({ 2, 6 });
    engine.SetEditor(editor);
    EXPECT_EQ(engine.Highlighter(), editor->Highlighter());
    // The engine's copy of the text no longer holds the tab, but the characters on either side of
    // it stay in place.
    EXPECT_FALSE(engine.Lines().at(0).contains(u'\t'));
    EXPECT_TRUE(engine.Lines().at(0).startsWith(u'a'));
    EXPECT_TRUE(engine.Lines().at(0).endsWith(u'b'));

    QList<int> printed;
    engine.OnPrintLine = [&](QObject*, int ALine, int) { printed << ALine; };
    engine.SetSelectedOnly(true);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("selection.pdf")));
    engine.SetPrinter(&printer);
    engine.Print();
    // The event counts lines from 1, so the selected lines with indexes 3 to 6 arrive as 4 to 7.
    EXPECT_EQ(printed, QList<int>({ 4, 5, 6, 7 }));
    const QString text = PdfPageText(printer.outputFileName(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("three"))) << text.toStdString();
    // The first and last selected lines are printed only in part: "line " before the selection and
    // "ne 6" after it are left out.
    EXPECT_FALSE(text.contains(QStringLiteral("line three")));
    EXPECT_TRUE(text.contains(QStringLiteral("line 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("line five")));
    EXPECT_FALSE(text.contains(QStringLiteral("line 6")));
    EXPECT_FALSE(text.contains(QStringLiteral("line 1")));

    engine.SetEditor(nullptr);
    // Letting go of the editor also drops its highlighter, so the engine keeps no pointer to an
    // object that belongs to the control.
    EXPECT_EQ(engine.Highlighter(), nullptr);
}

// Prints into a file in a temporary directory and records the events on the way. Status holds
// "status:page" entries, in which 1 is psNewPage.
class InkoryPrintToPdf : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath(QStringLiteral("out.pdf")));
        Engine.SetPrinter(&Printer);
        Engine.SetTitle(QStringLiteral("report.txt"));
        Engine.Header()->Add(QStringLiteral("Header of $TITLE$"), nullptr, taLeftJustify, 1);
        Engine.Footer()->Add(QStringLiteral("Page $PAGENUM$ of $PAGECOUNT$"), nullptr, taRightJustify, 1);
        Engine.OnPrintStatus = [this](QObject*, TInkoryPrintStatus AStatus, int APage, bool& AAbort) {
            Status << QStringLiteral("%1:%2").arg(int(AStatus)).arg(APage);
            // Pages count from 1, so the default AbortOnPage of 0 never asks for an abort.
            AAbort = AStatus == psNewPage && APage == AbortOnPage;
        };
        Engine.OnPrintLine = [this](QObject*, int ALine, int APage) {
            // A new run starts when the page changes, or when the first line of page 2 comes
            // again. Without the second condition, two copies of page 2 printed one after the
            // other would look like a single run.
            if (Pages.isEmpty() || Pages.last() != APage || ALine == FirstLine)
                Pages << APage;
        };
    }

    // Lines enough for three pages.
    void FillThreePages()
    {
        Engine.SetLines({ QString() });
        Engine.GetPageCount();
        const int rowsPerPage = (Engine.Margins()->PixelBottom() - Engine.Margins()->PixelTop()) / Engine.LineHeight();
        // Two full pages and three lines more, so the third page is short.
        Engine.SetLines(NumberedLines(2 * rowsPerPage + 3, QStringLiteral("row")));
        // Line numbers in the events start at 1, so this is the first line of page 2: with 50 rows
        // a page it is 51.
        FirstLine = rowsPerPage + 1;
        ASSERT_EQ(Engine.GetPageCount(), 3);
    }

    QTemporaryDir Dir;
    // Declared before Engine, which is given its address: members are destroyed in reverse order,
    // so the printer outlives the engine.
    QPrinter Printer { QPrinter::HighResolution };
    TInkoryPrint Engine;
    QStringList Status;
    QList<int> Pages; // the page of each run of printed lines
    int FirstLine = 0;
    int AbortOnPage = 0;
};

TEST_F(InkoryPrintToPdf, PrintsHeaderFooterAndTheLinesOfEachPage)
{
    FillThreePages();
    // A last page of -1 prints to the end of the text.
    Engine.Print(1, -1);
    const QString second = PdfPageText(Printer.outputFileName(), 2);
    ASSERT_FALSE(second.isEmpty()) << "pdftotext (poppler-utils) gave nothing";
    EXPECT_TRUE(second.contains(QStringLiteral("Header of report.txt"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(second.contains(QStringLiteral("row %1").arg(FirstLine)));
    // The line end in the search text keeps a short number from matching the beginning of a longer
    // one.
    EXPECT_FALSE(second.contains(QStringLiteral("row %1\n").arg(FirstLine - 1)));
    EXPECT_TRUE(PdfPageText(Printer.outputFileName(), 3).contains(QStringLiteral("Page 3 of 3")));
}

TEST_F(InkoryPrintToPdf, PageRangeWithCopiesIsCollated)
{
    FillThreePages();
    Engine.SetCopies(2);
    Engine.SetPageOffset(10);
    Engine.Print(2, -1);
    // One start and one end report enclose the whole job, not each copy. In between, pages 2 and 3
    // come as a set and then again, and the numbers reported do not carry the page offset.
    EXPECT_EQ(Status, QStringList({ "0:2", "1:2", "1:3", "1:2", "1:3", "2:3" }));
    EXPECT_EQ(Pages, QList<int>({ 2, 3, 2, 3 }));
    // Four sheets: header and footer numbers carry the page offset.
    EXPECT_TRUE(PdfPageText(Printer.outputFileName(), 3).contains(QStringLiteral("Page 12 of 3")));
    // The offset moves the page number only: page 3 becomes 13, while the count stays 3.
    EXPECT_TRUE(PdfPageText(Printer.outputFileName(), 4).contains(QStringLiteral("Page 13 of 3")));
    EXPECT_TRUE(PdfPageText(Printer.outputFileName(), 5).isEmpty());
}

TEST_F(InkoryPrintToPdf, AbortStopsAtOnceWithoutAnEndReport)
{
    FillThreePages();
    AbortOnPage = 2;
    Engine.Print(1, -1);
    EXPECT_EQ(Status, QStringList({ "0:1", "1:1", "1:2" }));
    // The abort is asked for when page 2 is announced, before its lines, so only lines of page 1
    // were printed.
    EXPECT_EQ(Pages, QList<int>({ 1 }));
}

TEST_F(InkoryPrintToPdf, SelectedOnlyWithoutSelectionPrintsNothing)
{
    Engine.SetLines(NumberedLines(3));
    Engine.SetSelectedOnly(true);
    Engine.Print(1, -1);
    // With nothing to print the job is never started: there is no status report and no output
    // file.
    EXPECT_TRUE(Status.isEmpty());
    EXPECT_FALSE(QFile::exists(Printer.outputFileName()));
}

} // namespace

namespace {

// Dark pixels and coloured (not grey) pixels of page 1 drawn at a quarter of its size.
struct TInk {
    int Dark = 0;
    int Coloured = 0;
};

// Page 1 is painted by PrintToCanvas, the same engine call for every setting, so two results
// differ only by the settings changed between them.
TInk PageInk(TInkoryPrint& AEngine)
{
    TInkoryPrinterInfo* info = AEngine.PrinterInfo();
    AEngine.GetPageCount();
    QImage image(info->PrintableWidth() / 4, info->PrintableHeight() / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    // The engine draws in full printer pixels; the scale maps them onto an image with a sixteenth
    // of the pixels.
    canvas.scale(0.25, 0.25);
    AEngine.PrintToCanvas(&canvas, 1);
    canvas.end();
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for each pixel that passes. The limit of 160 also takes in thin strokes that
            // the reduction has turned grey.
            ink.Dark += qGray(c.rgb()) < 160;
            // Grey has equal channels and gives 0, so softened edges of black text do not count,
            // while pure red gives 255.
            ink.Coloured += qMax(qAbs(c.red() - c.green()), qAbs(c.green() - c.blue())) > 60;
        }
    return ink;
}

TEST(InkoryPrintHighlighted, TokensTakeTheirColoursOnlyWithColors)
{
    auto* editor = new TInkory;
    editor->Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    // Without a loaded grammar there would be no token colours, and the coloured count below would
    // fail for the wrong reason.
    ASSERT_TRUE(editor->Highlighter()->Loaded());
    editor->SetText(QStringLiteral("/* a comment\n   over lines */\nint main() { return \"text\"; } // note"));
    TInkoryPrint engine;
    engine.SetEditor(editor);

    const TInk black = PageInk(engine);
    EXPECT_GT(black.Dark, 100);
    // Colours are off until SetColors, so the page is black even though the editor has a
    // highlighter.
    EXPECT_EQ(black.Coloured, 0);
    engine.SetColors(true);
    const TInk coloured = PageInk(engine);
    EXPECT_GT(coloured.Coloured, 20);
    engine.SetHighlight(false);
    // Colours are still on here; switching the highlighting off is enough to print in black again.
    EXPECT_EQ(PageInk(engine).Coloured, 0);
}

} // namespace
