/*
 * Keeps a conversation short enough for the model: each added message may push out whole messages
 * from the front, and a last one that is too long by itself loses its beginning.
 */
#include "app/dialogs/toolwindows/ChatHistory.h"

#include <algorithm>

namespace {

constexpr int DefaultMaxTokensForQuery = 1024;
constexpr int DefaultMaxTokensOfModel = 4096;

} // namespace

TChatHistory::TChatHistory(int AMaxTokensForQuery, int AMaxTokensOfModel)
    : FMaxTokensForQuery(AMaxTokensForQuery > 0 ? AMaxTokensForQuery : DefaultMaxTokensForQuery)
    , FMaxTokensOfModel(AMaxTokensOfModel > 0 ? AMaxTokensOfModel : DefaultMaxTokensOfModel)
{
}

void TChatHistory::Add(const QString& ARole, const QString& AContent)
{
    FItems.push_back({ ARole, AContent });
    if (AutoTrim)
        Trim();
}

int TChatHistory::TotalLength() const
{
    int total = 0;
    for (const TChatMessage& item : FItems)
        total += int(item.Content.size());
    return total;
}

void TChatHistory::Trim()
{
    qint64 total = 0;
    for (const TChatMessage& item : FItems)
        total += item.Content.size();
    const qint64 room = qint64(FMaxTokensOfModel) - FMaxTokensForQuery;
    size_t oldest = 0;
    // With the defaults the room is 3072: lengths 2000, 1500 and 1000 lose the first and keep
    // 2500. The newest message is never dropped.
    while (FItems.size() - oldest > 1 && total > room)
        total -= FItems[oldest++].Content.size();
    FItems.erase(FItems.begin(), FItems.begin() + qsizetype(oldest));
    if (FItems.empty() || total <= room)
        return;
    // The last message loses whole steps of MaxTokensForQuery characters from its start
    // until it fits, all in one cut; with no room at all it is emptied.
    QString& content = FItems.front().Content;
    // Rounded up: 5000 characters in a room of 3072 take 2 steps of 1024, leaving 2952.
    const qint64 steps = room < 0 ? content.size() : (total - room + FMaxTokensForQuery - 1) / FMaxTokensForQuery;
    content.remove(0, qsizetype(std::min<qint64>(content.size(), steps * FMaxTokensForQuery)));
}
