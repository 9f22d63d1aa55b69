/*
 * Lays lines of text out into pages and draws them on a printer or on a painter the caller
 * supplies. Text, font, tab settings and selection come from an editor control or from the
 * setters. InitPrint derives the pixel metrics, then CalcPages splits the lines into rows with
 * RowBreaks and notes the line and row at which each page begins. PrintPage later reads those
 * starts and PrintLine breaks each line again, so both passes must see the same metrics and
 * options. Layout setters clear FPagesCounted, which makes GetPageCount lay out afresh; SetWrap
 * recounts at once if a count exists.
 */
#include "inkory/addons/printing/InkoryPrint.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/printing/InkoryPrintFont.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/addons/printing/InkoryPrintStream.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QtMath>

#include <climits>

using namespace InkoryPrintStream;

namespace {

// RowBreaks tries these characters first and turns to the second set only when the first gives no
// break in a line that is too long.
const QString CBreakCharacters = QStringLiteral("\t ,-");
const QString CSecondBreakCharacters = QStringLiteral(").;");
const TFontStyles CWidestStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

std::unique_ptr<TFont> DefaultPrintFont()
{
    auto font = std::make_unique<TFont>();
    font->SetName(QStringLiteral("Courier New"));
    font->SetSize(10);
    font->SetColor(clBlack);
    return font;
}

} // namespace

TInkoryPrint::TInkoryPrint(QObject* AOwner)
    : QObject(AOwner)
    , FFont(DefaultPrintFont())
    , FFooter(std::make_unique<TInkoryPrintFooter>())
    , FHeader(std::make_unique<TInkoryPrintHeader>())
    , FMargins(std::make_unique<TInkoryPrintMargins>())
    , FPrinterInfo(std::make_unique<TInkoryPrinterInfo>())
    , FSelectionMode(smNormal)
{
    // The helper receives the address of FPrintFont, so the font is filled in before the helper is
    // built.
    FPrintFont = InkoryDeviceFont(*FFont);
    FPaintHelper = std::make_unique<TInkoryPaintHelper>(TFontStyles { fsBold }, &FPrintFont);
}

TInkoryPrint::~TInkoryPrint()
{
    // The highlighter may belong to the control, so the pointer is dropped before the control is
    // released.
    FHighlighter = nullptr;
    FEditor.reset();
}

// Properties

void TInkoryPrint::SetEditor(TCustomInkory* AValue)
{
    // Setting the same control again changes nothing: its text is not copied anew. Passing null
    // lets go of the control but keeps the lines, font and selection copied from it.
    if (AValue == FEditor.get())
        return;
    // The highlighter belongs to the control: it must not outlive it here.
    if (FEditor && FHighlighter == FEditor->Highlighter())
        SetHighlighter(nullptr);
    // FEditor takes the control over, so it leaves its QObject parent, which would otherwise
    // delete it too.
    if (AValue && AValue->parent())
        AValue->setParent(nullptr);
    FEditor.reset(AValue);
    if (!AValue)
        return;
    SetHighlighter(AValue->Highlighter());
    SetFont(AValue->Fonts()->Text());
    // The tab settings must be in place before CopyEditorLines, because SetLines expands tabs with
    // them.
    FTabWidth = AValue->Tabs()->Width();
    FColumns = AValue->Tabs()->Options().Contains(toColumns);
    CopyEditorLines();
    FSelectionAvailable = AValue->SelectionAvailable();
    FBlockBeginPosition = AValue->SelectionStartPosition();
    FBlockEndPosition = AValue->SelectionEndPosition();
    FSelectionMode = AValue->Selection()->Mode();
}

QPrinter* TInkoryPrint::Printer()
{
    // A printer set from outside comes first. Without one, a high-resolution printer is created on
    // first use and kept for later calls.
    if (FPrinter)
        return FPrinter;
    if (!FSystemPrinter)
        FSystemPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FSystemPrinter.get();
}

void TInkoryPrint::SetPrinter(QPrinter* AValue)
{
    FPrinter = AValue;
    FPrinterInfo->SetPrinter(AValue);
    FPagesCounted = false;
}

void TInkoryPrint::SetFont(TFont* AValue)
{
    FFont->Assign(AValue);
    FPagesCounted = false;
}

