#pragma once

#include <QStringList>

// The lists the three bars are built from when the settings hold none: menu-bar and
// roll-out items are "group:action" ("TabSheetFile:ActionFileNew", "-" as action for a
// divider), tool-bar items an action name or "-". The main window builds from them and
// the options pages show and reset to them, so both read this one copy.
QStringList DefaultMenuBarItems();
QStringList DefaultRollOutMenuItems();
QStringList DefaultToolbarItems();
