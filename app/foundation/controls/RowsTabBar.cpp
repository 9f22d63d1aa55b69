#include "app/foundation/controls/RowsTabBar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

TRowsTabBar::TRowsTabBar(QWidget* AParent)
    : QTabBar(AParent)
{
    // Qt's bar places the buttons of the tabs it switches between on its one row again.
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (FMultiLine)
            PlaceButtons();
    });
}

void TRowsTabBar::SetMultiLine(bool AValue)
{
    if (FMultiLine == AValue)
        return;
    FMultiLine = AValue;
    // Qt's bar keeps laying its tabs out on one scrolling row at their full size; in rows
    // each tab is drawn as that row would draw it, moved to its place, and the scroll
    // buttons stay hidden.
    setUsesScrollButtons(true);
    if (AValue)
        PlaceButtons();
    else
        ShowScrollButtons(true);
    updateGeometry();
    update();
}

int TRowsTabBar::LayoutWidth() const
{
    // The page control lays the bar out from its size hint, so the hint must already know the
    // width it will get: the page control's.
    const int available = parentWidget() ? parentWidget()->width() : width();
    return std::max(1, available);
}

TRowsTabBar::TRows TRowsTabBar::Layout(int AWidth) const
{
    TRows rows;
    rows.Rects.resize(count());
    int rowHeight = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            rowHeight = std::max(rowHeight, tabSizeHint(i).height());
    int x = 0;
    int y = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QRect inRow = tabRect(i);
        const int width = std::min(inRow.isValid() ? inRow.width() : tabSizeHint(i).width(), AWidth);
        if (rows.Count == 0) {
            rows.Count = 1;
        } else if (x + width > AWidth && x > 0) {
            ++rows.Count;
            x = 0;
            y += rowHeight;
        }
        rows.Rects[i] = QRect(x, y, width, rowHeight);
        x += width;
    }
    rows.Height = rows.Count * rowHeight;
    return rows;
}

int TRowsTabBar::RowCount() const
{
    return FMultiLine ? Layout(width()).Count : (count() > 0 ? 1 : 0);
}

QRect TRowsTabBar::TabRect(int AIndex) const
{
    if (!FMultiLine)
        return tabRect(AIndex);
    const TRows rows = Layout(width());
    return AIndex >= 0 && AIndex < int(rows.Rects.size()) ? rows.Rects[AIndex] : QRect();
}

int TRowsTabBar::TabIndexAt(const QPoint& APoint) const
{
    if (!FMultiLine)
        return tabAt(APoint);
    const TRows rows = Layout(width());
    for (int i = 0; i < int(rows.Rects.size()); ++i)
        if (rows.Rects[i].contains(APoint) && isTabEnabled(i))
            return i;
    return -1;
}

QSize TRowsTabBar::sizeHint() const
{
    if (!FMultiLine)
        return QTabBar::sizeHint();
    const int width = LayoutWidth();
    return { width, Layout(width).Height };
}

QSize TRowsTabBar::minimumSizeHint() const
{
    if (!FMultiLine)
        return QTabBar::minimumSizeHint();
    return { 0, Layout(LayoutWidth()).Height };
}

bool TRowsTabBar::event(QEvent* AEvent)
{
    // Qt's bar finds the tab under the mouse on its one row; in rows the paint does.
    switch (AEvent->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        if (FMultiLine) {
            update();
            return true;
        }
        break;
    default:
        break;
    }
    return QTabBar::event(AEvent);
}

