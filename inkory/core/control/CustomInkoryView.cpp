// Sizes, scrolling and the entry points of the view model and code folding.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/paint/InkoryFonts.h"
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <QResizeEvent>
#include <QScrollBar>

void TCustomInkory::SizeOrFontChanged(bool AFontChanged)
{
    if (!FState.CanChangeSize || !FPaintHelper)
        return;
    if (AFontChanged)
        FPaintHelper->SetBaseFont(&FFonts->Text()->Font());
    const int lineHeight = qMax(1, FPaintHelper->CharHeight() + FLineSpacing);
    FLineNumbers.VisibleCount = viewport()->height() / lineHeight;
    FLineNumbers.ResetCache = true;
    FScrollHelper.PageWidth = viewport()->width();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, qMax(0, FLines->Count() - 1));
    bar->setPageStep(qMax(1, FLineNumbers.VisibleCount));
    Invalidate();
}

void TCustomInkory::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    SizeOrFontChanged(false);
}

void TCustomInkory::scrollContentsBy(int, int)
{
    FLineNumbers.TopLine = verticalScrollBar()->value() + 1;
    FScrollHelper.HorizontalPosition = horizontalScrollBar()->value();
    Invalidate();
}

void TCustomInkory::InitCodeFolding() { }

void TCustomInkory::ClearCodeFolding()
{
    FCodeFoldings.AnyCollapsed = false;
    FCodeFoldings.Exists = false;
}

void TCustomInkory::RescanHighlighterRanges() { }

void TCustomInkory::FreeBookmarkImages()
{
    FImagesBookmark.reset();
}

void TCustomInkory::Invalidate()
{
    viewport()->update();
}
