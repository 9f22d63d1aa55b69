#pragma once

#include "inkory/core/util/InkoryMatchingPairTypes.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;
class TInkoryActiveLine;
class TInkoryCaret;
class TInkoryCodeFolding;
class TInkoryAllCodeFoldingRanges;
class TInkoryCodeFoldingRange;
class TInkoryInternalImage;
class TInkoryLeftMargin;
class TInkoryMarkList;
class TInkoryColors;
class TInkoryFonts;
class TInkoryHighlightLine;
class TInkoryHighlighter;
class TInkoryLines;
class TInkoryMatchingPairs;
class TInkoryMinimap;
class TInkoryPaintHelper;
class TInkoryRightMargin;
class TInkoryRuler;
class TInkorySearch;
class TInkorySearchBase;
class TInkoryScroll;
class TInkorySelection;
class TInkorySpecialChars;
class TInkorySyncEdit;
class TInkoryTabs;
class TInkoryUnknownChars;
class TInkoryViewModel;
class TInkoryWordWrap;
enum TInkoryUnderline : std::uint8_t;

// What the painters read from the control they draw: its settings objects, the view
// state of the frame, the view model's conversions and the host's paint events. The
// control implements it; the painters never see the control itself. Rows and columns
// count from 1, a text position's Char from 1 and Line from 0, a line number is the
// line index + 1; pixels are viewport pixels. User-interface thread only.
class TInkoryPaintSource {
public:
    // The objects the control owns (the buffer may be a chained control's).
    virtual TInkoryLines* Lines() const = 0;
    virtual TInkoryActiveLine* ActiveLine() const = 0;
    virtual TInkoryCaret* Caret() const = 0;
    virtual TInkoryColors* Colors() const = 0;
    virtual TInkoryFonts* Fonts() const = 0;
    virtual TInkoryHighlightLine* HighlightLine() const = 0;
    virtual TInkoryHighlighter* Highlighter() const = 0;
    virtual TInkoryMinimap* Minimap() const = 0;
    virtual TInkoryPaintHelper* PaintHelper() const = 0;
    virtual TInkoryRightMargin* RightMargin() const = 0;
    virtual TInkoryRuler* Ruler() const = 0;
    virtual TInkoryScroll* Scroll() const = 0;
    virtual TInkorySelection* Selection() const = 0;
    virtual TInkorySpecialChars* SpecialChars() const = 0;
    virtual TInkorySyncEdit* SyncEdit() const = 0;
    virtual TInkoryTabs* Tabs() const = 0;
    virtual TInkoryUnknownChars* UnknownChars() const = 0;
    virtual TInkoryMatchingPairs* MatchingPairs() const = 0;
    virtual TInkoryLeftMargin* LeftMargin() const = 0;
    virtual TInkoryCodeFolding* CodeFolding() const = 0;
    virtual TInkoryMarkList* Bookmarks() const = 0;
    virtual TInkoryMarkList* Marks() const = 0;
    virtual TInkoryWordWrap* WordWrap() const = 0;
    // The bookmark image strip, made on first use; the control frees it on rescaling.
    virtual const TInkoryInternalImage* BookmarkImages() = 0;
    virtual TInkorySearch* Search() const = 0;
    virtual TInkorySearchBase* SearchEngine() const = 0;
    // The pair found for the caret, which the rows highlight.
    virtual const TInkoryMatchingPair& MatchingPair() const = 0;

    // Settings
    virtual bool SimpleMode() const = 0;
    virtual int LineSpacing() const = 0;
    virtual bool AlwaysShowCaret() const = 0;
    virtual TInkoryOvertypeMode OvertypeMode() const = 0;
    virtual bool ShowsNullCharacters() const = 0;
    virtual bool ShowsControlCharacters() const = 0;
    virtual bool ShowsNonBreakingSpaceAsSpace() const = 0;
    virtual bool HasTrailingLineBreak() const = 0;

