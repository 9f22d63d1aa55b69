#pragma once

// Enumerations and sets of the control's option objects. Member order is the stored
// ordinal order (sets are stored as bits by ordinal): never reorder.

#include "inkory/core/util/InkoryTypes.h" // TNotifyEvent
#include "platform/runtime/Set.h"

#include <cstdint>
#include <functional>

// Caret
enum TInkoryCaretStyle : std::uint8_t {
    csVerticalLine,
    csThinVerticalLine,
    csHorizontalLine,
    csThinHorizontalLine,
    csHalfBlock,
    csBlock
};
enum TInkoryCaretOption : std::uint8_t { coRightMouseClickMove };
using TInkoryCaretOptions = TSet<TInkoryCaretOption, 8>;
enum TInkoryCaretMultiEditOption : std::uint8_t { meoShowActiveLine, meoShowGhost };
using TInkoryCaretMultiEditOptions = TSet<TInkoryCaretMultiEditOption, 8>;

// Code folding
enum TInkoryCodeFoldingOption : std::uint8_t {
    cfoAutoPadding,
    cfoAutoWidth,
    cfoFoldMultilineComments,
    cfoHighlightFoldingLine,
    cfoHighlightMatchingPair,
    cfoShowCollapsedLine,
    cfoShowTreeLine,
    cfoShowCollapseMarkAtTheEnd,
    cfoExpandByHintClick
};
using TInkoryCodeFoldingOptions = TSet<TInkoryCodeFoldingOption, 16>;
enum TInkoryCodeFoldingMarkStyle : std::uint8_t { msCircle, msSquare, msTriangle };
enum TInkoryCodeFoldingGuideLineStyle : std::uint8_t { lsDash, lsDot, lsSolid };
enum TInkoryCodeFoldingGuideLineOption : std::uint8_t {
    cfgHideAtFirstColumn,
    cfgHideOverText,
    cgfHideInActiveRow,
    cfgHighlightIndentGuides
};
using TInkoryCodeFoldingGuideLineOptions = TSet<TInkoryCodeFoldingGuideLineOption, 8>;
enum TInkoryCodeFoldingHintIndicatorMarkStyle : std::uint8_t { imsThreeDots, imsTriangle };
enum TInkoryCodeFoldingHintIndicatorOption : std::uint8_t { hioShowBorder, hioShowMark };
using TInkoryCodeFoldingHintIndicatorOptions = TSet<TInkoryCodeFoldingHintIndicatorOption, 8>;
enum TInkoryCodeFoldingChanges : std::uint8_t { fcRefresh, fcVisible };
// Code-folding changes carry a change code and no sender.
using TInkoryCodeFoldingChangeEvent = std::function<void(TInkoryCodeFoldingChanges)>;

// Left margin
enum TInkoryLeftMarginBorderStyle : std::uint8_t { mbsNone, mbsMiddle, mbsRight };
enum TInkoryLeftMarginLineNumberOption : std::uint8_t { lnoIntens, lnoLeadingZeros, lnoAfterLastLine, lnoCompareMode };
using TInkoryLeftMarginLineNumberOptions = TSet<TInkoryLeftMarginLineNumberOption, 8>;
enum TInkoryLeftMarginLineStateAlign : std::uint8_t { lsLeft, lsRight };
enum TInkoryLeftMarginBookmarkPanelOption : std::uint8_t {
    bpoToggleBookmarkByClick,
    bpoToggleMarkByClick,
    bpoShowBookmarkColorsPopup
};
using TInkoryLeftMarginBookmarkPanelOptions = TSet<TInkoryLeftMarginBookmarkPanelOption, 8>;

