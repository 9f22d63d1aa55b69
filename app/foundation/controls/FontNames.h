#pragma once

class QStringListModel;

// The installed font families, sorted, shared by every font box of the program: asking
// the font database once per box made a page of font boxes slow to open.
QStringListModel* InstalledFontNames();
// Reads the families again (the options window does so when it opens, so that fonts
// installed since the last time show up).
void RefreshInstalledFontNames();
