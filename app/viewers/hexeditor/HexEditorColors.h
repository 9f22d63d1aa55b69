#pragma once

#include "platform/runtime/Color.h"

// The hex editor's nineteen colours in their stored form (TColor); system colours are
// turned into the desktop's palette colours only when painting.
class THexEditorColors {
public:
    void Assign(const THexEditorColors& ASource) { *this = ASource; }

    TColor ActiveFieldBackground = clWindow;
    TColor ActiveRowBackground = clBtnFace;
    TColor Background = clWindow;
    TColor ChangedBackground = 0xA8FFFF;
    TColor ChangedForeground = 0x000080;
    TColor CursorFrame = 0x800000; // kept, not drawn
    TColor EvenColumn = 0x800000;
    TColor Foreground = 0x000000;
    TColor Grid = clBtnFace;
    TColor LeftMarginActiveBackground = clBtnShadow;
    TColor LeftMarginActiveForeground = clBtnHighlight;
    TColor LeftMarginBackground = clBtnFace;
    TColor LeftMarginForeground = 0x000000;
    TColor NonFocusCursorFrame = 0xFFFF00; // kept, not drawn
    TColor OddColumn = 0xFF0000;
    TColor SelectedBackground = 0x000000;
    TColor SelectedForeground = 0xFFFFFF;
    TColor SelectionBackground = 0x000000;
    TColor SelectionForeground = 0xFFFFFF;
};
