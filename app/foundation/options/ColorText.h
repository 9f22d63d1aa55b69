#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// A colour setting's text ("clWhite", "$00BBGGRR", "clHighlight") as a colour to paint
// with. System colours follow the given palette through one table of palette roles, so
// they change with the desktop's look; "clNone", "clDefault" and text that names no
// colour give an invalid QColor (the caller keeps its own colour).
QColor ColorTextToQColor(const QString& AText, const QPalette& APalette);
