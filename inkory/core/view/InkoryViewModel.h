#pragma once

#include "inkory/core/util/InkoryTypes.h"
#include "inkory/core/view/InkoryLineResumePoints.h"
#include "inkory/core/view/InkoryTabExpansion.h"
#include "inkory/core/view/InkoryViewTypes.h"
#include "platform/runtime/Font.h"

#include <QPoint>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

class TInkoryLines;
class TInkoryViewHost;

// The rows a control shows (hidden fold lines left out, long lines wrapped) and the
// conversions text position <-> view position <-> pixels, for the control and its painters.
//
// Rows and view columns count from 1, text characters from 1, lines from 0; a line number
// is the line index + 1. A view column counts expanded columns (a tab takes the columns
// up to its tab stop) from the start of the row. The row tables are a cache of the buffer:
// queries rebuild them on demand, which changes nothing a caller can see, so they are const.
// User-interface thread only.
class TInkoryViewModel {
public:
    explicit TInkoryViewModel(TInkoryViewHost* AHost);
    Q_DISABLE_COPY(TInkoryViewModel)

    // Row tables
    void CreateLineNumbersCache(bool AReset) const; // AReset false: only when marked stale
    void ResetRows() { FLineNumbers.ResetCache = true; }
    // Word wrap over a big text lays out the rows a query needs (those on screen, the
    // caret's) at once and the rest from the start on, slice by slice: until then the lines
    // past the laid-out ones count one row each in LineNumbers().Count, which grows as their
    // rows become known. Every query that names a row or a line lays out the rows up to it
    // first, so the answers are always those of a complete layout.
    bool RowsComplete() const { return FWrapLines >= FWrapLineCount; }
    // Lays out more rows for about ABudgetMs milliseconds; answers RowsComplete().
    bool LayOutRowsSlice(int ABudgetMs) const;
    void LayOutRowsUpTo(int ARow) const; // the rows up to ARow (or all there are)
    // The line number of a row as things stand, without laying out any rows: a row past
    // the laid-out ones counts as one whole line.
    int LaidOutRowLine(int ARow) const;
    TInkoryLineNumbers& LineNumbers() { return FLineNumbers; }
    const TInkoryLineNumbers& LineNumbers() const { return FLineNumbers; }
    const TInkoryWordWrapLine& WordWrapLine() const { return FWordWrapLine; }
    int RowToLine(int ARow) const; // the line number shown on a row
    int LineToRow(int ALineNumber) const; // the first row that shows a line number
    int FirstRowOfLine(int ARow) const;
    int RowCharStart(int ARow) const; // characters of the line before the row, from 0
    int GetCompareLineNumberOffsetCache(int ALine) const;

    // Conversions
    TInkoryViewPosition TextToViewPosition(const TInkoryTextPosition& ATextPosition) const;
    TInkoryTextPosition ViewToTextPosition(const TInkoryViewPosition& AViewPosition) const;
    // The top-left corner of a cell; ALineText: the text to measure instead of the line's.
    QPoint ViewPositionToPixels(const TInkoryViewPosition& AViewPosition, const QString* ALineText = nullptr) const;
    TInkoryViewPosition PixelsToViewPosition(int X, int ARow, const QString* ALineText = nullptr) const;
    TInkoryTextPosition PixelsToTextPosition(int X, int Y) const;
    int YToRow(int Y) const;
    int ColumnsInRow(int ARow, const QString* AText = nullptr) const;
    int RulerTop() const;

    // Measures and the view caches of the settings
    int LineHeight() const;
    qreal CharWidth() const;
    bool WordWrapActive() const;
    bool IsWordBreakChar(QChar AChar) const;
    int ExpandedAdvance(QChar AChar, int AColumn) const; // AColumn from 0
    int ExpandedLength(QStringView AText, int AColumn) const;
    bool TabColumns() const; // tabs stop at multiples of the tab width
    // The longest line in this view's expanded columns.
    int LengthOfLongestLine() const;
    // False while asking LengthOfLongestLine would measure every line.
    bool LongestLineKnown() const;
    // Characters above this code are shown as unknown (0: none).
    std::uint8_t UnknownCharHigh() const;
    // The measuring font changed style behind the view model's back.
    void ForgetMeasureStyle() const { FMeasureStyleSet = false; }

