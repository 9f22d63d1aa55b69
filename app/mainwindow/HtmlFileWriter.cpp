/*
 * Builds the whole file in memory and puts it in place of the target only when commit() succeeds.
 */
#include "app/mainwindow/HtmlFileWriter.h"

#include <QRegularExpression>
#include <QSaveFile>

bool WriteHtmlFile(const QString& AFilename, const QString& AHtml, QString& AError)
{
    // CR LF comes first in the pattern so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = AHtml.split(lineBreak);
    // "a\nb\n" splits into "a", "b" and an empty tail, which goes; an empty text leaves only the
    // mark.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text's own last break is not an empty line of its own
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : std::as_const(lines))
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        AError = QObject::tr("Cannot write %1: %2").arg(AFilename, file.errorString());
        return false;
    }
    return true;
}