void TRowsTabBar::paintEvent(QPaintEvent* AEvent)
{
    if (!FMultiLine) {
        QTabBar::paintEvent(AEvent);
        return;
    }
    const TRows rows = Layout(width());
    QStylePainter painter(this);
    // Each row is a bar of its own for the style: its first and last tab are drawn so.
    auto draw = [&](int AIndex) {
        QStyleOptionTab option;
        initStyleOption(&option, AIndex);
        const QRect rect = rows.Rects[AIndex];
        option.state &= ~QStyle::State_MouseOver;
        if (underMouse() && rect.contains(mapFromGlobal(QCursor::pos())))
            option.state |= QStyle::State_MouseOver;
        int previous = AIndex - 1;
        while (previous >= 0 && !isTabVisible(previous))
            --previous;
        int next = AIndex + 1;
        while (next < count() && !isTabVisible(next))
            ++next;
        const bool first = previous < 0 || rows.Rects[previous].top() != rect.top();
        const bool last = next >= count() || rows.Rects[next].top() != rect.top();
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
            : first                     ? QStyleOptionTab::Beginning
            : last                      ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        // Styles (style sheets among them) measure a tab's label against the bar's own
        // place of the tab, so the tab is drawn there and moved to its row.
        painter.save();
        painter.translate(rect.topLeft() - option.rect.topLeft());
        painter.drawControl(QStyle::CE_TabBarTab, option);
        painter.restore();
    };
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i) && i != currentIndex())
            draw(i);
    // The current tab last, so that its raised edges lie over its neighbours'.
    if (currentIndex() >= 0 && isTabVisible(currentIndex()))
        draw(currentIndex());
}

void TRowsTabBar::mousePressEvent(QMouseEvent* AEvent)
{
    if (!FMultiLine) {
        QTabBar::mousePressEvent(AEvent);
        return;
    }
    const int index = TabIndexAt(AEvent->position().toPoint());
    emit tabBarClicked(index);
    if (AEvent->button() != Qt::LeftButton) {
        AEvent->ignore();
        return;
    }
    if (index >= 0)
        setCurrentIndex(index);
    AEvent->accept();
}

void TRowsTabBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Qt's bar would track hover and drags against its own one-row places.
    if (!FMultiLine)
        QTabBar::mouseMoveEvent(AEvent);
    else
        AEvent->accept();
}

void TRowsTabBar::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (!FMultiLine)
        QTabBar::mouseReleaseEvent(AEvent);
    else
        AEvent->accept();
}

void TRowsTabBar::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (!FMultiLine) {
        QTabBar::mouseDoubleClickEvent(AEvent);
        return;
    }
    emit tabBarDoubleClicked(TabIndexAt(AEvent->position().toPoint()));
    AEvent->accept();
}

void TRowsTabBar::resizeEvent(QResizeEvent* AEvent)
{
    QTabBar::resizeEvent(AEvent);
    if (FMultiLine)
        PlaceButtons();
}

void TRowsTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    if (!FMultiLine)
        return;
    // Qt's bar has placed the close buttons on its one row: they follow the rows, and the
    // page control learns the height the rows need now.
    PlaceButtons();
    updateGeometry();
    update();
}

void TRowsTabBar::ShowScrollButtons(bool AValue)
{
    if (!AValue) {
        for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (button->objectName().startsWith(QLatin1String("Scroll")))
                button->hide();
        return;
    }
    // Qt's own layout decides which of them show.
    QResizeEvent resize(size(), size());
    QTabBar::resizeEvent(&resize);
}

void TRowsTabBar::PlaceButtons()
{
    ShowScrollButtons(false);
    const TRows rows = Layout(width());
    for (int i = 0; i < count(); ++i) {
        for (const auto side : { QTabBar::LeftSide, QTabBar::RightSide }) {
            QWidget* button = tabButton(i, side);
            if (!button)
                continue;
            QStyleOptionTab option;
            initStyleOption(&option, i);
            // Placed on the tab as Qt's row would place it, then moved with the tab.
            const QPoint offset = rows.Rects[i].topLeft() - option.rect.topLeft();
            const auto element
                = side == QTabBar::LeftSide ? QStyle::SE_TabBarTabLeftButton : QStyle::SE_TabBarTabRightButton;
            button->setGeometry(style()->subElementRect(element, &option, this).translated(offset));
        }
    }
}

int RowsTabAt(const QTabBar* ABar, const QPoint& APoint)
{
    if (const auto* rows = qobject_cast<const TRowsTabBar*>(ABar))
        return rows->TabIndexAt(APoint);
    return ABar ? ABar->tabAt(APoint) : -1;
}
