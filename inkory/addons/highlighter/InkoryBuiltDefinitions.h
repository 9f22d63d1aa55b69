#pragma once

#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TInkoryHighlighter;
class TInkoryHighlighterHost;

// Everything besides the definition's own text that reading it depends on.
struct TInkoryDefinitionKey {
    QByteArray Text;
    QString Name; // a definition may not include itself
    bool FoldMultilineComments = false;
    std::array<TColor, 4> MethodColors {}; // taken by its line-highlighting items
    // What the main rules keep from the definition read before.
    TInkoryCharSet Delimiters;
    TInkoryCharSet AllowedCharacters;
    std::vector<QString> AlternativeCloseArray;
    QChar EscapeChar;

    bool operator==(const TInkoryDefinitionKey&) const = default;
};

// A definition as read once: its rules and tables in a highlighter of its own that no
// control uses, what it sets on the control, and the included texts it read. Another
// highlighter loading the same text copies the rules from here instead of reading the
// text again; the copy is its own, so changes to it (extra keywords, colours, a reload)
// never reach the others.
struct TInkoryBuiltDefinition {
    TInkoryDefinitionKey Key;
    std::vector<std::pair<QString, std::optional<QByteArray>>> Includes; // nullopt: none of that name
    std::unique_ptr<TInkoryHighlighter> Rules;
    std::vector<std::function<void(TInkoryHighlighterHost*)>> HostEffects;
};

// The kept definition built from AKey whose included texts AHost still gives as they
// were read, or nullptr. Kept per thread, like the parsed texts.
const TInkoryBuiltDefinition* FindBuiltDefinition(const TInkoryDefinitionKey& AKey, TInkoryHighlighterHost* AHost);
void KeepBuiltDefinition(std::unique_ptr<TInkoryBuiltDefinition> ADefinition);
// The whole text of an included definition, or nullopt when AHost has none of that name.
std::optional<QByteArray> ReadIncludedDefinition(TInkoryHighlighterHost* AHost, const QString& AName);
