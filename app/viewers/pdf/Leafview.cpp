/*
 * Shows a PDF document as one scrolling column of pages with zoom, rotation, text selection,
 * links, search, form input and printing. Page sizes are kept in points, and PageRect and
 * PageToDevice turn them into client pixels from the zoom and scroll bars, so drawing and hit
 * testing share one geometry. Changes of layout set FChanged, and the next paint recomputes the
 * visible pages, draws what the image cache holds and asks the renderer for the rest. Images,
 * matches and web links come back through signals carrying a generation number, and a number that
 * is no longer current is ignored. Selection, characters and links belong to the current page,
 * FPageIndex.
 */
#include "app/viewers/pdf/Leafview.h"

#include "app/viewers/pdf/LeafviewLinks.h"
#include "app/viewers/pdf/LeafviewPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// The cache counts its cost in kilobytes, so this is 160 MB of images.
constexpr qint64 KCacheBudgetKB = 160 * 1024;
constexpr qint64 KWholePageLimit = 16 * 1024 * 1024;   // pixels; larger pages render only their visible part
// How many pages beyond the visible ones, on each side, are rendered ahead.
constexpr int KNeighbours = 2;
const QColor KSelectionColor(204, 204, 255);
const QColor KCurrentMatchColor(240, 204, 238);
const QColor KMatchColor(204, 224, 204);
}

// Results of the renderer and searcher arrive in the slots connected here. Mouse tracking is also
// set on the viewport, because that is the widget under the mouse and hovering must report moves
// with no button down. WA_OpaquePaintEvent means Qt does not clear the background, so paintEvent
// has to fill the whole viewport itself.
TCustomLeafview::TCustomLeafview(QWidget* AParent)
    : QAbstractScrollArea(AParent)
    , FCache(KCacheBudgetKB)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 250);
    FPixelsPerInch = logicalDpiY() > 0 ? logicalDpiY() : 96;
    connect(&FRenderer, &TLeafviewRenderer::Rendered, this, &TCustomLeafview::OnRendered);
    connect(&FSearcher, &TLeafviewSearcher::PageSearched, this, &TCustomLeafview::OnPageSearched);
    connect(&FSearcher, &TLeafviewSearcher::Finished, this, &TCustomLeafview::OnSearchFinished);
    connect(&FSearcher, &TLeafviewSearcher::WebLinksFound, this, &TCustomLeafview::OnWebLinksFound);
    for (auto* bar : { horizontalScrollBar(), verticalScrollBar() })
        bar->setSingleStep(20);
    ConnectFormFill();
}

TCustomLeafview::~TCustomLeafview() = default;

// Loading ----------------------------------------------------------------------------------

void TCustomLeafview::LoadFromFile(const QString& AFilename)
{
    FFilename = AFilename;
    // The render thread opens its copy while this thread opens its own.
    const int generation = FRenderer.Open(AFilename, QByteArray(), QByteArray());
    // Loading works on a local document, so the one on show stays in place until the Swap below,
    // unless a password is needed.
    TPdfEngineDocument document;
    auto result = document.LoadFromFile(AFilename);
    QByteArray password;
    if (result == TPdfEngineDocument::lrPasswordNeeded) {
        // From here the old document is gone: a refused or wrong password throws and leaves the
        // viewer empty. An unset OnLoadProtected counts as a refusal.
        CloseDocument();
        const bool given = OnLoadProtected && OnLoadProtected(password);
        if (!given || !document.Unlock(password))
            throw EPdfError(tr("The password for \"%1\" is missing or wrong.").arg(AFilename));
        result = TPdfEngineDocument::lrOk;
    }
    if (result != TPdfEngineDocument::lrOk) {
        // The document shown so far stays, and so does its render thread's copy.
        if (FPDFDocument.Active())
            FGeneration = FRenderer.Open(FRenderFilename, FRenderData, FRenderPassword);
        throw EPdfError(tr("\"%1\" cannot be opened as a PDF document.").arg(AFilename));
    }
    FPDFDocument.Swap(document);
    // The render copy opened at the start had no password, so a protected file is opened again
    // with it. The generation returned by the last Open is the one OnRendered has to match.
    FGeneration = password.isEmpty() ? generation : FRenderer.Open(AFilename, QByteArray(), password);
    // The source is remembered for two uses: AfterLoadDocument hands it to the searcher, so it
    // must be set before that call, and a later failed load reopens the renderer from it.
    FRenderFilename = AFilename;
    FRenderData.clear();
    FRenderPassword = password;
    AfterLoadDocument();
}

// Follows LoadFromFile, except that the renderer is opened after the engine has accepted the data.
// A failure without a password prompt therefore leaves both the shown document and its render copy
// as they were, and nothing needs reopening.
void TCustomLeafview::LoadFromData(const QByteArray& AData)
{
    TPdfEngineDocument document;
    auto result = document.LoadFromData(AData);
    QByteArray password;
    if (result == TPdfEngineDocument::lrPasswordNeeded) {
        CloseDocument();
        const bool given = OnLoadProtected && OnLoadProtected(password);
        if (!given || !document.Unlock(password))
            throw EPdfError(tr("The password of the document is missing or wrong."));
        result = TPdfEngineDocument::lrOk;
    }
    if (result != TPdfEngineDocument::lrOk)
        throw EPdfError(tr("The data is not a PDF document."));
    FPDFDocument.Swap(document);
    FGeneration = FRenderer.Open(QString(), AData, password);
    FRenderFilename.clear();
    FRenderData = AData;
    FRenderPassword = password;
    AfterLoadDocument();
}

// Brings all per-document state in line with the new FPDFDocument; both loaders call it last.
// ClearSearch runs while FPageInfo still describes the old pages, and SetPageCount then replaces
// the table.
void TCustomLeafview::AfterLoadDocument()
{
    FFormFill.Reset();
    FFormFieldFocused = false;
    FFormStale.clear();
    SetModified(false);
    ClearSearch();
    ResetWebLinks(FSearcher.SetSource(FRenderFilename, FRenderData, FRenderPassword));
    // Cache keys hold a page number, rotation and resolution but no document, so images of the
    // previous document would otherwise be drawn for the same pages of the new one.
    FCache.clear();
    FLastRendered.clear();
    // Page numbers repeat between documents, so the character and link caches are marked empty
    // with -1 rather than compared by page.
    FCharsPage = -1;
    FLinksPage = -1;
    SetPageCount(FPDFDocument.PageCount());
    ResetSelection();
    // SetPageCount writes FPageIndex directly and does not go through SetPageIndex, so the links
    // of the first page have to be requested here.
    RequestWebLinks(FPageIndex);
    LayoutChanged();
    // Ask for the first pages now rather than at the first paint.
    CalcPageRects();
    // Relies on the Visible flags that CalcPageRects has just set.
    RequestRenders();
    emit AfterLoad();
}