void TInkoryPrint::SetFooter(TInkoryPrintFooter* AValue)
{
    FFooter->Assign(AValue);
}

void TInkoryPrint::SetHeader(TInkoryPrintHeader* AValue)
{
    FHeader->Assign(AValue);
}

void TInkoryPrint::SetMargins(TInkoryPrintMargins* AValue)
{
    FMargins->Assign(AValue);
    FPagesCounted = false;
}

void TInkoryPrint::SetHighlighter(TInkoryHighlighter* AValue)
{
    FHighlighter = AValue;
    // The stored ranges came from the former highlighter and mean nothing to another one, so
    // CalcPages has to collect them again.
    FHighlighterRangesSet = false;
    FPagesCounted = false;
}

// The room kept for line numbers changes the row width: the pages are laid out anew.
void TInkoryPrint::SetLineNumbers(bool AValue)
{
    if (AValue != FLineNumbers)
        FPagesCounted = false;
    FLineNumbers = AValue;
}

void TInkoryPrint::SetLineNumbersInMargin(bool AValue)
{
    if (AValue != FLineNumbersInMargin)
        FPagesCounted = false;
    FLineNumbersInMargin = AValue;
}

void TInkoryPrint::SetSelectedOnly(bool AValue)
{
    if (AValue != FSelectedOnly)
        FPagesCounted = false;
    FSelectedOnly = AValue;
}

void TInkoryPrint::SetWrap(bool AValue)
{
    if (AValue == FWrap)
        return;
    FWrap = AValue;
    // CalcPages needs the metrics that InitPrint prepares, so a recount happens here only if a
    // layout already exists. Otherwise the next GetPageCount does the whole work. Header and
    // footer hold their own copy of the page count and are told the new one.
    if (FPagesCounted) {
        CalcPages();
        FHeader->SetNumberOfPages(FPageCount);
        FFooter->SetNumberOfPages(FPageCount);
    }
}

void TInkoryPrint::SetLines(const QStringList& ALines)
{
    // Tabs are expanded once, here, with the tab width of this moment; a tab that ConvertTabs
    // leaves in place becomes one space. Both the highlighter ranges and the page starts are
    // indexed by line, so new text invalidates them.
    FLines.clear();
    bool hasTabs = false;
    for (const QString& line : ALines)
        FLines.append(ConvertTabs(line, FTabWidth, hasTabs, FColumns).replace(u'\t', u' '));
    FHighlighterRangesSet = false;
    FPagesCounted = false;
}

void TInkoryPrint::CopyEditorLines()
{
    TInkoryLines* lines = FEditor->Lines();
    QStringList texts;
    texts.reserve(lines->Count());
    for (int i = 0; i < lines->Count(); ++i)
        texts.append(lines->TextLines(i));
    SetLines(texts);
}

// Layout

void TInkoryPrint::SetHighlighterRanges()
{
    // Entry i is the highlighter's state at the start of line i, reached by scanning the lines
    // before it in order. This lets PrintLineText begin at any line, for example inside a comment
    // opened pages earlier. There must be at least one line, which CalcPages checks before the
    // call.
    FLineRanges.assign(FLines.size(), nullptr);
    FHighlighter->ResetRange();
    FLineRanges[0] = FHighlighter->Range();
    for (int i = 1; i < FLines.size(); ++i) {
        FHighlighter->SetLine(FLines.at(i - 1));
        FHighlighter->NextToEndOfLine();
        FLineRanges[i] = FHighlighter->Range();
    }
    FHighlighterRangesSet = true;
}

int TInkoryPrint::MaxLineNumber() const
{
    // The highest number that can be printed, from which the margins work out the room for
    // numbers: 120 lines with an offset of 30 give 150, the same as FLineNumber + FLineOffset on
    // the last line.
    return int(FLines.size()) + FLineOffset;
}

int TInkoryPrint::TextWidth(const QString& AText) const
{
    // FMeasure is the metrics object InitPrint keeps for the many measurements of a layout; before
    // the first InitPrint a temporary one is made for each call. The result is rounded to whole
    // pixels.
    return qRound(FMeasure ? FMeasure->horizontalAdvance(AText) : QFontMetricsF(FMeasureFont).horizontalAdvance(AText));
}