    // What the view model hears of the buffer it shows (line indexes from 0); ForgetLines
    // when the control shows another buffer or the whole text was replaced.
    void LinesPutted(int AIndex, int ACount) { FTabExpansion.LinesPutted(*Lines(), AIndex, ACount); }
    void LinesInserted(int AIndex, int ACount) { FTabExpansion.LinesInserted(*Lines(), AIndex, ACount); }
    void LinesDeleted(int AIndex, int ACount) { FTabExpansion.LinesDeleted(AIndex, ACount); }
    void ForgetLines()
    {
        FTabExpansion.Forget();
        FResumePoints.Forget();
    }
    // Something that decides how a line is tokenized or measured changed (a highlighter,
    // the fonts, lines above moved): the places kept in a long line are dropped.
    void ForgetResumePoints() const { FResumePoints.Forget(); }

private:
    // A run of a line measured in one style; Start counts from 0.
    struct TViewToken {
        int Start;
        int Length;
        TFontStyles Styles;
        bool RightToLeft;
    };
    using TViewTokenVisitor = std::function<bool(const TViewToken&)>; // false stops
    using TResumePoint = TInkoryLineResumePoints::TPoint;
    // AFrom: a resume point of the line to start at instead of its start.
    void ForEachViewToken(
        int ALine, const QString& AText, const TViewTokenVisitor& AVisitor, const TResumePoint* AFrom = nullptr) const;
    // True when the resume points answer for ALine (from 0) and AText is its own long text.
    bool UseResumePoints(int ALine, const QString& AText) const;
    // Walks the long line from its last resume point, noting points, until APassed
    // (character, column and width at a token's start, from 0) holds.
    void FillResumePoints(int ALine, const QString& AText, const std::function<bool(int, int, qreal)>& APassed) const;
    // The same for a line without a highlighter, from character AChar at AColumn and AWidth.
    void FillPlainResumePoints(const QString& AText, const std::function<bool(int, int, qreal)>& APassed, int AChar,
        int AColumn, qreal AWidth) const;
    void SetMeasureStyle(TFontStyles AStyles) const;
    qreal MeasureRun(const QString& AText, int AStart, int ACount, int AColumn, bool ARightToLeft) const;
    qreal WordWrapWidth() const; // pixels
    void AddWrapRow(int ALineNumber, int& ARows, int ALength, int AViewLength, int AWidth) const;
    void AddWrappedRows(int ALineNumber, int& ARows) const;
    // Lays out the rows of the next lines while AMore() holds; stops at the last line.
    template <typename F> void LayOutRowsWhile(F AMore) const;
    void LayOutLinesUpTo(int ALineNumber) const;
    int FittingPrefix(const QString& AText, int AStart, int ALength, int AColumn, qreal ARoom, bool AForceOne) const;
    // ALine (from 0): the line AText is, so that a long one resumes from its points.
    int CharOfExpandedColumn(int ALine, const QString& AText, int AColumn) const;
    int ExpandedColumnOfChar(int ALine, const QString& AText, int AChar) const;
    qreal RowPrefixWidth(int ARow, int ALineNumber, const QString& AText, int AColumn) const;
    const TInkoryLines* Lines() const;

    TInkoryViewHost* FHost;
    mutable std::vector<int> FCompareLineNumberOffsetCache;
    mutable TInkoryLineNumbers FLineNumbers;
    // The laid-out part of a word-wrapped table: its lines (line numbers 1 .. FWrapLines)
    // and their rows (1 .. FWrapRows); FWrapLineCount lines in all. Without word wrap, or
    // once every row is known, FWrapLines == FWrapLineCount and FWrapRows == Count.
    mutable int FWrapLines = 0;
    mutable int FWrapRows = 0;
    mutable int FWrapLineCount = 0;
    mutable TFontStyles FMeasureStyle;
    mutable bool FMeasureStyleSet = false;
    mutable TInkoryWordWrapLine FWordWrapLine;
    mutable TInkoryTabExpansion FTabExpansion;
    mutable TInkoryLineResumePoints FResumePoints;
};