// The modified mark is cleared only after a successful copy; on failure the exception leaves it
// set.
void TCustomLeafview::SaveToFile(const QString& AFilename)
{
    QString reason;
    if (!FPDFDocument.SaveCopy(AFilename, reason))
        throw EPdfError(tr("The document could not be saved as \"%1\". %2").arg(AFilename, reason));
    SetModified(false);
}

// Returns the viewer to its empty state. The form state is reset before the document it works on
// is closed, and the new generation from the renderer makes OnRendered drop images still on their
// way. The loaders also call this before asking for a password.
void TCustomLeafview::CloseDocument()
{
    FFormFill.Reset();
    FFormFieldFocused = false;
    FFormStale.clear();
    SetModified(false);
    FPDFDocument.Close();
    FGeneration = FRenderer.Close();
    CancelSearch();
    ResetWebLinks(FSearcher.SetSource(QString(), QByteArray(), QByteArray()));
    FCache.clear();
    FLastRendered.clear();
    FCharsPage = -1;
    FLinksPage = -1;
    FSearchCount = 0;
    FSearchIndex = 0;
    SetPageCount(0);
    ResetSelection();
    viewport()->update();
}

// Page table and geometry -----------------------------------------------------------------

void TCustomLeafview::SetPageCount(int ACount)
{
    FPageCount = ACount;
    FPageIndex = 0;
    FPageInfo.assign(ACount, TPageInfo());
    FPageTops.assign(ACount + 1, 0);
    FWidth = 0;
    FHeight = 0;
    for (int i = 0; i < ACount; ++i) {
        const QSizeF size = FPDFDocument.PageSize(i);
        FPageInfo[i].Width = size.width();
        FPageInfo[i].Height = size.height();
        FWidth = std::max(FWidth, size.width());
        FPageTops[i] = FHeight;
        FHeight += size.height();
    }
    FPageTops[ACount] = FHeight;
    // With the old ranges at zero, UpdateScrollRanges does not carry the previous document's
    // relative position over.
    FScrollRange[0] = FScrollRange[1] = 0;
    UpdateScrollRanges();
    SetPosition(Qt::Horizontal, 0);
    SetPosition(Qt::Vertical, 0);
}

bool TCustomLeafview::IsPageIndexValid(int APageIndex) const
{
    return FPDFDocument.Active() && APageIndex >= 0 && APageIndex < FPageCount;
}

// Pixels per point, a point being 1/72 inch. At 100 percent and 96 pixels per inch this is 96 / 72
// = 1.333, so a page 612 points wide takes 816 pixels.
double TCustomLeafview::GetPageScale() const { return FZoomPercent / 100.0 * FPixelsPerInch / 72.0; }

int TCustomLeafview::Pixels(double APoints) const
{
    return static_cast<int>(std::nearbyint(APoints * GetPageScale()));   // ties to even
}

// The scroll value that shows a page with one margin above it: PageRect adds AIndex + 1 margins,
// this adds AIndex, and the difference stays on screen.
int TCustomLeafview::GetPageTop(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FPageCount)
        return 0;
    return AIndex * FPageMargin + Pixels(FPageTops[AIndex]);
}

// Recomputes the column's size in pixels and keeps the view at the same fraction of it. With an
// old range of 1000 at position 300, a new range of 2000 gives 600. Calling it again without a
// change leaves the position alone, so callers may repeat it.
void TCustomLeafview::UpdateScrollRanges()
{
    const int oldRange[2] = { FScrollRange[0], FScrollRange[1] };
    // Read before setRange, which may clamp the value of a bar.
    const int oldPos[2] = { horizontalScrollBar()->value(), verticalScrollBar()->value() };
    FScrollRange[0] = FPageCount ? Pixels(FWidth) + 2 * FPageMargin : 0;
    FScrollRange[1] = FPageCount ? Pixels(FHeight) + FPageMargin * (FPageCount + 1) : 0;
    QScrollBar* bars[2] = { horizontalScrollBar(), verticalScrollBar() };
    const int page[2] = { viewport()->width(), viewport()->height() };
    for (int i = 0; i < 2; ++i) {
        bars[i]->setPageStep(std::max(1, page[i]));
        const bool setting = FSettingPosition;
        // Marks the moves below as the program's own, so scrollContentsBy does not choose another
        // current page. The previous value is put back instead of false, so nested calls keep the
        // mark.
        FSettingPosition = true;
        bars[i]->setRange(0, std::max(0, FScrollRange[i] - page[i]));
        // Keep the relative place when the zoom changes.
        if (oldRange[i] > 0)
            bars[i]->setValue(static_cast<int>(qint64(FScrollRange[i]) * oldPos[i] / oldRange[i]));
        FSettingPosition = setting;
    }
}

// Moves a scroll bar without changing the current page: scrollContentsBy sees FSettingPosition and
// stops early. A caller that wants the page to follow calls UpdatePageIndexFromScroll afterwards,
// as wheelEvent does. The bar clamps values outside its range.
void TCustomLeafview::SetPosition(Qt::Orientation AOrientation, int AValue)
{
    const bool setting = FSettingPosition;
    FSettingPosition = true;
    (AOrientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(AValue);
    FSettingPosition = setting;
    FChanged = true;
    viewport()->update();
}

void TCustomLeafview::LayoutChanged()
{
    FChanged = true;
    viewport()->update();
}

// Places a page in client pixels from the present zoom and scroll values, not from the stored
// Rect, so it is right even while FChanged is set. Each narrower page is centred in the width of
// the widest one: with widths of 800 and 600 points, the second starts 100 points further right.
QRect TCustomLeafview::PageRect(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FPageCount)
        return {};
    const TPageInfo& info = FPageInfo[AIndex];
    const int width = Pixels(info.Width);
    const int height = Pixels(info.Height);
    const int top = FPageMargin * (AIndex + 1) + Pixels(FPageTops[AIndex]) - verticalScrollBar()->value();
    int left = Pixels((FWidth - info.Width) / 2) + FPageMargin - horizontalScrollBar()->value();
    const int clientWidth = viewport()->width();
    // Narrow pages are centred in the window whatever the horizontal position.
    if (width < clientWidth - 2 * FPageMargin)
        left = (clientWidth - width) / 2;
    return QRect(left, top, width, height);
}

// Refreshes Rect and Visible for the pages near the viewport. Rect is current only for the pages
// this loop reaches, so readers check Visible first.
void TCustomLeafview::CalcPageRects()
{
    for (auto& info : FPageInfo)
        info.Visible = false;
    const QRect client = viewport()->rect();
    // Page tops grow with the index, so the first visible page is found by halving.
    int lo = 0, hi = FPageCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (PageRect(mid).bottom() < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int i = lo; i < FPageCount; ++i) {
        FPageInfo[i].Rect = PageRect(i);
        FPageInfo[i].Visible = FPageInfo[i].Rect.intersects(client);
        // The first page below the viewport ends the walk; the pages after it keep Visible false
        // from the reset above.
        if (FPageInfo[i].Rect.top() > client.bottom())
            break;
    }
    FChanged = false;
}

