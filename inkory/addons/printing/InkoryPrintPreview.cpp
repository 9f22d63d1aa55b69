/*
 * Shows one page of a TInkoryPrint engine scaled to the view, with zooming, scrolling and page
 * turning. UpdatePreview lays the pages out, CalcPageSize derives the page's size and resting
 * offset on screen, and paintEvent maps printer pixels onto that rectangle and lets the engine
 * draw. FScrollPosition runs from 0 down into negative values and the scroll bars hold its
 * negation, except that in whole-page mode the vertical bar holds the page number. Bars, keys and
 * wheel end in SetPage or the two scroll methods, which clamp what they are given.
 */
#include "inkory/addons/printing/InkoryPrintPreview.h"

#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTransform>
#include <QWheelEvent>

namespace {

constexpr int CBorder = 12; // pixels around the page
// Serves both as the wheel delta that makes one step and as the pixels such a step scrolls.
constexpr int CWheelStep = 120;

// Multiplies as double, so large printer sizes can't overflow int. A zero denominator gives 0,
// which CalcPageSize later raises to 1.
int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    return ADenominator == 0 ? 0 : qRound(double(ANumber) * ANumerator / ADenominator);
}

} // namespace

TInkoryPrintPreview::TInkoryPrintPreview(QWidget* AParent)
    : QAbstractScrollArea(AParent)
{
    resize(200, 120);
    SetBorderStyle(bsSingle);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt then skips erasing the background, so paintEvent must fill the whole viewport itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // actionTriggered arrives after the slider position has moved but before the bar takes it as
    // its value. The action handlers can therefore still replace the position, while the value
    // handlers see the final result.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int A) { HorizontalAction(A); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int A) { VerticalAction(A); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int A) { HorizontalValue(A); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int A) { VerticalValue(A); });
}

TInkoryPrintPreview::~TInkoryPrintPreview() = default;

// Engine and properties

TInkoryPrint* TInkoryPrintPreview::EditorPrint()
{
    // An engine is made on first use when none was set, and FOwnPrint keeps it for later. After
    // SetEditorPrint(nullptr) the next call falls back to this same engine.
    if (!FEditorPrint) {
        if (!FOwnPrint)
            FOwnPrint = std::make_unique<TInkoryPrint>();
        FEditorPrint = FOwnPrint.get();
    }
    return FEditorPrint;
}

// Neither lays out nor repaints; UpdatePreview has to follow for the new engine's pages to be
// shown.
void TInkoryPrintPreview::SetEditorPrint(TInkoryPrint* AValue)
{
    FEditorPrint = AValue;
}

int TInkoryPrintPreview::PageCount()
{
    return EditorPrint()->GetPageCount();
}

