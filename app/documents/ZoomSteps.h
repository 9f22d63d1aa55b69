#pragma once

// Zoom steps of the PDF and image tabs, apart from the widgets they move.

// Entries of the PDF zoom list: 0 actual size, 1 fit height, 2 fit width, 3 to 10 the
// percentages 50, 75, 100, 125, 150, 200, 300 and 400. Zooming in goes towards the
// larger percentages; from a fit entry each command jumps to a fixed percentage.
int PDFZoomInEntry(int AEntry);
int PDFZoomOutEntry(int AEntry);

// The image view's next zoom in percent from APercent: from the multiple of 10 at or
// below it, 10 a step below 200 percent, 25 from there; never outside 10 to 800.
int ImageZoomStep(int APercent, bool AZoomIn);
