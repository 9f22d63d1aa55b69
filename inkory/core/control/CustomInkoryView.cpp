// Size events and the entry points of code folding.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/images/InkoryInternalImage.h"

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

void TCustomInkory::Invalidate()
{
    viewport()->update();
}