void TInkoryPrintPreview::SetBorderStyle(TBorderStyle AValue)
{
    FBorderStyle = AValue;
    setFrameStyle(AValue == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TInkoryPrintPreview::SetColor(TColor AValue)
{
    FColor = AValue;
    viewport()->update();
}

void TInkoryPrintPreview::SetPageBackgroundColor(TColor AValue)
{
    FPageBackgroundColor = AValue;
    viewport()->update();
}

void TInkoryPrintPreview::SetScaleMode(TInkoryPreviewScale AValue)
{
    if (AValue == FScaleMode)
        return;
    FScaleMode = AValue;
    FScrollPosition = {};
    CalcPageSize();
    UpdateScrollBars();
    DoScaleChange();
    viewport()->update();
}

void TInkoryPrintPreview::SetScalePercent(int AValue)
{
    AValue = qBound(MinScalePercent, AValue, MaxScalePercent);
    // The percentage is unchanged, but the view may be in another mode. SetScaleMode then does the
    // layout and the notification; otherwise the notification alone is left to do.
    if (AValue == FScalePercent) {
        if (FScaleMode != pscUserScaled)
            SetScaleMode(pscUserScaled);
        else
            DoScaleChange();
        return;
    }
    // Set directly instead of through SetScaleMode, so that OnScaleChange is called once, after
    // the new percentage is in place.
    FScaleMode = pscUserScaled;
    FScrollPosition = {};
    FScalePercent = AValue;
    CalcPageSize();
    UpdateScrollBars();
    viewport()->update();
    DoScaleChange();
}

void TInkoryPrintPreview::DoScaleChange()
{
    if (OnScaleChange)
        OnScaleChange(this);
}

void TInkoryPrintPreview::DoPreviewPage()
{
    if (OnPreviewPage)
        OnPreviewPage(this, FPageNumber);
}

// Pages

void TInkoryPrintPreview::SetPage(int AValue)
{
    // An engine with no pages still counts as one, which keeps the lower bound of qBound from
    // passing the upper one. The scroll position is left alone, so a page turn keeps the same part
    // of the paper in view.
    const int count = HasEngine() ? qMax(1, FEditorPrint->GetPageCount()) : 1;
    FPageNumber = qBound(1, AValue, count);
    DoPreviewPage();
    UpdateScrollBars();
    viewport()->update();
}

void TInkoryPrintPreview::FirstPage()
{
    SetPage(1);
}

void TInkoryPrintPreview::LastPage()
{
    SetPage(HasEngine() ? FEditorPrint->GetPageCount() : FPageNumber);
}

void TInkoryPrintPreview::NextPage()
{
    SetPage(FPageNumber + 1);
}

void TInkoryPrintPreview::PreviousPage()
{
    SetPage(FPageNumber - 1);
}

void TInkoryPrintPreview::Print()
{
    if (!HasEngine())
        return;
    FEditorPrint->Print(1, -1);
    // PrintToCanvas needs pages laid out on a canvas of its own kind, so the layout is made again
    // on an image once printing is done.
    UpdatePreview();
}

void TInkoryPrintPreview::UpdatePreview()
{
    if (HasEngine()) {
        // The fonts are sized in printer pixels: an image measures as the printer does.
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter canvas(&image);
        // Must come before CalcPageSize: this reads the printer anew, and the paper size used
        // there comes from it.
        FEditorPrint->UpdatePages(&canvas);
    }
    // Laid out in the mode and percentage in force, so the page drawn matches the scale shown.
    CalcPageSize();
    // Clamps the page to the new count: page 9 becomes 6 when six pages are left. It also brings
    // the scroll bars up to date.
    SetPage(FPageNumber);
}

// Geometry

void TInkoryPrintPreview::CalcPageSize()
{
    if (!HasEngine())
        return;
    TInkoryPrinterInfo* info = FEditorPrint->PrinterInfo();
    const int paperWidth = info->PhysicalWidth();
    const int paperHeight = info->PhysicalHeight();
    const int clientWidth = viewport()->width();
    const int clientHeight = viewport()->height();
    int width = 0;
    int height = 0;
    switch (FScaleMode) {
    case pscWholePage: {
        width = clientWidth - 2 * CBorder;
        height = clientHeight - 2 * CBorder;
        // Takes the largest page that fits both ways. With 600 x 500 free and paper of 4960 x
        // 7016, the full height needs a width of 353, which fits, so the page is 353 x 500. Were
        // it too wide, the full width would set the height.
        const int widthFromHeight = MulDiv(height, paperWidth, paperHeight);
        if (widthFromHeight < width)
            width = widthFromHeight;
        else
            height = MulDiv(width, paperHeight, paperWidth);
        break;
    }
    case pscPageWidth:
        width = clientWidth - 2 * CBorder;
        height = MulDiv(width, paperHeight, paperWidth);
        break;
    case pscUserScaled:
        // Paper pixels become screen pixels at true size, then the percentage applies: 4960 at 600
        // per inch on a 96 per inch screen is 794, and 397 at 50 percent.
        width = MulDiv(MulDiv(paperWidth, logicalDpiX(), info->XPixPerInch()), FScalePercent, 100);
        height = MulDiv(MulDiv(paperHeight, logicalDpiY(), info->YPixPerInch()), FScalePercent, 100);
        break;
    }
    // A view smaller than its borders would give a zero or negative size.
    FPageSize = QPoint(qMax(1, width), qMax(1, height));
    FVirtualSize = FPageSize + QPoint(2 * CBorder, 2 * CBorder);
    FVirtualOffset = QPoint(CBorder, CBorder);
    // Centres a page smaller than the view. A 353 pixel page takes 377 with borders; in a view of
    // 624 it starts at 12 + 247 / 2 = 135.
    if (FVirtualSize.x() < clientWidth)
        FVirtualOffset.rx() += (clientWidth - FVirtualSize.x()) / 2;
    if (FVirtualSize.y() < clientHeight)
        FVirtualOffset.ry() += (clientHeight - FVirtualSize.y()) / 2;
    UpdateScrollBars();
    // Cleared after the bars were set from the old position, so callers update the bars once more
    // after this method.
    FScrollPosition = {};
}

QPoint TInkoryPrintPreview::PageTopLeft() const
{
    return QPoint(FVirtualOffset.x() + FScrollPosition.x(),
        FVirtualOffset.y() + (FScaleMode == pscWholePage ? 0 : FScrollPosition.y()));
}

void TInkoryPrintPreview::UpdateScrollBars()
{
    // setRange and setValue emit valueChanged, which would come back through the value handlers
    // and scroll or turn the page. The flag makes those handlers, and a nested call of this
    // method, return at once.
    if (FUpdatingScrollBars)
        return;
    FUpdatingScrollBars = true;
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    const int clientWidth = viewport()->width();
    const int clientHeight = viewport()->height();
    if (FScaleMode == pscWholePage) {
        const int count = HasEngine() ? qMax(1, FEditorPrint->GetPageCount()) : 1;
        vertical->setRange(1, count);
        vertical->setSingleStep(1);
        vertical->setPageStep(1);
        vertical->setValue(FPageNumber);
    } else {
        // A virtual height of 1224 in a view of 524 gives the range 0 to 700; position -300 shows
        // as 300.
        vertical->setRange(0, qMax(0, FVirtualSize.y() - clientHeight));
        vertical->setSingleStep(qMax(1, clientHeight / 10));
        vertical->setPageStep(qMax(1, clientHeight));
        vertical->setValue(-FScrollPosition.y());
    }
    if (FScaleMode == pscUserScaled) {
        horizontal->setRange(0, qMax(0, FVirtualSize.x() - clientWidth));
        horizontal->setSingleStep(qMax(1, clientWidth / 10));
        horizontal->setPageStep(qMax(1, clientWidth));
        horizontal->setValue(-FScrollPosition.x());
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FUpdatingScrollBars = false;
}

void TInkoryPrintPreview::ScrollHorzTo(int X)
{
    X = qBound(qMin(0, viewport()->width() - FVirtualSize.x()), X, 0);
    if (X == FScrollPosition.x())
        return;
    FScrollPosition.setX(X);
    UpdateScrollBars();
    viewport()->update();
}

void TInkoryPrintPreview::ScrollVertTo(int Y)
{
    // The lowest position brings the page's bottom border to the edge of the view: 524 - 1224 =
    // -700, so -900 becomes -700. When everything fits, both limits are 0 and the page stays put.
    Y = qBound(qMin(0, viewport()->height() - FVirtualSize.y()), Y, 0);
    if (Y == FScrollPosition.y())
        return;
    FScrollPosition.setY(Y);
    UpdateScrollBars();
    viewport()->update();
}

// Scroll bars: thumb and arrows move the view; the vertical trough turns the page.

void TInkoryPrintPreview::HorizontalAction(int AAction)
{
    QScrollBar* bar = horizontalScrollBar();
    const int half = viewport()->width() / 2;
    // Moves by half the view instead of the bar's own page step. value() still holds the old
    // position here, so the half is counted from where the view stood.
    if (AAction == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(bar->value() + half);
    else if (AAction == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(bar->value() - half);
}

void TInkoryPrintPreview::VerticalAction(int AAction)
{
    if (FScaleMode == pscWholePage)
        return; // the bar's position is the page number
    if (AAction != QAbstractSlider::SliderPageStepAdd && AAction != QAbstractSlider::SliderPageStepSub)
        return;
    QScrollBar* bar = verticalScrollBar();
    // Takes back the step the bar has just made, so the trough turns the page without also
    // scrolling the view.
    bar->setSliderPosition(bar->value());
    if (AAction == QAbstractSlider::SliderPageStepAdd)
        NextPage();
    else
        PreviousPage();
}

void TInkoryPrintPreview::HorizontalValue(int AValue)
{
    if (FUpdatingScrollBars || FScaleMode == pscWholePage)
        return;
    ScrollHorzTo(-AValue);
}

void TInkoryPrintPreview::VerticalValue(int AValue)
{
    if (FUpdatingScrollBars)
        return;
    if (FScaleMode == pscWholePage) {
        // Without this test, a value equal to the current page would run SetPage and call
        // OnPreviewPage again.
        if (AValue != FPageNumber)
            SetPage(AValue);
        return;
    }
    ScrollVertTo(-AValue);
}

// Events

void TInkoryPrintPreview::paintEvent(QPaintEvent*)
{
    QPainter canvas(viewport());
    canvas.fillRect(viewport()->rect(), TColorToQColor(FColor));
    if (!HasEngine()) {
        canvas.setPen(Qt::black);
        canvas.setBrush(TColorToQColor(FPageBackgroundColor));
        canvas.drawRect(QRect(QPoint(12, 12), QPoint(54, 41)));
        return;
    }
    const QPoint topLeft = PageTopLeft();
    canvas.setPen(Qt::black);
    canvas.setBrush(TColorToQColor(FPageBackgroundColor));
    canvas.drawRect(QRect(topLeft, PageSize()));

    TInkoryPrinterInfo* info = FEditorPrint->PrinterInfo();
    // These sizes are the divisors of the scale below.
    if (info->PhysicalWidth() <= 0 || info->PhysicalHeight() <= 0)
        return;
    // The paper in printer pixels fills the page; drawing starts at the printable area.
    QTransform mapping;
    mapping.translate(topLeft.x(), topLeft.y());
    mapping.scale(double(FPageSize.x()) / info->PhysicalWidth(), double(FPageSize.y()) / info->PhysicalHeight());
    // QTransform applies the last call first: a printer pixel is shifted by the unprintable
    // margin, scaled, then moved to the page's corner. With paper 4960 wide shown at 794, a left
    // margin of 100 starts the drawing 16 pixels inside the page.
    mapping.translate(info->LeftMargin(), info->TopMargin());
    canvas.setTransform(mapping);
    // Set after the transform, so the rectangle is in printer pixels; before it, the same numbers
    // would mean view pixels.
    canvas.setClipRect(QRect(0, 0, info->PrintableWidth(), info->PrintableHeight()));
    canvas.setRenderHint(QPainter::TextAntialiasing);
    FEditorPrint->PrintToCanvas(&canvas, FPageNumber);
}

void TInkoryPrintPreview::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    // The fitted modes depend on the view's size. This also returns the scroll position to the top
    // left, and the bars are then set to match.
    CalcPageSize();
    UpdateScrollBars();
}

void TInkoryPrintPreview::keyPressEvent(QKeyEvent* AEvent)
{
    // Alt+Backspace would undo in an edit; here it does nothing.
    if (AEvent->key() == Qt::Key_Backspace && AEvent->modifiers() == Qt::AltModifier) {
        AEvent->accept();
        return;
    }
    // Arrow keys move a tenth of the view. Left and Up add to the position, which brings the
    // earlier part of the page into view; the scroll methods stop at the borders.
    const int stepX = viewport()->width() / 10;
    const int stepY = viewport()->height() / 10;
    switch (AEvent->key()) {
    case Qt::Key_PageUp:
        SetPage(FPageNumber - 1);
        break;
    case Qt::Key_PageDown:
        SetPage(FPageNumber + 1);
        break;
    case Qt::Key_Left:
        ScrollHorzTo(FScrollPosition.x() + stepX);
        break;
    case Qt::Key_Right:
        ScrollHorzTo(FScrollPosition.x() - stepX);
        break;
    case Qt::Key_Up:
        ScrollVertTo(FScrollPosition.y() + stepY);
        break;
    case Qt::Key_Down:
        ScrollVertTo(FScrollPosition.y() - stepY);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(AEvent);
        return;
    }
    viewport()->update();
    AEvent->accept();
}

void TInkoryPrintPreview::wheelEvent(QWheelEvent* AEvent)
{
    const bool control = AEvent->modifiers().testFlag(Qt::ControlModifier);
    // Small deltas add up until a full step is reached, so four events of 30 scroll once. A single
    // delta of -300 makes two steps and leaves -60 for the next event.
    FWheelAccumulator += AEvent->angleDelta().y();
    while (qAbs(FWheelAccumulator) >= CWheelStep) {
        const bool towardsUser = FWheelAccumulator < 0;
        FWheelAccumulator += towardsUser ? CWheelStep : -CWheelStep;
        if (towardsUser) {
            // With Ctrl a step turns the page; on the last page, and on the first in the other
            // direction, it scrolls instead.
            if (control && HasEngine() && FPageNumber < FEditorPrint->GetPageCount())
                NextPage();
            else
                ScrollVertTo(FScrollPosition.y() - CWheelStep);
        } else {
            if (control && FPageNumber > 1)
                PreviousPage();
            else
                ScrollVertTo(FScrollPosition.y() + CWheelStep);
        }
    }
    AEvent->accept();
}

void TInkoryPrintPreview::mousePressEvent(QMouseEvent* AEvent)
{
    if (OnMouseDown)
        OnMouseDown(this, AEvent->button());
    QAbstractScrollArea::mousePressEvent(AEvent);
}