    // View state
    virtual int LeftMarginWidth() const = 0;
    virtual int HorizontalScrollPosition() const = 0;
    virtual int TopLine() const = 0;
    virtual int PageWidth() const = 0; // pixels of the text area
    virtual int VisibleLineCount() const = 0;
    virtual int LineNumbersCount() const = 0;
    virtual int LeftMarginCharWidth() const = 0; // pixels of a digit in the line-number font
    virtual TInkoryViewPosition ViewPosition() const = 0;
    // The selection's anchor and moving end as they stand (not sorted).
    virtual void UnsortedSelection(TInkoryTextPosition& AAnchor, TInkoryTextPosition& AEnd) const = 0;
    virtual const std::vector<TInkoryMultiCaret>& MultiCarets() const = 0;
    // The extra carets' blink phase, which the painter's blink timer drives.
    virtual bool MultiCaretsDrawn() const = 0;
    virtual void SetMultiCaretsDrawn(bool AValue) = 0;
    // Where an extra caret would be placed by the mouse; Row -1: none.
    virtual TInkoryViewPosition MultiEditPointer() const = 0;
    virtual bool Dragging() const = 0;
    // Whether UpdateCaret placed the caret, and where (its cell's corner plus the offset).
    virtual bool CaretPlaced() const = 0;
    virtual QPoint CaretPoint() const = 0;
    virtual QPoint CaretOffset() const = 0;
    virtual int RightMarginMovePosition() const = 0; // x while the right margin is dragged
    virtual int RulerMovePosition() const = 0;
    virtual bool IsMouseScrolling() const = 0;
    virtual QPoint MouseScrollingPoint() const = 0;
    virtual bool Destroying() const = 0;

    // The rows and the conversions between positions and pixels.
    virtual const TInkoryViewModel& ViewModel() const = 0;
    // The fold ranges by 1-based line number: the collapsable one starting there, the
    // one ending there (nullptr: none) and whether the line lies inside some range.
    virtual TInkoryCodeFoldingRange* GetCollapsableFoldRangeForLine(int ALine) const = 0;
    virtual TInkoryCodeFoldingRange* FoldRangeEndingAt(int ALine) const = 0;
    virtual bool FoldTreeLineAt(int ALine) const = 0;
    // Every fold range (the tree's root); nullptr before folding is set up.
    virtual TInkoryAllCodeFoldingRanges* AllCodeFoldingRanges() const = 0;
    // Whether a position is inside the range of a search in the selection.
    virtual bool IsPositionInSearchSelection(const TInkoryTextPosition& ATextPosition) const = 0;
    // Places the caret for the next frame and the input method.
    virtual void UpdateCaret() = 0;

    // The frame is drawn: the control keeps what it needs to compare the next one with.
    virtual void FramePainted(int ARowCount) = 0;

    // The host's events. ReportLoadingProgress answers false when nobody listens.
    virtual bool ReportLoadingProgress(bool& ACancelled) = 0;
    virtual bool HasPaintEvent() const = 0;
    virtual void DoPaintEvent(QPainter* ACanvas) = 0;
    virtual void DoAfterLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineIndex, bool AMinimap) = 0;
    virtual void DoCustomLineColors(int ALineIndex, bool& ACustom, TColor& AForeground, TColor& ABackground) = 0;
    virtual void DoCustomTokenAttribute(const QString& AText, int ALineIndex, int ACharIndex, TColor& AForeground,
        TColor& ABackground, TFontStyles& AStyles, TInkoryUnderline& AUnderline, TColor& AUnderlineColor)
        = 0;
    // The marks panel events: before and after the panel is painted (panel rectangle, first
    // and last row) and for each row's cell (with the row's line number).
    virtual void DoMarkPanelPaint(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AAfter) = 0;
    virtual bool HasMarkPanelLinePaint() const = 0;
    virtual void DoMarkPanelLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineNumber) = 0;
    virtual bool ReadOnly() const = 0;
    // Whether a misspelled word starts at the 0-based ACharIndex of the line, and how
    // to underline it.
    virtual bool SpellingErrorAt(int ALineIndex, int ACharIndex, TInkoryUnderline& AUnderline, TColor& AColor) = 0;

protected:
    virtual ~TInkoryPaintSource() = default;
};
