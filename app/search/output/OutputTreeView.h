#pragma once

#include <QTreeView>

#include <functional>

// The tree of a result or bookmarks tab. It draws the lines that join a node to its
// parent and siblings when asked (Qt's styles draw none), and its expand buttons in one
// of two looks: the style's arrows with the row under the mouse highlighted (the
// explorer look), or classic boxes with a plus or a minus.
class TOutputTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    std::function<void()> OnFollow; // Up or Down released: the caller may open the new line

    bool ShowTreeLines() const { return FShowTreeLines; }
    void SetShowTreeLines(bool AValue);
    bool ExplorerTheme() const { return FExplorerTheme; }
    void SetExplorerTheme(bool AValue);

protected:
    void keyReleaseEvent(QKeyEvent* AEvent) override;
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
    QPersistentModelIndex FHoverRow; // column 0 of the row under the mouse, explorer look only
};