// Makes the last page that starts above the upper third of the widget the current one. With a
// height of 900 the limit is 300, so page tops at -500, 310 and 1120 give the first page: the
// second becomes current once its top is at 299.
void TCustomLeafview::UpdatePageIndexFromScroll()
{
    if (FPageCount == 0)
        return;
    const int third = height() / 3;
    int lo = 0, hi = FPageCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (PageRect(mid).top() >= third)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The search yields the first page at or below the limit, so the wanted page is the one before
    // it, held within 0 and the last page.
    const int index = lo == FPageCount ? FPageCount - 1 : std::max(0, lo - 1);
    SetPageIndex(index);
}

// Uses the stored rectangles, so callers run CalcPageRects first when FChanged is set. A point in
// the top five pixels, or in a gap between pages, keeps the current page.
int TCustomLeafview::GetPageIndexAt(const QPoint& APoint) const
{
    if (APoint.y() <= 5)
        return FPageIndex;
    for (int i = 0; i < FPageCount; ++i) {
        if (!FPageInfo[i].Visible)
            continue;
        if (FPageInfo[i].Rect.contains(APoint))
            return i;
    }
    return FPageIndex;
}

// Maps unrotated page points to client pixels. Characters, links and search matches are kept in
// unrotated points, so turning a page needs no change to them.
QTransform TCustomLeafview::PageToDevice(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FPageCount)
        return {};
    const TPageInfo& info = FPageInfo[AIndex];
    const QRect rect = PageRect(AIndex);
    // Page points (origin top-left, unrotated) to shown points, then to client pixels.
    const double w = info.Rotation % 2 ? info.Height : info.Width;   // unrotated width
    const double h = info.Rotation % 2 ? info.Width : info.Height;
    QTransform rotation;
    switch (info.Rotation) {
    // One clockwise turn sends (x, y) to (h - y, x). On a page of 612 by 792 points, the top left
    // corner (0, 0) goes to (792, 0), the top right corner of the turned page.
    case 1: rotation = QTransform(0, 1, -1, 0, h, 0); break;
    case 2: rotation = QTransform(-1, 0, 0, -1, w, h); break;
    case 3: rotation = QTransform(0, -1, 1, 0, 0, w); break;
    default: break;
    }
    // Scaled to the rounded rectangle rather than by GetPageScale, so highlights line up with the
    // image, which is stretched over the same rectangle.
    const double sx = info.Width > 0 ? rect.width() / info.Width : 0;
    const double sy = info.Height > 0 ? rect.height() / info.Height : 0;
    return rotation * QTransform::fromScale(sx, sy) * QTransform::fromTranslate(rect.x(), rect.y());
}

QPointF TCustomLeafview::DeviceToPage(int AIndex, const QPoint& APoint) const
{
    if (!IsPageIndexValid(AIndex))
        return {};
    return PageToDevice(AIndex).inverted().map(QPointF(APoint));
}

// Navigation ------------------------------------------------------------------------------

void TCustomLeafview::SetPageIndex(int AValue)
{
    if (AValue == FPageIndex)
        return;
    FPageIndex = AValue;
    ResetSelection();
    FLinksPage = -1;
    RequestWebLinks(FPageIndex);
    emit PageChanged();
}

// AValue counts from 1. Numbers out of range and the present page are ignored.
void TCustomLeafview::SetPageNumber(int AValue)
{
    const int index = AValue - 1;
    if (!IsPageIndexValid(index) || index == FPageIndex)
        return;
    // The page box and the thumbnails follow this too, so it is announced like any page move.
    SetPageIndex(index);
    SetPosition(Qt::Vertical, GetPageTop(index));
}

// Does nothing for the page that is already current, not even a scroll. Callers that aim at a
// place inside the page pass false and set the position themselves, as FindNext does through
// ScrollToSearchMatch.
void TCustomLeafview::GoToPage(int AIndex, bool ASetScrollBar)
{
    if (AIndex == FPageIndex || !IsPageIndexValid(AIndex))
        return;
    SetPageIndex(AIndex);
    FChanged = true;
    if (ASetScrollBar)
        SetPosition(Qt::Vertical, GetPageTop(AIndex));
    emit Scrolled(Qt::Vertical);
}

// Qt calls this on each move of a scroll bar, by the user or by setValue. Either way the page
// rectangles are out of date; the current page follows only a move not marked by FSettingPosition.
void TCustomLeafview::scrollContentsBy(int, int)
{
    FChanged = true;
    viewport()->update();
    if (FSettingPosition)
        return;
    // A move of the user (scroll bar, wheel) makes the page at the top the current one.
    UpdatePageIndexFromScroll();
    emit Scrolled(Qt::Vertical);
}

// Zoom and rotation -----------------------------------------------------------------------

void TCustomLeafview::SetZoomPercent(double AValue)
{
    FZoomPercent = std::clamp(AValue, 0.65, 6400.0);
    UpdateScrollRanges();
    LayoutChanged();
}

void TCustomLeafview::Zoom(double APercent)
{
    FZoomMode = zmPercent;
    SetZoomPercent(APercent);
}

void TCustomLeafview::SetZoomMode(TPDFZoomMode AValue)
{
    FZoomMode = AValue;
    ApplyZoomMode();
}

// Recomputes the zoom that depends on the window or resolution; resizeEvent and SetPixelsPerInch
// call it too. In zmPercent it does nothing, which is why those callers update the scroll ranges
// themselves afterwards.
void TCustomLeafview::ApplyZoomMode()
{
    switch (FZoomMode) {
    case zmActualSize: SetZoomPercent(100); break;
    case zmFitHeight: SetZoomPercent(GetFitHeightZoom()); break;
    case zmFitWidth: SetZoomPercent(GetFitWidthZoom()); break;
    case zmPercent: break;
    }
}

void TCustomLeafview::ZoomToHeight() { SetZoomMode(zmFitHeight); }
void TCustomLeafview::ZoomToWidth() { SetZoomMode(zmFitWidth); }

void TCustomLeafview::SetPixelsPerInch(double AValue)
{
    FPixelsPerInch = AValue > 0 ? AValue : 96;
    ApplyZoomMode();
    UpdateScrollRanges();
    LayoutChanged();
}

// Finds the zoom at which the whole current page fits, so the tighter direction wins. With a
// viewport of 820 by 1076, margins of 10, 96 pixels per inch and a page of 612 by 792 points, the
// width allows 600 / 612 and the height 792 / 792, which gives about 98 percent.
double TCustomLeafview::GetFitHeightZoom() const
{
    if (!IsPageIndexValid(FPageIndex))
        return 100;
    const TPageInfo& info = FPageInfo[FPageIndex];
    const double w = (viewport()->width() - 2 * FPageMargin) * 72.0 / FPixelsPerInch / info.Width;
    const double h = (viewport()->height() - 2 * FPageMargin) * 72.0 / FPixelsPerInch / info.Height;
    return 100 * std::min(w, h);
}

double TCustomLeafview::GetFitWidthZoom() const
{
    if (!IsPageIndexValid(FPageIndex))
        return 100;
    // Measured against the widest page, so no page is cut off at the sides. The lower bound of 1
    // avoids a division by zero.
    return 100 * (viewport()->width() - 2 * FPageMargin) * 72.0 / FPixelsPerInch / std::max(1.0, FWidth);
}

