#pragma once

#include <QIcon>

// The image of an option page in the tree and in the search results: every page of a
// top-level node shows that node's image, an index into SettingsImageList16(); -1 for
// an index that names no page.
int OptionsPageImage(int APageIndex);
QIcon OptionsPageIcon(int APageIndex); // null for an index that names no page
