#pragma once

#include "platform/runtime/Persistent.h"

#include <cstdint>

class QIODevice;
class QPainter;
class TInkoryPrinterInfo;

enum TInkoryUnitSystem : std::uint8_t { usMM, usCm, usInch, muThousandthsOfInches };

// The page margins of printing. Lengths are kept in millimetres and shown to callers in
// UnitSystem; InitPage turns them into printer pixels relative to the printable area
// for one page (even pages swap left and right with MirrorMargins).
class TInkoryPrintMargins : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryPrintMargins(QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;

    // AMaxLineNumber: the highest line number printed, whose text plus ": " is kept free
    // left of the text when line numbers stand inside the text area. The width is taken
    // with ACanvas's current font.
    void InitPage(QPainter* ACanvas, int APageNumber, TInkoryPrinterInfo* APrinterInfo, bool ALineNumbers,
        bool ALineNumbersInMargin, int AMaxLineNumber);

    // The 82-byte margins record.
    void SaveToStream(QIODevice* AStream) const;
    void LoadFromStream(QIODevice* AStream);

    // In UnitSystem units.
    double Bottom() const { return FromMM(FBottom); }
    void SetBottom(double AValue) { FBottom = ToMM(AValue); }
    double Footer() const { return FromMM(FFooter); }
    void SetFooter(double AValue) { FFooter = ToMM(AValue); }
    double Header() const { return FromMM(FHeader); }
    void SetHeader(double AValue) { FHeader = ToMM(AValue); }
    double InternalMargin() const { return FromMM(FInternalMargin); }
    void SetInternalMargin(double AValue) { FInternalMargin = ToMM(AValue); }
    double Left() const { return FromMM(FLeft); }
    void SetLeft(double AValue) { FLeft = ToMM(AValue); }
    double LeftTextIndent() const { return FromMM(FLeftTextIndent); }
    void SetLeftTextIndent(double AValue) { FLeftTextIndent = ToMM(AValue); }
    double Margin() const { return FromMM(FMargin); }
    void SetMargin(double AValue) { FMargin = ToMM(AValue); }
    double Right() const { return FromMM(FRight); }
    void SetRight(double AValue) { FRight = ToMM(AValue); }
    double RightTextIndent() const { return FromMM(FRightTextIndent); }
    void SetRightTextIndent(double AValue) { FRightTextIndent = ToMM(AValue); }
    double Top() const { return FromMM(FTop); }
    void SetTop(double AValue) { FTop = ToMM(AValue); }
    bool MirrorMargins() const { return FMirrorMargins; }
    void SetMirrorMargins(bool AValue) { FMirrorMargins = AValue; }
    // Converts nothing: the stored millimetres stay.
    TInkoryUnitSystem UnitSystem() const { return FUnitSystem; }
    void SetUnitSystem(TInkoryUnitSystem AValue) { FUnitSystem = AValue; }

    // Printer pixels from the last InitPage, relative to the printable area.
    int PixelBottom() const { return FPixelBottom; }
    int PixelFooter() const { return FPixelFooter; }
    int PixelHeader() const { return FPixelHeader; }
    int PixelInternalMargin() const { return FPixelInternalMargin; }
    int PixelLeft() const { return FPixelLeft; }
    int PixelLeftTextIndent() const { return FPixelLeftTextIndent; }
    int PixelMargin() const { return FPixelMargin; }
    int PixelRight() const { return FPixelRight; }
    int PixelRightTextIndent() const { return FPixelRightTextIndent; }
    int PixelTop() const { return FPixelTop; }

private:
    double FromMM(double AValue) const;
    double ToMM(double AValue) const;

    double FBottom = 18;
    double FFooter = 15;
    double FHeader = 15;
    double FInternalMargin = 0.5;
    double FLeft = 20;
    double FLeftTextIndent = 2;
    double FMargin = 0;
    bool FMirrorMargins = false;
    int FPixelBottom = 0;
    int FPixelFooter = 0;
    int FPixelHeader = 0;
    int FPixelInternalMargin = 0;
    int FPixelLeft = 0;
    int FPixelLeftTextIndent = 0;
    int FPixelMargin = 0;
    int FPixelRight = 0;
    int FPixelRightTextIndent = 0;
    int FPixelTop = 0;
    double FRight = 15;
    double FRightTextIndent = 2;
    double FTop = 18;
    TInkoryUnitSystem FUnitSystem = usMM;
};
