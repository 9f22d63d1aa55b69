/*
 * Supplies a printer's page geometry and converts millimetre lengths to its pixels. Nothing is
 * read up front: the getters go through Updated, which runs UpdatePrinter when the stored values
 * are stale, and SetPrinter merely marks them stale. UpdatePrinter then refills the geometry from
 * a single source, so sizes, margins and resolution belong together.
 */
#include "inkory/addons/printing/InkoryPrinterInfo.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

int InkoryRoundHalfEven(double AValue)
{
    // floor goes toward minus infinity, so rest is never negative: -2.5 gives down -3 and rest
    // 0.5, and the odd -3 moves up to -2, while 2.5 stays at 2.
    const double down = std::floor(AValue);
    const double rest = AValue - down;
    if (rest > 0.5)
        return int(down) + 1;
    if (rest < 0.5)
        return int(down);
    return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

TInkoryPrinterInfo::TInkoryPrinterInfo() = default;

TInkoryPrinterInfo::~TInkoryPrinterInfo() = default;

bool TInkoryPrinterInfo::PrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void TInkoryPrinterInfo::SetPrinter(QPrinter* AValue)
{
    FPrinter = AValue;
    FIsUpdated = false;
}

bool TInkoryPrinterInfo::FromPrinter()
{
    return Updated().FFromPrinter;
}

TInkoryPrinterInfo& TInkoryPrinterInfo::Updated()
{
    if (!FIsUpdated)
        UpdatePrinter();
    return *this;
}

void TInkoryPrinterInfo::UpdatePrinter()
{
    FIsUpdated = true;
    if (FPrinter) {
        ReadPrinter(FPrinter);
        return;
    }
    if (!PrinterInstalled()) {
        FillDefault();
        return;
    }
    // Made once and kept, so later updates reuse the same object.
    if (!FDefaultPrinter)
        FDefaultPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ReadPrinter(FDefaultPrinter.get());
}

void TInkoryPrinterInfo::FillDefault()
{
    FFromPrinter = false;
    FPhysicalWidth = 2481;
    FPhysicalHeight = 3507;
    FPrintableWidth = 2358;
    FPrintableHeight = 3407;
    FLeftMargin = 65;
    FRightMargin = 58;
    FTopMargin = 50;
    FBottomMargin = 50;
    FXPixPerInch = 300;
    FYPixPerInch = 300;
    FXPixPermm = float(FXPixPerInch / 25.4);
    FYPixPermm = float(FYPixPerInch / 25.4);
}

void TInkoryPrinterInfo::ReadPrinter(QPrinter* APrinter)
{
    FFromPrinter = true;
    const QRect paper = APrinter->paperRect(QPrinter::DevicePixel).toAlignedRect();
    const QRect page = APrinter->pageRect(QPrinter::DevicePixel).toAlignedRect();
    FPhysicalWidth = paper.width();
    FPhysicalHeight = paper.height();
    FPrintableWidth = page.width();
    FPrintableHeight = page.height();
    FLeftMargin = page.left() - paper.left();
    FTopMargin = page.top() - paper.top();
    // The right and bottom margins are the remainder, so both margins and the printable area add
    // up exactly to the paper size.
    FRightMargin = FPhysicalWidth - FPrintableWidth - FLeftMargin;
    FBottomMargin = FPhysicalHeight - FPrintableHeight - FTopMargin;
    FXPixPerInch = APrinter->logicalDpiX();
    FYPixPerInch = APrinter->logicalDpiY();
    FXPixPermm = float(FXPixPerInch / 25.4);
    FYPixPermm = float(FYPixPerInch / 25.4);
}

int TInkoryPrinterInfo::PixFromLeft(double AValue)
{
    // On the fallback sheet 10 mm is 118.11 pixels, less the margin of 65 gives 53. A length
    // shorter than the margin gives a negative result: 5 mm yields -6.
    return InkoryRoundHalfEven(AValue * XPixPermm() - LeftMargin());
}

int TInkoryPrinterInfo::PixFromRight(double AValue)
{
    return InkoryRoundHalfEven(AValue * XPixPermm() - RightMargin());
}

int TInkoryPrinterInfo::PixFromTop(double AValue)
{
    return InkoryRoundHalfEven(AValue * YPixPermm() - TopMargin());
}

int TInkoryPrinterInfo::PixFromBottom(double AValue)
{
    return InkoryRoundHalfEven(AValue * YPixPermm() - BottomMargin());
}
