#pragma once

#include "app/dialogs/toolwindows/ChatFormat.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The conversations as the file keeps them: each conversation's messages in order; a
// conversation may have none.
struct TStoredMessage {
    QString Text;
    TMessageKind Kind = mkUser;
};
struct TStoredConversation {
    std::vector<TStoredMessage> Messages;
};
using TStoredConversations = std::vector<TStoredConversation>;

// The entry's text: UTF-8, CR LF, a marker line before every message ("New chat" for a
// conversation's first, "User" or "Bot" for the rest). A message line that reads like a
// marker is written with one more leading backslash, so it comes back whole.
QByteArray ConversationsToText(const TStoredConversations& AConversations);
// Reads the entry's text back. A message beginning with an error prefix is an error; a
// conversation's first message is the user's otherwise.
TStoredConversations ConversationsFromText(const QByteArray& AText);

// The file is a ZIP archive with one Deflate entry "Conversations". Writing builds the
// archive in memory and replaces the file only when complete. Reading opens only that
// entry, never extracts anything to disk and refuses an entry larger than
// MaxConversationsSize whatever the archive says of it. Both return false with a
// message in AError.
constexpr qint64 MaxConversationsSize = 64 * 1024 * 1024;
bool WriteConversationsFile(const QString& AFilename, const TStoredConversations& AConversations, QString& AError);
bool ReadConversationsFile(const QString& AFilename, TStoredConversations& AConversations, QString& AError);
