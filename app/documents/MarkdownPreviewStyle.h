#pragma once

#include <QString>

// The style block put before the converted Markdown; colours as "#RRGGBB".
QString GetMarkdownPreviewStyle(
    const QString& ACodeBlock, const QString& AHeading, const QString& ALine, const QString& ATableBorder);
