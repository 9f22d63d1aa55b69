#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One message of a conversation as the chat service receives it.
struct TChatMessage {
    QString Role; // "user", "assistant" or "system"
    QString Content;
};

// The messages a conversation sends with every request. Lengths are counted in
// characters (no token counter is installed): with AutoTrim, adding a message drops the
// oldest ones until the contents plus the room kept for the answer fit the model.
class TChatHistory {
public:
    TChatHistory(int AMaxTokensForQuery, int AMaxTokensOfModel);

    void Add(const QString& ARole, const QString& AContent);
    void Clear() { FItems.clear(); }

    const std::vector<TChatMessage>& Messages() const { return FItems; }
    int TotalLength() const;
    int MaxTokensForQuery() const { return FMaxTokensForQuery; }
    int MaxTokensOfModel() const { return FMaxTokensOfModel; }
    // The room kept for the answer leaves nothing for the question: a request would be
    // refused or cut off by the service, so none is sent.
    bool QueryBudgetExhausted() const { return FMaxTokensForQuery >= FMaxTokensOfModel; }

    bool AutoTrim = true;

private:
    void Trim();

    int FMaxTokensForQuery;
    int FMaxTokensOfModel;
    std::vector<TChatMessage> FItems;
};
