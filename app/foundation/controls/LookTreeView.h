#pragma once

#include <QTreeView>

// A tree in the program's tree looks. It draws the lines that join a node to its parent
// and siblings when asked (Qt's styles draw none), and its expand buttons in one of two
// looks: the style's arrows with the row under the mouse highlighted (the explorer look),
// or classic boxes with a plus or a minus.
class TLookTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    bool ShowTreeLines() const { return FShowTreeLines; }
    void SetShowTreeLines(bool AValue);
    bool ExplorerTheme() const { return FExplorerTheme; }
    void SetExplorerTheme(bool AValue);

protected:
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    bool viewportEvent(QEvent* AEvent) override;
    void drawBranches(QPainter* APainter, const QRect& ARect, const QModelIndex& AIndex) const override;
    void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    void DrawTreeLines(QPainter* APainter, const QRect& ARect, const QModelIndex& AIndex) const;
    void DrawClassicButton(QPainter* APainter, const QRect& ACell, bool AExpanded) const;

    void SetHoverRow(const QModelIndex& AIndex);

    bool FShowTreeLines = false;
    bool FExplorerTheme = false; // until the options are applied
    bool FTrackingForHover = false; // mouse tracking was switched on for the explorer look
    QPersistentModelIndex FHoverRow; // column 0 of the row under the mouse, explorer look only
};
