#pragma once

#include "app/foundation/LanguageText.h"

#include <QString>

// A text of the language module, or its English form when the module has none.
inline QString DialogText(const char* AKey, const char* AEnglish)
{
    const QString text = LanguageText(QLatin1String(AKey));
    return text.isEmpty() ? QString::fromUtf8(AEnglish) : text;
}
