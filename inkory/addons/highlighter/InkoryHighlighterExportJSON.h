#pragma once

#include <QString>

class TInkoryHighlighterColors;

// Writes the colour theme of a control (colours, fonts, font styles) as a JSON document.
class TInkoryHighlighterExportJSON {
public:
    explicit TInkoryHighlighterExportJSON(TInkoryHighlighterColors* AColors);

    QString ThemeToJSON() const;
    // UTF-8 through a temporary file; raises Exception when the file cannot be written.
    void SaveThemeToFile(const QString& AFileName) const;

private:
    TInkoryHighlighterColors* FColors;
};