void TInkoryPrint::UpdatePages(QPainter* ACanvas)
{
    // The painter is only borrowed: whoever calls this sets FCanvas back to null once the painter
    // is gone. The printer data is refreshed first because InitPrint reads the resolution from it.
    FCanvas = ACanvas;
    FPrinterInfo->UpdatePrinter();
    InitPrint();
}

void TInkoryPrint::InitPrint()
{
    FFontColor = FFont->Color();
    // Fonts keep their point size at the printer's resolution.
    const int pixelsPerInch = FPrinterInfo->YPixPerInch();
    FFont->SetPixelsPerInch(pixelsPerInch);
    FHeader->SetPixelsPerInch(pixelsPerInch);
    FFooter->SetPixelsPerInch(pixelsPerInch);
    FPrintFont = InkoryDeviceFont(*FFont);
    // Every width that decides wrapping is taken in the widest style.
    FMeasureFont = FontWithStyle(FPrintFont, CWidestStyle);
    if (FCanvas)
        FCanvas->setFont(FMeasureFont);
    // The metrics are built from FMeasureFont, so they are replaced whenever that font is.
    // TextWidth, and through it RowBreaks, depends on them.
    FMeasure.emplace(FMeasureFont);
    const QFontMetricsF& metrics = *FMeasure;
    FLineHeight = qMax(1, qCeil(metrics.height() + metrics.leading()));
    FAscent = QFontMetricsF(FPrintFont).ascent();
    // FPrintFont was replaced above, so the helper is given its base font and style again.
    FPaintHelper->SetBaseFont(&FPrintFont);
    FPaintHelper->SetBaseStyle(FontStyleOf(FPrintFont));
    // CalcPages reads the pixel margins, so they are set first, with the values for page 1. Header
    // and footer come after it because they need the finished page count.
    FMargins->InitPage(FCanvas, 1, FPrinterInfo.get(), FLineNumbers, FLineNumbersInMargin, MaxLineNumber());
    CalcPages();
    FHeader->InitPrint(FCanvas, FPageCount, FTitle, FMargins.get());
    FFooter->InitPrint(FCanvas, FPageCount, FTitle, FMargins.get());
}

int TInkoryPrint::FirstPrintedLine() const
{
    // The upper bound is the line count itself, not the last index: a selection that starts beyond
    // the text gives an empty run of lines, since LastPrintedLine is then smaller.
    return FSelectedOnly ? qBound(0, FBlockBeginPosition.Line, int(FLines.size())) : 0;
}

int TInkoryPrint::LastPrintedLine() const
{
    return FSelectedOnly ? qMin(FBlockEndPosition.Line, int(FLines.size()) - 1) : int(FLines.size()) - 1;
}

void TInkoryPrint::CalcPages()
{
    if (FHighlighter && FHighlighter->Loaded() && !FLines.isEmpty() && !FHighlighterRangesSet)
        SetHighlighterRanges();
    FPages.clear();
    // The row width is cut down to a whole number of "W" columns, one fewer than would fit. With
    // 1000 pixels between the margins and a "W" of 12, 1000 / 12 - 1 gives 82 columns, and
    // FMaxWidth becomes the width of 82 "W".
    FMaxWidth = FMargins->PixelRight() - FMargins->PixelLeft();
    const int w = qMax(1, TextWidth(QStringLiteral("W")));
    // Narrower than two characters would leave no column to wrap at: one stays.
    FMaxColumn = qMax(1, FMaxWidth / w - 1);
    FMaxWidth = TextWidth(QString(FMaxColumn, u'W'));
    const int first = FirstPrintedLine();
    // The first page is entered before any line is looked at, so even an empty text has one page.
    FPages.push_back({ first, 0 });
    FYPos = FMargins->PixelTop();
    for (int i = first; i <= LastPrintedLine(); ++i) {
        const int rows = 1 + int(RowBreaks(LineText(i)).size());
        // Each row is checked: a long wrapped line goes on over the page break.
        for (int row = 0; row < rows; ++row) {
            // With a top of 100, a bottom of 200 and rows 30 high, rows start at 100, 130 and 160;
            // the next would end at 220 and opens a new page. The second condition gives every
            // page at least one row: without it, a row taller than the page would leave an empty
            // page before it.
            if (FYPos + FLineHeight > FMargins->PixelBottom() && FYPos > FMargins->PixelTop()) {
                FPages.push_back({ i, row });
                FYPos = FMargins->PixelTop();
            }
            FYPos += FLineHeight;
        }
    }
    FPageCount = int(FPages.size());
    FPagesCounted = true;
}