// Turns the current page in this view only; the document is not changed. Width and Height describe
// the page as shown, so they swap with each quarter turn, and the tops of the pages below must
// then be rebuilt.
void TCustomLeafview::RotatePageClockwise()
{
    if (!IsPageIndexValid(FPageIndex))
        return;
    TPageInfo& info = FPageInfo[FPageIndex];
    info.Rotation = (info.Rotation + 1) % 4;
    std::swap(info.Width, info.Height);
    RebuildGeometry();
}

void TCustomLeafview::RotatePageCounterClockwise()
{
    if (!IsPageIndexValid(FPageIndex))
        return;
    TPageInfo& info = FPageInfo[FPageIndex];
    // Three steps forward are one step back and never give a negative number: 0 becomes 3.
    info.Rotation = (info.Rotation + 3) % 4;
    std::swap(info.Width, info.Height);
    RebuildGeometry();
}

// Works from FPageInfo and not from the document as SetPageCount does, because the document does
// not know the turns made here.
void TCustomLeafview::RebuildGeometry()
{
    // A rotated page changes the column's width and height; the scroll ranges follow.
    FWidth = 0;
    FHeight = 0;
    for (int i = 0; i < FPageCount; ++i) {
        FWidth = std::max(FWidth, FPageInfo[i].Width);
        FPageTops[i] = FHeight;
        FHeight += FPageInfo[i].Height;
    }
    FPageTops[FPageCount] = FHeight;
    UpdateScrollRanges();
    LayoutChanged();
}

// Rendering and painting ------------------------------------------------------------------

TRenderKey TCustomLeafview::KeyFor(int AIndex) const
{
    const double ratio = devicePixelRatioF();
    TRenderKey key;
    key.Page = AIndex;
    key.Rotation = FPageInfo[AIndex].Rotation;
    // Dots per inch in hundredths, so nearly equal zooms share an image: 100 percent at 96 and a
    // ratio of 1 gives 9600.
    key.DpiKey = static_cast<int>(std::lround(FZoomPercent / 100.0 * FPixelsPerInch * ratio * 100));
    const QRect rect = PageRect(AIndex);
    // Counted in real screen pixels. A page of 5000 by 4000 has 20 million, over the limit of
    // about 16.8 million, so only its visible part is rendered, given relative to the page's
    // corner.
    if (qint64(rect.width()) * rect.height() * ratio * ratio > KWholePageLimit) {
        const QRect visible = rect.intersected(viewport()->rect()).translated(-rect.topLeft());
        key.Clip = QRect(QPoint(int(visible.x() * ratio), int(visible.y() * ratio)),
            QSize(int(std::ceil(visible.width() * ratio)), int(std::ceil(visible.height() * ratio))));
        // An empty Clip stands for the whole page. A large page outside the viewport would get one
        // and be rendered in full, so a single pixel is asked for instead.
        if (key.Clip.isEmpty())
            key.Clip = QRect(0, 0, 1, 1);
    }
    return key;
}

bool TCustomLeafview::HasRenderedImage(int AIndex) const
{
    return AIndex >= 0 && AIndex < FPageCount && FCache.contains(KeyFor(AIndex));
}

// Sends the renderer the missing images, visible pages first and then the neighbours by distance,
// the following page before the preceding one. It needs fresh Visible flags, so it runs after
// CalcPageRects.
void TCustomLeafview::RequestRenders()
{
    QList<TRenderKey> wanted;
    qint64 cost = 0;
    auto want = [&](int AIndex) {
        if (AIndex < 0 || AIndex >= FPageCount)
            return;
        const TRenderKey key = KeyFor(AIndex);
        const QRect rect = PageRect(AIndex);
        // Four bytes per pixel, in kilobytes: a page of 816 by 1056 counts as 3366. Pages already
        // cached count as well, since they take up the same budget.
        cost += qint64(rect.width()) * rect.height() * 4 / 1024;
        if (!FCache.contains(key) && !wanted.contains(key))
            wanted.append(key);
    };
    int first = -1, last = -1;
    for (int i = 0; i < FPageCount; ++i) {
        if (!FPageInfo[i].Visible)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first >= 0) {
        for (int i = first; i <= last; ++i)
            want(i);
        // Neighbours only while they fit in half the budget, so they never push out the
        // visible pages they are meant to follow.
        for (int d = 1; d <= KNeighbours && cost < KCacheBudgetKB / 2; ++d) {
            want(last + d);
            want(first - d);
        }
    }
    FRenderer.Request(0, wanted);
}

// Stores a finished image and repaints if its page is on screen, which is how a placeholder gives
// way to the sharp page. An image from an earlier document has another generation and is dropped.
void TCustomLeafview::OnRendered(int AGeneration, int AChannel, const TRenderKey& AKey, const QImage& AImage)
{
    if (AGeneration != FGeneration || AChannel != 0 || AKey.Page < 0 || AKey.Page >= FPageCount)
        return;
    // The cache takes ownership of the new image and may delete it at any insertion. The cost is
    // at least 1, so tiny images are counted too.
    FCache.insert(AKey, new QImage(AImage), std::max<qint64>(1, AImage.sizeInBytes() / 1024));
    FLastRendered.insert(AKey.Page, AKey);
    // A fresh image replaces the picture kept from before a form change.
    FFormStale.remove(AKey.Page);
    if (PageRect(AKey.Page).intersects(viewport()->rect()))
        viewport()->update();
}

void TCustomLeafview::DrawPage(QPainter& APainter, int AIndex)
{
    const QRect rect = FPageInfo[AIndex].Rect;
    APainter.fillRect(rect, Qt::white);
    const TRenderKey key = KeyFor(AIndex);
    const double ratio = devicePixelRatioF();
    if (const QImage* image = FCache.object(key)) {
        // Clip is in real screen pixels while the painter works in logical ones, hence the
        // division by the ratio.
        const QRectF target = key.Clip.isEmpty()
            ? QRectF(rect)
            : QRectF(rect.x() + key.Clip.x() / ratio, rect.y() + key.Clip.y() / ratio, key.Clip.width() / ratio,
                  key.Clip.height() / ratio);
        APainter.drawImage(target, *image);
        return;
    }
    // Placeholder: the newest image of this page at another zoom, scaled, else the page as
    // it was before a form change, else a plain page.
    const auto last = FLastRendered.constFind(AIndex);
    // An image of only a part of the page, or of another rotation, cannot be stretched over the
    // whole rectangle.
    if (last == FLastRendered.cend() || !last->Clip.isEmpty() || last->Rotation != key.Rotation) {
        if (const auto stale = FFormStale.constFind(AIndex); stale != FFormStale.cend())
            APainter.drawImage(QRectF(rect), *stale);
        return;
    }
    // FLastRendered holds only the key; the image may have been evicted since, and then the white
    // page stays.
    if (const QImage* image = FCache.object(*last))
        APainter.drawImage(QRectF(rect), *image);
}

