#pragma once

#include "platform/runtime/Font.h"
#include "platform/runtime/Persistent.h"

#include <QStringList>

#include <array>
#include <functional>

// The six fonts of a control. The default face is "Courier New"; where it is not
// installed the font system substitutes Liberation Mono, then DejaVu Sans Mono,
// while the stored name stays "Courier New".
class TInkoryFonts : public TPersistent {
    Q_OBJECT
public:
    enum TKind : int { fkCodeFoldingHint, fkCompletionProposal, fkLineNumbers, fkMinimap, fkRuler, fkText };

    explicit TInkoryFonts(QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;
    void SetDefaults();
    // Rescales each font's pixel height by AMultiplier / ADivider unless it is already
    // at AMultiplier pixels per inch; a DPI change also records the new density.
    void ChangeScale(int AMultiplier, int ADivider, bool AIsDpiChange);

    TFont* CodeFoldingHint() const { return FFonts[fkCodeFoldingHint]; }
    TFont* CompletionProposal() const { return FFonts[fkCompletionProposal]; }
    TFont* LineNumbers() const { return FFonts[fkLineNumbers]; }
    TFont* Minimap() const { return FFonts[fkMinimap]; }
    TFont* Ruler() const { return FFonts[fkRuler]; }
    TFont* Text() const { return FFonts[fkText]; }
    TFont* Font(TKind AKind) const { return FFonts[AKind]; }
    // The setters copy the given font into the owned one (which fires its own OnChange).
    void SetCodeFoldingHint(TFont* AValue) { FFonts[fkCodeFoldingHint]->Assign(AValue); }
    void SetCompletionProposal(TFont* AValue) { FFonts[fkCompletionProposal]->Assign(AValue); }
    void SetLineNumbers(TFont* AValue) { FFonts[fkLineNumbers]->Assign(AValue); }
    void SetMinimap(TFont* AValue) { FFonts[fkMinimap]->Assign(AValue); }
    void SetRuler(TFont* AValue) { FFonts[fkRuler]->Assign(AValue); }
    void SetText(TFont* AValue) { FFonts[fkText]->Assign(AValue); }

    // A font is stored only when its name or size differs from its default.
    bool IsStored(TKind AKind) const;
    static int DefaultSize(TKind AKind);
    static QString PropertyName(TKind AKind);

    std::function<void(QObject*)> OnChange;

private:
    void DoChange();

    std::array<TFont*, 6> FFonts {};
};

// The font style of each highlighter element kind, read and written by colour
// themes through the property names.
class TInkoryFontStyles : public TPersistent {
    Q_OBJECT
public:
    enum TKind : int {
        fsAssemblerComment,
        fsAssemblerReservedWord,
        fsAttribute,
        fsCharacter,
        fsComment,
        fsDirective,
        fsEditor,
        fsHexNumber,
        fsHighlightedBlock,
        fsHighlightedBlockSymbol,
        fsLogicalOperator,
        fsMethod,
        fsMethodItalic,
        fsNameOfMethod,
        fsNumber,
        fsReservedWord,
        fsStringOfCharacters,
        fsSymbol,
        fsValue,
        fsWebLink,
        fsKindCount
    };

    explicit TInkoryFontStyles(QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;
    void SetDefaults();
    void Clear();

    TFontStyles Style(TKind AKind) const { return FStyles[AKind]; }
    void SetStyle(TKind AKind, TFontStyles AValue) { FStyles[AKind] = AValue; }
    static QString PropertyName(TKind AKind);
    // Index of a property name ("Comment", "ReservedWord", ...), -1 when none matches.
    static int IndexOfName(const QString& AName);

    TFontStyles AssemblerComment() const { return FStyles[fsAssemblerComment]; }
    TFontStyles AssemblerReservedWord() const { return FStyles[fsAssemblerReservedWord]; }
    TFontStyles Attribute() const { return FStyles[fsAttribute]; }
    TFontStyles Character() const { return FStyles[fsCharacter]; }
    TFontStyles Comment() const { return FStyles[fsComment]; }
    TFontStyles Directive() const { return FStyles[fsDirective]; }
    TFontStyles Editor() const { return FStyles[fsEditor]; }
    TFontStyles HexNumber() const { return FStyles[fsHexNumber]; }
    TFontStyles HighlightedBlock() const { return FStyles[fsHighlightedBlock]; }
    TFontStyles HighlightedBlockSymbol() const { return FStyles[fsHighlightedBlockSymbol]; }
    TFontStyles LogicalOperator() const { return FStyles[fsLogicalOperator]; }
    TFontStyles Method() const { return FStyles[fsMethod]; }
    TFontStyles MethodItalic() const { return FStyles[fsMethodItalic]; }
    TFontStyles NameOfMethod() const { return FStyles[fsNameOfMethod]; }
    TFontStyles Number() const { return FStyles[fsNumber]; }
    TFontStyles ReservedWord() const { return FStyles[fsReservedWord]; }
    TFontStyles StringOfCharacters() const { return FStyles[fsStringOfCharacters]; }
    TFontStyles Symbol() const { return FStyles[fsSymbol]; }
    TFontStyles Value() const { return FStyles[fsValue]; }
    TFontStyles WebLink() const { return FStyles[fsWebLink]; }

private:
    std::array<TFontStyles, fsKindCount> FStyles {};
};
