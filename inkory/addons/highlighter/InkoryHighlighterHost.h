#pragma once

#include "platform/runtime/Color.h"

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class TInkoryColors;
class TInkoryFonts;
class TInkoryFontStyles;

// One line-highlighting pattern read from a definition ("HighlightLine").
struct TInkoryImportedHighlightLine {
    TColor Background = clNone;
    TColor Foreground = clNone;
    bool IgnoreCase = false;
    bool Multiline = false;
    QString Pattern;
};

// What the highlighter needs of the control that owns it. The control implements this;
// every operation has a neutral default, so a highlighter also works on its own (tools,
// tests, benchmarks). Called on the user-interface thread only.
class TInkoryHighlighterHost {
public:
    virtual ~TInkoryHighlighterHost() = default;

    // Loading a definition
    virtual bool IsTextEmpty() const { return true; }
    virtual void ClearCodeFolding() { }
    virtual void RescanHighlighterRanges() { }
    virtual void InitCodeFolding() { }
    virtual void ClearMatchingPair() { }
    virtual void ClearHighlightLine() { }
    virtual bool HasAdditionalKeywords() const { return false; }
    virtual void AdditionalKeywords(const QString& /*AHighlighterName*/, QStringList& /*AKeywords*/) { }
    // The text of an included definition, looked up by its plain name (no folder, no
    // extension) among the host's definitions; nullptr when there is none.
    virtual std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& /*AName*/) { return nullptr; }

    // The lines of the text (YAML mode reads them); HasLines false: no text assigned.
    virtual bool HasLines() const { return false; }
    virtual int LineCount() const { return 0; }
    virtual QString LineText(int /*AIndex*/) const { return QString(); }

    // Control settings that a definition sets.
    virtual void SetURIOpener(bool) { }
    virtual void SetCodeFoldingOutlining(bool) { }
    virtual void SetTextFoldingActive(bool) { }
    virtual void SetCodeFoldingVisible(bool) { }
    virtual void SetCodeFoldingHideGuideLineAtFirstColumn(bool) { }
    virtual bool FoldMultilineComments() const { return false; }
    virtual void AddHighlightLineItem(const TInkoryImportedHighlightLine&) { }

    // Colour themes: the control's settings objects (nullptr: the highlighter's own
    // defaults) and which parts of a theme are applied.
    virtual TInkoryColors* Colors() { return nullptr; }
    virtual TInkoryFonts* Fonts() { return nullptr; }
    virtual TInkoryFontStyles* FontStyles() { return nullptr; }
    virtual bool LoadColors() const { return true; }
    virtual bool LoadFontNames() const { return true; }
    virtual bool LoadFontSizes() const { return true; }
    virtual bool LoadFontStyles() const { return true; }
    // After a theme load: rebuild colour-dependent caches, sizes after a font change, repaint.
    virtual void ThemeApplied() { }
    virtual void Repaint() { }
};
