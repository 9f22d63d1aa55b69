/*
 * Shows a list of text lines in a small window of its own, painted by hand. The setters store a
 * value and then either repaint or call Measure, which derives the row height that NeededSize and
 * paintEvent both rely on. The font, item height and lines have to be set before Execute, which
 * sizes the window once, places it by that size and shows it.
 */
#include "inkory/addons/folding/InkoryCodeFoldingHintForm.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

TInkoryCodeFoldingHintForm::TInkoryCodeFoldingHintForm(QWidget* AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint covers everything
    setFocusPolicy(Qt::NoFocus);
    FFont = QFont(QStringLiteral("Courier New"));
    FFont.setPointSize(8);
    Measure();
}

void TInkoryCodeFoldingHintForm::SetBackgroundColor(TColor AValue)
{
    FBackgroundColor = AValue;
    update();
}

void TInkoryCodeFoldingHintForm::SetBorderColor(TColor AValue)
{
    FBorderColor = AValue;
    update();
}

void TInkoryCodeFoldingHintForm::SetFont(const QFont& AValue)
{
    FFont = AValue;
    Measure();
}

void TInkoryCodeFoldingHintForm::SetFontColor(const QColor& AValue)
{
    FFontColor = AValue;
    update();
}

void TInkoryCodeFoldingHintForm::SetItemHeight(int AValue)
{
    FItemHeight = AValue;
    Measure();
}

void TInkoryCodeFoldingHintForm::SetItemList(const QStringList& AValue)
{
    FItemList = AValue;
    Measure();
}

void TInkoryCodeFoldingHintForm::Measure()
{
    const QFontMetricsF metrics(FFont);
    FFontHeight = int(std::ceil(metrics.height()));
    // A positive FItemHeight wins over the font: with a font 14 pixels high, 0 gives rows of 14
    // and 20 gives rows of 20.
    FEffectiveItemHeight = FItemHeight > 0 ? FItemHeight : FFontHeight;
    update();
}

QSize TInkoryCodeFoldingHintForm::NeededSize() const
{
    const QFontMetricsF metrics(FFont);
    qreal widest = 0;
    for (const QString& line : FItemList)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // With FMargin 2, three rows of 13 and a widest line of 100.4 this is 101 + 4 + 6 = 111 by 39
    // + 4 + 2 = 45. An empty list still gives 10 by 6.
    return QSize(
        int(std::ceil(widest)) + 2 * FMargin + 6, int(FItemList.size()) * FEffectiveItemHeight + 2 * FMargin + 2);
}

QPoint TInkoryCodeFoldingHintForm::Placement(int X, int Y, int AFlipHeight, const QRect& AArea) const
{
    const int right = AArea.x() + AArea.width();
    const int bottom = AArea.y() + AArea.height();
    if (X + width() > right)
        X = std::max(AArea.x(), right - width() - 5);
    // With the bottom at 1080, a height of 200, AFlipHeight 18 and Y 1000 the window moves to 1000
    // - 220 = 780. A window too tall for the space above starts at the top of the area.
    if (Y + height() > bottom)
        Y = std::max(AArea.y(), Y - (height() + AFlipHeight + 2)); // opens above the line
    return QPoint(X, Y);
}

void TInkoryCodeFoldingHintForm::Execute(int X, int Y, int AFlipHeight)
{
    // Must come first: Placement reads width() and height().
    resize(NeededSize());
    const QScreen* screen = QGuiApplication::screenAt(QPoint(X, Y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the area ends exactly where the window does, so Placement leaves X and
    // Y as they are.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, X + width(), Y + height());
    move(Placement(X, Y, AFlipHeight, area));
    show();
}

void TInkoryCodeFoldingHintForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TColorToQColor(FBackgroundColor));
    painter.setPen(TColorToQColor(FBorderColor));
    // drawRect paints one pixel beyond the given width and height, hence the - 1 to keep the right
    // and bottom border inside the window.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setFont(FFont);
    painter.setPen(FFontColor);
    const QFontMetricsF metrics(FFont);
    // The point given to drawText is the baseline, so the ascent is added to the top of the row.
    for (int i = 0; i < FItemList.size(); ++i)
        painter.drawText(QPointF(FMargin + 1, i * FEffectiveItemHeight + FMargin + metrics.ascent()), FItemList.at(i));
}

void TInkoryCodeFoldingHintForm::keyPressEvent(QKeyEvent* AEvent)
{
    if (OnKeyDown)
        OnKeyDown(AEvent);
    else
        QWidget::keyPressEvent(AEvent);
    update();
}
