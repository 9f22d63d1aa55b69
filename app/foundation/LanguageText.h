#pragma once

#include <QString>

// English texts of the messages this folder shows, by key. The language module replaces
// this body with its own look-up (built-in texts overridden by the language file);
// callers keep asking by key. An unknown key gives the empty text.
QString LanguageText(const QString& AKey);
