#pragma once

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

#include <QChar>

// clang-format off
#define INKORY_CODE_FOLDING_GUIDE_LINES_FIELDS(X) \
    X(Plain, Copied, TInkoryCodeFoldingGuideLineStyle, HighlightStyle, lsDash) \
    X(Plain, Copied, TInkoryCodeFoldingGuideLineOptions, Options, cfgHideOverText) \
    X(Plain, Copied, int, Padding, 3) \
    X(Plain, Copied, TInkoryCodeFoldingGuideLineStyle, Style, lsDash) \
    X(Plain, Copied, bool, Visible, true)
// clang-format on

// Indent guide lines. No change event: the control reads them at its next paint.
class TInkoryCodeFoldingGuideLines : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingGuideLines(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all five settings, no notification
    void ChangeScale(int AMultiplier, int ADivider); // Padding by MulDiv

    INKORY_OPTION_ACCESSORS(INKORY_CODE_FOLDING_GUIDE_LINES_FIELDS)
    void SetOption(TInkoryCodeFoldingGuideLineOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

private:
    INKORY_OPTION_FIELDS(TInkoryCodeFoldingGuideLines, INKORY_CODE_FOLDING_GUIDE_LINES_FIELDS)
};

// clang-format off
#define INKORY_CODE_FOLDING_HINT_INDICATOR_PADDING_FIELDS(X) \
    X(Plain, Copied, int, Left, 0) \
    X(Plain, Copied, int, Top, 1) \
    X(Plain, Copied, int, Right, 0) \
    X(Plain, Copied, int, Bottom, 1)
// clang-format on

// Inner margins of the hint indicator box, in pixels.
class TInkoryCodeFoldingHintIndicatorPadding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHintIndicatorPadding(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CODE_FOLDING_HINT_INDICATOR_PADDING_FIELDS)

private:
    INKORY_OPTION_FIELDS(TInkoryCodeFoldingHintIndicatorPadding, INKORY_CODE_FOLDING_HINT_INDICATOR_PADDING_FIELDS)
};

// clang-format off
#define INKORY_CODE_FOLDING_HINT_INDICATOR_FIELDS(X) \
    X(Plain, Copied, bool, Visible, true) \
    X(Plain, Copied, TInkoryCodeFoldingHintIndicatorMarkStyle, MarkStyle, imsThreeDots) \
    X(Plain, Copied, int, Width, 26) \
    X(Owned, Copied, TInkoryGlyph, Glyph) \
    X(OwnedReadOnly, Copied, TInkoryCodeFoldingHintIndicatorPadding, Padding) \
    X(Plain, Kept, TInkoryCodeFoldingHintIndicatorOptions, Options, hioShowBorder, hioShowMark)
// clang-format on

// The small box painted after the text of a collapsed line. Plain stores.
class TInkoryCodeFoldingHintIndicator : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHintIndicator(QObject* AOwner = nullptr);
    ~TInkoryCodeFoldingHintIndicator() override;
    void Assign(TPersistent* ASource) override; // all but Options

    INKORY_OPTION_ACCESSORS(INKORY_CODE_FOLDING_HINT_INDICATOR_FIELDS)

private:
    INKORY_OPTION_FIELDS(TInkoryCodeFoldingHintIndicator, INKORY_CODE_FOLDING_HINT_INDICATOR_FIELDS)
};

// clang-format off
#define INKORY_CODE_FOLDING_HINT_FIELDS(X) \
    X(Plain, Copied, TCursor, Cursor, Qt::PointingHandCursor) \
    X(Owned, Copied, TInkoryCodeFoldingHintIndicator, Indicator) \
    X(Plain, Copied, int, RowCount, 40) \
    X(Plain, Copied, bool, Visible, true)
// clang-format on

// The preview window over a collapsed range's indicator. Plain stores.
class TInkoryCodeFoldingHint : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHint(QObject* AOwner = nullptr);
    ~TInkoryCodeFoldingHint() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CODE_FOLDING_HINT_FIELDS)

private:
    INKORY_OPTION_FIELDS(TInkoryCodeFoldingHint, INKORY_CODE_FOLDING_HINT_FIELDS)
};

// clang-format off
#define INKORY_TEXT_FOLDING_FIELDS(X) \
    X(Plain, Copied, bool, Active, false) \
    X(Plain, Copied, bool, OutlinedBySpacesAndTabs, true) \
    X(Plain, Copied, QChar, OutlineCharacter, u'.')
// clang-format on

// Folding plain text by its indentation. Plain stores.
class TInkoryTextFolding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryTextFolding(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_TEXT_FOLDING_FIELDS)

private:
    INKORY_OPTION_FIELDS(TInkoryTextFolding, INKORY_TEXT_FOLDING_FIELDS)
};

// DelayInterval in milliseconds. Options reports fcRefresh even when unchanged; Visible
// reports fcVisible; the other notifying setters report fcRefresh.
// clang-format off
#define INKORY_CODE_FOLDING_FIELDS(X) \
    X(Plain, Copied, int, CollapsedRowCharacterCount, 20) \
    X(Plain, Copied, uint32_t, DelayInterval, 300) \
    X(Owned, Copied, TInkoryCodeFoldingGuideLines, GuideLines) \
    X(Owned, Copied, TInkoryCodeFoldingHint, Hint) \
    X(Always, Copied, TInkoryCodeFoldingOptions, Options, cfoAutoPadding, cfoAutoWidth, cfoHighlightMatchingPair, \
        cfoShowTreeLine, cfoExpandByHintClick) \
    X(Notify, Copied, int, Padding, 2) \
    X(Owned, Copied, TInkoryTextFolding, TextFolding) \
    X(Custom, Copied, bool, Visible, false) \
    X(NonNegative, Copied, int, Width, 14) \
    X(Notify, Kept, TInkoryCodeFoldingMarkStyle, MarkStyle, msSquare) \
    X(Plain, Kept, bool, Outlining, false)
// clang-format on

// Code-folding settings. Changes are reported with a change code and no sender.
class TInkoryCodeFolding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFolding(QObject* AOwner = nullptr);
    ~TInkoryCodeFolding() override;
    // Copies all but MarkStyle and Outlining, then reports fcRefresh.
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider);

    INKORY_OPTION_ACCESSORS(INKORY_CODE_FOLDING_FIELDS)
    void SetOption(TInkoryCodeFoldingOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    // The width reserved for the fold column: Width while visible, else 0.
    int GetWidth() const { return FVisible ? FWidth : 0; }

    bool MouseOverHint = false; // run time: the mouse is over a collapsed range's indicator
    TInkoryCodeFoldingChangeEvent OnChange;

private:
    void DoChange(TInkoryCodeFoldingChanges AEvent)
    {
        if (OnChange)
            OnChange(AEvent);
    }
    void DoChange() { DoChange(fcRefresh); }

    INKORY_OPTION_FIELDS(TInkoryCodeFolding, INKORY_CODE_FOLDING_FIELDS)
};
