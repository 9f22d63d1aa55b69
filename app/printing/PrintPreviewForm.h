#pragma once

#include "app/foundation/forms/MyForm.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSlider;
class QStatusBar;
class TClickrow;
class TInkoryPrint;
class TInkoryPrintPreview;

// The preview window of printing: a button bar (page navigation, zoom, the print
// switches, print, exit), a zoom menu and track bar, and a status bar with the page,
// the zoom and the current hint. Its engine is the preview control's; the caller
// prepares it as for printing before showing the form. Keeps its size and place in the
// main settings file ("PrintPreviewFormSize", "PrintPreviewFormPosition").
class TPrintPreviewForm : public TMyForm {
    Q_OBJECT
public:
    explicit TPrintPreviewForm(QWidget* AParent = nullptr);
    ~TPrintPreviewForm() override;

    TInkoryPrintPreview* PrintPreview() const { return FPrintPreview; }
    TInkoryPrint* EditorPrint() const;
    QPrinter* Printer() const { return FPrinter.get(); }
    // With no printer queue on the system the print dialog starts on its "Print to
    // File" choice: the pages go to the PDF file AFileName unless the user picks another.
    void PrintToPDF(const QString& AFileName);
    // Print with the print dialog (the Print button).
    void PrintWithDialog();

    // Shows the print dialog over the form's printer; true when the user accepted it.
    // Tests put a dialog of their own in its place.
    std::function<bool(QPrinter* APrinter, int APageCount, int& AFromPage, int& AToPage)> ExecPrintDialog;

    QAction* ActionFirst;
    QAction* ActionPrevious;
    QAction* ActionNext;
    QAction* ActionLast;
    QAction* ActionZoomIn;
    QAction* ActionZoomOut;
    QAction* ActionZoom;
    QAction* ActionLineNumbers;
    QAction* ActionWordWrap;
    QAction* ActionColors;
    QAction* ActionHighlight;
    QAction* ActionPrint;
    QAction* ActionExit;

    QMenu* PopupMenuZoom;
    QSlider* TrackBarZoom;
    QStatusBar* StatusBar;
    QLabel* StatusPage;
    QLabel* StatusZoom;
    QLabel* StatusHint;

protected:
    bool event(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void CreateActions();
    void CreateZoomMenu();
    void CreateButtonBar();
    void CreateStatusBar();
    void UpdateActions();
    void ZoomIn();
    void ZoomOut();
    void PreviewPage(int APageNumber);
    void ScaleChanged();
    void ToggleLineNumbers();
    void ToggleWordWrap();
    void ToggleColors();
    void ToggleHighlight();
    void ReadIniFile();
    void WriteIniFile();

    TClickrow* FClickrow;
    TInkoryPrintPreview* FPrintPreview;
    std::unique_ptr<QPrinter> FPrinter; // the print dialog's; the engine prints on it
};

// The form, made on first use; it frees itself when closed.
TPrintPreviewForm* PrintPreviewForm();
