/*
 * Works out which paging, zoom and search commands can act and shows it on a page's bar buttons.
 * The two state functions compute from plain numbers and touch no widget; ShowViewerBarStates
 * reads those numbers from the PDF view or, failing that, from the image's zoom track bar, and
 * passes the results to the buttons.
 */
#include "app/documents/ViewerCommandStates.h"

#include "app/documents/ImageView.h"
#include "app/documents/TabSheet.h"
#include "app/viewers/pdf/Leafview.h"

#include <QSlider>
#include <QToolButton>

TPDFCommandStates PDFCommandStates(int APage, int APageCount, int AZoomPercent, int ASearchIndex, int ASearchCount)
{
    TPDFCommandStates states;
    states.PreviousPage = APage > 1;
    states.NextPage = APage < APageCount;
    states.ZoomIn = AZoomPercent < 400;
    states.ZoomOut = AZoomPercent > 50;
    states.FindPrevious = ASearchIndex > 0;
    // With no match at all, -1 < -1 is false and both directions are off; with three matches and
    // none current, -1 < 2 lets the search go forward but not back.
    states.FindNext = ASearchIndex < ASearchCount - 1;
    return states;
}

TImageZoomStates ImageZoomStates(int APercent)
{
    return { APercent<800, APercent> 10 };
}

namespace {

void Enable(QToolButton* AButton, bool AEnabled)
{
    // A bar may lack a button, so null is passed over.
    if (AButton)
        AButton->setEnabled(AEnabled);
}

} // namespace

void ShowViewerBarStates(TsTabSheet* ATabSheet)
{
    if (!ATabSheet)
        return;
    if (const TLeafview* view = ATabSheet->FLeafview) {
        const TPDFCommandStates s = PDFCommandStates(
            view->PageNumber(), view->PageCount(), int(view->ZoomPercent()), view->SearchIndex(), view->SearchCount());
        Enable(ATabSheet->FPDFSpeedButtonPreviousPage, s.PreviousPage);
        Enable(ATabSheet->FPDFSpeedButtonNextPage, s.NextPage);
        Enable(ATabSheet->FPDFSpeedButtonZoomIn, s.ZoomIn);
        Enable(ATabSheet->FPDFSpeedButtonZoomOut, s.ZoomOut);
        Enable(ATabSheet->FPDFSpeedButtonFindPrevious, s.FindPrevious);
        Enable(ATabSheet->FPDFSpeedButtonFindNext, s.FindNext);
    } else if (ATabSheet->FImage32 && ATabSheet->FImageViewTrackBarZoom) {
        const TImageZoomStates s = ImageZoomStates(ATabSheet->FImageViewTrackBarZoom->value());
        Enable(ATabSheet->FImageViewSpeedButtonZoomIn, s.ZoomIn);
        Enable(ATabSheet->FImageViewSpeedButtonZoomOut, s.ZoomOut);
    }
}
