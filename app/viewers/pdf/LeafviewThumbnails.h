#pragma once

#include "app/viewers/pdf/LeafviewRenderer.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QPointer>

class TCustomLeafview;

// A column of page thumbnails beside a viewer: it follows the viewer's current page while
// shown, and a click or an arrow key moves the viewer. Thumbnails come from the viewer's
// render thread; until one is ready its cell shows a plain page.
class TCustomLeafviewThumbnails : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomLeafviewThumbnails(QWidget* AParent = nullptr);

    TCustomLeafview* Leafview() const { return FLeafview; }
    void SetLeafview(TCustomLeafview* AValue);

    int RowCount() const;
    int RowHeight() const { return FRowHeight; }
    int ColumnWidth() const { return FColumnWidth; }
    int Row() const { return FRow; }
    int RowAt(int AY) const;   // viewport y to row, -1 below the last
    void UpdateCellSize();
    bool HasThumbnail(int ARow) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void LeafviewPageChanged();
    void LeafviewAfterLoad();
    void OnRendered(int AGeneration, int AChannel, const TRenderKey& AKey, const QImage& AImage);
    QRect PictureRect(const QRect& ACell) const;
    TRenderKey KeyFor(int ARow, const QRect& APicture) const;
    void UpdateScrollRange();
    void ScrollToRow(int ARow);

    bool FDefaultSizeSet = false;
    QPointer<TCustomLeafview> FLeafview;
    QMetaObject::Connection FConnections[4];
    int FRowHeight = 24;
    int FColumnWidth = 0;
    int FRow = 0;
    QCache<TRenderKey, QImage> FCache;
};

class TLeafviewThumbnails : public TCustomLeafviewThumbnails {
    Q_OBJECT
public:
    using TCustomLeafviewThumbnails::TCustomLeafviewThumbnails;
};
