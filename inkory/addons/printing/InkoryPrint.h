#pragma once

#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"

#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPainter;
class QPrinter;
class TCustomInkory;
class TFont;
class TInkoryHighlighter;
class TInkoryPaintHelper;
class TInkoryPrintFooter;
class TInkoryPrintHeader;
class TInkoryPrintMargins;
class TInkoryPrinterInfo;
class TInkoryRange;
enum TInkorySelectionMode : std::uint8_t;

enum TInkoryPrintStatus : std::uint8_t { psBegin, psNewPage, psEnd };
// page number without PageOffset; set AAbort to stop
using TInkoryPrintStatusEvent = std::function<void(QObject*, TInkoryPrintStatus, int, bool&)>;
using TInkoryPrintLineEvent = std::function<void(QObject*, int, int)>; // line number (from 1), page number

// Where a page starts: a line of the engine's list (from 0) and the wrapped row of that
// line (from 0), since a long wrapped line may continue on the next page.
struct TInkoryPageLine {
    int FirstLine = 0;
    int FirstRow = 0;
};

// Lays the text of an editor control out on pages and draws them on a printer or on any
// canvas: line numbers, word wrap at break characters, highlighting in black or colour,
// header and footer, margins, page ranges and copies. All layout is in printer pixels
// (PrinterInfo); fonts are sized for the printer's resolution, so the preview draws the
// same pages through a scaling transform. User-interface thread only.
class TInkoryPrint : public QObject {
    Q_OBJECT
public:
    explicit TInkoryPrint(QObject* AOwner = nullptr);
    ~TInkoryPrint() override;

    // Lays the pages out on ACanvas after reading the printer anew.
    void UpdatePages(QPainter* ACanvas);
    // Counts the pages when they are not current.
    int GetPageCount();
    int PageCount() { return GetPageCount(); }
    // Draws one page (from 1) on a canvas of the kind UpdatePages laid the pages out on.
    void PrintToCanvas(QPainter* ACanvas, int APageNumber);
    // Prints pages AStartPage to AEndPage (negative: the last page) Copies times,
    // collated, on Printer().
    void Print(int AStartPage = 1, int AEndPage = -1);
    virtual void DoPrintStatus(TInkoryPrintStatus AStatus, int APageNumber, bool& AAbort);

    // The settings record (sections, margins, titles and switches).
    void SaveToStream(QIODevice* AStream) const;
    void LoadFromStream(QIODevice* AStream);

    // Wrap points of AText: after each 1-based character position in AList. True when at
    // least one was found (and for a text that needs none).
    static bool FindWrapPositions(
        const QString& AText, const QString& ABreakCharacters, std::vector<int>& AList, int AMaxColumn);

    // The engine takes ownership of the control (which loses its Qt parent) and frees the
    // one held before.
    TCustomInkory* Editor() const { return FEditor.get(); }
    void SetEditor(TCustomInkory* AValue);
    // Not owned. nullptr: a printer of the system (and the fallback sheet for layout
    // when the system has none).
    QPrinter* Printer();
    void SetPrinter(QPrinter* AValue);

