// The main window's commands for the hex view, PDF and image pages, printing them, and
// the document's information, properties and encryption.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/ImageView.h"
#include "app/documents/TabSheet.h"
#include "app/mainwindow/MainActions.h"
#include "app/viewers/pdf/Leafview.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace {

// The image as it is, fitted onto the printer's page.
void PrintImage(QWidget* AOwner, const QImage& AImage, const QString& ATitle)
{
    // A null image has nothing to scale or draw, so it leaves before a printer is set up or a
    // dialog is shown.
    if (AImage.isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ATitle);
    QPrintDialog dialog(&printer, AOwner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    // The viewport is still the whole page in device pixels here, so it has to be read before
    // setViewport narrows it.
    const QRect page = painter.viewport();
    // The largest size with the image's proportions that fits the page: 800 x 600 on a page of
    // 4800 x 6800 becomes 4800 x 3600, the width being the limit. Small images are enlarged in the
    // same way.
    const QSize size = AImage.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // With the window in image pixels and the viewport in device pixels, the painter does the
    // scaling and the image can be drawn unscaled at 0, 0. Both rectangles have the same
    // proportions, so nothing is distorted; the image sits in the page's top left corner.
    painter.setWindow(AImage.rect());
    painter.drawImage(0, 0, AImage);
}

} // namespace

void TMainForm::RegisterViewerCommands()
{
    TCommandDispatcher& d = FDispatcher;
    using TEditorMethod = void (TEditor::*)();
    // A command that only calls a TEditor method without arguments needs just a row here; commands
    // that choose between targets get a handler of their own below.
    const std::pair<TEditorCommand, TEditorMethod> forwards[] = {
        { ecToggleHexEditor, &TEditor::ToggleHexEditor },
        { ecPDFFindNext, &TEditor::PDFFindNext },
        { ecPDFFindPrevious, &TEditor::PDFFindPrevious },
        { ecPDFNextPage, &TEditor::PDFNextPage },
        { ecPDFPreviousPage, &TEditor::PDFPreviousPage },
        { ecPDFRotatePageClockwise, &TEditor::PDFRotatePageClockwise },
        { ecPDFRotatePageCounterClockwise, &TEditor::PDFRotatePageCounterClockwise },
        { ecPDFZoomIn, &TEditor::PDFZoomIn },
        { ecPDFZoomOut, &TEditor::PDFZoomOut },
        { ecPDFSearchClose, &TEditor::PDFSearchClose },
        { ecImageViewRotateClockwise, &TEditor::ImageViewRotateClockwise },
        { ecImageViewRotateCounterClockwise, &TEditor::ImageViewRotateCounterClockwise },
        { ecImageViewZoomIn, &TEditor::ImageViewZoomIn },
        { ecImageViewZoomOut, &TEditor::ImageViewZoomOut },
        { ecImageViewZoomToFit, &TEditor::ImageViewZoomToFit },
        { ecFileInfo, &TEditor::ShowInfo },
        { ecFileProperties, &TEditor::FileProperties },
        // Through the manager, so that a changed text marks its tab.
        { ecEncryptAES, &TEditor::EncryptAES },
        { ecDecryptAES, &TEditor::DecryptAES },
    };
    // The method pointer is captured by value because the table is gone once this function
    // returns. FEditor is read when the command runs, so it must be set by then.
    for (const auto& [command, method] : forwards)
        d.SetHandler(command, [this, method](const TCommandData&) { (FEditor->*method)(); });
    d.SetHandler(ecPDFToggleSearch, [this](const TCommandData&) { FEditor->TogglePDFSearch(); });
    // Print: a PDF through the viewer's own dialog and page range, an image fitted onto
    // the page, a text document through its print preview (which prints).
    d.SetHandler(ecPrint, [this](const TCommandData&) {
        if (TLeafview* view = FEditor->GetLeafview())
            view->Print();
        else if (TImageView* image = FEditor->GetImageView())
            PrintImage(this, image->Bitmap(), FEditor->ActivePageFilename());
        else
            FEditor->PrintPreview();
    });
    // The PDF search toggles act on the active tab's buttons, which the search reads.
    const std::pair<const char*, QToolButton * TsTabSheet::*> toggles[] = {
        { "ActionPDFSearchHighlightAll", &TsTabSheet::FSpeedButtonPDFHighlightAll },
        { "ActionPDFSearchMatchCase", &TsTabSheet::FSpeedButtonPDFMatchCase },
        { "ActionPDFSearchWholeWords", &TsTabSheet::FSpeedButtonPDFWholeWords },
    };
    for (const auto& [name, button] : toggles)
        FActions->SetHandler(QLatin1String(name), [this, button](QAction*) {
            // The tab is looked up at each trigger, so the action follows the user from tab to
            // tab. Without an editor, a page or the button there is nothing to click, yet the
            // action states are still refreshed.
            TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
            // click() toggles the button as the user would and emits clicked, which setChecked
            // would not do.
            if (page && page->*button)
                (page->*button)->click();
            UpdateActionStates();
        });
}

// Fills in only the viewer's share of the inputs. Without an active page, or for a page with
// neither a PDF nor an image, AInputs keeps what the caller put there.
void TMainForm::ReadViewerStateInputs(TActionStateInputs& AInputs) const
{
    const TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
    if (!page)
        return;
    if (TLeafview* view = page->FLeafview) {
        AInputs.PDFPage = view->PageNumber();
        AInputs.PDFPageCount = view->PageCount();
        // The cast cuts off any fraction instead of rounding.
        AInputs.PDFZoomPercent = int(view->ZoomPercent());
        AInputs.PDFSearchIndex = view->SearchIndex();
        AInputs.PDFSearchCount = view->SearchCount();
        AInputs.PDFFormFieldFocused = view->FormFieldFocused();
        AInputs.PDFTextSelected = view->IsTextSelected();
        AInputs.PDFModified = view->Modified();
        AInputs.FileText = view->Filename();
        // Only the first button is tested for all three, so a tab has to create them together.
        if (page->FSpeedButtonPDFHighlightAll) {
            AInputs.PDFHighlightAll = page->FSpeedButtonPDFHighlightAll->isChecked();
            AInputs.PDFMatchCase = page->FSpeedButtonPDFMatchCase->isChecked();
            AInputs.PDFWholeWords = page->FSpeedButtonPDFWholeWords->isChecked();
        }
        // isHidden() tells whether the panel itself was hidden; isVisible() would also be false
        // whenever a parent is not shown.
        if (page->FPDFSearchPanel)
            AInputs.SearchBarVisible = !page->FPDFSearchPanel->isHidden();
    } else if (page->FImage32)
        AInputs.FileText = page->FBitmap32Filename;
}