// Fills AList with the offsets at which new rows begin, counting characters rather than pixels. A
// break falls after the break character, which stays at the end of its row. "alpha beta gamma"
// with 8 columns gives 6 and 11, so the rows are "alpha ", "beta " and "gamma". True with an empty
// list means the text has no more characters than columns; false means that no usable break was
// found.
bool TInkoryPrint::FindWrapPositions(
    const QString& AText, const QString& ABreakCharacters, std::vector<int>& AList, int AMaxColumn)
{
    const int length = int(AText.size());
    if (length <= AMaxColumn)
        return true;
    int last = 0;
    int candidate = 0; // none
    for (int i = 1; i <= length; ++i) {
        if (i - last > AMaxColumn && candidate > 0) {
            AList.push_back(candidate);
            last = candidate;
            if (length - last <= AMaxColumn || i == length)
                break;
            candidate = 0;
            continue;
        }
        const QChar c = AText.at(i - 1);
        if (c.unicode() <= 255 && ABreakCharacters.contains(c))
            candidate = i;
    }
    return !AList.empty();
}

// Returns the ascending offsets at which the second and later rows begin; empty means one row.
// CalcPages uses the size to count rows and PrintLine uses the offsets to draw, so the result must
// depend only on the text and on state that stays fixed between the two.
std::vector<int> TInkoryPrint::RowBreaks(const QString& AText) const
{
    if (!FWrap || TextWidth(AText) <= FMaxWidth)
        return {};
    std::vector<int> points;
    if (!FindWrapPositions(AText, CBreakCharacters, points, FMaxColumn)) {
        points.clear();
        if (!FindWrapPositions(AText, CSecondBreakCharacters, points, FMaxColumn)) {
            points.clear();
            // Without any break character the text is cut at fixed columns: 25 characters at 10
            // columns give 10 and 20. The strict comparison avoids an empty last row when the
            // length is an exact multiple.
            for (int k = FMaxColumn; k < AText.size(); k += FMaxColumn)
                points.push_back(k);
        }
    }
    // A run without break characters, or of characters wider than "W", can still be
    // wider than a row: it goes on in further rows instead of being cut off.
    const int length = int(AText.size());
    // The end of the text is added so that the last stretch is measured too. It is not a break and
    // is left out of the result below.
    points.push_back(length);
    std::vector<int> result;
    int start = 0;
    for (int end : points) {
        while (end - start > 1 && TextWidth(AText.mid(start, end - start)) > FMaxWidth) {
            // Binary search for the longest prefix that fits the row. The upper limit is one less
            // than the stretch, which is already known to be too wide, and the lower limit of 1
            // moves start forward on each pass even if a single character is wider than the row.
            int low = 1;
            int high = end - start - 1;
            while (low < high) {
                const int mid = (low + high + 1) / 2;
                if (TextWidth(AText.mid(start, mid)) <= FMaxWidth)
                    low = mid;
                else
                    high = mid - 1;
            }
            // A cut right after a high surrogate would tear a character in two, so the whole pair
            // moves to the next row.
            if (low > 1 && AText.at(start + low - 1).isHighSurrogate())
                --low;
            start += low;
            result.push_back(start);
        }
        if (end < length) {
            result.push_back(end);
            start = end;
        }
    }
    return result;
}

QString TInkoryPrint::LineText(int AIndex) const
{
    QString text = FLines.at(AIndex);
    if (!FSelectedOnly)
        return text;
    if (FSelectionMode == smColumn) {
        // A column selection may have been made from right to left, so the two columns are ordered
        // first. They count from 1 and the end is exclusive: 3 and 7 give mid(2, 4), the
        // characters 3 to 6.
        const int from = qMin(FBlockBeginPosition.Char, FBlockEndPosition.Char);
        const int to = qMax(FBlockBeginPosition.Char, FBlockEndPosition.Char);
        return text.mid(from - 1, to - from);
    }
    // The end is cut before the beginning because both positions count from the start of the full
    // line. For a selection within one line from 3 to 7, left(6) and then mid(2) leave the
    // characters 3 to 6; the other order would shift the end.
    if (AIndex == FBlockEndPosition.Line)
        text = text.left(qMax(0, FBlockEndPosition.Char - 1));
    if (AIndex == FBlockBeginPosition.Line)
        text = text.mid(qMax(0, FBlockBeginPosition.Char - 1));
    return text;
}

