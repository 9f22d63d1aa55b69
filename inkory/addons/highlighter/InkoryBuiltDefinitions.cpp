/*
 * Keeps definitions that have been read, most recently used first in one list per thread, so that
 * loading the same text again can reuse its rules. A lookup needs an equal key and then reads each
 * included text again through the host, because the key covers only the definition's own text. The
 * pointer it returns belongs to the list and dies when that entry is replaced or dropped.
 */
#include "inkory/addons/highlighter/InkoryBuiltDefinitions.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"

#include <QIODevice>

#include <list>

namespace {

// Enough for the definitions of a session's documents.
constexpr std::size_t KeptDefinitions = 24;

// Most recently used first.
std::list<std::unique_ptr<TInkoryBuiltDefinition>>& Kept()
{
    thread_local std::list<std::unique_ptr<TInkoryBuiltDefinition>> kept;
    return kept;
}

} // namespace

std::optional<QByteArray> ReadIncludedDefinition(TInkoryHighlighterHost* AHost, const QString& AName)
{
    std::unique_ptr<QIODevice> stream = AHost->CreateHighlighterStream(AName);
    if (!stream)
        return std::nullopt;
    if (!stream->isOpen())
        stream->open(QIODevice::ReadOnly);
    return stream->readAll();
}

const TInkoryBuiltDefinition* FindBuiltDefinition(const TInkoryDefinitionKey& AKey, TInkoryHighlighterHost* AHost)
{
    auto& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!((*it)->Key == AKey))
            continue;
        // A name that had no text is held as nullopt, so an include that has since appeared counts
        // as a change too.
        for (const auto& [name, text] : (*it)->Includes)
            if (ReadIncludedDefinition(AHost, name) != text)
                return nullptr;
        kept.splice(kept.begin(), kept, it);
        return kept.front().get();
    }
    return nullptr;
}

void KeepBuiltDefinition(std::unique_ptr<TInkoryBuiltDefinition> ADefinition)
{
    auto& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if ((*it)->Key == ADefinition->Key) {
            kept.erase(it);
            break;
        }
    kept.push_front(std::move(ADefinition));
    if (kept.size() > KeptDefinitions)
        kept.pop_back();
}
