#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Font.h"

#include <QFont>
#include <QImage>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Style variants of a base font, indexed 0..15 by bit 0 bold, 1 italic, 2 underline,
// 3 strike-out (the ordinal bits of TFontStyles).
using TInkoryStockFontPatterns = int;

// One style variant of a font with its metrics. CharWidth is fractional: advances
// such as 7.81 pixels must not be rounded, or column positions drift.
struct TInkoryFontData {
    int CharHeight = 0; // pixels
    qreal CharWidth = 0; // pixels, the advance of a space
    bool FixedSize = false; // "W" and "!" are equally wide
    std::optional<QFont> Handle; // made on first use
};
using TInkoryFontsData = std::array<TInkoryFontData, 16>;

// One logical font shared by every font stock that uses it.
struct TInkorySharedFontsInfo {
    QFont BaseFont;
    QString BaseLogFont; // the key: the font without italic, underline and strike-out
    TInkoryFontsData FontsData;
    int LockCount = 0; // stocks using the variant fonts
    int RefCount = 0; // stocks referring to the record
};
using PInkorySharedFontsInfo = TInkorySharedFontsInfo*;

// The process-wide list of shared font records; user-interface thread only. A record
// whose last user let go is kept a while with its measured variants: a control switches
// its paint helper between the line-number and the text font on every margin update,
// and every new control starts on the default font before its theme's.
class TInkoryFontsInfoManager {
public:
    TInkoryFontsInfoManager() = default;
    ~TInkoryFontsInfoManager();
    Q_DISABLE_COPY(TInkoryFontsInfoManager)

    static TInkoryFontsInfoManager* Instance();

    PInkorySharedFontsInfo GetFontsInfo(const QFont& ABaseFont);
    void ReleaseFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo);
    void LockFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo);
    void UnlockFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo);

    int Count() const { return int(FFontsInfo.size()); } // records in use
    static QString RetrieveLogFontForComparison(const QFont& AFont);

private:
    PInkorySharedFontsInfo TakeUnused(const QFont& ABaseFont, const QString* AKey);

    std::vector<std::unique_ptr<TInkorySharedFontsInfo>> FFontsInfo;
    std::vector<std::unique_ptr<TInkorySharedFontsInfo>> FUnused; // most recently released last
};

class EInkoryFontStockException : public Exception {
public:
    using Exception::Exception;
};

class EInkoryPaintHelperException : public Exception {
public:
    using Exception::Exception;
};

// The sixteen style variants of one base font, through a shared record.
class TInkoryFontStock {
public:
    explicit TInkoryFontStock(const QFont* AInitialFont);
    virtual ~TInkoryFontStock();
    Q_DISABLE_COPY(TInkoryFontStock)

    virtual void ReleaseFontHandles();

    const QFont& BaseFont() const { return FSharedFontsInfo->BaseFont; }
    void SetBaseFont(const QFont* AValue);
    void SetStyle(TFontStyles AValue);

    qreal CharWidth() const { return FPCurrentFontData->CharWidth; }
    int CharHeight() const { return FPCurrentFontData->CharHeight; }
    bool FixedSizeFont() const { return FPCurrentFontData->FixedSize; }
    const QFont& FontHandle() const { return *FCurrentFont; }
    TInkoryFontData* GetFontData(TInkoryStockFontPatterns AIndex) const;
    PInkorySharedFontsInfo SharedFontsInfo() const { return FSharedFontsInfo; }

private:
    void CalcFontAdvance(const QFont& AFont, TInkoryFontData& AData);
    void CreateFontHandle(TInkoryStockFontPatterns AIndex);
    void ReleaseSharedFontsInfo();
    void UseFontHandles();

    const QFont* FCurrentFont = nullptr;
    TInkoryFontData* FPCurrentFontData = nullptr;
    PInkorySharedFontsInfo FSharedFontsInfo = nullptr;
    bool FUsingFontHandles = false;
};

// Measures and draws the control's text: keeps the painter being drawn on, the
// current style variant and the metrics of the extent style (the control measures
// with the plain variant, the print engine with bold). User-interface thread only.
class TInkoryPaintHelper {
public:
    TInkoryPaintHelper(TFontStyles ACalcExtentBaseStyle, const QFont* ABaseFont);
    ~TInkoryPaintHelper();
    Q_DISABLE_COPY(TInkoryPaintHelper)

    // Always in pairs; they nest, and only the outermost pair saves and restores the
    // painter's state.
    void BeginDrawing(QPainter* AHandle);
    void EndDrawing();

    void SetBaseFont(const QFont* AValue);
    void SetBaseStyle(TFontStyles AValue);
    void SetStyle(TFontStyles AValue);
    void SetForegroundColor(TColor AValue);
    void SetBackgroundColor(TColor AValue);

    TColor BackgroundColor() const { return FBackgroundColor; }
    TColor Color() const { return FColor; }
    int CharHeight() const { return FCharHeight; }
    qreal CharWidth() const { return FCharWidth; }
    bool FixedSizeFont() const { return FFixedSizeFont; }
    TInkoryFontStock* FontStock() const { return FFontStock.get(); }
    const QFont& CurrentFont() const { return *FCurrentFont; }
    QPainter* Handle() const { return FHandle; }
    int DrawingCount() const { return FDrawingCount; }
    // The base font with the current style, for measuring text outside drawing.
    const QFont& StockFont() const { return FStockFont; }
    QImage& StockBitmap() { return FStockBitmap; }

private:
    void CopyMetrics();

    TColor FBackgroundColor = clWindow;
    TFontStyles FCalcExtentBaseStyle;
    int FCharHeight = 0;
    qreal FCharWidth = 0;
    TColor FColor = clWindowText;
    const QFont* FCurrentFont = nullptr;
    int FDrawingCount = 0;
    bool FFixedSizeFont = false;
    std::unique_ptr<TInkoryFontStock> FFontStock;
    QPainter* FHandle = nullptr;
    int FSaveHandle = 0;
    QImage FStockBitmap;
    QFont FStockFont;
    std::optional<TFontStyles> FStockStyle; // the style FStockFont carries; none after a new base font
};
