/*
 * Turns the bytes of a JSON definition into a tree and keeps the 24 trees used last on each
 * thread, found again by comparing the whole text. A hit moves its entry to the front; a miss
 * parses the text and adds a new entry there.
 */
#include "inkory/addons/highlighter/InkoryParsedDefinitions.h"

#include "inkory/addons/json/JSONDataObjects.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <list>
#include <utility>

namespace {

// Enough for the definitions and themes of a session's documents with their includes.
constexpr std::size_t KeptTrees = 24;

} // namespace

std::shared_ptr<TJSONObject> ParsedDefinition(QIODevice* AStream)
{
    return ParsedDefinition(AStream->readAll());
}

std::shared_ptr<TJSONObject> ParsedDefinition(const QByteArray& AText)
{
    // Most recently used first.
    thread_local std::list<std::pair<QByteArray, std::shared_ptr<TJSONObject>>> kept;
    QByteArray bytes = AText;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == bytes) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().second;
        }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<TJSONBaseObject> parsed = TJSONBaseObject::ParseFromStream(&buffer);
    // Nothing is kept for such a text, so the next call parses it again.
    if (!dynamic_cast<TJSONObject*>(parsed.get()))
        return nullptr;
    std::shared_ptr<TJSONObject> tree(static_cast<TJSONObject*>(parsed.release()));
    kept.emplace_front(std::move(bytes), tree);
    // A tree dropped here lives on while a caller still holds it.
    if (kept.size() > KeptTrees)
        kept.pop_back();
    return tree;
}
