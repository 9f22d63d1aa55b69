#pragma once

#include <QFont>

class TOptionsContainer;
class TSkinManager;

// The font the title bar's items take by default: the skin's font while the skin gives
// the application its font (modes "From skin" and "Custom"), else the desktop's caption
// font.
QFont TitleBarSystemFont(const TSkinManager& ASkin);

// The title bar's font from its options over ASystem: the chosen family and size unless
// "Default" is chosen for them; without "Use system style" the items are drawn upright
// in normal weight, whatever style the system font has.
QFont TitleBarFont(const TOptionsContainer& AOptions, const QFont& ASystem);

// The program's icon stands at the left of the bar only when asked for and while the
// menu button, which takes that place, is off.
bool TitleBarIconVisible(const TOptionsContainer& AOptions);
