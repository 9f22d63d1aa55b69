/*
 * Copies an attribute's look onto another, with Assign checking the source's type before CopyFrom
 * does the field-by-field work.
 */
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"

TInkoryHighlighterAttribute::TInkoryHighlighterAttribute(const QString& AAttributeName)
    : Name(AAttributeName)
{
}

void TInkoryHighlighterAttribute::Assign(TPersistent* ASource)
{
    // A null source fails this cast just as one of another class does, so both reach the base
    // class.
    if (auto* source = qobject_cast<TInkoryHighlighterAttribute*>(ASource))
        CopyFrom(*source);
    else
        TPersistent::Assign(ASource);
}

void TInkoryHighlighterAttribute::CopyFrom(const TInkoryHighlighterAttribute& ASource)
{
    Name = ASource.Name;
    Background = ASource.Background;
    Foreground = ASource.Foreground;
    FontStyles = ASource.FontStyles;
    ParentForeground = ASource.ParentForeground;
    ParentBackground = ASource.ParentBackground;
}
