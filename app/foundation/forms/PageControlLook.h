#pragma once

class QTabWidget;

// A page control's look as the options choose it: "Highlight" gives the active tab the
// highlight colours of the skin's common sections, "Simple" a flat bar without a frame.
void ApplyPageControlLook(QTabWidget* APageControl, bool AHighlight, bool ASimple);

// The item of the "Default" / "Highlight" / "Simple" list that two options show, and back.
int PageControlLookIndex(bool AHighlight, bool ASimple);
void PageControlLookFromIndex(int AIndex, bool& AHighlight, bool& ASimple);
