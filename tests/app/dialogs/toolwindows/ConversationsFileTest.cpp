/*
 * Checks that stored chats survive being turned into text and into a zip-based file, and that
 * unusual input is read or refused cleanly. The text tests call the two converters directly. The
 * file test writes a real archive to a temporary folder and then overwrites that same path with
 * hand-built bytes, one case after another. Sample supplies the chats, ExpectSame compares them
 * and Zip builds archives in memory.
 */
#include "app/dialogs/toolwindows/ConversationsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

TStoredConversations Sample()
{
    // The chats cover a text line equal to a marker, a line that already starts with a backslash
    // before a marker, an error message and a conversation with no messages.
    return {
        { { { "How do I\r\n[@#/%&User]\r\nquote a marker?", mkUser }, { "Like \\[@#/%&Bot]", mkAssistant },
            { "Error: no key", mkError } } },
        {},
        { { { "second", mkUser } } },
    };
}

void ExpectSame(const TStoredConversations& AActual, const TStoredConversations& AExpected)
{
    ASSERT_EQ(AActual.size(), AExpected.size());
    for (size_t i = 0; i < AActual.size(); ++i) {
        ASSERT_EQ(AActual[i].Messages.size(), AExpected[i].Messages.size()) << i;
        for (size_t j = 0; j < AActual[i].Messages.size(); ++j) {
            // Only the text read back is trimmed, because reading keeps the line break that stood
            // before the next marker.
            EXPECT_EQ(AActual[i].Messages[j].Text.trimmed(), AExpected[i].Messages[j].Text) << i << "/" << j;
            EXPECT_EQ(AActual[i].Messages[j].Kind, AExpected[i].Messages[j].Kind) << i << "/" << j;
        }
    }
}

QByteArray Zip(const std::vector<std::pair<const char*, QByteArray>>& AEntries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's hold on the source, so this extra reference keeps the
    // finished bytes readable afterwards. The zip_source_free below drops it.
    zip_source_keep(source);
    zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : AEntries)
        zip_file_add(zip, name, zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0), 0);
    // The entry buffers are not copied when added, so AEntries must live until this call, which
    // does the writing. The size is known only after it.
    zip_close(zip);
    zip_stat_t stat;
    zip_source_stat(source, &stat);
    QByteArray result(qsizetype(stat.size), '\0');
    zip_source_open(source);
    zip_source_read(source, result.data(), stat.size);
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return result;
}

TEST(ConversationsFileTest, TextRoundTripKeepsMarkerLinesAndKinds)
{
    const QByteArray text = ConversationsToText(Sample());
    // The first user message follows its chat marker directly, without a user marker. Its own line
    // that looks like a marker gains a backslash, so it cannot start a new message.
    EXPECT_TRUE(text.startsWith("[@#/%&New chat]\r\nHow do I\r\n\\[@#/%&User]\r\n"));
    EXPECT_TRUE(text.contains("[@#/%&New chat]\r\n\r\n[@#/%&New chat]\r\nsecond")) << "an empty conversation";
    ExpectSame(ConversationsFromText(text), Sample());
}

TEST(ConversationsFileTest, OlderFilesReadAsBefore)
{
    // A bot's first message is the user's, error prefixes win, text before the first
    // marker joins the first message.
    const TStoredConversations read = ConversationsFromText("lead\r\n[@#/%&New chat]\r\nfirst\r\n[@#/%&Bot]\r\nUnknown "
                                                            "error.\r\n[@#/%&User]\r\n  \r\n[@#/%&Bot]\r\nfine\r\n");
    ASSERT_EQ(read.size(), 1u);
    // Four pieces follow the chat marker, but the user message holding only spaces is dropped,
    // which leaves three.
    ASSERT_EQ(read[0].Messages.size(), 3u);
    EXPECT_EQ(read[0].Messages[0].Text, u"lead\r\nfirst\r\n");
    EXPECT_EQ(read[0].Messages[0].Kind, mkUser);
    EXPECT_EQ(read[0].Messages[1].Kind, mkError);
    EXPECT_EQ(read[0].Messages[2].Kind, mkAssistant);
}

TEST(ConversationsFileTest, FileRoundTripAndHostileArchives)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Scrivelle.aichat"));
    QString error;
    ASSERT_TRUE(WriteConversationsFile(path, Sample(), error)) << error.toStdString();
    TStoredConversations read;
    ASSERT_TRUE(ReadConversationsFile(path, read, error)) << error.toStdString();
    ExpectSame(read, Sample());

    auto write = [&](const QByteArray& ABytes) {
        // The local file object closes at the end of the lambda, so the bytes are on disk before
        // they are read.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(ABytes);
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
        bool Readable;
    };
    // The readable case must stay last, since the check after the loop looks at what the final
    // read left behind.
    const Case cases[] = {
        { "not a zip", "hello", false },
        { "no Conversations entry", Zip({ { "other", "x" } }), false },
        { "entry past the size limit", Zip({ { "Conversations", QByteArray(MaxConversationsSize + 1, 'a') } }), false },
        { "path names and many entries are ignored",
            Zip({ { "../../evil", "x" }, { "a/b/c", "y" }, { "Conversations", "[@#/%&New chat]\r\nok\r\n" } }), true },
    };
    for (const Case& c : cases) {
        write(c.Bytes);
        read.clear();
        error.clear();
        EXPECT_EQ(ReadConversationsFile(path, read, error), c.Readable) << c.Name;
        // An error text must be set exactly when reading fails.
        EXPECT_EQ(error.isEmpty(), c.Readable) << c.Name;
    }
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1) << "nothing extracted";
}

} // namespace
