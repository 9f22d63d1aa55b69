/*
 * Manages a control's fonts and its highlighter styles, each held in an array indexed by the
 * class's TKind. The constant tables here supply the default sizes and the property names by that
 * same index, so tables and enums have to change together. TInkoryFonts creates its TFont objects
 * once and afterwards changes them in place, so pointers handed out by its getters stay the same.
 * TInkoryFontStyles holds plain values and sends no notification.
 */
#include "inkory/core/options/InkoryFonts.h"

#include "platform/runtime/Controls.h"

#include <QtMath>

namespace {

const QString CDefaultFontName = QStringLiteral("Courier New");
// Indexed by TInkoryFonts::TKind, as is CFontNames: fkMinimap is 3, which gives size 1 and the
// name "Minimap".
constexpr int CDefaultSizes[] = { 8, 9, 8, 1, 8, 9 };
const char* const CFontNames[] = { "CodeFoldingHint", "CompletionProposal", "LineNumbers", "Minimap", "Ruler", "Text" };
// In the order of TInkoryFontStyles::TKind. IndexOfName reads fsKindCount entries, so a new kind
// needs its name at the matching position.
const char* const CStyleNames[] = { "AssemblerComment", "AssemblerReservedWord", "Attribute", "Character", "Comment",
    "Directive", "Editor", "HexNumber", "HighlightedBlock", "HighlightedBlockSymbol", "LogicalOperator", "Method",
    "MethodItalic", "NameOfMethod", "Number", "ReservedWord", "StringOfCharacters", "Symbol", "Value", "WebLink" };

// Courier New is rarely installed on Linux; the metric-compatible Liberation Mono
// and then DejaVu Sans Mono take its place without changing the stored name.
void InstallCourierNewSubstitutes()
{
    // QFont's substitution table is shared by the whole process, so the static initialiser fills
    // it only once. Substitutes already registered stay ahead of the two added here.
    static const bool CInstalled = [] {
        QStringList substitutes = QFont::substitutes(CDefaultFontName);
        for (const QString& name : { QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") })
            if (!substitutes.contains(name))
                substitutes.append(name);
        QFont::insertSubstitutions(CDefaultFontName, substitutes);
        return true;
    }();
    Q_UNUSED(CInstalled);
}

} // namespace

// TInkoryFonts

TInkoryFonts::TInkoryFonts(QObject* AOwner)
    : TPersistent(AOwner)
{
    InstallCourierNewSubstitutes();
    for (auto& font : FFonts) {
        font = new TFont(this);
        QFont qfont = font->Font();
        qfont.setStyleHint(QFont::TypeWriter);
        font->SetFont(qfont);
    }
    // Has to follow the loop, since it dereferences every entry of FFonts.
    SetDefaults();
}

void TInkoryFonts::SetDefaults()
{
    for (int i = 0; i < 6; ++i) {
        FFonts[std::size_t(i)]->SetName(CDefaultFontName);
        FFonts[std::size_t(i)]->SetSize(CDefaultSizes[i]);
    }
}

void TInkoryFonts::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryFonts*>(ASource)) {
        for (std::size_t i = 0; i < FFonts.size(); ++i)
            FFonts[i]->Assign(source->FFonts[i]);
        DoChange();
        return;
    }
    TPersistent::Assign(ASource);
}

void TInkoryFonts::ChangeScale(int AMultiplier, int ADivider, bool AIsDpiChange)
{
    for (TFont* font : FFonts) {
        // A font already at the target density is left alone, so repeating a DPI change does not
        // scale it twice. Without AIsDpiChange the density is not recorded, and a second call
        // scales again.
        if (font->PixelsPerInch() == AMultiplier)
            continue;
        // Taken from the old height before the density changes, then set explicitly: a height of
        // -12 scaled by 144 / 96 becomes -18.
        const int height = MulDiv(font->Height(), AMultiplier, ADivider);
        if (AIsDpiChange)
            font->SetPixelsPerInch(AMultiplier);
        font->SetHeight(height);
    }
}

bool TInkoryFonts::IsStored(TKind AKind) const
{
    const TFont* font = FFonts[AKind];
    return font->Name() != CDefaultFontName || font->Size() != CDefaultSizes[AKind];
}

int TInkoryFonts::DefaultSize(TKind AKind)
{
    return CDefaultSizes[AKind];
}

QString TInkoryFonts::PropertyName(TKind AKind)
{
    return QString::fromLatin1(CFontNames[AKind]);
}

void TInkoryFonts::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// TInkoryFontStyles

TInkoryFontStyles::TInkoryFontStyles(QObject* AOwner)
    : TPersistent(AOwner)
{
    SetDefaults();
}

void TInkoryFontStyles::Clear()
{
    FStyles.fill({});
}

void TInkoryFontStyles::SetDefaults()
{
    // The loops below touch only eight kinds; the rest must be emptied here or they would keep
    // earlier styles.
    Clear();
    for (TKind kind : { fsAssemblerComment, fsComment, fsMethodItalic })
        FStyles[kind] = { fsItalic };
    for (TKind kind : { fsAssemblerReservedWord, fsLogicalOperator, fsMethod, fsReservedWord, fsValue })
        FStyles[kind] = { fsBold };
}

void TInkoryFontStyles::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryFontStyles*>(ASource)) {
        FStyles = source->FStyles;
        return;
    }
    TPersistent::Assign(ASource);
}

QString TInkoryFontStyles::PropertyName(TKind AKind)
{
    return QString::fromLatin1(CStyleNames[AKind]);
}

int TInkoryFontStyles::IndexOfName(const QString& AName)
{
    for (int i = 0; i < fsKindCount; ++i)
        if (AName == QLatin1String(CStyleNames[i]))
            return i;
    return -1;
}
