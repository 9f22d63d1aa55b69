#pragma once

#include <QString>

// A message of the foundation by key, from the language module (its constants, then
// errors, messages, questions, warnings and dialog texts), so it follows the language
// file. A few reports of the settings store and the downloader are not among the
// module's texts and stay English. An unknown key gives the empty text.
QString LanguageText(const QString& AKey);
