/*
 * Drives a TInkoryPrintPreview through keys, wheel events, scroll bars and direct calls, and
 * checks the page rectangle, scale, page number and scroll position that result. The fixture fills
 * the preview's own print engine with enough lines for three pages, shows the control at a fixed
 * viewport size and collects page reports in Reported. That list is cleared at the end of set-up
 * and again before steps whose reports are compared on their own. The exact pixel sizes hold only
 * for that viewport and the fallback sheet.
 */
#include "inkory/addons/printing/InkoryPrintPreview.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class InkoryPrintPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Preview.SetBorderStyle(bsNone);
        Preview.OnPreviewPage = [this](QObject*, int APage) { Reported << APage; };
        Preview.EditorPrint()->SetLines({ QString() });
        // Lays out a single empty line first, so that the margins and line height read below come
        // from a finished layout.
        Preview.EditorPrint()->GetPageCount();
        const TInkoryPrintMargins* margins = Preview.EditorPrint()->Margins();
        const int rowsPerPage = (margins->PixelBottom() - margins->PixelTop()) / Preview.EditorPrint()->LineHeight();
        QStringList lines;
        // One line more than two full pages, so the third page holds a single line: 50 rows a page
        // would make 101 lines.
        for (int i = 0; i < 2 * rowsPerPage + 1; ++i)
            lines << QStringLiteral("preview line %1").arg(i + 1);
        Preview.EditorPrint()->SetLines(lines);
        Preview.show();
        SetViewportSize(QSize(824, 500));
        Preview.UpdatePreview();
        // Drops page reports made during set-up, so a test sees only its own.
        Reported.clear();
    }

    // Resizes the control so that its viewport gets exactly ASize.
    void SetViewportSize(const QSize& ASize)
    {
        Preview.resize(ASize + QSize(Preview.verticalScrollBar()->sizeHint().width(), 0));
        // The viewport is the control less its scroll bars, and a resize can change which bars
        // show, so the remaining difference is added up to three times.
        for (int i = 0; i < 3 && Preview.viewport()->size() != ASize; ++i)
            Preview.resize(Preview.size() + ASize - Preview.viewport()->size());
    }

    void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, AKey, AModifiers);
        QApplication::sendEvent(&Preview, &event);
    }

    void Wheel(int ADelta, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        const QPointF at(10, 10);
        // An angle delta of 120 is one wheel notch. The event goes to the viewport, where a scroll
        // area receives its wheel input.
        QWheelEvent event(at, Preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton,
            AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Preview.viewport(), &event);
    }

    TInkoryPrintPreview Preview;
    QList<int> Reported;
};