// Fills the rectangles, given in page points, at half opacity so that the text below stays
// readable.
void TCustomLeafview::DrawHighlightRects(
    QPainter& APainter, int AIndex, const QList<QRectF>& ARects, const QColor& AColor)
{
    if (ARects.isEmpty())
        return;
    const QTransform transform = PageToDevice(AIndex);
    QColor color = AColor;
    color.setAlpha(128);
    for (const QRectF& rect : ARects) {
        const QRectF device = transform.mapRect(rect);
        // An empty clip rectangle means the painter has no clipping, and the whole viewport is
        // used as the limit.
        if (!device.intersects(QRectF(APainter.clipBoundingRect().isEmpty() ? viewport()->rect() : APainter.clipBoundingRect())))
            continue;
        APainter.fillRect(device, color);
    }
}

// Draws from the cache and never waits for the renderer. Missing images are requested at the end;
// each arrival schedules another paint through OnRendered. Painted is emitted for an empty viewer
// as well.
void TCustomLeafview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), FColor);
    if (FPageCount == 0 || !FPDFDocument.Active()) {
        emit Painted();
        return;
    }
    // One path for every scroll position: the layout is recomputed when marked changed.
    if (FChanged)
        CalcPageRects();
    const bool light = FColor.lightness() >= 128;
    for (int i = 0; i < FPageCount; ++i) {
        const TPageInfo& info = FPageInfo[i];
        if (!info.Visible)
            continue;
        DrawPage(painter, i);
        // The selection indices refer to the characters of the current page, so no other page can
        // show one.
        if (i == FPageIndex && FSelectionActive)
            DrawHighlightRects(painter, i, SelectionRects(), KSelectionColor);
        for (int k = 0; k < info.SearchRects.size(); ++k) {
            if (k == info.SearchCurrentIndex)
                DrawHighlightRects(painter, i, { info.SearchRects[k] }, KCurrentMatchColor);
            else if (FSearchHighlightAll)
                DrawHighlightRects(painter, i, { info.SearchRects[k] }, KMatchColor);
        }
        if (light) {
            painter.setPen(FPageBorderColor);
            painter.setBrush(Qt::NoBrush);
            // An outline is drawn one pixel beyond its rectangle's size, so it is shrunk by one to
            // stay inside the page.
            painter.drawRect(info.Rect.adjusted(0, 0, -1, -1));
        }
    }
    PaintFormField(painter);
    RequestRenders();
    emit Painted();
}

// The fit modes recompute their zoom. In a fixed zoom only the page steps and scroll limits
// change, which the explicit UpdateScrollRanges covers.
void TCustomLeafview::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    ApplyZoomMode();
    UpdateScrollRanges();
    FChanged = true;
}

// Search ----------------------------------------------------------------------------------

void TCustomLeafview::ClearSearch()
{
    CancelSearch();
    FSearchCount = 0;
    FSearchIndex = 0;
    FSearchHasCurrent = false;
    for (auto& info : FPageInfo) {
        info.SearchRects.clear();
        info.SearchCurrentIndex = -1;
    }
}

// SearchFinished is also emitted for a search that is cut short, so listeners see an end for each
// one that was running. Results still arriving are ignored, since FSearching is false.
void TCustomLeafview::CancelSearch()
{
    if (!FSearching)
        return;
    FSearcher.Cancel();
    FSearching = false;
    emit SearchFinished();
}

int TCustomLeafview::SearchAll(const QString& ASearchText)
{
    return SearchAll(ASearchText, FSearchHighlightAll, FSearchMatchCase, FSearchWholeWords, true, -1);
}

// With a valid APageIndex that page is searched at once and the result is its number of matches.
// With -1 the whole document is searched in the background and matches arrive through
// OnPageSearched, so the return value is not the total. An empty text with -1 clears the old
// matches and starts nothing.
int TCustomLeafview::SearchAll(const QString& ASearchText, bool AHighlightAll, bool AMatchCase, bool AWholeWords,
    bool AScrollIntoView, int APageIndex)
{
    FSearchText = ASearchText;
    FSearchHighlightAll = AHighlightAll;
    FSearchMatchCase = AMatchCase;
    FSearchWholeWords = AWholeWords;
    ClearSearch();
    if (IsPageIndexValid(FPageIndex) && IsPageIndexValid(APageIndex)) {
        AddPageMatches(
            APageIndex, FPDFDocument.Search(APageIndex, ASearchText, AMatchCase, AWholeWords), AScrollIntoView);
    } else if (IsPageIndexValid(FPageIndex) && APageIndex == -1 && !ASearchText.isEmpty()) {
        FSearchScrollIntoView = AScrollIntoView;
        FSearchPagesDone = 0;
        FSearching = true;
        FSearchGeneration = FSearcher.Start(ASearchText, AMatchCase, AWholeWords);
        emit SearchProgress(0, FPageCount);
    }
    viewport()->update();
    return FSearchCount;
}

// Stores one page's matches and adds them to the total. ARects is a copy because it is sorted
// here; the sorted order is what FindNext and FindPrevious walk through.
void TCustomLeafview::AddPageMatches(int APage, QList<QRectF> ARects, bool AScrollIntoView)
{
    SortSearchRects(ARects);
    FSearchCount += ARects.size();
    FPageInfo[APage].SearchRects = ARects;
    if (FSearchHasCurrent || ARects.isEmpty())
        return;
    // Pages come in order, so the first page with a match holds the first match.
    FSearchHasCurrent = true;
    FPageInfo[APage].SearchCurrentIndex = 0;
    if (AScrollIntoView) {
        // Passing false leaves the scrolling to ScrollToSearchMatch, which would otherwise have to
        // undo a jump to the top of the page.
        GoToPage(APage, false);
        ScrollToSearchMatch(APage);
    }
}

// Runs once for each searched page, with or without matches, so the progress counts pages and not
// hits. Results of a cancelled or replaced search fail the generation test.
void TCustomLeafview::OnPageSearched(int AGeneration, int APage, const QList<QRectF>& ARects)
{
    if (!FSearching || AGeneration != FSearchGeneration || !IsPageIndexValid(APage))
        return;
    AddPageMatches(APage, ARects, FSearchScrollIntoView);
    ++FSearchPagesDone;
    if (!ARects.isEmpty() && FPageInfo[APage].Visible)
        viewport()->update();
    emit SearchProgress(FSearchPagesDone, FPageCount);
}

void TCustomLeafview::OnSearchFinished(int AGeneration)
{
    if (!FSearching || AGeneration != FSearchGeneration)
        return;
    FSearching = false;
    viewport()->update();
    emit SearchFinished();
}