    TColor Color() const { return FDefaultBackground; }
    void SetColor(TColor AValue) { FDefaultBackground = AValue; }
    bool Colors() const { return FColors; }
    void SetColors(bool AValue) { FColors = AValue; }
    int Copies() const { return FCopies; }
    void SetCopies(int AValue) { FCopies = qMax(1, AValue); }
    const QString& DocumentTitle() const { return FDocumentTitle; }
    void SetDocumentTitle(const QString& AValue) { FDocumentTitle = AValue; }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* AValue);
    TInkoryPrintFooter* Footer() const { return FFooter.get(); }
    void SetFooter(TInkoryPrintFooter* AValue);
    TInkoryPrintHeader* Header() const { return FHeader.get(); }
    void SetHeader(TInkoryPrintHeader* AValue);
    bool Highlight() const { return FHighlight; }
    void SetHighlight(bool AValue) { FHighlight = AValue; }
    TInkoryHighlighter* Highlighter() const { return FHighlighter; }
    void SetHighlighter(TInkoryHighlighter* AValue);
    bool LineNumbers() const { return FLineNumbers; }
    void SetLineNumbers(bool AValue);
    bool LineNumbersInMargin() const { return FLineNumbersInMargin; }
    void SetLineNumbersInMargin(bool AValue);
    int LineOffset() const { return FLineOffset; }
    void SetLineOffset(int AValue) { FLineOffset = AValue; }
    TInkoryPrintMargins* Margins() const { return FMargins.get(); }
    void SetMargins(TInkoryPrintMargins* AValue);
    int PageOffset() const { return FPageOffset; }
    void SetPageOffset(int AValue) { FPageOffset = AValue; }
    TInkoryPrinterInfo* PrinterInfo() const { return FPrinterInfo.get(); }
    bool SelectedOnly() const { return FSelectedOnly; }
    void SetSelectedOnly(bool AValue);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool AValue);

    // The text to print, tabs expanded; replaces what an editor gave.
    void SetLines(const QStringList& ALines);
    const QStringList& Lines() const { return FLines; }

    // The layout of the last count: pixels per row, characters and pixels of a full row,
    // and where each page starts.
    int LineHeight() const { return FLineHeight; }
    int MaxColumn() const { return FMaxColumn; }
    int MaxWidth() const { return FMaxWidth; }
    const std::vector<TInkoryPageLine>& Pages() const { return FPages; }
    // Where the rows of a line's printed text start (0-based, first row excluded).
    std::vector<int> RowBreaks(const QString& AText) const;

    TInkoryPrintLineEvent OnPrintLine;
    TInkoryPrintStatusEvent OnPrintStatus;

private:
    void CopyEditorLines();
    void SetHighlighterRanges();
    void InitPrint();
    void CalcPages();
    void PrintPage(int APageNumber);
    void PrintLine(const QString& AText, int AFirstRow, int AEndRow);
    void PrintLineText(const QString& AText, const std::vector<int>& ABreaks, int AFirstRow, int AEndRow);
    void DrawPiece(const QString& APiece, qreal& X, int ARow, int AFirstRow);
    QString LineText(int AIndex) const; // the printed part of a line
    int FirstPrintedLine() const;
    int LastPrintedLine() const;
    int TextWidth(const QString& AText) const; // in the widest style, printer pixels
    int MaxLineNumber() const;

    bool FAbort = false;
    TInkoryTextPosition FBlockBeginPosition;
    TInkoryTextPosition FBlockEndPosition;
    QPainter* FCanvas = nullptr;
    bool FColors = false;
    bool FColumns = false;
    int FCopies = 1;
    TColor FDefaultBackground = clWhite;
    QString FDocumentTitle;
    std::unique_ptr<TCustomInkory> FEditor;
    std::unique_ptr<TFont> FFont;
    TColor FFontColor = clBlack;
    std::unique_ptr<TInkoryPrintFooter> FFooter;
    std::unique_ptr<TInkoryPrintHeader> FHeader;
    bool FHighlight = true;
    TInkoryHighlighter* FHighlighter = nullptr;
    bool FHighlighterRangesSet = false;
    int FLineHeight = 0;
    int FLineNumber = 0;
    bool FLineNumbers = false;
    bool FLineNumbersInMargin = false;
    int FLineOffset = 0;
    QStringList FLines;
    std::vector<TInkoryRange*> FLineRanges; // the highlighter state at each line's start
    std::unique_ptr<TInkoryPrintMargins> FMargins;
    int FMaxColumn = 0;
    int FMaxWidth = 0;
    QFont FMeasureFont; // the print font in every style at once: the widest text
    std::optional<QFontMetricsF> FMeasure; // of FMeasureFont, made once per layout
    std::unique_ptr<TInkoryPaintHelper> FPaintHelper;
    int FPageCount = 0;
    int FPageOffset = 0;
    std::vector<TInkoryPageLine> FPages;
    bool FPagesCounted = false;
    QFont FPrintFont; // the print font at the printer's resolution
    QPrinter* FPrinter = nullptr;
    std::unique_ptr<QPrinter> FSystemPrinter;
    std::unique_ptr<TInkoryPrinterInfo> FPrinterInfo;
    bool FPrinting = false;
    qreal FAscent = 0;
    bool FSelectionAvailable = false;
    bool FSelectedOnly = false;
    TInkorySelectionMode FSelectionMode;
    int FTabWidth = 8;
    QString FTitle;
    bool FWrap = true;
    int FYPos = 0;
};
