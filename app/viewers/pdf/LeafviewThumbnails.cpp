/*
 * Shows the pages of a TCustomLeafview as one column of equally high rows and moves that view when
 * a row is clicked or an arrow key pressed. Painting drives the rendering: paintEvent draws the
 * pictures found in FCache and requests the missing ones on channel 1, and OnRendered caches each
 * result and repaints. A cached picture is found by page, rotation and resolution, so what changes
 * a page's look without changing these must clear the cache.
 */
#include "app/viewers/pdf/LeafviewThumbnails.h"

#include "app/viewers/pdf/Leafview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

TCustomLeafviewThumbnails::TCustomLeafviewThumbnails(QWidget* AParent)
    : QAbstractScrollArea(AParent)
    , FCache(32 * 1024)   // KB
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    resize(180, height());
    viewport()->setBackgroundRole(QPalette::Base);
}

void TCustomLeafviewThumbnails::SetLeafview(TCustomLeafview* AValue)
{
    for (auto& connection : FConnections)
        disconnect(connection);
    FLeafview = AValue;
    FDefaultSizeSet = false;
    FCache.clear();
    if (FLeafview) {
        FConnections[0] = connect(FLeafview, &TCustomLeafview::PageChanged, this, &TCustomLeafviewThumbnails::LeafviewPageChanged);
        FConnections[1] = connect(FLeafview, &TCustomLeafview::AfterLoad, this, &TCustomLeafviewThumbnails::LeafviewAfterLoad);
        FConnections[2] = connect(&FLeafview->Renderer(), &TLeafviewRenderer::Rendered, this, &TCustomLeafviewThumbnails::OnRendered);
        // A filled-in form shows in the thumbnails once its pages are drawn again.
        FConnections[3] = connect(FLeafview, &TCustomLeafview::FormRendered, this, [this] {
            FCache.clear();
            viewport()->update();
        });
        FRow = FLeafview->PageIndex();
    }
    UpdateCellSize();
    viewport()->update();
}

int TCustomLeafviewThumbnails::RowCount() const { return FLeafview ? FLeafview->PageCount() : 0; }

void TCustomLeafviewThumbnails::UpdateCellSize()
{
    if (!FLeafview)
        return;
    FColumnWidth = viewport()->width();
    if (FLeafview->IsPageIndexValid(0)) {
        // The first page sets the height of all rows: with a viewport 180 wide and a page of 612
        // by 792, 172 / 612 * 792 rounds to 223.
        const QSizeF size = FLeafview->PDFDocument().PageSize(0);
        if (size.width() > 0)
            FRowHeight = std::max(1, int(std::lround((FColumnWidth - 8) / size.width() * size.height())));
    }
    UpdateScrollRange();
}

void TCustomLeafviewThumbnails::UpdateScrollRange()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, FRowHeight / 4));
    verticalScrollBar()->setRange(0, std::max(0, RowCount() * FRowHeight - viewport()->height()));
}

void TCustomLeafviewThumbnails::LeafviewAfterLoad()
{
    // The first page of the new document sets the row height at the next paint.
    FDefaultSizeSet = false;
    FCache.clear();
    FRow = 0;
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TCustomLeafviewThumbnails::LeafviewPageChanged()
{
    if (!isVisible() || !FLeafview)
        return;
    FRow = FLeafview->PageIndex();
    ScrollToRow(FRow);
    viewport()->update();
}

// Scrolls no further than needed: with rows of 223 in a viewport 600 high at offset 0, row 3 ends
// at 892, so the offset becomes 292.
void TCustomLeafviewThumbnails::ScrollToRow(int ARow)
{
    const int top = ARow * FRowHeight;
    auto* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + FRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + FRowHeight - viewport()->height());
}

int TCustomLeafviewThumbnails::RowAt(int AY) const
{
    if (FRowHeight <= 0)
        return -1;
    const int row = (AY + verticalScrollBar()->value()) / FRowHeight;
    return row < RowCount() ? row : -1;
}

QRect TCustomLeafviewThumbnails::PictureRect(const QRect& ACell) const
{
    // The wider left margin holds the page number. A cell of 180 by 223 leaves a picture of 154 by
    // 205.
    return ACell.adjusted(17, 9, -9, -9);
}