// Moves to the next match and returns its index over all pages, counted from 0; at the last match
// it stays put and does not wrap. One page at a time has a SearchCurrentIndex other than -1. With
// two matches on page 0 and one on page 3, going on from index 1 clears page 0, sets page 3 to its
// match 0 and returns 2.
int TCustomLeafview::FindNext()
{
    if (FSearchIndex + 1 >= FSearchCount)
        return FSearchIndex;
    int target = -1;
    for (int i = 0; i < FPageCount && target < 0; ++i) {
        TPageInfo& info = FPageInfo[i];
        if (info.SearchCurrentIndex == -1)
            continue;
        if (info.SearchCurrentIndex + 1 < info.SearchRects.size()) {
            ++info.SearchCurrentIndex;
            target = i;
            break;
        }
        for (int k = i + 1; k < FPageCount; ++k) {
            if (!FPageInfo[k].SearchRects.isEmpty()) {
                // The old mark is cleared only once a later page with matches is found, so a
                // current match is not lost when there is none.
                info.SearchCurrentIndex = -1;
                FPageInfo[k].SearchCurrentIndex = 0;
                target = k;
                break;
            }
        }
        break;
    }
    if (target < 0)
        return FSearchIndex;
    ++FSearchIndex;
    GoToPage(target, false);
    ScrollToSearchMatch(target);
    viewport()->update();
    return FSearchIndex;
}

// The mirror of FindNext: it enters an earlier page at its last match and stops at index 0.
int TCustomLeafview::FindPrevious()
{
    if (FSearchIndex <= 0 || FSearchCount == 0)
        return FSearchIndex;
    int target = -1;
    for (int i = FPageCount - 1; i >= 0; --i) {
        TPageInfo& info = FPageInfo[i];
        if (info.SearchCurrentIndex == -1)
            continue;
        if (info.SearchCurrentIndex > 0) {
            --info.SearchCurrentIndex;
            target = i;
            break;
        }
        for (int k = i - 1; k >= 0; --k) {
            if (!FPageInfo[k].SearchRects.isEmpty()) {
                info.SearchCurrentIndex = -1;
                FPageInfo[k].SearchCurrentIndex = FPageInfo[k].SearchRects.size() - 1;
                target = k;
                break;
            }
        }
        break;
    }
    if (target < 0)
        return FSearchIndex;
    --FSearchIndex;
    GoToPage(target, false);
    ScrollToSearchMatch(target);
    viewport()->update();
    return FSearchIndex;
}

// Brings the current match of a page into view with two match heights of space above it. If the
// page's scroll value is 1000 and a match 20 pixels high lies 300 down the page, the new position
// is 1000 + 300 - 40 = 1260.
void TCustomLeafview::ScrollToSearchMatch(int AIndex)
{
    const TPageInfo& info = FPageInfo[AIndex];
    if (info.SearchCurrentIndex < 0 || info.SearchCurrentIndex >= info.SearchRects.size())
        return;
    // Placed against this page's own size, so matches on pages of other sizes land in view.
    const QRectF device = PageToDevice(AIndex).mapRect(info.SearchRects[info.SearchCurrentIndex]);
    // The mapped rectangle includes the present scroll position; subtracting the page's top leaves
    // the offset inside the page.
    const int top = int(std::lround(device.top())) - PageRect(AIndex).top();
    const int height = int(std::lround(device.height()));
    SetPosition(Qt::Vertical, GetPageTop(AIndex) + top - 2 * height);
    const int left = int(std::lround(device.left()));
    const int right = int(std::lround(device.right()));
    // The horizontal position changes only when the match is cut off, and then its left edge goes
    // to a third of the width.
    if (left < 0 || right > viewport()->width())
        SetPosition(Qt::Horizontal, horizontalScrollBar()->value() + left - viewport()->width() / 3);
}

void TCustomLeafview::SetSearchHighlightAll(bool AValue)
{
    FSearchHighlightAll = AValue;
    viewport()->update();
}

// Selection -------------------------------------------------------------------------------

void TCustomLeafview::EnsurePageChars() const
{
    if (FCharsPage == FPageIndex)
        return;
    FPageChars = FPDFDocument.PageChars(FPageIndex);
    FCharsPage = FPageIndex;
}

void TCustomLeafview::ResetSelection()
{
    FSelectionActive = false;
    FSelectionStartCharIndex = 0;
    FSelectionStopCharIndex = 0;
}

// Both indices are inclusive, and AStart may be greater than AStop after a drag backwards. The
// indices are stored even when the selection is inactive, since a mouse press uses them to hold
// the start of a drag.
void TCustomLeafview::SetSelection(bool AActive, int AStart, int AStop)
{
    if (AActive == FSelectionActive && AStart == FSelectionStartCharIndex && AStop == FSelectionStopCharIndex)
        return;
    FSelectionActive = AActive && AStart >= 0 && AStop >= 0;
    FSelectionStartCharIndex = AStart;
    FSelectionStopCharIndex = AStop;
    viewport()->update();
}

// A negative ACount selects the whole page, a count of 0 or a start outside the text clears the
// selection, and a count that runs past the end is cut. With 10 characters, start 8 and count 5
// selects 8 to 9.
void TCustomLeafview::SelectText(int ACharIndex, int ACount)
{
    if (ACount == 0 || !IsPageIndexValid(FPageIndex)) {
        SetSelection(false, 0, 0);
        return;
    }
    EnsurePageChars();
    const int count = int(FPageChars.size());
    if (count == 0 || ACharIndex < 0 || ACharIndex >= count) {
        SetSelection(false, 0, 0);
        return;
    }
    if (ACount < 0)
        SetSelection(true, 0, count - 1);
    else
        SetSelection(true, ACharIndex, std::min(ACharIndex + ACount - 1, count - 1));
}

// A space selects the word after it. In "an old map", index 2 moves on to 3 and the selection
// becomes 3 to 5. If only spaces follow, nothing is selected.
void TCustomLeafview::SelectWordAt(int ACharIndex)
{
    ClearSelection();
    if (!IsPageIndexValid(FPageIndex))
        return;
    EnsurePageChars();
    const int count = int(FPageChars.size());
    if (ACharIndex < 0 || ACharIndex >= count)
        return;
    int start = ACharIndex;
    while (start < count && FPageChars[start].Char.isSpace())
        ++start;
    if (start >= count)
        return;
    int stop = start;
    while (start > 0 && !FPageChars[start - 1].Char.isSpace())
        --start;
    while (stop + 1 < count && !FPageChars[stop + 1].Char.isSpace())
        ++stop;
    SetSelection(true, start, stop);
}

int TCustomLeafview::SelectionStart() const
{
    if (!FSelectionActive || !IsPageIndexValid(FPageIndex))
        return 0;
    return std::min(FSelectionStartCharIndex, FSelectionStopCharIndex);
}

// Both ends are included, hence the 1: from 9 back to 4 is six characters, with SelectionStart
// giving 4.
int TCustomLeafview::SelectionLength() const
{
    if (!FSelectionActive || !IsPageIndexValid(FPageIndex))
        return 0;
    return std::abs(FSelectionStartCharIndex - FSelectionStopCharIndex) + 1;
}

QString TCustomLeafview::SelectionText() const
{
    const int length = SelectionLength();
    if (length == 0)
        return {};
    EnsurePageChars();
    QString text;
    const int start = SelectionStart();
    for (int i = start; i < start + length && i < int(FPageChars.size()); ++i)
        text += FPageChars[i].Char;
    return text;
}

