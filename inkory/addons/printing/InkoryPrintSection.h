#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/Set.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class TFont;
class TInkoryPrintMargins;

enum TInkorySectionType : std::uint8_t { stHeader, stFooter };
enum TInkoryFrameType : std::uint8_t { ftLine, ftBox, ftShaded };
using TInkoryFrameTypes = TSet<TInkoryFrameType, 3>; // stored as one byte, bit per member
enum TInkorySectionAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// "MCMXCIV" for 1994; empty for zero and below.
QString IntToRoman(int AValue);

// One text of a header or footer, with its macros unexpanded.
class TInkorySectionItem {
public:
    TInkorySectionItem();
    ~TInkorySectionItem();
    Q_DISABLE_COPY(TInkorySectionItem)

    // The text with its macros ($PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$,
    // $DATETIME$, $TIMEDATE$; any case) replaced; empty when the text is blank.
    QString GetText(int ANumberOfPages, int APageNumber, bool ARoman, const QString& ATitle, const QString& ATime,
        const QString& ADate) const;
    void SaveToStream(QIODevice* AStream) const;
    void LoadFromStream(QIODevice* AStream);

    TInkorySectionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TInkorySectionAlignment AValue) { FAlignment = AValue; }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* AValue);
    int Index() const { return FIndex; } // the position at which it was added
    void SetIndex(int AValue) { FIndex = AValue; }
    int LineNumber() const { return FLineNumber; } // from 1
    void SetLineNumber(int AValue) { FLineNumber = AValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& AValue) { FText = AValue; }

private:
    TInkorySectionAlignment FAlignment = taLeftJustify;
    std::unique_ptr<TFont> FFont;
    int FIndex = 0;
    int FLineNumber = 1;
    QString FText;
};

// Pixels of one line of a band.
struct TInkoryLineInfo {
    int LineHeight = 0;
    int MaxBaseDistance = 0;
};

// A header or footer band: text items on one or more lines with optional line, box and
// shading. InitPrint prepares a layout (date, time, page count, line metrics) that Print
// then uses for every page and copy. Pixels are printer pixels of the canvas.
class TInkorySection : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySection(QObject* AOwner = nullptr);
    ~TInkorySection() override;

    void Assign(TPersistent* ASource) override;

    // AFont nullptr: DefaultFont. Answers the new item's position in the list.
    int Add(const QString& AText, TFont* AFont, TInkorySectionAlignment AAlignment, int ALineNumber);
    int Count() const { return int(FItems.size()); }
    TInkorySectionItem* Get(int AIndex) const { return FItems.at(AIndex).get(); }
    // Removes the first item whose Index is AIndex (not the list position).
    void Delete(int AIndex);
    void Clear();
    // Each item font keeps its point size at AValue pixels per inch.
    void SetPixelsPerInch(int AValue);

    void FixLines();
    void InitPrint(QPainter* ACanvas, int ANumberOfPages, const QString& ATitle, TInkoryPrintMargins* AMargins);
    void Print(QPainter* ACanvas, int APageNumber);

    void SaveToStream(QIODevice* AStream) const;
    // Adds the items read after those the section holds.
    void LoadFromStream(QIODevice* AStream);

    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* AValue);
    int FrameHeight() const { return FFrameHeight; } // -1 without items
    TInkoryFrameTypes FrameTypes() const { return FFrameTypes; }
    void SetFrameTypes(TInkoryFrameTypes AValue) { FFrameTypes = AValue; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor AValue) { FLineColor = AValue; }
    int LineCount() const { return FLineCount; }
    bool MirrorPosition() const { return FMirrorPosition; }
    void SetMirrorPosition(bool AValue) { FMirrorPosition = AValue; }
    int NumberOfPages() const { return FNumberOfPages; }
    void SetNumberOfPages(int AValue) { FNumberOfPages = AValue; }
    bool RomanNumbers() const { return FRomanNumbers; }
    void SetRomanNumbers(bool AValue) { FRomanNumbers = AValue; }
    TInkorySectionType SectionType() const { return FSectionType; }
    void SetSectionType(TInkorySectionType AValue) { FSectionType = AValue; }
    TColor ShadedColor() const { return FShadedColor; }
    void SetShadedColor(TColor AValue) { FShadedColor = AValue; }
    const QString& Date() const { return FDate; }
    const QString& Time() const { return FTime; }

private:
    void DrawFrame(QPainter* ACanvas);
    int BandTop() const;

    QString FDate;
    std::unique_ptr<TFont> FDefaultFont;
    int FFrameHeight = -1;
    TInkoryFrameTypes FFrameTypes { ftLine };
    std::vector<std::unique_ptr<TInkorySectionItem>> FItems;
    TColor FLineColor = clBlack;
    int FLineCount = 0;
    std::vector<TInkoryLineInfo> FLineInfo;
    TInkoryPrintMargins* FMargins = nullptr; // the engine's; set by InitPrint
    bool FMirrorPosition = false;
    int FNumberOfPages = 0;
    bool FRomanNumbers = false;
    TInkorySectionType FSectionType = stHeader;
    TColor FShadedColor = clSilver;
    QString FTime;
    QString FTitle;
};

class TInkoryPrintHeader : public TInkorySection {
    Q_OBJECT
public:
    explicit TInkoryPrintHeader(QObject* AOwner = nullptr);
};

class TInkoryPrintFooter : public TInkorySection {
    Q_OBJECT
public:
    explicit TInkoryPrintFooter(QObject* AOwner = nullptr);
};
