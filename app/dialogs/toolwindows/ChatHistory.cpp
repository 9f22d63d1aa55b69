#include "app/dialogs/toolwindows/ChatHistory.h"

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
    // Each pass removes a message or shortens the last one, so the loop ends; with no
    // room at all the last message is emptied rather than cut forever.
    while (!FItems.empty() && TotalLength() + FMaxTokensForQuery > FMaxTokensOfModel) {
        if (FItems.size() > 1) {
            FItems.erase(FItems.begin());
            continue;
        }
        QString& content = FItems.front().Content;
        if (content.isEmpty())
            break;
        content.remove(0, std::min<qsizetype>(content.size(), FMaxTokensForQuery));
    }
}