TEST_F(InkoryPrintPreviewTest, WholePageKeepsThePaperShapeAndIsCentred)
{
    if (TInkoryPrinterInfo::PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: the fallback sheet is not in use";
    Preview.SetScaleMode(pscWholePage);
    SetViewportSize(QSize(824, 500));
    ASSERT_EQ(Preview.viewport()->size(), QSize(824, 500));
    // 12 pixels stay clear above and below: 500 - 24 = 476 high, 476 * 2481 / 3507 rounds to 337
    // wide, and (824 - 337) / 2 is cut to 243.
    EXPECT_EQ(Preview.PageSize(), QSize(337, 476));
    EXPECT_EQ(Preview.PageTopLeft(), QPoint(243, 12));
    EXPECT_FALSE(Preview.horizontalScrollBar()->isVisible());

    Preview.SetScaleMode(pscPageWidth);
    // The same 12 pixels on either side: 824 - 24 = 800.
    EXPECT_EQ(Preview.PageSize().width(), 800);
    EXPECT_EQ(Preview.PageSize().height(), qRound(800.0 * 3507 / 2481));
}

TEST_F(InkoryPrintPreviewTest, ScalePercentIsLimitedAndSwitchesToUserScale)
{
    int changes = 0;
    Preview.OnScaleChange = [&](QObject*) { ++changes; };
    Preview.SetScaleMode(pscWholePage);
    Preview.SetScalePercent(100);
    EXPECT_EQ(Preview.ScaleMode(), pscUserScaled);
    const struct {
        int Asked;
        int Kept;
    } cases[] = { { 10, 25 }, { 25, 25 }, { 150, 150 }, { 400, 400 }, { 900, 400 } };
    for (const auto& c : cases) {
        Preview.SetScalePercent(c.Asked);
        EXPECT_EQ(Preview.ScalePercent(), c.Kept) << c.Asked;
    }
    // One report for each call so far: SetScaleMode, the first 100 and the five table rows. Asking
    // for 10 and then 25 keeps 25 both times.
    EXPECT_EQ(changes, 7);
    Preview.SetScalePercent(200);
    const int at200 = Preview.PageSize().width();
    Preview.SetScalePercent(100);
    // Both widths are whole pixels, and doubling the smaller one doubles its rounding error, hence
    // the tolerance of 2.
    EXPECT_NEAR(Preview.PageSize().width() * 2, at200, 2);
    // Laying the pages out again keeps the page at the scale in force.
    Preview.SetScalePercent(200);
    Preview.UpdatePreview();
    EXPECT_EQ(Preview.PageSize().width(), at200);
    EXPECT_EQ(Preview.ScalePercent(), 200);
}

TEST_F(InkoryPrintPreviewTest, EveryPageChangeIsReportedAndStaysInRange)
{
    ASSERT_EQ(Preview.PageCount(), 3);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Preview.PageNumber(), 3);
    Key(Qt::Key_PageUp);
    Preview.FirstPage();
    Preview.PreviousPage();
    Preview.LastPage();
    // The third PageDown on page 3 and PreviousPage on page 1 stay where they are but still
    // report, which gives the repeated 3 and 1.
    EXPECT_EQ(Reported, QList<int>({ 2, 3, 3, 2, 1, 1, 3 }));

    // In whole-page view the vertical bar is the page number.
    Preview.SetScaleMode(pscWholePage);
    Reported.clear();
    Preview.verticalScrollBar()->setValue(2);
    EXPECT_EQ(Preview.PageNumber(), 2);
    // Elsewhere its trough turns the page.
    Preview.SetScaleMode(pscPageWidth);
    Preview.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Preview.PageNumber(), 3);
    EXPECT_EQ(Reported, QList<int>({ 2, 3 }));
}

TEST_F(InkoryPrintPreviewTest, WheelStepsAccumulateAndCtrlTurnsPagesWhileThereAreAny)
{
    Preview.SetScalePercent(100);
    ASSERT_LT(Preview.viewport()->height(), Preview.PageSize().height());
    // Half a notch is held back without scrolling; the second half completes 120 units and moves
    // the page by 120 pixels.
    Wheel(-60);
    EXPECT_EQ(Preview.ScrollPosition().y(), 0);
    Wheel(-60);
    EXPECT_EQ(Preview.ScrollPosition().y(), -120);
    Wheel(-240);
    EXPECT_EQ(Preview.ScrollPosition().y(), -360);
    Wheel(120);
    EXPECT_EQ(Preview.ScrollPosition().y(), -240);

    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(Preview.PageNumber(), 2);
    Preview.LastPage();
    Reported.clear();
    const int before = Preview.ScrollPosition().y();
    // On the last page Ctrl has no page left to turn to, so the notch scrolls as it would without
    // Ctrl and nothing is reported.
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(Preview.PageNumber(), 3);
    EXPECT_EQ(Preview.ScrollPosition().y(), before - 120);
    EXPECT_TRUE(Reported.isEmpty());
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(Preview.PageNumber(), 2);
}

TEST_F(InkoryPrintPreviewTest, DrawsThePageTextInsideThePage)
{
    Preview.SetScaleMode(pscWholePage);
    const QImage shot = Preview.viewport()->grab().toImage();
    const QRect page(Preview.PageTopLeft(), Preview.PageSize());
    int ink = 0;
    // The scan stays inside the page edge, so a border drawn there is not counted as text.
    for (int y = page.top() + 2; y < page.bottom() - 2; ++y)
        for (int x = page.left() + 2; x < page.right() - 2; ++x)
            if (qGray(shot.pixel(x, y)) < 160)
                ++ink;
    EXPECT_GT(ink, 50);
    EXPECT_EQ(shot.pixelColor(page.left() + 3, page.top() + 3), QColor(Qt::white));
}

} // namespace
