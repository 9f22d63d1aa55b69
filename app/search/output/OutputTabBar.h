#pragma once

#include "app/foundation/controls/RowsTabBar.h"

#include <QTabWidget>

// The output panel's tab bar: one row with scroll buttons, or its tabs in rows.
class TOutputTabBar : public TRowsTabBar {
    Q_OBJECT
public:
    using TRowsTabBar::TRowsTabBar;
};

// A page control whose tab bar can show its tabs in rows.
class TOutputPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TOutputPageControl(QWidget* AParent = nullptr);
    TOutputTabBar* OutputTabBar() const { return FTabBar; }

private:
    TOutputTabBar* FTabBar;
};

// The tab under a point of a page control's tab bar, in rows or in one row.
inline int OutputTabAt(const QTabBar* ABar, const QPoint& APoint)
{
    return RowsTabAt(ABar, APoint);
}
