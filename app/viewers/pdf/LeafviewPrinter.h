#pragma once

#include <QString>

class QPrinter;
class QWidget;
class TPdfEngineDocument;

// Prints a PDF document through the system's printer: every page drawn at the printer's
// resolution (at most 300 dots per inch), each in its own orientation, with its text kept.
class TLeafviewPrinter {
public:
    // Shows the print dialog when asked (pages 1..N); false when there is no document or the
    // dialog was cancelled, else whether every page printed.
    static bool PrintDocument(const TPdfEngineDocument& ADocument, const QString& AJobTitle, bool AShowPrintDialog,
        bool AAllowPageRange, QWidget* AParent);
    // Prints pages AFromPage..AToPage (counted from 1) on an already set-up printer.
    static bool PrintPages(QPrinter& APrinter, const TPdfEngineDocument& ADocument, int AFromPage, int AToPage);
};
