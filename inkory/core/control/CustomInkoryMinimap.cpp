// The minimap's and the scroll options' change handlers, and keeping the minimap's
// buffer honest about text changes.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/view/InkoryViewModel.h"

void TCustomInkory::MinimapChanged(QObject*)
{
    if (FPainter)
        FPainter->MinimapChanged();
    // Its width and side move the text area; its font changes its row height.
    FLeftMarginWidth = LeftAreaWidth();
    UpdateLeftMarginWidth();
    SizeOrFontChanged(true);
    Invalidate();
}

void TCustomInkory::ScrollChanged(QObject*)
{
    if (FPainter)
        FPainter->ScrollChanged();
    UpdateScrollBars();
    Invalidate();
}

void TCustomInkory::MinimapLinesChanged(int AFirst, int ALast)
{
    if (!FPainter || !FMinimap->Visible())
        return;
    const int top = FViewModel->LineNumbers().TopLine;
    const int bottom = top + FViewModel->LineNumbers().VisibleCount;
    if (TextToViewPosition({ 1, AFirst }).Row < top || TextToViewPosition({ 1, ALast }).Row > bottom)
        FPainter->ClearMinimapBuffer();
}
