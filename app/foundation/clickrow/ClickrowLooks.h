#pragma once

#include <QList>

class QPixmap;
class QWidget;

// The looks the options give to bars of buttons, for every such bar of the program: the
// main window's menu bar and roll-out menu and the bars of dialogs, tool windows and
// option pages alike. A bar is a TClickrow or a plain QToolBar; anything else is skipped.
// Each sets the buttons' font (the system's unless a name or size is chosen) and how the
// images of disabled buttons look. User-interface thread only.
void SetMenuBarOptions(const QList<QWidget*>& ABars);
void SetRollOutMenuOptions(const QList<QWidget*>& ABars);

// A button image as a disabled button shows it: half transparent (blended), in grey
// tones (grayed), both, or as it is.
QPixmap DisabledButtonImage(const QPixmap& AImage, bool ABlended, bool AGrayed);