// Drawing

int TInkoryPrint::GetPageCount()
{
    if (FPagesCounted)
        return FPageCount;
    // Fonts are sized in printer pixels, so an image measures as the printer does.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&image);
    UpdatePages(&canvas);
    // The painter lives only in this call, so the pointer to it must not stay behind.
    FCanvas = nullptr;
    return FPageCount;
}

void TInkoryPrint::PrintToCanvas(QPainter* ACanvas, int APageNumber)
{
    FAbort = false;
    // With FPrinting false, a handler that aborts stops the page but leaves the printer alone, as
    // this page goes to the caller's painter.
    FPrinting = false;
    // Called for its effect, not its result: it prepares fonts, margins and page starts if they
    // are out of date.
    GetPageCount();
    FCanvas = ACanvas;
    PrintPage(APageNumber);
    FCanvas = nullptr;
}

void TInkoryPrint::DoPrintStatus(TInkoryPrintStatus AStatus, int APageNumber, bool& AAbort)
{
    // The flag, which is FAbort in the calls here, is cleared before the handler is asked, so
    // without a handler nothing is aborted.
    AAbort = false;
    if (OnPrintStatus)
        OnPrintStatus(this, AStatus, APageNumber, AAbort);
    if (AAbort && FPrinting)
        Printer()->abort();
}

void TInkoryPrint::PrintPage(int APageNumber)
{
    DoPrintStatus(psNewPage, APageNumber, FAbort);
    if (FAbort || !FCanvas)
        return;
    FCanvas->save();
    FCanvas->setBrush(TColorToQColor(FDefaultBackground));
    FCanvas->setFont(FMeasureFont);
    // The pixel margins are set for this page number before the header and the rows use them.
    FMargins->InitPage(FCanvas, APageNumber, FPrinterInfo.get(), FLineNumbers, FLineNumbersInMargin, MaxLineNumber());
    FHeader->Print(FCanvas, FPageOffset + APageNumber);
    // A page outside the layout has its header and footer only.
    if (APageNumber >= 1 && APageNumber <= FPageCount && !FLines.isEmpty()) {
        FYPos = FMargins->PixelTop();
        const TInkoryPageLine& page = FPages[APageNumber - 1];
        const bool hasNext = APageNumber < FPageCount;
        const TInkoryPageLine next = hasNext ? FPages[APageNumber] : TInkoryPageLine { LastPrintedLine() + 1, 0 };
        const int lastLine = next.FirstRow > 0 ? next.FirstLine : next.FirstLine - 1;
        for (int i = page.FirstLine; i <= qMin(lastLine, LastPrintedLine()); ++i) {
            const int firstRow = i == page.FirstLine ? page.FirstRow : 0;
            const int endRow = i == next.FirstLine && next.FirstRow > 0 ? next.FirstRow : INT_MAX;
            // PrintLine prints this number, and PrintLineText uses it to find the highlighter
            // state of the line, so it is set before the call.
            FLineNumber = i + 1;
            PrintLine(LineText(i), firstRow, endRow);
            if (OnPrintLine)
                OnPrintLine(this, FLineNumber, APageNumber);
        }
    }
    FFooter->Print(FCanvas, FPageOffset + APageNumber);
    FCanvas->restore();
}

void TInkoryPrint::PrintLine(const QString& AText, int AFirstRow, int AEndRow)
{
    const std::vector<int> breaks = RowBreaks(AText);
    // INT_MAX stands for "to the end of the line" and is brought down to the real row count, which
    // is one more than the number of breaks.
    AEndRow = qMin(AEndRow, int(breaks.size()) + 1);
    // The number stands at row 0 only, so a line continued from the page before does not repeat
    // it. It is drawn to end at the left margin.
    if (FLineNumbers && AFirstRow == 0) {
        FCanvas->save();
        FCanvas->setFont(FPrintFont);
        FCanvas->setPen(Qt::black);
        const QString number = QString::number(FLineNumber + FLineOffset) + QStringLiteral(": ");
        const qreal width = QFontMetricsF(FPrintFont).horizontalAdvance(number);
        FCanvas->drawText(QPointF(FMargins->PixelLeft() - width, FYPos + FAscent), number);
        FCanvas->restore();
    }
    PrintLineText(AText, breaks, AFirstRow, AEndRow);
    FYPos += (AEndRow - AFirstRow) * FLineHeight;
}

