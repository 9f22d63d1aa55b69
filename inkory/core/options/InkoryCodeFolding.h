#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

#include <QChar>

#include <memory>

class TInkoryGlyph;

// Indent guide lines. No change event: the control reads them at its next paint.
class TInkoryCodeFoldingGuideLines : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingGuideLines(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all five settings, no notification
    void ChangeScale(int AMultiplier, int ADivider); // Padding by MulDiv

    TInkoryCodeFoldingGuideLineStyle HighlightStyle() const { return FHighlightStyle; }
    void SetHighlightStyle(TInkoryCodeFoldingGuideLineStyle AValue) { FHighlightStyle = AValue; }
    TInkoryCodeFoldingGuideLineOptions Options() const { return FOptions; }
    void SetOptions(TInkoryCodeFoldingGuideLineOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryCodeFoldingGuideLineOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    int Padding() const { return FPadding; }
    void SetPadding(int AValue) { FPadding = AValue; }
    TInkoryCodeFoldingGuideLineStyle Style() const { return FStyle; }
    void SetStyle(TInkoryCodeFoldingGuideLineStyle AValue) { FStyle = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }

private:
    TInkoryCodeFoldingGuideLineStyle FHighlightStyle = lsDash;
    TInkoryCodeFoldingGuideLineOptions FOptions { cfgHideOverText };
    int FPadding = 3;
    TInkoryCodeFoldingGuideLineStyle FStyle = lsDash;
    bool FVisible = true;
};

// Inner margins of the hint indicator box, in pixels.
class TInkoryCodeFoldingHintIndicatorPadding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHintIndicatorPadding(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    int Left() const { return FLeft; }
    void SetLeft(int AValue) { FLeft = AValue; }
    int Top() const { return FTop; }
    void SetTop(int AValue) { FTop = AValue; }
    int Right() const { return FRight; }
    void SetRight(int AValue) { FRight = AValue; }
    int Bottom() const { return FBottom; }
    void SetBottom(int AValue) { FBottom = AValue; }

private:
    int FBottom = 1;
    int FLeft = 0;
    int FRight = 0;
    int FTop = 1;
};

// The small box painted after the text of a collapsed line. Plain stores.
class TInkoryCodeFoldingHintIndicator : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHintIndicator(QObject* AOwner = nullptr);
    ~TInkoryCodeFoldingHintIndicator() override;
    void Assign(TPersistent* ASource) override; // all but Options

    TInkoryGlyph* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TInkoryGlyph* AValue);
    TInkoryCodeFoldingHintIndicatorMarkStyle MarkStyle() const { return FMarkStyle; }
    void SetMarkStyle(TInkoryCodeFoldingHintIndicatorMarkStyle AValue) { FMarkStyle = AValue; }
    TInkoryCodeFoldingHintIndicatorOptions Options() const { return FOptions; }
    void SetOptions(TInkoryCodeFoldingHintIndicatorOptions AValue) { FOptions = AValue; }
    TInkoryCodeFoldingHintIndicatorPadding* Padding() const { return FPadding.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { FWidth = AValue; }

private:
    std::unique_ptr<TInkoryGlyph> FGlyph;
    TInkoryCodeFoldingHintIndicatorMarkStyle FMarkStyle = imsThreeDots;
    TInkoryCodeFoldingHintIndicatorOptions FOptions { hioShowBorder, hioShowMark };
    std::unique_ptr<TInkoryCodeFoldingHintIndicatorPadding> FPadding;
    bool FVisible = true;
    int FWidth = 26;
};

// The preview window over a collapsed range's indicator. Plain stores.
class TInkoryCodeFoldingHint : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHint(QObject* AOwner = nullptr);
    ~TInkoryCodeFoldingHint() override;
    void Assign(TPersistent* ASource) override;

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    TInkoryCodeFoldingHintIndicator* Indicator() const { return FIndicator.get(); }
    void SetIndicator(TInkoryCodeFoldingHintIndicator* AValue);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int AValue) { FRowCount = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }

private:
    TCursor FCursor = Qt::PointingHandCursor;
    std::unique_ptr<TInkoryCodeFoldingHintIndicator> FIndicator;
    int FRowCount = 40;
    bool FVisible = true;
};

// Folding plain text by its indentation. Plain stores.
class TInkoryTextFolding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryTextFolding(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    bool OutlinedBySpacesAndTabs() const { return FOutlinedBySpacesAndTabs; }
    void SetOutlinedBySpacesAndTabs(bool AValue) { FOutlinedBySpacesAndTabs = AValue; }
    QChar OutlineCharacter() const { return FOutlineCharacter; }
    void SetOutlineCharacter(QChar AValue) { FOutlineCharacter = AValue; }

private:
    bool FActive = false;
    bool FOutlinedBySpacesAndTabs = true;
    QChar FOutlineCharacter = u'.';
};

// Code-folding settings. Changes are reported with a change code and no sender.
class TInkoryCodeFolding : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCodeFolding(QObject* AOwner = nullptr);
    ~TInkoryCodeFolding() override;
    // Copies all but MarkStyle and Outlining, then reports fcRefresh.
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider);

    int CollapsedRowCharacterCount() const { return FCollapsedRowCharacterCount; }
    void SetCollapsedRowCharacterCount(int AValue) { FCollapsedRowCharacterCount = AValue; }
    uint32_t DelayInterval() const { return FDelayInterval; } // milliseconds
    void SetDelayInterval(uint32_t AValue) { FDelayInterval = AValue; }
    TInkoryCodeFoldingGuideLines* GuideLines() const { return FGuideLines.get(); }
    void SetGuideLines(TInkoryCodeFoldingGuideLines* AValue);
    TInkoryCodeFoldingHint* Hint() const { return FHint.get(); }
    void SetHint(TInkoryCodeFoldingHint* AValue);
    TInkoryCodeFoldingMarkStyle MarkStyle() const { return FMarkStyle; }
    void SetMarkStyle(TInkoryCodeFoldingMarkStyle AValue);
    TInkoryCodeFoldingOptions Options() const { return FOptions; }
    void SetOptions(TInkoryCodeFoldingOptions AValue); // reports fcRefresh even when unchanged
    void SetOption(TInkoryCodeFoldingOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool Outlining() const { return FOutlining; }
    void SetOutlining(bool AValue) { FOutlining = AValue; }
    int Padding() const { return FPadding; }
    void SetPadding(int AValue);
    TInkoryTextFolding* TextFolding() const { return FTextFolding.get(); }
    void SetTextFolding(TInkoryTextFolding* AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue); // reports fcVisible
    int Width() const { return FWidth; }
    void SetWidth(int AValue); // negative becomes 0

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

    int FCollapsedRowCharacterCount = 20;
    uint32_t FDelayInterval = 300;
    std::unique_ptr<TInkoryCodeFoldingGuideLines> FGuideLines;
    std::unique_ptr<TInkoryCodeFoldingHint> FHint;
    TInkoryCodeFoldingMarkStyle FMarkStyle = msSquare;
    TInkoryCodeFoldingOptions FOptions { cfoAutoPadding, cfoAutoWidth, cfoHighlightMatchingPair, cfoShowTreeLine,
        cfoExpandByHintClick };
    bool FOutlining = false;
    int FPadding = 2;
    std::unique_ptr<TInkoryTextFolding> FTextFolding;
    bool FVisible = false;
    int FWidth = 14;
};
