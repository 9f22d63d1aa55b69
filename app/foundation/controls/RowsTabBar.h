#pragma once

#include <QTabBar>

#include <vector>

// A tab bar that shows its tabs in one row with scroll buttons, or with multi-line on,
// wrapped into as many rows as the width needs. The rows keep the tab order (first row
// first, left to right); keys, clicks, double clicks and close buttons act as on one
// row. Qt's tab bar knows one row only, so in rows this bar lays out, paints and
// hit-tests its tabs itself: callers find tabs with TabIndexAt and TabRect (or
// RowsTabAt), never with QTabBar's tabAt and tabRect.
class TRowsTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TRowsTabBar(QWidget* AParent = nullptr);

    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool AValue);
    int RowCount() const;
    // Like tabAt and tabRect, for either layout.
    int TabIndexAt(const QPoint& APoint) const;
    QRect TabRect(int AIndex) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void tabLayoutChange() override;

private:
    struct TRows {
        std::vector<QRect> Rects; // per tab; empty for a hidden tab
        int Count = 0;
        int Height = 0;
    };
    TRows Layout(int AWidth) const;
    int LayoutWidth() const; // the width the page control gives the bar
    void PlaceButtons();
    void ShowScrollButtons(bool AValue);

    bool FMultiLine = false;
};

// The tab under a point of a tab bar, in rows or in one row.
int RowsTabAt(const QTabBar* ABar, const QPoint& APoint);
