#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class TCustomInkory;
class TInkoryPrintPreview;

// The demo's print preview of the text it shows: page navigation, zoom, whole page and
// page width, and printing through the print dialog (a PDF file when no printer exists).
class TDemoPrintPreview : public QDialog {
public:
    // AEditor: what is shown; its text, settings and highlighter definition
    // (ADefinition, a file; empty for none) are copied.
    TDemoPrintPreview(TCustomInkory* AEditor, const QString& ADefinition, const QString& ATitle, QWidget* AParent);
    ~TDemoPrintPreview() override;

private:
    void ShowPage(int APage);
    void Print();

    TInkoryPrintPreview* FPreview;
    QLabel* FStatus;
    std::unique_ptr<QPrinter> FPrinter;
};