TRenderKey TCustomLeafviewThumbnails::KeyFor(int ARow, const QRect& APicture) const
{
    const TPageInfo& info = FLeafview->PageInfo(ARow);
    TRenderKey key;
    key.Page = ARow;
    key.Rotation = info.Rotation;
    // The resolution at which the page's width fills the picture in device pixels: 152 for a page
    // 612 wide, at a pixel ratio of 1, gives 17.88, kept as 1788. Whole numbers let keys compare
    // exactly.
    const double dpi = info.Width > 0 ? APicture.width() * 72.0 / info.Width * devicePixelRatioF() : 72;
    key.DpiKey = int(std::lround(dpi * 100));
    return key;
}

bool TCustomLeafviewThumbnails::HasThumbnail(int ARow) const
{
    if (!FLeafview || ARow < 0 || ARow >= RowCount())
        return false;
    const QRect cell(0, 0, FColumnWidth, FRowHeight);
    // With a light palette the picture loses a border of 1 pixel, which changes the resolution in
    // the key, so both sizes are looked up.
    return FCache.contains(KeyFor(ARow, PictureRect(cell).adjusted(1, 1, -1, -1)))
        || FCache.contains(KeyFor(ARow, PictureRect(cell)));
}

void TCustomLeafviewThumbnails::OnRendered(int AGeneration, int AChannel, const TRenderKey& AKey, const QImage& AImage)
{
    // The key does not name the document, so without the generation check a late image of the
    // former document could be cached under the same key.
    if (AChannel != 1 || !FLeafview || AGeneration != FLeafview->RenderGeneration() || AKey.Page >= RowCount())
        return;
    // The cache owns the copy and counts its cost in KB, at least 1, against the limit set in the
    // constructor.
    FCache.insert(AKey, new QImage(AImage), std::max<qint64>(1, AImage.sizeInBytes() / 1024));
    viewport()->update();
}

void TCustomLeafviewThumbnails::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (!FLeafview || RowCount() == 0)
        return;
    // Done before the scroll value is read below, because the new range can change that value.
    if (!FDefaultSizeSet) {
        UpdateCellSize();
        FDefaultSizeSet = true;
    }
    const bool light = palette().color(QPalette::Base).lightness() >= 128;
    const int offset = verticalScrollBar()->value();
    // With rows of 223 and an offset of 500 this is row 2, whose top lies at -54, so only its
    // lower part shows.
    const int first = offset / FRowHeight;
    QList<TRenderKey> wanted;
    for (int row = first; row < RowCount() && row * FRowHeight - offset < viewport()->height(); ++row) {
        const QRect cell(0, row * FRowHeight - offset, FColumnWidth, FRowHeight);
        const bool selected = row == FLeafview->PageIndex();
        painter.fillRect(cell, palette().color(selected ? QPalette::Highlight : QPalette::Base));
        QRect picture = PictureRect(cell);
        if (light) {
            painter.setPen(QColor(192, 192, 192));
            painter.drawRect(picture.adjusted(0, 0, -1, -1));
            picture.adjust(1, 1, -1, -1);
        }
        painter.fillRect(picture, Qt::white);
        const TRenderKey key = KeyFor(row, picture);
        if (const QImage* image = FCache.object(key))
            painter.drawImage(QRectF(picture), *image);
        else
            wanted.append(key);
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(cell.topLeft() + QPoint(2, painter.fontMetrics().ascent()), QString::number(row + 1));
    }
    // Sent even when empty: it replaces the former list, so rows scrolled out of view are no
    // longer waiting to be rendered.
    FLeafview->Renderer().Request(1, wanted);
}

void TCustomLeafviewThumbnails::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    // A new width also changes the resolution in the keys, so the next paint asks for pictures of
    // the new size.
    UpdateCellSize();
}

void TCustomLeafviewThumbnails::mousePressEvent(QMouseEvent* AEvent)
{
    const int row = RowAt(int(AEvent->position().y()));
    if (AEvent->button() != Qt::LeftButton || row < 0 || !FLeafview)
        return;
    FRow = row;
    FLeafview->GoToPage(row, true);
    viewport()->update();
}

void TCustomLeafviewThumbnails::keyPressEvent(QKeyEvent* AEvent)
{
    if (!FLeafview || (AEvent->key() != Qt::Key_Up && AEvent->key() != Qt::Key_Down)) {
        QAbstractScrollArea::keyPressEvent(AEvent);
        return;
    }
    // Counts from the view's current page rather than FRow; a step past either end does nothing.
    const int row = FLeafview->PageIndex() + (AEvent->key() == Qt::Key_Up ? -1 : 1);
    if (row >= 0 && row < RowCount()) {
        FRow = row;
        FLeafview->GoToPage(row, true);
        ScrollToRow(row);
        viewport()->update();
    }
}
