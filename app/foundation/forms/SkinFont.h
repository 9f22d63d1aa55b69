#pragma once

class TSkinManager;

// Puts the skin's font mode on the application font: 0 the application's own font,
// 1 the desktop's general font, 2 the skin's chosen family (none chosen: unchanged).
// While skinning is off the application keeps its own font.
void ApplySkinFont(const TSkinManager& ASkin);
