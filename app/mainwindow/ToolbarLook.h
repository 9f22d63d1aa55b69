#pragma once

class QToolBar;
class TOptionsContainer;

// The tool bar's look from the options: its height for the icon size, the top margin
// and the background (0 a raised panel, 1 a lowered one, anything else transparent).
void ApplyToolbarLook(QToolBar* AToolbar, const TOptionsContainer& AOptions, double AScale);
