/*
 * Paints one cell of a bar and reports menu presses through OnBeforeMenuDropdown. That callback is
 * reached in two ways: from the pressed signal when the whole button opens the menu, and from
 * mousePressEvent when the press lands on the arrow part. The style decides the painting: a space
 * draws nothing, a divider draws one line, and a button is drawn by Qt with the counter badge on
 * top.
 */
#include "app/foundation/clickrow/ClickrowControl.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

TClickrowControl::TClickrowControl(QWidget* AParent, Qt::Orientation AOrientation)
    : QToolButton(AParent)
    , FOrientation(AOrientation)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::pressed, this, [this] {
        // The menu is about to open from this press.
        if (menu() && popupMode() == QToolButton::InstantPopup && OnBeforeMenuDropdown)
            OnBeforeMenuDropdown(this);
    });
}

void TClickrowControl::SetStyle(TClickrowControlStyle AValue)
{
    if (FStyle == AValue)
        return;
    FStyle = AValue;
    update();
}

QColor TClickrowControl::ArrowColor() const
{
    return isEnabled() ? FArrowColor : QColor(0x80, 0x80, 0x80);
}

void TClickrowControl::SetArrowColor(const QColor& AValue)
{
    if (FArrowColor == AValue)
        return;
    FArrowColor = AValue;
    update();
}

void TClickrowControl::mousePressEvent(QMouseEvent* AEvent)
{
    // The button itself refuses focus, so a press passes it to a parent that accepts focus, unless
    // FIgnoreFocus is set.
    if (!FIgnoreFocus && parentWidget() && parentWidget()->focusPolicy() != Qt::NoFocus)
        parentWidget()->setFocus(Qt::MouseFocusReason);
    // In MenuButtonPopup mode only the arrow part opens the menu, so the press is tested against
    // the rectangle the style reports for it. This runs before the base handler, which opens the
    // menu.
    if (FStyle == TClickrowControlStyle::csButton && popupMode() == QToolButton::MenuButtonPopup && menu()
        && OnBeforeMenuDropdown) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
        if (arrow.contains(AEvent->position().toPoint()))
            OnBeforeMenuDropdown(this);
    }
    QToolButton::mousePressEvent(AEvent);
}

void TClickrowControl::paintEvent(QPaintEvent* AEvent)
{
    if (FStyle == TClickrowControlStyle::csSpace)
        return;
    QPainter painter(this);
    if (FStyle == TClickrowControlStyle::csVerticalDivider || FStyle == TClickrowControlStyle::csHorizontalDivider) {
        painter.setPen(palette().color(QPalette::Mid));
        if (FStyle == TClickrowControlStyle::csVerticalDivider)
            painter.drawLine(width() / 2, 4, width() / 2, height() - 5);
        else
            painter.drawLine(4, height() / 2, width() - 5, height() / 2);
        return;
    }
    // A widget can have only one active painter, so this one ends before the base class paints;
    // the badge then opens its own.
    painter.end();
    QToolButton::paintEvent(AEvent);
    if (FCounter.Visible()) {
        QPainter badge(this);
        QFont font = badge.font();
        font.setPointSize(FCounter.FontSize);
        badge.setFont(font);
        const QString text = QString::number(FCounter.Value());
        // The 6 pixels leave 3 on either side of the digits. Digits 14 wide give w = 20, so on a
        // button 60 wide the badge starts at x = 39 and one pixel stays free at the right.
        const int w = badge.fontMetrics().horizontalAdvance(text) + 6, h = badge.fontMetrics().height();
        const QRect r(width() - w - 1, 1, w, h);
        badge.setRenderHint(QPainter::Antialiasing);
        badge.setPen(Qt::NoPen);
        badge.setBrush(FCounter.Value() == 0 ? FCounter.Colors.Zero : FCounter.Colors.Other);
        badge.drawRoundedRect(r, h / 2.0, h / 2.0);
        badge.setPen(Qt::white);
        badge.drawText(r, Qt::AlignCenter, text);
    }
}
