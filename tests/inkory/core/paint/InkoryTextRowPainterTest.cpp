// Rows scrolled sideways, shown through the control's own paint path (keys, the
// window's pixels), compared pixel by pixel with the same rows shown unscrolled.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "tests/inkory/core/paint/WindowPixels.h"
#include "tests/support/InkoryUserInput.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Attributes reaching far past the right edge; the padding differs from line to line,
// so that the left edge cuts the tokens at different places.
QString LongXmlLines()
{
    QStringList lines { QStringLiteral("<catalog>") };
    for (int i = 0; i < 28; ++i)
        lines << QStringLiteral("  <item Name=\"entry%1\"%2 Type=\"some.type.%1\" Value=\"%3\" "
                                "Description=\"A description of entry %1, long enough to pass the edge\" Id=\"%1\"/>")
                     .arg(i)
                     .arg(QString(i % 7, QLatin1Char(' ')), QString(i % 13, QLatin1Char('v')));
    lines << QStringLiteral("</catalog>");
    return lines.join(QLatin1Char('\n'));
}

// As the demo shows a file: its default font, the XML highlighter.
void Open(TInkory& AEditor, int AWidth)
{
    AEditor.resize(AWidth, 500);
    AEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/XML.json");
    AEditor.show();
    AEditor.Lines()->SetText(LongXmlLines());
    AEditor.SizeOrFontChanged(false);
    QApplication::processEvents();
}

// The window's pixels once what is pending is painted: a frame paints over the last one.
QImage Shown(TInkory& AEditor)
{
    QApplication::processEvents();
    return ShownViewport(AEditor);
}

// The rows (from 1) whose text area differs from the reference shifted by AOffset.
QList<int> DifferingRows(
    const QImage& AShown, const QImage& AReference, int AOffset, int ATextLeft, int ALineHeight, int ASkippedRow)
{
    QList<int> rows;
    for (int row = 1; row * ALineHeight <= AShown.height(); ++row) {
        if (row == ASkippedRow)
            continue;
        bool differs = false;
        for (int y = (row - 1) * ALineHeight; y < row * ALineHeight && !differs; ++y)
            for (int x = ATextLeft; x < AShown.width() && x + AOffset < AReference.width() && !differs; ++x)
                differs = AShown.pixel(x, y) != AReference.pixel(x + AOffset, y);
        if (differs)
            rows << row;
    }
    return rows;
}

} // namespace

TEST(InkoryTextRowPainter, RowsScrolledSidewaysShowWhatTheyShowUnscrolled)
{
    TInkory scrolled;
    Open(scrolled, 640);
    scrolled.Scroll()->Shadow()->SetVisible(false); // it shades the scrolled rows' left edge
    TInkory reference;
    Open(reference, 1800);
    const int lineHeight = scrolled.PaintHelper()->CharHeight() + scrolled.LineSpacing();
    for (int line : { 12, 5, 20 }) {
        scrolled.SetTextPosition({ 1, line });
        reference.SetTextPosition({ 1, line });
        Shown(scrolled); // the frame before is in the window: a cell left unpainted shows it
        PressKey(&scrolled, Qt::Key_End);
        const int offset = scrolled.HorizontalScrollPosition();
        ASSERT_GT(offset, 0);
        ASSERT_EQ(scrolled.TopLine(), 1);
        const QImage expected = Shown(reference);
        // The caret's row is left out: its caret stands elsewhere in the reference.
        EXPECT_EQ(DifferingRows(Shown(scrolled), expected, offset, scrolled.LeftMarginWidth(), lineHeight, line + 1),
            QList<int>())
            << "End on line " << line;
        scrolled.viewport()->repaint();
        EXPECT_EQ(DifferingRows(Shown(scrolled), expected, offset, scrolled.LeftMarginWidth(), lineHeight, line + 1),
            QList<int>())
            << "repainted, line " << line;
    }
}
