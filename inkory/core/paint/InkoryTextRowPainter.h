#pragma once

#include "inkory/addons/search/InkorySearchTypes.h"
#include "inkory/core/paint/InkoryLineCheckpoints.h"
#include "inkory/core/paint/InkoryPaintTypes.h"
#include "inkory/core/paint/InkoryShapedTextCache.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QAbstractScrollArea;
class QPainter;
class TInkoryPaintSource;
class TInkoryHighlighterAttribute;
struct TInkoryCollapsedRow;

// Draws the view rows of the text area: runs the highlighter over each visible line,
// gathers tokens that look alike into batches, and draws each batch with the
// selection split out, marks for spaces, tabs and control characters, and a fill to
// the end of the row. Rows outside the frame are never touched. One per control;
// user-interface thread only.
class TInkoryTextRowPainter {
public:
    TInkoryTextRowPainter(QAbstractScrollArea* AWidget, TInkoryPaintSource* ASource);
    Q_DISABLE_COPY(TInkoryTextRowPainter)

    // ARect: the text area (its left edge already moved by the horizontal scroll
    // position); rows AFirstRow..ALastRow (1-based view rows).
    void PaintTextLines(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AMinimap);
    qreal GetTokenWidth(const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const;
    // Bookmark and mark colour of a line (number from 1); clNone when none.
    TColor GetMarkBackgroundColor(int ALineNumber) const;
    // Forgets how far italic glyphs reach past their advance (after a font change).
    void ClearItalicCache() { FItalicOffsetCache.fill(0); }
    // Forgets where tokenizing a long line can resume (the rules or their looks changed).
    void ForgetCheckpoints() { FCheckpoints.Clear(); }
    const TInkoryLineCheckpoints& Checkpoints() const { return FCheckpoints; }

private:
    // A token as the highlighter and the custom events colour it.
    struct TToken {
        QString Text;
        int CharIndex = 0; // 0-based index of the first character in the line
        TColor Foreground = clNone;
        TColor Background = clNone;
        TFontStyles Style;
        TInkoryUnderline Underline = ulNone;
        TColor UnderlineColor = clNone;
        TColor Border = clNone;
        bool CustomColor = false;
    };
    // Consecutive tokens that look alike, drawn in one go.
    struct TBatch : TToken {
        TInkoryEmptySpace Kind = esNone;
        bool Overhang = false;
        bool RightToLeft = false;
        int Column = 0; // view column at its start
        int Count() const { return int(Text.size()); }
    };

    void PrepareSelection();
    void PaintRows(int AFirstRow, int ALastRow);
    void PaintLine(int ALineIndex, int& ARow, int AFirstRow, int ALastRow);
    void StartRow(int ALineIndex);
    // Whether line ALineIndex starts a shown collapsed range, and what its row shows.
    bool CollapsedRow(int ALineIndex, TInkoryCollapsedRow& ARow);
    void SetLineSelection(int ALineIndex, int ALineLength);
    void ResumeFromCheckpoint(const QString& AText, int& APosition);
    // Makes the checkpoints answer for the line being painted (FLineIndex), shown as AText.
    void UseCheckpoints(const QString& AText);
    void SkipHiddenCells(const QString& AText, int& APosition);
    bool SkipHiddenToken(TInkoryHighlighterAttribute* AAttribute, QStringView AText);
    void PrepareToken(TInkoryHighlighterAttribute* AAttribute, const QString& AText, int ACharIndex);
    void AddTokenToBuffer(TToken& AToken);
    void ApplyMatchingPairColors(TToken& AToken) const;
    int GetFirstVisibleSearchItemIndex(int ALineIndex) const;
    void AddTokenWithSearchResults(TToken& AToken);
    void PaintTokenBuffer(bool AFill);
    void PaintTokenText(const TBatch& ABatch, int AFrom, int ACount, QRectF& ARect, bool ASelected);
    void PaintBatchPart(const TBatch& ABatch, int AFrom, int ACount, qreal& ALeft, bool ASelected);
    void SetDrawingColors(bool ASelected, TColor AForeground, TColor ABackground);
    void FillRow(qreal ALeft, bool ALastBatchSelected);
    QColor RowColor() const; // the background of the row where no batch lies
    void FillRect(const QRectF& ARect, const QColor& AColor); // unless the row fill shows it
    TColor GetLineBackgroundColor() const;
    TColor MinimapRowBackground(TColor ABackground) const;
    void PaintSpaceDots(const QRectF& ARect, int ACount);
    void PaintTabArrows(const QRectF& ARect, int AColumn);
    void PaintControlCharacterNames(const QRectF& ARect, QChar AChar, int ACount);
    void PaintLineBreakGlyph(int ALineIndex, bool ASelected);
    void PaintUnderline(const QRectF& ARect, TInkoryUnderline AStyle, TColor AColor);
    qreal AbbreviationWidth(QChar AChar, int ACount, bool AFixedWidth) const;
    QString ShownText(const QString& AText) const;
    bool AnsiCanEncode(QChar AChar) const;
    bool IsSimilarTerm(const QString& AToken) const;
    TColor SpecialCharColor() const;

    QAbstractScrollArea* FWidget;
    TInkoryPaintSource* FSource;
    QPainter* FCanvas = nullptr;
    bool FMinimap = false;
    int FRowHeight = 0;
    qreal FAscent = 0;
    qreal FRightEdge = 0; // client x beyond which tokens are not processed
    QRect FTextRect;

    // Selection of the frame (text positions sorted) and of the current line.
    bool FSelectionAvailable = false;
    TInkoryTextPosition FSelectionBegin;
    TInkoryTextPosition FSelectionEnd;
    QString FSelectedText;
    QString FWordAtSelectionEnd;
    bool FLineSelected = false;
    bool FLinePartlySelected = false;
    int FLineSelectionStart = 0; // 1-based chars, end exclusive
    int FLineSelectionEnd = 0;

    // The current row.
    QRectF FRowRect;
    QRectF FEndOfLineRect;
    int FLineIndex = 0;
    int FRow = 0; // the view row being drawn
    bool FCaretLine = false;
    TColor FMarkColor = clNone;
    TColor FDefaultForeground = clNone;
    TColor FDefaultBackground = clNone;
    TColor FCurrentForeground = clNone;
    TColor FCurrentBackground = clNone;
    bool FCustomLineColors = false;
    TColor FCustomForeground = clNone;
    TColor FCustomBackground = clNone;
    // The colour the row was filled with before its batches (text area only): a batch or
    // the rest of the row in that colour needs no fill of its own.
    QColor FRowFill;
    bool FRowFilled = false;
    TColor FRowStartColor = clNone; // the paint helper's colour when the row began
    int FColumn = 0;
    TBatch FBatch;
    bool FBatchEmpty = true;
    bool FHasAttribute = false;
    qreal FLeft = 0; // where the next batch starts
    std::array<qreal, 16> FCellWidths {}; // per style bits, -1: not yet known this frame
    mutable std::vector<std::uint8_t> FAnsiKnown; // per character: 0 not asked, 1 held, 2 not held
    mutable int FAnsiCodePage = 0; // the code page FAnsiKnown answers for
    int FHiddenStyle = -1; // bits of the style last set for a scrolled-out token, -1: none
    int FLineLength = 0;
    // How far the last italic batch's ink reaches into the next cell (pixels + 1, 0: not
    // at all), and that reach per character code below 256 (0: not yet measured).
    std::uint8_t FItalicOffset = 0;
    std::array<std::uint8_t, 256> FItalicOffsetCache {};
    TInkoryLineCheckpoints FCheckpoints;
    TInkoryShapedTextCache FShapedText;
    // The highlight-line rules of one frame are one walk: it ends at a deadline, or once
    // rules gave up at their match limit on a few rows, so that a pathological pattern
    // cannot stall painting; the remaining rows are drawn without rule colours.
    static constexpr int HighlightLineBudgetMs = 50;
    static constexpr int HighlightLineLimitHits = 3;
    TInkorySearchWalk FHighlightLineWalk;
    int FHighlightLineLimitHits = 0;
    bool FCheckpointsActive = false; // the points answer for the line being drawn
    // On a collapsed row the pair's close token is shown after the two dots.
    bool FPairCloseMoved = false;
    TInkoryTextPosition FPairClose;
};
