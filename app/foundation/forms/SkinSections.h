#pragma once

#include <QString>

class TOptionsContainer;
class TSkinManager;

// Gives an active skin its common sections from the options: the highlight colours of
// active tabs and panels (the skin's own or the chosen ones) and the hint template as a
// tool-tip style sheet. Run again after each change of skin or tint, as the skin's
// highlight colour follows the tint. Changes nothing for an inactive skin.
void UpdateSkinSections(TSkinManager& ASkin, const TOptionsContainer& AOptions);

// The skin's style sheet for two control looks: group boxes as cards (a filled panel
// with its caption on top), and the buttons that close dialogs coloured, confirming ones
// green and refusing ones red. Empty when both are off.
QString ControlLookStyleSheet(bool ACardGroupBoxes, bool AButtonColors);
