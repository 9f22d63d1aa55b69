#pragma once

class TsTabSheet;

// Which commands of a PDF or image page can act now. The same rules enable the main
// window's actions and the buttons of the page's own bars.
struct TPDFCommandStates {
    bool PreviousPage = false;
    bool NextPage = false;
    bool ZoomIn = false; // enlarges, up to 400 %
    bool ZoomOut = false; // shrinks, down to 50 %
    bool FindPrevious = false;
    bool FindNext = false;
};

// APage is 1-based; ASearchIndex is the current match (0-based, -1 for none).
TPDFCommandStates PDFCommandStates(int APage, int APageCount, int AZoomPercent, int ASearchIndex, int ASearchCount);

struct TImageZoomStates {
    bool ZoomIn = false; // up to 800 %
    bool ZoomOut = false; // down to 10 %
};

TImageZoomStates ImageZoomStates(int APercent);

// The page's bar buttons greyed out or not after its view; nothing on a text page.
void ShowViewerBarStates(TsTabSheet* ATabSheet);