QList<QRectF> TCustomLeafview::SelectionRects() const
{
    QList<QRectF> rects;
    const int length = SelectionLength();
    if (length == 0)
        return rects;
    EnsurePageChars();
    const int start = SelectionStart();
    for (int i = start; i < start + length && i < int(FPageChars.size()); ++i) {
        const QRectF box = FPageChars[i].Box;
        if (box.isEmpty())
            continue;
        // Neighbouring boxes of one line become one rectangle, so the alpha does not double.
        if (!rects.isEmpty()) {
            QRectF& last = rects.last();
            // A box joins when its top differs by less than half the line height, it does not
            // start further left, and the gap is at most one line height. After a box ending at 50
            // with height 12, one starting at 60 joins and one at 70 starts a new rectangle.
            if (std::abs(last.top() - box.top()) < last.height() / 2 && box.left() >= last.left()
                && box.left() <= last.right() + last.height()) {
                last = last.united(box);
                continue;
            }
        }
        rects.append(box);
    }
    return rects;
}

// Returns the character nearest to a point of the current page, or -1 when none lies within
// ATolerance points. The distance is 0 inside a box and is measured to the nearest edge outside
// it. At equal distances the lower index wins.
int TCustomLeafview::CharIndexAt(const QPointF& APagePoint, double ATolerance) const
{
    if (!IsPageIndexValid(FPageIndex))
        return -1;
    EnsurePageChars();
    int best = -1;
    double bestDistance = ATolerance;
    for (int i = 0; i < int(FPageChars.size()); ++i) {
        const QRectF& box = FPageChars[i].Box;
        const double dx = std::max({ box.left() - APagePoint.x(), 0.0, APagePoint.x() - box.right() });
        const double dy = std::max({ box.top() - APagePoint.y(), 0.0, APagePoint.y() - box.bottom() });
        const double distance = std::hypot(dx, dy);
        if (distance < bestDistance || (best < 0 && distance <= bestDistance)) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

void TCustomLeafview::CopyToClipboard() { QApplication::clipboard()->setText(SelectionText()); }

// Moves the free end of the selection while the start stays where the button went down. On a page
// without characters the search gives -1 and the old end is kept.
void TCustomLeafview::ExtendSelectionTo(const QPoint& APoint)
{
    // The large tolerance in effect takes the nearest character however far the mouse is from the
    // text.
    int index = CharIndexAt(DeviceToPage(FPageIndex, APoint), 65535);
    if (index < 0)
        index = FSelectionStopCharIndex;
    bool show = true;
    if (index == FSelectionStartCharIndex && index >= 0 && index < int(FPageChars.size())) {
        // One character is selected only when the drag crossed its edge.
        const QRectF box = PageToDevice(FPageIndex).mapRect(FPageChars[index].Box);
        // True when one of the two points is inside the character and the other is not. A plain
        // click has both on the same side and so selects nothing.
        show = box.contains(FMouseDownPoint) != box.contains(QPointF(APoint));
    }
    SetSelection(show, FSelectionStartCharIndex, index);
}

// Links -----------------------------------------------------------------------------------

const TPdfLink* TCustomLeafview::LinkAt(const QPoint& APoint) const
{
    if (!IsPageIndexValid(FPageIndex))
        return nullptr;
    if (FLinksPage != FPageIndex) {
        auto* self = const_cast<TCustomLeafview*>(this);
        self->FLinks = FPDFDocument.Links(FPageIndex);
        self->FLinksPage = FPageIndex;
    }
    const QPointF point = DeviceToPage(FPageIndex, APoint);
    for (const auto& link : FLinks) {
        if (link.Area.contains(point))
            return &link;
    }
    // Addresses written in the text open like annotations once they are found.
    if (const auto* links = WebLinks(FPageIndex)) {
        for (const auto& link : *links) {
            if (link.Area.contains(point))
                return &link;
        }
    }
    return nullptr;
}

const std::vector<TPdfLink>* TCustomLeafview::WebLinks(int APage) const
{
    const auto found = FWebLinks.constFind(APage);
    return found == FWebLinks.cend() ? nullptr : &found.value();
}

// Each page is asked for once per document, even when the answer turns out to be empty.
void TCustomLeafview::RequestWebLinks(int APage)
{
    if (!IsPageIndexValid(APage) || FWebLinksAsked.contains(APage))
        return;
    FWebLinksAsked.insert(APage);
    FSearcher.RequestWebLinks(APage);
}

// Taking over the searcher's new source generation makes OnWebLinksFound drop answers about the
// previous document.
void TCustomLeafview::ResetWebLinks(int ASourceGeneration)
{
    FSourceGeneration = ASourceGeneration;
    FWebLinks.clear();
    FWebLinksAsked.clear();
}

void TCustomLeafview::OnWebLinksFound(int ASourceGeneration, int APage, const QList<TPdfLink>& ALinks)
{
    if (ASourceGeneration != FSourceGeneration || !IsPageIndexValid(APage))
        return;
    FWebLinks.insert(APage, std::vector<TPdfLink>(ALinks.begin(), ALinks.end()));
}

// A link inside the document moves the view and emits no ClickLink. Others are announced first and
// opened only if FOpenLinks is set; a launch link never gets a URL and always ends in the refusal.
void TCustomLeafview::FollowLink(const TPdfLink& ALink)
{
    if (ALink.Kind == lkGoTo) {
        GoToPage(ALink.GoToPage, true);
        return;
    }
    emit ClickLink(ALink.Target);
    if (!FOpenLinks)
        return;
    const QUrl url = ALink.Kind == lkLaunch ? QUrl() : OpenableLinkUrl(ALink.Target);
    if (url.isEmpty()) {
        // Never run: show what the document pointed at.
        emit LinkRefused(ALink.Target, ALink.Kind == lkLaunch);
        QToolTip::showText(QCursor::pos(), tr("Link not opened: %1").arg(ALink.Target), this);
        return;
    }
    // A handler in OnOpenUrl replaces the desktop's own way of opening, and its result decides
    // whether an error is shown.
    const bool opened = OnOpenUrl ? OnOpenUrl(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowError(tr("The link \"%1\" could not be opened.").arg(ALink.Target));
}

// Input -----------------------------------------------------------------------------------

void TCustomLeafview::mousePressEvent(QMouseEvent* AEvent)
{
    if (FormMousePress(AEvent)) {
        setFocus();
        return;
    }
    if (AEvent->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(AEvent);
        return;
    }
    setFocus();
    FMouseDownPoint = AEvent->position().toPoint();
    FMousePressed = true;
    if (!FAllowTextSelection || !IsPageIndexValid(FPageIndex))
        return;
    if (FChanged)
        CalcPageRects();
    // This must come before CharIndexAt, which searches the characters of the current page.
    SetPageIndex(GetPageIndexAt(FMouseDownPoint));
    const int index = CharIndexAt(DeviceToPage(FPageIndex, FMouseDownPoint), 65535);
    SetSelection(false, index, index);
}

void TCustomLeafview::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (FormMousePress(AEvent))
        return;
    if (AEvent->button() != Qt::LeftButton || !FAllowTextSelection || !IsPageIndexValid(FPageIndex))
        return;
    SelectWordAt(CharIndexAt(DeviceToPage(FPageIndex, AEvent->position().toPoint()), 65535));
    // Keeps the release that follows from calling ExtendSelectionTo, which would change the
    // selected word.
    FMousePressed = false;
}

// Serves form drags, text drags and plain hovering, in that order. A text drag returns before
// SetPageIndex, so it stays on the page where it began.
void TCustomLeafview::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint point = AEvent->position().toPoint();
    if (!IsPageIndexValid(FPageIndex))
        return;
    if ((FFormDrag || !FMousePressed) && FormMouseMove(point, AEvent->buttons() & Qt::LeftButton))
        return;
    if (FMousePressed && FAllowTextSelection) {
        ExtendSelectionTo(point);
        return;
    }
    if (FMousePressed)
        return;
    if (FChanged)
        CalcPageRects();
    // Hovering makes the page under the mouse current, since LinkAt and CharIndexAt look only
    // there. Moving onto another page therefore also drops a selection.
    SetPageIndex(GetPageIndexAt(point));
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (const TPdfLink* link = LinkAt(point)) {
        shape = Qt::PointingHandCursor;
        if (link->Kind != lkGoTo) {
            const QRect below = PageToDevice(FPageIndex).mapRect(link->Area).toAlignedRect();
            QToolTip::showText(viewport()->mapToGlobal(below.bottomLeft()), link->Target, viewport());
        }
    } else {
        QToolTip::hideText();
        // The text cursor appears within five points of a character.
        if (FAllowTextSelection && CharIndexAt(DeviceToPage(FPageIndex, point), 5) >= 0)
            shape = Qt::IBeamCursor;
    }
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

void TCustomLeafview::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if ((FFormDrag || !FMousePressed) && FormMouseRelease(AEvent))
        return;
    // The flag is also false after a double click, so that release ends here.
    if (AEvent->button() != Qt::LeftButton || !FMousePressed)
        return;
    const QPoint point = AEvent->position().toPoint();
    FMousePressed = false;
    if (!IsPageIndexValid(FPageIndex))
        return;
    if (FAllowTextSelection)
        ExtendSelectionTo(point);
    // A click that ended a text drag never follows a link.
    if (FSelectionActive)
        return;
    if (const TPdfLink* link = LinkAt(point)) {
        // Following a link can change the page or run handlers that reload the lists, which would
        // leave the pointer dangling.
        const TPdfLink copy = *link;
        FollowLink(copy);
    }
}

void TCustomLeafview::focusOutEvent(QFocusEvent* AEvent)
{
    // A combo box's own list takes the focus while it is open.
    if (AEvent->reason() != Qt::PopupFocusReason)
        FFormFill.FormEventKillFocus();
    QAbstractScrollArea::focusOutEvent(AEvent);
}

bool TCustomLeafview::event(QEvent* AEvent)
{
    // Tab and Shift+Tab move between the fields of a form, not out of the viewer.
    if (AEvent->type() == QEvent::KeyPress && FFormFieldFocused) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && FormKeyPress(static_cast<QKeyEvent*>(AEvent)))
            return true;
    }
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
    // shortcut of the window with the same keys.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool copyKeys = FAllowTextSelection && modifiers == Qt::ControlModifier
            && (key->key() == Qt::Key_C || key->key() == Qt::Key_Insert || key->key() == Qt::Key_A);
        if (copyKeys || FormTakesShortcut(key)) {
            AEvent->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(AEvent);
}

