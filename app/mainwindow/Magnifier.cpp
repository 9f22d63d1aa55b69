/*
 * Shows an enlarged picture of the surroundings of the mouse pointer and renews it by timer while
 * the window is visible. Each tick runs Capture, which works out the source area with
 * SourceCoords, fetches it with GrabSource and scales it up into FImage; paintEvent only draws
 * that image and the border. Style and size together determine the window mask, so a change to
 * either goes through UpdateShape.
 */
#include "app/mainwindow/Magnifier.h"

#include "app/foundation/CustomIniFile.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>

namespace {

const QString OptionsSection = QStringLiteral("Options");
constexpr int RefreshInterval = 40; // ms between two pictures while shown
constexpr int DefaultSize = 200;

} // namespace

TMagnifier::TMagnifier(QWidget* ASource, QWidget* AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FSource(ASource)
    , FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Magnifier"));
    resize(DefaultSize, DefaultSize);
    CursorPos = [] { return QCursor::pos(); };
    FTimer->setInterval(RefreshInterval);
    connect(FTimer, &QTimer::timeout, this, [this] {
        FImage = Capture(CursorPos());
        update();
    });
    UpdateShape();
}

void TMagnifier::SetBorderStyle(int AValue)
{
    // Out-of-range values go to the nearest end: -1 becomes 0 and 7 becomes 2.
    FBorderStyle = qBound(0, AValue, 2);
    update();
}

void TMagnifier::SetScaling(int AValue)
{
    FScaling = AValue == 4 || AValue == 8 || AValue == 16 ? AValue : 2;
    update();
}

void TMagnifier::SetStyle(int AValue)
{
    FStyle = AValue == msRectangle ? msRectangle : msLens;
    UpdateShape();
    update();
}

// With the cursor at (500, 300), a 200 x 200 window and scaling 4, the offset is 200 / 8 = 25, so
// the corner is (475, 275) of a 50 x 50 area. A scaling of zero or less counts as 1, which avoids
// a division by zero.
QPoint TMagnifier::SourceCoords(QPoint ACursor, QSize AWindowSize, int AScaling)
{
    const int scaling = AScaling > 0 ? AScaling : 1;
    return QPoint(
        ACursor.x() - AWindowSize.width() / (2 * scaling), ACursor.y() - AWindowSize.height() / (2 * scaling));
}

bool TMagnifier::ReadsScreen() const
{
    // Only an X11 server hands out other programs' pixels.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QImage TMagnifier::GrabSource(const QRect& AArea) const
{
    if (ReadsScreen()) {
        // The screen under the middle of the area supplies the whole picture, even where the area
        // reaches over its edge.
        QScreen* screen = QGuiApplication::screenAt(AArea.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // grabWindow counts from the screen's own corner: on a screen that starts at x = 1920,
            // global x 2000 becomes 80.
            const QRect local = AArea.translated(-screen->geometry().topLeft());
            return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
        }
        return {};
    }
    // Elsewhere the program's own window is all there is to show; outside it stays blank.
    QImage area(AArea.size(), QImage::Format_ARGB32_Premultiplied);
    area.fill(palette().color(QPalette::Window));
    if (FSource && FSource->isVisible()) {
        const QImage window = FSource->grab().toImage();
        const QPoint origin = FSource->mapToGlobal(QPoint(0, 0));
        const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
        QPainter painter(&area);
        // Both corners are global, so their difference places the window inside the area: a window
        // at (400, 200) and an area from (475, 275) give (-75, -75). Dividing by the pixel ratio
        // turns the grabbed device pixels back into logical ones.
        painter.drawImage(QRectF(QPointF(origin - AArea.topLeft()), QSizeF(window.size()) / ratio), window);
    }
    return area;
}

QImage TMagnifier::Capture(QPoint ACursor) const
{
    const QSize view = size();
    const QPoint corner = SourceCoords(ACursor, view, FScaling);
    // At least one pixel each way, so a window smaller than the scaling still gives a valid area.
    const QRect area(corner, QSize(qMax(1, view.width() / FScaling), qMax(1, view.height() / FScaling)));
    const QImage source = GrabSource(area);
    if (source.isNull())
        return {};
    // Pixels stay square blocks: no smoothing, so the user sees the real pixels.
    return source.scaled(view, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The values pass through the setters, so an unsupported number in the file ends as a supported
// one and the mask follows the style.
void TMagnifier::ReadIniFile(TCustomIniFile& AIniFile)
{
    SetBorderStyle(AIniFile.ReadInteger(OptionsSection, QStringLiteral("MagnifierBorderStyle"), bsDefault));
    SetScaling(AIniFile.ReadInteger(OptionsSection, QStringLiteral("MagnifierScaling"), 2));
    SetStyle(AIniFile.ReadInteger(OptionsSection, QStringLiteral("MagnifierStyle"), msLens));
}

void TMagnifier::WriteIniFile(TCustomIniFile& AIniFile) const
{
    AIniFile.WriteInteger(OptionsSection, QStringLiteral("MagnifierBorderStyle"), FBorderStyle);
    AIniFile.WriteInteger(OptionsSection, QStringLiteral("MagnifierScaling"), FScaling);
    AIniFile.WriteInteger(OptionsSection, QStringLiteral("MagnifierStyle"), FStyle);
}

// The mask is cut for the current size, which is why resizeEvent calls this again.
void TMagnifier::UpdateShape()
{
    if (FStyle == msLens)
        setMask(QRegion(rect(), QRegion::Ellipse));
    else
        clearMask();
}

void TMagnifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FImage.isNull())
        painter.drawImage(rect(), FImage);
    else
        painter.fillRect(rect(), palette().color(QPalette::Window));
    if (FBorderStyle == bsNone)
        return;
    const int width = FBorderStyle == bsFlat ? 1 : 3;
    QPen pen(palette().color(FBorderStyle == bsFlat ? QPalette::WindowText : QPalette::Dark), width);
    painter.setRenderHint(QPainter::Antialiasing, FStyle == msLens);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen width so that the whole line falls inside the window: a pen of 3
    // moves each side in by 1.5.
    const QRectF frame = QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    if (FStyle == msLens)
        painter.drawEllipse(frame);
    else
        painter.drawRect(frame);
}

void TMagnifier::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // Captured at once, so the first painting does not show the picture from before the window was
    // hidden or wait for the first tick.
    FImage = Capture(CursorPos());
    FTimer->start();
}

void TMagnifier::hideEvent(QHideEvent* AEvent)
{
    FTimer->stop();
    QWidget::hideEvent(AEvent);
    // Called last, when the timer has already stopped.
    if (OnHidden)
        OnHidden();
}

void TMagnifier::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    UpdateShape();
}

void TMagnifier::mousePressEvent(QMouseEvent* AEvent)
{
    // Keeps the grabbed point under the pointer: a press at (510, 310) on a window at (400, 200)
    // stores (110, 110), and a move to (530, 310) puts the window at (420, 200).
    if (AEvent->button() == Qt::LeftButton)
        FDragOffset = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TMagnifier::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (AEvent->buttons() & Qt::LeftButton)
        move(AEvent->globalPosition().toPoint() - FDragOffset);
}

void TMagnifier::mouseDoubleClickEvent(QMouseEvent*)
{
    // Goes through hideEvent, which stops the timer and calls OnHidden.
    hide();
}

void TMagnifier::contextMenuEvent(QContextMenuEvent* AEvent)
{
    if (FPopupMenu)
        FPopupMenu->popup(AEvent->globalPos());
}
