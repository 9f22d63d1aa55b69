// HTML export of the text, through the exporter add-on that reads the paint interface.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/export/InkoryExportHTML.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QSaveFile>

// Writes the text as HTML by giving a TInkoryExportHTML exporter this control, its font text and
// the line number option. The file overload opens a QSaveFile, streams through the device overload
// and commits, throwing EInkoryBaseException when opening or committing fails. TextToHTML returns
// the result as a string.
void TCustomInkory::ExportToHTML(const QString& AFilename, const QString& ACharSet, TEncoding* AEncoding)
{
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly))
        throw EInkoryBaseException(QStringLiteral("Cannot create the file %1: %2").arg(AFilename, file.errorString()));
    ExportToHTML(&file, ACharSet, AEncoding);
    // QSaveFile replaces the target only on commit, so an exception thrown before this point
    // leaves an existing file as it was.
    if (!file.commit())
        throw EInkoryBaseException(QStringLiteral("Cannot write the file %1: %2").arg(AFilename, file.errorString()));
}

void TCustomInkory::ExportToHTML(QIODevice* AStream, const QString& ACharSet, TEncoding* AEncoding)
{
    TInkoryExportHTML exporter(this, FFonts->Text(), ACharSet, FOptions.Contains(eoShowLineNumbersInHTMLExport));
    exporter.SaveToStream(AStream, AEncoding);
}

QString TCustomInkory::TextToHTML(bool AClipboardFormat)
{
    TInkoryExportHTML exporter(this, FFonts->Text(), QString(), FOptions.Contains(eoShowLineNumbersInHTMLExport));
    return exporter.AsText(AClipboardFormat);
}
