#pragma once

class TOptionsContainer;
class TSkinManager;

// Gives an active skin its common sections from the options: the highlight colours of
// active tabs and panels (the skin's own or the chosen ones) and the hint template as a
// tool-tip style sheet. Run again after each change of skin or tint, as the skin's
// highlight colour follows the tint. Changes nothing for an inactive skin.
void UpdateSkinSections(TSkinManager& ASkin, const TOptionsContainer& AOptions);
