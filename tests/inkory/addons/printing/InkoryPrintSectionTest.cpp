/*
 * Checks page headers and footers from the text of one item up to the drawn and stored section.
 * Items expand macros into page, title, time and date; a section sorts and numbers its items in
 * InitPrint, then draws them with Print. InitPrint needs margins already set up by InitPage, so
 * the layout and drawing tests begin with that call. Drawing is judged by dark pixels in an image,
 * and storage by reading records back from a buffer, both whole and damaged.
 */
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintStream.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"
#include "platform/runtime/Font.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// GetText takes the page count before the page number, the reverse of this helper's order. Title,
// time and date are fixed, so expected strings can be written out.
QString Expand(const QString& AText, int APage, int ACount, bool ARoman = false)
{
    TInkorySectionItem item;
    item.SetText(AText);
    return item.GetText(
        ACount, APage, ARoman, QStringLiteral("notes.txt"), QStringLiteral("10:20:30"), QStringLiteral("16/12/2026"));
}

TEST(InkoryPrintSection, MacrosExpandInAnyCaseAndOtherDollarsStay)
{
    // A dollar that opens no known macro is kept and the search goes on after it: in "$$PAGENUM$"
    // the first dollar stays and the rest becomes 3. An unclosed macro is left as typed, and text
    // of blanks alone becomes empty.
    const struct {
        const char* Text;
        bool Roman;
        const char* Expected;
    } cases[] = {
        { "Page $pagenum$ of $PAGECOUNT$", false, "Page 3 of 12" },
        { "Page $pagenum$ of $PAGECOUNT$", true, "Page III of XII" },
        { "$$PAGENUM$", false, "$3" },
        { "Cost: 5$", false, "Cost: 5$" },
        { "$FOO$ $TITLE$", false, "$FOO$ notes.txt" },
        { "$Date$|$time$", false, "16/12/2026|10:20:30" },
        { "$DATETIME$ / $TIMEDATE$", false, "16/12/2026 10:20:30 / 10:20:30 16/12/2026" },
        { "open $PAGENUM", false, "open $PAGENUM" },
        { "   ", false, "" },
        { "", false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expand(QString::fromUtf8(c.Text), 3, 12, c.Roman), QString::fromUtf8(c.Expected)) << c.Text;
}

TEST(InkoryPrintSection, RomanNumerals)
{
    // There is no sign above M, so 4000 repeats it four times; zero and negative values have no
    // numeral and give an empty string.
    const struct {
        int Value;
        const char* Expected;
    } cases[] = { { 1, "I" }, { 4, "IV" }, { 9, "IX" }, { 14, "XIV" }, { 40, "XL" }, { 90, "XC" }, { 400, "CD" },
        { 1994, "MCMXCIV" }, { 4000, "MMMM" }, { 0, "" }, { -5, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(IntToRoman(c.Value), QLatin1String(c.Expected)) << c.Value;
}

TEST(InkoryPrintSection, InitPrintNumbersLinesWithoutGapsAndOrdersEachLineByIndex)
{
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    margins.InitPage(nullptr, 1, &info, false, false, 0);
    TInkoryPrintHeader header;
    // The line numbers 7, 3 and 1 leave gaps on purpose: sorted and closed up, 1 stays 1, 3
    // becomes 2 and 7 becomes 3.
    header.Add(QStringLiteral("c"), nullptr, taLeftJustify, 7);
    header.Add(QStringLiteral("a"), nullptr, taLeftJustify, 3);
    header.Add(QStringLiteral("b"), nullptr, taRightJustify, 3);
    header.Add(QStringLiteral("first"), nullptr, taCenter, 1);
    header.Add(QStringLiteral("z"), nullptr, taCenter, 3);
    header.InitPrint(nullptr, 4, QStringLiteral("title"), &margins);

    QStringList order;
    QList<int> lines;
    for (int i = 0; i < header.Count(); ++i) {
        order << header.Get(i)->Text();
        lines << header.Get(i)->LineNumber();
    }
    EXPECT_EQ(order, QStringList({ "first", "a", "b", "z", "c" }));
    EXPECT_EQ(lines, QList<int>({ 1, 2, 2, 2, 3 }));
    EXPECT_EQ(header.LineCount(), 3);
    EXPECT_GT(header.FrameHeight(), 0);
    EXPECT_EQ(header.NumberOfPages(), 4);

    TInkoryPrintFooter empty;
    empty.InitPrint(nullptr, 4, QString(), &margins);
    // A section without items has no text height and says so with -1, not 0.
    EXPECT_EQ(empty.FrameHeight(), -1);
}

TEST(InkoryPrintSection, DeleteRemovesByIndexAndAssignCopiesItems)
{
    TInkoryPrintHeader header;
    header.Add(QStringLiteral("zero"), nullptr, taLeftJustify, 1);
    header.Add(QStringLiteral("one"), nullptr, taLeftJustify, 1);
    header.Add(QStringLiteral("two"), nullptr, taLeftJustify, 1);
    header.Delete(1);
    // An index past the end is ignored, so the two remaining items stay.
    header.Delete(9);
    ASSERT_EQ(header.Count(), 2);
    EXPECT_EQ(header.Get(1)->Text(), u"two");

    header.SetRomanNumbers(true);
    header.SetFrameTypes({ ftBox, ftShaded });
    TInkoryPrintFooter footer;
    footer.Add(QStringLiteral("old"), nullptr, taLeftJustify, 1);
    // Assign works across section kinds and replaces what the target held: "old" is gone, and the
    // Roman and frame settings come along with the items.
    footer.Assign(&header);
    ASSERT_EQ(footer.Count(), 2);
    EXPECT_EQ(footer.Get(0)->Text(), u"zero");
    EXPECT_TRUE(footer.RomanNumbers());
    EXPECT_TRUE(footer.FrameTypes().Contains(ftShaded));
}

// The x of the leftmost dark pixel in the band above the header line; -1 when none.
int LeftmostInk(const QImage& AImage, int ATop, int ABottom)
{
    int result = -1;
    for (int y = qMax(0, ATop); y < ABottom; ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (qGray(AImage.pixel(x, y)) < 128 && (result < 0 || x < result)) {
                result = x;
                // Later pixels of this row lie further right, so the scan can go on to the next
                // row.
                break;
            }
    return result;
}

TEST(InkoryPrintSection, MirroredPositionPrintsLeftItemsAtTheRightOnEvenPages)
{
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    margins.InitPage(nullptr, 1, &info, false, false, 0);
    TInkoryPrintHeader header;
    // Without frame types no line or box is drawn, so the only dark pixels are those of the text.
    header.SetFrameTypes({});
    header.SetMirrorPosition(true);
    header.Add(QStringLiteral("WW"), nullptr, taLeftJustify, 1);
    // The image is laid out in the printer's pixels, so the text has to be sized for the same
    // resolution.
    header.SetPixelsPerInch(info.YPixPerInch());
    QImage image(info.PrintableWidth(), margins.PixelHeader() + 10, QImage::Format_RGB32);
    // Each call starts from a white image, so ink of the page before cannot be found again.
    // FrameHeight is read after InitPrint, which sets it, and painting ends before the pixels are
    // read.
    const auto inkOnPage = [&](int APage) {
        image.fill(Qt::white);
        QPainter canvas(&image);
        header.InitPrint(&canvas, 2, QString(), &margins);
        header.Print(&canvas, APage);
        canvas.end();
        return LeftmostInk(image, margins.PixelHeader() - header.FrameHeight(), margins.PixelHeader());
    };
    const int odd = inkOnPage(1);
    const int even = inkOnPage(2);
    EXPECT_NEAR(odd, margins.PixelLeftTextIndent(), 10);
    // On page 2 the left-aligned item starts in the right half but still before the right text
    // edge, so it fits inside the margins.
    EXPECT_GT(even, (margins.PixelLeft() + margins.PixelRight()) / 2);
    EXPECT_LT(even, margins.PixelRightTextIndent());
}

TEST(InkoryPrintSection, SectionWithoutItemsDrawsItsLineOnly)
{
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    margins.InitPage(nullptr, 1, &info, false, false, 0);
    TInkoryPrintHeader header;
    QImage image(info.PrintableWidth(), margins.PixelHeader() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    header.InitPrint(&canvas, 1, QString(), &margins);
    header.Print(&canvas, 1);
    canvas.end();
    EXPECT_LT(qGray(image.pixel((margins.PixelLeft() + margins.PixelRight()) / 2, margins.PixelHeader())), 128);
    // The band ends before the row directly above the line, so a line slightly thicker than one
    // pixel does not count as text.
    EXPECT_EQ(LeftmostInk(image, 0, margins.PixelHeader() - 1), -1);
}

TEST(InkoryPrintSection, RecordRoundTripsAddsToHeldItemsAndRefusesDamagedCounts)
{
    TInkoryPrintFooter footer;
    footer.SetFrameTypes({ ftLine, ftShaded });
    footer.SetRomanNumbers(true);
    TFont bold;
    bold.SetName(QStringLiteral("DejaVu Sans"));
    bold.SetSize(12);
    bold.SetStyle({ fsBold });
    // The dash and the umlaut show that text outside ASCII survives storage, and the macro is
    // stored unexpanded.
    footer.Add(QStringLiteral("Page $PAGENUM$ — ü"), &bold, taCenter, 2);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    footer.SaveToStream(&buffer);

    TInkoryPrintFooter copy;
    copy.Add(QStringLiteral("held"), nullptr, taLeftJustify, 1);
    // Writing left the position at the end of the buffer; reading has to start from the front.
    buffer.seek(0);
    copy.LoadFromStream(&buffer);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Get(0)->Text(), u"held");
    const TInkorySectionItem* read = copy.Get(1);
    EXPECT_EQ(read->Text(), QStringLiteral("Page $PAGENUM$ — ü"));
    EXPECT_EQ(read->Alignment(), taCenter);
    EXPECT_EQ(read->LineNumber(), 2);
    EXPECT_EQ(read->Font()->Size(), 12);
    EXPECT_TRUE(read->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(copy.RomanNumbers());
    EXPECT_TRUE(copy.FrameTypes().Contains(ftShaded));

    // A count far beyond what follows, a negative one, a text length beyond the end and a
    // record cut short are all refused whole.
    const QByteArray bytes = buffer.data();
    // Refused means three things together: the exception, the held item still alone, and the frame
    // types still at their default. The last one shows whether settings were applied before the
    // fault was found.
    const auto refused = [](const QByteArray& AData) {
        TInkoryPrintFooter target;
        target.Add(QStringLiteral("kept"), nullptr, taLeftJustify, 1);
        QBuffer stream;
        stream.setData(AData);
        stream.open(QIODevice::ReadOnly);
        bool thrown = false;
        try {
            target.LoadFromStream(&stream);
        } catch (const EInkoryPrintStreamException&) {
            thrown = true;
        }
        return thrown && target.Count() == 1 && target.FrameTypes() == TInkoryFrameTypes { ftLine };
    };
    QBuffer empty;
    empty.open(QIODevice::ReadWrite);
    TInkoryPrintFooter none;
    none.SaveToStream(&empty);
    // The record of an empty section ends with its four-byte item count. Cutting that off leaves a
    // valid beginning to which any count can be added.
    const QByteArray header = empty.data().left(empty.data().size() - 4); // without the count
    const auto withCount = [&](qint32 ACount) {
        QByteArray data = header;
        const qint32 count = qToLittleEndian(ACount);
        data.append(reinterpret_cast<const char*>(&count), 4);
        return data;
    };
    EXPECT_TRUE(refused(withCount(1000000)));
    EXPECT_TRUE(refused(withCount(-1)));
    // A count of 1 is believable, so reading gets as far as the item's text, whose length claims
    // over a billion while 40 bytes follow.
    QByteArray longText = withCount(1);
    const qint32 length = qToLittleEndian<qint32>(0x3FFFFFFF);
    longText.append(reinterpret_cast<const char*>(&length), 4);
    longText.append(QByteArray(40, 'x'));
    EXPECT_TRUE(refused(longText));
    // Only the last three bytes are missing, so the fault shows up late. The stored frame types
    // include ftShaded, which would be visible in the target if they had been applied early.
    EXPECT_TRUE(refused(bytes.left(bytes.size() - 3)));
}

} // namespace
