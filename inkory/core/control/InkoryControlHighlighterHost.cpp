/*
 * Passes the highlighter's requests on to the editor control behind FControl and keeps no other
 * state. Queries read the control's buffer, options and events at the time of the call, so a later
 * answer may differ from an earlier one. Changes go straight into the control's folding, highlight
 * line and theme objects. A theme is loaded into the objects from Colors, Fonts and FontStyles,
 * and ThemeApplied then brings the control in line with them.
 */
#include "inkory/core/control/InkoryControlHighlighterHost.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryHighlightLine.h"

#include <QIODevice>

// No lines at all and a single empty line both count as empty, while two empty lines do not, since
// Count() is then 2. The count is tested first so that TextLines(0) is read only when that line
// exists.
bool TInkoryControlHighlighterHost::IsTextEmpty() const
{
    const TInkoryLines* lines = FControl->Lines();
    return lines->Count() == 0 || (lines->Count() == 1 && lines->TextLines(0).isEmpty());
}

void TInkoryControlHighlighterHost::ClearCodeFolding()
{
    FControl->ClearCodeFolding();
}

void TInkoryControlHighlighterHost::RescanHighlighterRanges()
{
    FControl->RescanHighlighterRanges();
}

void TInkoryControlHighlighterHost::InitCodeFolding()
{
    FControl->InitCodeFolding();
}

void TInkoryControlHighlighterHost::ClearMatchingPair()
{
    FControl->ClearMatchingPair();
    // The rules are going: nothing painted from them, or remembered of them, may stay.
    FControl->ClearMinimapBuffer();
}

void TInkoryControlHighlighterHost::ClearHighlightLine()
{
    FControl->HighlightLine()->DeleteHighlighterItems();
}

bool TInkoryControlHighlighterHost::HasAdditionalKeywords() const
{
    return bool(FControl->Events().OnAdditionalKeywords);
}

void TInkoryControlHighlighterHost::AdditionalKeywords(const QString& AHighlighterName, QStringList& AKeywords)
{
    // Calling an empty std::function throws, so without a handler AKeywords is left as the caller
    // passed it.
    if (FControl->Events().OnAdditionalKeywords)
        FControl->Events().OnAdditionalKeywords(FControl, AHighlighterName, AKeywords);
}

std::unique_ptr<QIODevice> TInkoryControlHighlighterHost::CreateHighlighterStream(const QString& AName)
{
    // The raw pointer from the control is owned by the caller from here on and deleted with the
    // unique_ptr, so nothing else may delete that stream.
    return std::unique_ptr<QIODevice>(FControl->CreateHighlighterStream(AName));
}

int TInkoryControlHighlighterHost::LineCount() const
{
    return FControl->Lines()->Count();
}

QString TInkoryControlHighlighterHost::LineText(int AIndex) const
{
    return FControl->Lines()->Strings(AIndex);
}

void TInkoryControlHighlighterHost::SetURIOpener(bool AValue)
{
    FControl->SetURIOpener(AValue);
}

void TInkoryControlHighlighterHost::SetCodeFoldingOutlining(bool AValue)
{
    FControl->CodeFolding()->SetOutlining(AValue);
}

void TInkoryControlHighlighterHost::SetTextFoldingActive(bool AValue)
{
    FControl->CodeFolding()->TextFolding()->SetActive(AValue);
}

void TInkoryControlHighlighterHost::SetCodeFoldingVisible(bool AValue)
{
    FControl->CodeFolding()->SetVisible(AValue);
}

void TInkoryControlHighlighterHost::SetCodeFoldingHideGuideLineAtFirstColumn(bool AValue)
{
    FControl->CodeFolding()->GuideLines()->SetOption(cfgHideAtFirstColumn, AValue);
}

bool TInkoryControlHighlighterHost::FoldMultilineComments() const
{
    return FControl->CodeFolding()->Options().Contains(cfoFoldMultilineComments);
}

void TInkoryControlHighlighterHost::AddHighlightLineItem(const TInkoryImportedHighlightLine& AItem)
{
    TInkoryHighlightLineItem* item = FControl->HighlightLine()->Items()->Add();
    item->SetBackground(AItem.Background);
    item->SetForeground(AItem.Foreground);
    item->SetPattern(AItem.Pattern);
    // Every imported item carries hlDeleteOnHighlighterLoad whatever its own flags say. With
    // IgnoreCase true and Multiline false the set ends as hlDeleteOnHighlighterLoad and
    // hlIgnoreCase.
    TInkoryHighlightLineItemOptions options { hlDeleteOnHighlighterLoad };
    options.Set(hlIgnoreCase, AItem.IgnoreCase);
    options.Set(hlMultiline, AItem.Multiline);
    item->SetOptions(options);
    item->Imported = true;
}

TInkoryColors* TInkoryControlHighlighterHost::Colors()
{
    return FControl->Colors();
}

TInkoryFonts* TInkoryControlHighlighterHost::Fonts()
{
    return FControl->Fonts();
}

TInkoryFontStyles* TInkoryControlHighlighterHost::FontStyles()
{
    return FControl->FontStyles();
}

// The four Load queries test separate options, so colours can be taken from a theme while font
// names are not. InkoryDefaultOptions holds all four.
bool TInkoryControlHighlighterHost::LoadColors() const
{
    return FControl->Options().Contains(eoLoadColors);
}

bool TInkoryControlHighlighterHost::LoadFontNames() const
{
    return FControl->Options().Contains(eoLoadFontNames);
}

bool TInkoryControlHighlighterHost::LoadFontSizes() const
{
    return FControl->Options().Contains(eoLoadFontSizes);
}

bool TInkoryControlHighlighterHost::LoadFontStyles() const
{
    return FControl->Options().Contains(eoLoadFontStyles);
}

// Invalidate comes last, so that the repaint is requested after colours and sizes have been
// brought up to date.
void TInkoryControlHighlighterHost::ThemeApplied()
{
    FControl->UpdateColors();
    FControl->SizeOrFontChanged(true);
    FControl->Invalidate();
}

void TInkoryControlHighlighterHost::Repaint()
{
    FControl->Invalidate();
}
