#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"

TInkoryHighlighterAttribute::TInkoryHighlighterAttribute(const QString& AAttributeName)
    : Name(AAttributeName)
{
}

void TInkoryHighlighterAttribute::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryHighlighterAttribute*>(ASource)) {
        Name = source->Name;
        Background = source->Background;
        Foreground = source->Foreground;
        FontStyles = source->FontStyles;
        ParentForeground = source->ParentForeground;
        ParentBackground = source->ParentBackground;
    } else
        TPersistent::Assign(ASource);
}
