/*
 * Joins fixed CSS rules and four caller-supplied colours into one complete style element, ending
 * in a line break so that HTML can follow directly. The colours go in exactly as passed, so each
 * must already be a valid CSS colour.
 */
#include "app/documents/MarkdownPreviewStyle.h"

QString GetMarkdownPreviewStyle(
    const QString& ACodeBlock, const QString& AHeading, const QString& ALine, const QString& ATableBorder)
{
    // In the pre rule border-left has to follow border: the shorthand sets all four sides, so
    // after it would come a 1px left edge instead of 5px.
    return QStringLiteral(
               "<style type=\"text/css\">code{font-size: medium;font-family: Consolas;}pre{border: 1px solid ")
        + ACodeBlock + QStringLiteral(";border-left: 5px solid ") + ACodeBlock
        + QStringLiteral(";overflow: auto;padding: 1em 1.5em;display: block;}")
        + QStringLiteral("Blockquote{border-left: 3px solid #0d6efd;padding-left: 0.5em;margin-left:1em;font-style: "
                         "italic;}")
        + QStringLiteral("Blockquote p{margin-top: 8px;margin-right: 2px;margin-bottom: 8px;margin-left: 2px;}")
        + QStringLiteral("table{border:1px solid ") + ATableBorder + QStringLiteral(";border-collapse:collapse;}")
        + QStringLiteral("th{padding:5px;border:1px solid ") + ATableBorder + QStringLiteral(";}")
        + QStringLiteral("td{padding:5px;border:1px solid ") + ATableBorder + QStringLiteral(";}")
        + QStringLiteral("h1, h2, h3, h4, h5, h6{font-weight: bold; color: ") + AHeading
        + QStringLiteral(";border-bottom: 1px solid ") + ALine + QStringLiteral(";}") + QStringLiteral("</style>")
        + QStringLiteral("\r\n");
}
