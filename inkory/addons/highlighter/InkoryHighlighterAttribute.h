#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/Persistent.h"

#include <QString>

// The colours and styles of a rule or token. Element names the theme element whose
// colours and styles it takes (TInkoryHighlighter::UpdateAttributes).
class TInkoryHighlighterAttribute : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlighterAttribute(const QString& AAttributeName = QString());

    // Copies name, colours, styles and the parent flags; not Element nor EscapeChar.
    void Assign(TPersistent* ASource) override;
    void CopyFrom(const TInkoryHighlighterAttribute& ASource); // the same, for a known attribute

    TColor Background = clNone;
    QString Element;
    QChar EscapeChar; // #0: none; otherwise a token is not recognised right after it
    TFontStyles FontStyles;
    TColor Foreground = clNone;
    QString Name;
    bool ParentBackground = false;
    bool ParentForeground = false;
};
