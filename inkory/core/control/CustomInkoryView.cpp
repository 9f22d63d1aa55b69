// Size events and the entry points of code folding.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/core/options/InkoryLeftMargin.h"

#include <QEvent>
#include <QResizeEvent>

void TCustomInkory::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    SizeOrFontChanged(false);
}

void TCustomInkory::showEvent(QShowEvent* AEvent)
{
    QAbstractScrollArea::showEvent(AEvent);
    SizeOrFontChanged(true);
}

bool TCustomInkory::viewportEvent(QEvent* AEvent)
{
    // The viewport also changes size when a scroll bar comes or goes.
    const bool result = QAbstractScrollArea::viewportEvent(AEvent);
    if (AEvent->type() == QEvent::Resize)
        SizeOrFontChanged(false);
    return result;
}

void TCustomInkory::FreeBookmarkImages()
{
    FImagesBookmark.reset();
}

void TCustomInkory::CreateBookmarkImages()
{
    if (FImagesBookmark)
        return;
    constexpr int BookmarkImageCount = 14;
    constexpr int DefaultPixelsPerInch = 96;
    const QString name = QStringLiteral("INKORYBOOKMARKIMAGES");
    const int pixelsPerInch = FLeftMargin->Bookmarks()->Scaled() ? logicalDpiY() : DefaultPixelsPerInch;
    if (FLeftMargin->Bookmarks()->Images())
        FImagesBookmark
            = std::make_unique<TInkoryInternalImage>(FLeftMargin->Bookmarks()->Images(), name, pixelsPerInch);
    else
        FImagesBookmark
            = std::make_unique<TInkoryInternalImage>(InkoryImagesModule, name, BookmarkImageCount, pixelsPerInch);
}

const TInkoryInternalImage* TCustomInkory::BookmarkImages()
{
    CreateBookmarkImages();
    return FImagesBookmark.get();
}

void TCustomInkory::Invalidate()
{
    viewport()->update();
}