void TInkoryPrint::DrawPiece(const QString& APiece, qreal& X, int ARow, int AFirstRow)
{
    const qreal width = QFontMetricsF(FCanvas->font()).horizontalAdvance(APiece);
    // Rows that stand on an earlier page are not drawn, but X still advances, so the caller can
    // walk through the whole line in the same way.
    if (ARow >= AFirstRow)
        FCanvas->drawText(QPointF(X, FYPos + (ARow - AFirstRow) * FLineHeight + FAscent), APiece);
    X += width;
}

void TInkoryPrint::PrintLineText(const QString& AText, const std::vector<int>& ABreaks, int AFirstRow, int AEndRow)
{
    FPaintHelper->BeginDrawing(FCanvas);
    const qreal left = FMargins->PixelLeft();
    const qreal right = left + FMaxWidth;
    // The longest prefix of APiece that fits from X to the row's end (wrapping off only).
    const auto fitted = [this, right](const QString& APiece, qreal X) {
        QString piece = APiece;
        const QFontMetricsF metrics(FCanvas->font());
        while (!piece.isEmpty() && X + metrics.horizontalAdvance(piece) > right)
            piece.chop(1);
        return piece;
    };
    const bool highlighted = FHighlight && FHighlighter && FHighlighter->Loaded() && !FLines.isEmpty();
    if (highlighted) {
        // Highlighting resumes from the state stored for this line, or from the initial state if
        // there is none.
        TInkoryRange* range = FLineNumber - 1 < int(FLineRanges.size()) ? FLineRanges[FLineNumber - 1] : nullptr;
        if (range)
            FHighlighter->SetRange(range);
        else
            FHighlighter->ResetRange();
        FHighlighter->SetLine(AText);
        qreal x = left;
        int row = 0;
        size_t nextBreak = 0;
        bool ended = false;
        while (!FHighlighter->EndOfLine() && !ended) {
            TColor foreground = FFontColor;
            TFontStyles style = FontStyleOf(FPrintFont);
            if (TInkoryHighlighterAttribute* attribute = FHighlighter->TokenAttribute()) {
                style = attribute->FontStyles;
                // Without colors every token with an attribute is black; with them, a token whose
                // foreground is clNone takes the font's color.
                foreground = !FColors ? clBlack : attribute->Foreground == clNone ? FFontColor : attribute->Foreground;
            }
            FPaintHelper->SetStyle(style);
            FCanvas->setFont(FPaintHelper->CurrentFont());
            FCanvas->setPen(TColorToQColor(foreground));
            int position = FHighlighter->TokenPosition();
            const int end = position + FHighlighter->TokenLength();
            while (position < end) {
                // Each break at or before the current position starts a new row at the left edge.
                // A token across a break is drawn in parts: with a break at 6, a token covering 4
                // to 8 puts two characters in row 0 and three in row 1.
                while (nextBreak < ABreaks.size() && ABreaks[nextBreak] <= position) {
                    ++nextBreak;
                    ++row;
                    x = left;
                }
                const int pieceEnd = nextBreak < ABreaks.size() ? qMin(end, ABreaks[nextBreak]) : end;
                QString piece = AText.mid(position, pieceEnd - position);
                if (!FWrap) {
                    const QString shown = fitted(piece, x);
                    // With wrapping off, a shortened piece means the right edge is reached, so the
                    // rest of the line is dropped.
                    ended = shown.size() < piece.size();
                    piece = shown;
                }
                // Rows from here on belong to the next page, which scans the line again from its
                // start.
                if (row >= AEndRow) {
                    ended = true;
                    break;
                }
                DrawPiece(piece, x, row, AFirstRow);
                if (ended)
                    break;
                position = pieceEnd;
            }
            FHighlighter->Next();
        }
    } else {
        FPaintHelper->SetStyle(FontStyleOf(FPrintFont));
        FCanvas->setFont(FPrintFont);
        FCanvas->setPen(TColorToQColor(FFontColor));
        int start = 0;
        // The loop begins at row 0 even if the page starts further on, because each row's start is
        // the end of the one before; DrawPiece leaves out the earlier rows.
        for (size_t row = 0; row <= ABreaks.size() && int(row) < AEndRow; ++row) {
            const int end = row < ABreaks.size() ? ABreaks[row] : int(AText.size());
            qreal x = left;
            DrawPiece(fitted(AText.mid(start, end - start), x), x, int(row), AFirstRow);
            start = end;
        }
    }
    FPaintHelper->EndDrawing();
}

