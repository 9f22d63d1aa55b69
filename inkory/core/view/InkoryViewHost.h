#pragma once

#include "platform/runtime/Font.h"

#include <QString>

#include <cstdint>
#include <vector>

class TInkoryCodeFolding;
class TInkoryHighlighter;
class TInkoryLeftMargin;
class TInkoryLines;
class TInkoryMinimap;
class TInkoryRightMargin;
class TInkoryRuler;
class TInkoryScroll;
class TInkoryTabs;
class TInkoryUnknownChars;
class TInkoryWordWrap;

// What the view model asks of the control that owns it: the buffer shown, the settings
// that shape rows, the measuring font (which the painters own) and the widget's
// geometry. Pixels are viewport pixels. User-interface thread only.
class TInkoryViewHost {
public:
    virtual TInkoryLines* Lines() const = 0;
    virtual TInkoryHighlighter* Highlighter() const = 0;
    virtual TInkoryCodeFolding* CodeFolding() const = 0;
    virtual TInkoryLeftMargin* LeftMargin() const = 0;
    virtual TInkoryMinimap* Minimap() const = 0;
    virtual TInkoryRightMargin* RightMargin() const = 0;
    virtual TInkoryRuler* Ruler() const = 0;
    virtual TInkoryTabs* Tabs() const = 0;
    virtual TInkoryUnknownChars* UnknownChars() const = 0;
    virtual TInkoryWordWrap* WordWrap() const = 0;
    virtual bool SimpleMode() const = 0;
    virtual int LineSpacing() const = 0;

    // Measuring in the text font: the style is switched for the runs that follow.
    virtual int MeasureCharHeight() const = 0;
    virtual qreal MeasureCharWidth() const = 0;
    virtual bool MeasureFixedSizeFont() const = 0;
    virtual void MeasureStyle(TFontStyles AStyles) = 0;
    // The same of the style switched to last (the base font's above).
    virtual bool MeasureStyleFixedSize() const = 0;
    virtual qreal MeasureStyleCharWidth() const = 0;
    // Pixel width of the first ACount characters of AText starting at 0-based view column AColumn.
    virtual qreal GetTokenWidth(
        const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const = 0;

    // Geometry
    virtual bool RowsVisible() const = 0; // a hidden control lays out one row per line
    virtual int PageWidth() const = 0; // text area width
    virtual int ViewportWidth() const = 0;
    virtual int LeftMarginWidth() const = 0; // everything left of the text
    virtual int HorizontalScrollPosition() const = 0;

    // Marks the line numbers (from 1) that collapsed fold ranges hide; one entry per line number.
    virtual void MarkCollapsedLines(std::vector<std::uint8_t>& AHidden) = 0;
    // Word-wrapped rows are left to lay out: the host calls LayOutRowsSlice when idle.
    virtual void RowsPending() = 0;

protected:
    virtual ~TInkoryViewHost() = default;
};
