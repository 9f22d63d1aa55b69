/*
 * Lets code that knows just the TInkoryHighlighterHost interface work on an editor control. The
 * overrides hand their calls to the TCustomInkory given to the constructor. That class is only
 * forward declared here, so the methods that use it have their bodies in the source file.
 */
#pragma once

// QIODevice must be complete where the host's inline defaults are compiled.
#include <QIODevice>

#include "inkory/addons/highlighter/InkoryHighlighterHost.h"

class TCustomInkory;

// What the highlighter asks of its control, answered from the control's buffer,
// settings objects and events.
class TInkoryControlHighlighterHost : public TInkoryHighlighterHost {
public:
    explicit TInkoryControlHighlighterHost(TCustomInkory* AControl)
        : FControl(AControl)
    {
    }

    bool IsTextEmpty() const override;
    void ClearCodeFolding() override;
    void ClearMatchingPair() override;
    void RescanHighlighterRanges() override;
    void InitCodeFolding() override;
    void ClearHighlightLine() override;
    bool HasAdditionalKeywords() const override;
    void AdditionalKeywords(const QString& AHighlighterName, QStringList& AKeywords) override;
    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) override;

    // Constant because the control supplies the lines; an empty text still answers true here and
    // is told apart by IsTextEmpty.
    bool HasLines() const override { return true; }
    int LineCount() const override;
    QString LineText(int AIndex) const override;

    void SetURIOpener(bool AValue) override;
    void SetCodeFoldingOutlining(bool AValue) override;
    void SetTextFoldingActive(bool AValue) override;
    void SetCodeFoldingVisible(bool AValue) override;
    void SetCodeFoldingHideGuideLineAtFirstColumn(bool AValue) override;
    bool FoldMultilineComments() const override;
    void AddHighlightLineItem(const TInkoryImportedHighlightLine& AItem) override;

    TInkoryColors* Colors() override;
    TInkoryFonts* Fonts() override;
    TInkoryFontStyles* FontStyles() override;
    bool LoadColors() const override;
    bool LoadFontNames() const override;
    bool LoadFontSizes() const override;
    bool LoadFontStyles() const override;
    void ThemeApplied() override;
    void Repaint() override;

private:
    // Not owned, and used without a null test, so it must point to a control that outlives every
    // call made through this host.
    TCustomInkory* FControl;
};
