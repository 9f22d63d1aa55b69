#pragma once

#include <QtGlobal>

#include <memory>

class QPrinter;

// The page geometry of the printer in printer pixels: paper, printable area, the
// unprintable strips around it and the resolution. Reads the printer given with
// SetPrinter, else the system's default printer, else (no printer installed) an A4
// sheet at 300 pixels per inch. Read once at the first use of a value and again on
// every UpdatePrinter. User-interface thread only.
class TInkoryPrinterInfo {
public:
    TInkoryPrinterInfo();
    ~TInkoryPrinterInfo();
    Q_DISABLE_COPY(TInkoryPrinterInfo)

    void UpdatePrinter();
    // Not owned; it must outlive its use here. nullptr: the system's default printer.
    void SetPrinter(QPrinter* AValue);
    QPrinter* Printer() const { return FPrinter; }
    // Whether the system lists any printer at all.
    static bool PrinterInstalled();
    // Whether the values come from a printer rather than the fallback sheet.
    bool FromPrinter();

    // Distances in printer pixels from the printable area's edge on that side, of a
    // length in millimetres from the paper's edge.
    int PixFromLeft(double AValue);
    int PixFromRight(double AValue);
    int PixFromTop(double AValue);
    int PixFromBottom(double AValue);

    int BottomMargin() { return Updated().FBottomMargin; }
    int LeftMargin() { return Updated().FLeftMargin; }
    int PhysicalHeight() { return Updated().FPhysicalHeight; }
    int PhysicalWidth() { return Updated().FPhysicalWidth; }
    int PrintableHeight() { return Updated().FPrintableHeight; }
    int PrintableWidth() { return Updated().FPrintableWidth; }
    int RightMargin() { return Updated().FRightMargin; }
    int TopMargin() { return Updated().FTopMargin; }
    int XPixPerInch() { return Updated().FXPixPerInch; }
    float XPixPermm() { return Updated().FXPixPermm; }
    int YPixPerInch() { return Updated().FYPixPerInch; }
    float YPixPermm() { return Updated().FYPixPermm; }

private:
    TInkoryPrinterInfo& Updated();
    void FillDefault();
    void ReadPrinter(QPrinter* APrinter);

    int FBottomMargin = 0;
    bool FFromPrinter = false;
    bool FIsUpdated = false;
    int FLeftMargin = 0;
    int FPhysicalHeight = 0;
    int FPhysicalWidth = 0;
    int FPrintableHeight = 0;
    int FPrintableWidth = 0;
    QPrinter* FPrinter = nullptr;
    std::unique_ptr<QPrinter> FDefaultPrinter; // made when the system has a printer and none was given
    int FRightMargin = 0;
    int FTopMargin = 0;
    int FXPixPerInch = 0;
    float FXPixPermm = 0;
    int FYPixPerInch = 0;
    float FYPixPermm = 0;
};

// x to the nearest integer, halves to even, as the page geometry rounds.
int InkoryRoundHalfEven(double AValue);