// Minimap, ruler, right margin, scrolling
enum TInkoryMinimapAlign : std::uint8_t { maLeft, maRight };
enum TInkoryMinimapOption : std::uint8_t {
    moMinimapDragsScrollBar,
    moShowBookmarks,
    moShowSearchResults,
    moShowSelection,
    moShowSpecialChars
};
using TInkoryMinimapOptions = TSet<TInkoryMinimapOption, 8>;
enum TInkoryMinimapIndicatorOption : std::uint8_t { ioInvertBlending, ioShowBorder, ioUseBlending };
using TInkoryMinimapIndicatorOptions = TSet<TInkoryMinimapIndicatorOption, 8>;
enum TInkoryRulerOption : std::uint8_t { roShowGuideLine, roShowSelection };
using TInkoryRulerOptions = TSet<TInkoryRulerOption, 8>;
enum TInkoryRightMarginOption : std::uint8_t { rmoAutoLineBreak, rmoMouseMove, rmoShowMovingHint };
using TInkoryRightMarginOptions = TSet<TInkoryRightMarginOption, 8>;
enum TInkoryScrollOption : std::uint8_t {
    soAutoDisableScrollButtons,
    soHalfPage,
    soHintFollows,
    soPastEndOfFileMarker,
    soPastEndOfLine,
    soShowVerticalScrollHint,
    soWheelClickMove
};
using TInkoryScrollOptions = TSet<TInkoryScrollOption, 8>;
enum TInkoryScrollHintFormat : std::uint8_t { shfTopLineOnly, shfTopToBottom };

// Selection, special characters, tabs, word wrap
enum TInkorySelectionMode : std::uint8_t { smColumn, smNormal };
enum TInkorySelectionOption : std::uint8_t {
    soALTSetsColumnMode,
    soExpandPrefix,
    soExpandRealNumbers,
    soHighlightSimilarTerms,
    soTermsCaseSensitive,
    soToEndOfLine,
    soTripleClickRowSelect,
    soAutoCopyToClipboard
};
using TInkorySelectionOptions = TSet<TInkorySelectionOption, 8>;
enum TInkorySpecialCharsOption : std::uint8_t { scoTextColor, scoMiddleColor, scoShowOnlyInSelection };
using TInkorySpecialCharsOptions = TSet<TInkorySpecialCharsOption, 8>;
enum TInkorySpecialCharsStyle : std::uint8_t { scsDot, scsSolid };
enum TInkorySpecialCharsLineBreakStyle : std::uint8_t { eolArrow, eolCRLF, eolEnter, eolPilcrow };
enum TInkoryTabOption : std::uint8_t { toColumns, toPreviousLineIndent, toSelectedBlockIndent, toTabsToSpaces };
using TInkoryTabOptions = TSet<TInkoryTabOption, 8>;
enum TInkoryWordWrapWidth : std::uint8_t { wwwPage, wwwRightMargin };

// Sync edit, matching pairs, undo, highlight lines
enum TInkorySyncEditOption : std::uint8_t { seCaseSensitive };
using TInkorySyncEditOptions = TSet<TInkorySyncEditOption, 8>;
enum TInkoryMatchingPairOption : std::uint8_t {
    mpoHighlightAfterToken,
    mpoHighlightUnmatched,
    mpoUnderline,
    mpoUseMatchedColor
};
using TInkoryMatchingPairOptions = TSet<TInkoryMatchingPairOption, 8>;
enum TInkoryUndoOption : std::uint8_t { uoGroupUndo, uoUndoAfterSave };
using TInkoryUndoOptions = TSet<TInkoryUndoOption, 8>;
enum TInkoryHighlightLineItemOption : std::uint8_t { hlIgnoreCase, hlMultiline, hlDeleteOnHighlighterLoad };
using TInkoryHighlightLineItemOptions = TSet<TInkoryHighlightLineItemOption, 8>;

// Fires a change event with its sender when a handler is assigned.
inline void NotifyChange(const TNotifyEvent& AEvent, QObject* ASender)
{
    if (AEvent)
        AEvent(ASender);
}

// Stores AValue in AField when it differs; true when it did (the caller then notifies).
template <typename T> bool StoreChanged(T& AField, const T& AValue)
{
    if (AField == AValue)
        return false;
    AField = AValue;
    return true;
}

// The two rescaling rules of the option objects, from density ADivider to AMultiplier.
// Plain sizes: MulDiv. Bitmap-bound sizes: by the whole-number factor
// AMultiplier div ADivider; to a lower density by the whole-number inverse factor, so
// that a size doubled on the way up is halved on the way back. A non-positive density
// leaves the value alone.
int ScalePlain(int AValue, int AMultiplier, int ADivider);
int ScaleWhole(int AValue, int AMultiplier, int ADivider);
