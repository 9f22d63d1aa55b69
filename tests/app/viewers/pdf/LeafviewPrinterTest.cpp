/*
 * Prints small generated PDFs through TLeafviewPrinter into another PDF and inspects the result
 * with the command line tools pdfinfo and pdftotext. The fixture loads the source, sets up a
 * QPrinter that writes to a file, and hands back the output path together with the success flag.
 * The tests then compare page count, page orientation and extracted text with what the requested
 * range should give.
 */
#include "app/viewers/pdf/LeafviewPrinter.h"

#include "app/viewers/pdf/PdfEngine.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Page sizes of a PDF as pdfinfo reports them, in points, page by page.
QList<QSizeF> PageSizes(const QString& APath)
{
    QList<QSizeF> sizes;
    // The page range makes pdfinfo print one numbered size line for each page, which is the form
    // the pattern below matches. When no line matches, the list comes back empty and the callers'
    // size checks fail.
    const QString info = RunTool("pdfinfo", { "-f", "1", "-l", "999", APath });
    static const QRegularExpression line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return sizes;
}

class LeafviewPrinterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString PrintToFile(const QString& ASource, int AFrom, int ATo, bool* AOk)
    {
        // A failed load is reported with EXPECT because gtest's ASSERT macros need a function
        // returning void. Every call writes the same printed.pdf, so read one result before
        // printing again.
        TPdfEngineDocument document;
        EXPECT_EQ(document.LoadFromFile(ASource), TPdfEngineDocument::lrOk);
        const QString out = FDir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPageSize(QPageSize(QPageSize::A4));
        *AOk = TLeafviewPrinter::PrintPages(printer, document, AFrom, ATo);
        return out;
    }

    QTemporaryDir FDir;
};

TEST_F(LeafviewPrinterTest, PrintsTheRangeAsTextInEachPagesOrientation)
{
    QList<TTestPage> pages;
    for (int i = 1; i <= 6; ++i) {
        // Page 4 lies in the middle of the printed range 3 to 5, so it must come out as sizes[1],
        // with a portrait page on either side.
        const QSizeF size = i == 4 ? QSizeF(842, 595) : QSizeF(595, 842);
        pages.append({ size, { { 72, 100, QString("marker%1 text").arg(i) } } });
    }
    const QString source = FDir.filePath("six.pdf");
    ASSERT_TRUE(WriteTextPdf(source, pages));
    bool ok = false;
    const QString out = PrintToFile(source, 3, 5, &ok);
    ASSERT_TRUE(ok);

    // The markers can be extracted only if the pages are printed as text and not as pictures.
    const QString text = RunTool("pdftotext", { out, "-" });
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(text.contains(QString("marker%1").arg(i)), i >= 3 && i <= 5) << i << text.toStdString();
    const QList<QSizeF> sizes = PageSizes(out);
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_LT(sizes[0].width(), sizes[0].height());
    EXPECT_GT(sizes[1].width(), sizes[1].height()) << "the landscape page prints landscape";
    EXPECT_LT(sizes[2].width(), sizes[2].height());
}

TEST_F(LeafviewPrinterTest, ALandscapeFirstDocumentPrintsLandscapeAndBadRangesPrintNothing)
{
    const QString source = FDir.filePath("wide.pdf");
    ASSERT_TRUE(WriteTextPdf(source, { { QSizeF(842, 595), { { 72, 100, "wide" } } } }));
    bool ok = false;
    const QString out = PrintToFile(source, 1, 1, &ok);
    ASSERT_TRUE(ok);
    const QList<QSizeF> sizes = PageSizes(out);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_GT(sizes[0].width(), sizes[0].height());

    // The range runs backwards, and page 2 does not exist in this one-page document.
    PrintToFile(source, 2, 1, &ok);
    EXPECT_FALSE(ok);
    TPdfEngineDocument empty;
    EXPECT_FALSE(TLeafviewPrinter::PrintDocument(empty, "job", false, true, nullptr));
}

} // namespace
