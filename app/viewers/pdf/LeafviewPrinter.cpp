#include "app/viewers/pdf/LeafviewPrinter.h"

#include "app/viewers/pdf/PdfEngine.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {
QPageLayout::Orientation OrientationOf(const QSizeF& ASize)
{
    // A square page prints landscape.
    return ASize.height() > ASize.width() ? QPageLayout::Portrait : QPageLayout::Landscape;
}
}

bool TLeafviewPrinter::PrintDocument(const TPdfEngineDocument& ADocument, const QString& AJobTitle,
    bool AShowPrintDialog, bool AAllowPageRange, QWidget* AParent)
{
    if (!ADocument.Active())
        return false;
    const int count = ADocument.PageCount();
    int from = 1, to = count;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(AJobTitle);
    if (AShowPrintDialog) {
        QPrintDialog dialog(&printer, AParent);
        if (AAllowPageRange && count > 0) {
            dialog.setMinMax(1, count);
            dialog.setFromTo(1, count);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        } else {
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (AAllowPageRange && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    return PrintPages(printer, ADocument, from, to);
}

bool TLeafviewPrinter::PrintPages(QPrinter& APrinter, const TPdfEngineDocument& ADocument, int AFromPage, int AToPage)
{
    const int count = ADocument.PageCount();
    AFromPage = std::max(1, AFromPage);
    AToPage = std::min(count, AToPage);
    if (count == 0 || AFromPage > AToPage)
        return false;
    // The first page's orientation must be set before the job starts.
    APrinter.setPageOrientation(OrientationOf(ADocument.PageSize(AFromPage - 1)));
    QPainter painter;
    if (!painter.begin(&APrinter))
        return false;
    bool ok = true;
    for (int page = AFromPage; page <= AToPage; ++page) {
        const QSizeF size = ADocument.PageSize(page - 1);
        if (page > AFromPage) {
            APrinter.setPageOrientation(OrientationOf(size));
            if (!APrinter.newPage()) {
                ok = false;
                break;
            }
        }
        // Fit the page into the printable area at the printer's resolution, centred.
        const double dpi = APrinter.resolution();
        const QRectF area = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
        const double width = size.width() * dpi / 72.0;
        const double height = size.height() * dpi / 72.0;
        const double scale = std::min(area.width() / width, area.height() / height);
        painter.save();
        painter.translate((area.width() - width * scale) / 2, (area.height() - height * scale) / 2);
        painter.scale(scale, scale);
        ok = ADocument.RenderToPainter(painter, page - 1, dpi, 0) && ok;
        painter.restore();
    }
    return painter.end() && ok;
}
