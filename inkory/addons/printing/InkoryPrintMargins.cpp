/*
 * Keeps the page margins in millimetres and converts them to the caller's unit and, in InitPage,
 * to printer pixels. The pixel values belong to the page last given to InitPage, so it must run
 * again when a margin, the printer or, with mirrored margins, the side of the sheet changes. The
 * stream record carries the millimetres themselves, so its unit affects only how they are shown.
 */
#include "inkory/addons/printing/InkoryPrintMargins.h"

#include "inkory/addons/printing/InkoryPrintStream.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <cmath>

using namespace InkoryPrintStream;

TInkoryPrintMargins::TInkoryPrintMargins(QObject* AOwner)
    : TPersistent(AOwner)
{
}

// A stored 25.4 comes out as 2.54 cm, 1 inch or 1000 thousandths. ToMM must stay the inverse, or a
// value set and read back would differ.
double TInkoryPrintMargins::FromMM(double AValue) const
{
    switch (FUnitSystem) {
    case usCm:
        return AValue / 10;
    case usInch:
        return AValue / 25.4;
    case muThousandthsOfInches:
        return AValue * 1000 / 25.4;
    case usMM:
        break;
    }
    return AValue;
}

double TInkoryPrintMargins::ToMM(double AValue) const
{
    switch (FUnitSystem) {
    case usCm:
        return AValue * 10;
    case usInch:
        return AValue * 25.4;
    case muThousandthsOfInches:
        return AValue * 25.4 / 1000;
    case usMM:
        break;
    }
    return AValue;
}

// Copies the millimetres and the unit but not the pixel values, so the target needs its own
// InitPage before those are read.
void TInkoryPrintMargins::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkoryPrintMargins*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    FLeft = source->FLeft;
    FRight = source->FRight;
    FTop = source->FTop;
    FBottom = source->FBottom;
    FHeader = source->FHeader;
    FFooter = source->FFooter;
    FLeftTextIndent = source->FLeftTextIndent;
    FRightTextIndent = source->FRightTextIndent;
    FInternalMargin = source->FInternalMargin;
    FMargin = source->FMargin;
    FMirrorMargins = source->FMirrorMargins;
    FUnitSystem = source->FUnitSystem;
}

void TInkoryPrintMargins::InitPage(QPainter* ACanvas, int APageNumber, TInkoryPrinterInfo* APrinterInfo,
    bool ALineNumbers, bool ALineNumbersInMargin, int AMaxLineNumber)
{
    // FMargin widens the left of odd pages and, when mirrored, the right of even ones. With 20
    // left, 15 right and an FMargin of 5, page 1 gets 25 and 15 mm, page 2 gets 15 and 25.
    if (!FMirrorMargins || APageNumber % 2 != 0) {
        FPixelLeft = APrinterInfo->PixFromLeft(FLeft + FMargin);
        FPixelRight = APrinterInfo->PrintableWidth() - APrinterInfo->PixFromRight(FRight);
    } else {
        FPixelLeft = APrinterInfo->PixFromLeft(FRight);
        FPixelRight = APrinterInfo->PrintableWidth() - APrinterInfo->PixFromRight(FLeft + FMargin);
    }
    if (ALineNumbers && !ALineNumbersInMargin && ACanvas) {
        const QFontMetricsF metrics(ACanvas->font(), ACanvas->device());
        FPixelLeft += qCeil(metrics.horizontalAdvance(QString::number(AMaxLineNumber) + QStringLiteral(": ")));
    }
    FPixelTop = APrinterInfo->PixFromTop(FTop);
    FPixelBottom = APrinterInfo->PrintableHeight() - APrinterInfo->PixFromBottom(FBottom);
    FPixelHeader = APrinterInfo->PixFromTop(FHeader);
    FPixelFooter = APrinterInfo->PrintableHeight() - APrinterInfo->PixFromBottom(FFooter);
    FPixelInternalMargin = InkoryRoundHalfEven(APrinterInfo->YPixPermm() * FInternalMargin);
    FPixelMargin = InkoryRoundHalfEven(APrinterInfo->XPixPermm() * FMargin);
    // Both indents are measured from the final edges, so the left one already includes the room
    // kept for line numbers.
    FPixelRightTextIndent = FPixelRight - InkoryRoundHalfEven(APrinterInfo->XPixPermm() * FRightTextIndent);
    FPixelLeftTextIndent = FPixelLeft + InkoryRoundHalfEven(APrinterInfo->XPixPermm() * FLeftTextIndent);
}

void TInkoryPrintMargins::SaveToStream(QIODevice* AStream) const
{
    WriteByte(AStream, FUnitSystem);
    // Ten doubles of 8 bytes between two single bytes make the 82. LoadFromStream takes them by
    // position, so this order must match its values[] indexes.
    for (double value :
        { FLeft, FRight, FTop, FBottom, FHeader, FFooter, FLeftTextIndent, FRightTextIndent, FInternalMargin, FMargin })
        WriteDouble(AStream, value);
    WriteByte(AStream, FMirrorMargins ? 1 : 0);
}

void TInkoryPrintMargins::LoadFromStream(QIODevice* AStream)
{
    // Read whole before anything is taken, so a short record changes nothing.
    const std::uint8_t unit = ReadByte(AStream);
    double values[10];
    for (double& value : values) {
        value = ReadDouble(AStream);
        if (!std::isfinite(value))
            throw EInkoryPrintStreamException(QStringLiteral("The print margins record holds an invalid length"));
    }
    const bool mirror = ReadByte(AStream) != 0;
    // An unknown unit, such as 7, becomes millimetres; the lengths need no conversion.
    FUnitSystem = unit <= muThousandthsOfInches ? TInkoryUnitSystem(unit) : usMM;
    FLeft = values[0];
    FRight = values[1];
    FTop = values[2];
    FBottom = values[3];
    FHeader = values[4];
    FFooter = values[5];
    FLeftTextIndent = values[6];
    FRightTextIndent = values[7];
    FInternalMargin = values[8];
    FMargin = values[9];
    FMirrorMargins = mirror;
}
