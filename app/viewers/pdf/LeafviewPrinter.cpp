/*
 * PrintDocument settles which pages to print, with or without a dialog, and hands the prepared
 * QPrinter to PrintPages, which can also be called alone. PrintPages clamps the range, opens one
 * print job and, page by page, sets the orientation, scales the page into the paintable area,
 * draws its image and lays the text over it. Page numbers count from 1 here, while the document is
 * asked by an index from 0.
 */
#include "app/viewers/pdf/LeafviewPrinter.h"

#include "app/viewers/pdf/PdfEngine.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {
constexpr double KMaxDpi = 300;

// The page's words in invisible ink over the picture, so that a printout to a file keeps
// its text for searching and copying, as the document had it.
void DrawTextLayer(QPainter& APainter, const TPdfEngineDocument& ADocument, int AIndex, const QRectF& ATarget,
    const QSizeF& APageSize)
{
    // Device pixels per page point, used for both axes because the target keeps the page's
    // proportions: a page 612 points wide drawn 4896 pixels wide gives 8.
    const double scale = ATarget.width() / APageSize.width();
    const auto chars = ADocument.PageChars(AIndex);
    APainter.save();
    APainter.setPen(QColor(0, 0, 0, 0));
    QString word;
    QRectF box;
    // Draws the collected word where its characters stood. It runs at each space and once more
    // after the loop, since no space need follow the last word.
    auto flush = [&] {
        if (word.isEmpty() || box.height() <= 0)
            return;
        const QRectF device(ATarget.left() + box.left() * scale, ATarget.top() + box.top() * scale,
            box.width() * scale, box.height() * scale);
        QFont font = APainter.font();
        // The font takes 80% of the box height and the baseline sits 20% above the bottom: a box
        // of 80 pixels gives a font of 64 and a baseline 16 pixels up. setPixelSize needs a value
        // above zero, hence the 1.
        font.setPixelSize(std::max(1, int(device.height() * 0.8)));
        APainter.setFont(font);
        APainter.drawText(QPointF(device.left(), device.bottom() - device.height() * 0.2), word);
        word.clear();
        box = QRectF();
    };
    for (const auto& c : chars) {
        if (c.Char.isSpace()) {
            flush();
            continue;
        }
        word += c.Char;
        box = box.isNull() ? c.Box : box.united(c.Box);
    }
    flush();
    APainter.restore();
}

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
            // Set before newPage() so that it holds for the page about to start; begin() has
            // already opened the first one.
            APrinter.setPageOrientation(OrientationOf(size));
            if (!APrinter.newPage()) {
                ok = false;
                break;
            }
        }
        // Fit the page into the printable area, centred, drawn at the printer's resolution
        // (at most 300 dots per inch, which keeps a page image within tens of megabytes).
        const double dpi = APrinter.resolution();
        const QRectF area = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
        const double width = size.width() * dpi / 72.0;
        const double height = size.height() * dpi / 72.0;
        const double scale = std::min(area.width() / width, area.height() / height);
        const QRectF target((area.width() - width * scale) / 2, (area.height() - height * scale) / 2, width * scale,
            height * scale);
        // Matches the image to the target's pixels: at 600 dots per inch a page 612 points wide is
        // 5100 pixels, and if a paintable width of 4896 is the tighter side, the scale is 0.96 and
        // the result 576, capped to 300. drawImage then stretches the image to the target.
        const QImage image = ADocument.Render(page - 1, std::min(dpi * scale, KMaxDpi), 0);
        if (image.isNull()) {
            // This page stays blank and the later ones still print, but the answer is false.
            ok = false;
            continue;
        }
        painter.drawImage(target, image);
        DrawTextLayer(painter, ADocument, page - 1, target, size);
    }
    // end() stands first so that the job is closed even after a failed page.
    return painter.end() && ok;
}