void TCustomLeafview::leaveEvent(QEvent* AEvent)
{
    QToolTip::hideText();
    QAbstractScrollArea::leaveEvent(AEvent);
}

// One notch is usually 120 units and moves 120 pixels; a positive delta goes up. SetPosition hides
// the move from scrollContentsBy, so the current page and the signal are handled here. A purely
// horizontal turn goes to the base class.
void TCustomLeafview::wheelEvent(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    if (delta == 0) {
        QAbstractScrollArea::wheelEvent(AEvent);
        return;
    }
    SetPosition(Qt::Vertical, verticalScrollBar()->value() - delta);
    UpdatePageIndexFromScroll();
    emit Scrolled(Qt::Vertical);
    AEvent->accept();
}

// Form fields come first, then the copy and select keys, then navigation. The keypad modifier is
// ignored, so Ctrl+Insert works from there too.
void TCustomLeafview::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormKeyPress(AEvent))
        return;
    const auto modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (FAllowTextSelection && modifiers == Qt::ControlModifier) {
        if (AEvent->key() == Qt::Key_C || AEvent->key() == Qt::Key_Insert) {
            if (FSelectionActive)
                CopyToClipboard();
            // Accepted even without a selection, so the key does not travel on to the parent.
            AEvent->accept();
            return;
        }
        if (AEvent->key() == Qt::Key_A) {
            SelectAll();
            AEvent->accept();
            return;
        }
    }
    switch (AEvent->key()) {
    case Qt::Key_PageUp: GotoPreviousPage(); break;
    case Qt::Key_PageDown: GotoNextPage(); break;
    case Qt::Key_Home: GoToPage(0, true); break;
    case Qt::Key_End: GoToPage(FPageCount - 1, true); break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        SetPosition(Qt::Vertical, verticalScrollBar()->value() + (AEvent->key() == Qt::Key_Up ? -50 : 50));
        UpdatePageIndexFromScroll();
        break;
    // Left shows more of the left side and Right more of the right, like every other view.
    case Qt::Key_Left: SetPosition(Qt::Horizontal, horizontalScrollBar()->value() - 50); return;
    case Qt::Key_Right: SetPosition(Qt::Horizontal, horizontalScrollBar()->value() + 50); return;
    default: QAbstractScrollArea::keyPressEvent(AEvent); return;
    }
    emit Scrolled(Qt::Vertical);
    AEvent->accept();
}

// Printing and errors ---------------------------------------------------------------------

void TCustomLeafview::Print()
{
    try {
        TLeafviewPrinter::PrintDocument(FPDFDocument, FPrintJobTitle, true, true, this);
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

void TCustomLeafview::ShowError(const QString& AMessage) { QMessageBox::critical(this, tr("Error"), AMessage); }

// Margins are in pixels at any zoom and count in both scroll ranges, so these are recomputed.
// Negative values become 0.
void TCustomLeafview::SetPageMargin(int AValue)
{
    FPageMargin = std::max(0, AValue);
    UpdateScrollRanges();
    LayoutChanged();
}

void TCustomLeafview::SetColor(const QColor& AValue)
{
    FColor = AValue;
    viewport()->update();
}

void TCustomLeafview::SetPageBorderColor(const QColor& AValue)
{
    FPageBorderColor = AValue;
    viewport()->update();
}