void TInkoryPrint::Print(int AStartPage, int AEndPage)
{
    if (FSelectedOnly && !FSelectionAvailable)
        return;
    QPrinter* printer = Printer();
    FPrinting = true;
    FAbort = false;
    printer->setDocName(!FDocumentTitle.isEmpty() ? FDocumentTitle : FTitle);
    QPainter canvas;
    if (!canvas.begin(printer)) {
        FPrinting = false;
        return;
    }
    DoPrintStatus(psBegin, AStartPage, FAbort);
    // The layout is always redone here, on the printer's own painter, so the page count used for
    // the limits below is current. A negative AEndPage means up to the last page.
    UpdatePages(&canvas);
    const int lastPage = AEndPage < 0 ? FPageCount : qMin(AEndPage, FPageCount);
    const int firstPage = qMax(1, AStartPage);
    // Copies are printed as whole sets, 1 2 3 1 2 3 for two copies of three pages. A new page is
    // requested between pages but not after the very last one, which would add a blank sheet: five
    // requests for those six pages.
    for (int copy = 1; copy <= FCopies && !FAbort; ++copy)
        for (int page = firstPage; page <= lastPage && !FAbort; ++page) {
            PrintPage(page);
            if (!FAbort && !(copy == FCopies && page == lastPage))
                printer->newPage();
        }
    if (!FAbort)
        DoPrintStatus(psEnd, lastPage, FAbort);
    // An aborted job was already ended by the printer.
    canvas.end();
    FCanvas = nullptr;
    FPrinting = false;
}

// The settings record

void TInkoryPrint::SaveToStream(QIODevice* AStream) const
{
    // The order and width of these fields are the format: LoadFromStream reads them back in the
    // same sequence, so a change here needs the same change there.
    FHeader->SaveToStream(AStream);
    FFooter->SaveToStream(AStream);
    FMargins->SaveToStream(AStream);
    WriteString(AStream, FTitle);
    WriteString(AStream, FDocumentTitle);
    WriteByte(AStream, FWrap);
    WriteByte(AStream, FHighlight);
    WriteByte(AStream, FColors);
    WriteByte(AStream, FLineNumbers);
    WriteInt32(AStream, FLineOffset);
    WriteInt32(AStream, FPageOffset);
}

void TInkoryPrint::LoadFromStream(QIODevice* AStream)
{
    // Read into copies first: a damaged record leaves the engine as it was.
    TInkoryPrintHeader header;
    // The copy starts from the current header, so a property that the record does not set keeps
    // its value.
    header.Assign(FHeader.get());
    header.LoadFromStream(AStream);
    TInkoryPrintFooter footer;
    footer.Assign(FFooter.get());
    footer.LoadFromStream(AStream);
    TInkoryPrintMargins margins;
    margins.LoadFromStream(AStream);
    const QString title = ReadString(AStream);
    const QString documentTitle = ReadString(AStream);
    const bool wrap = ReadByte(AStream) != 0;
    const bool highlight = ReadByte(AStream) != 0;
    const bool colors = ReadByte(AStream) != 0;
    const bool lineNumbers = ReadByte(AStream) != 0;
    const int lineOffset = ReadInt32(AStream);
    const int pageOffset = ReadInt32(AStream);
    FHeader->Assign(&header);
    FFooter->Assign(&footer);
    // This clears FPagesCounted, so SetWrap below only stores its flag and does not lay out pages
    // with half of the settings applied.
    SetMargins(&margins);
    FTitle = title;
    FDocumentTitle = documentTitle;
    SetWrap(wrap);
    FHighlight = highlight;
    FColors = colors;
    SetLineNumbers(lineNumbers);
    FLineOffset = lineOffset;
    FPageOffset = pageOffset;
    FPagesCounted = false;
}
