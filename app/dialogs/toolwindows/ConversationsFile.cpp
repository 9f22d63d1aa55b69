/*
 * Turns chat conversations into marked-up text and back, and keeps that text as one entry of a ZIP
 * archive. Writing goes from the list to text, then to an archive built in a memory buffer, then
 * to disk; reading loads the file, opens the archive over those bytes and parses the entry in
 * chunks' sum. The two text functions share the marker lines and the backslash rule, so a change
 * to one needs the matching change in the other. Most of the care in the file functions goes into
 * who owns each libzip object after a success or a failure.
 */
#include "app/dialogs/toolwindows/ConversationsFile.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace {

const QString MarkerNewChat = QStringLiteral("[@#/%&New chat]");
const QString MarkerUser = QStringLiteral("[@#/%&User]");
const QString MarkerBot = QStringLiteral("[@#/%&Bot]");
const QLatin1String LineBreak("\r\n");

// The marker whose message is being collected; rsNone means that no marker has been seen yet or
// that the last message was just stored.
enum TReadState { rsNone, rsNewChat, rsUser, rsBot };

bool IsMarker(const QString& ALine)
{
    return ALine == MarkerNewChat || ALine == MarkerUser || ALine == MarkerBot;
}

// A marker behind one or more backslashes: a message line that was written escaped.
bool IsEscapedMarker(const QString& ALine)
{
    qsizetype slashes = 0;
    while (slashes < ALine.size() && ALine[slashes] == QLatin1Char('\\'))
        ++slashes;
    return slashes > 0 && IsMarker(ALine.mid(slashes));
}

// Lines that are already escaped get another backslash too, because the reader takes exactly one
// off. Without that, a typed "\[@#/%&User]" would come back without its own backslash.
QString EscapeLine(const QString& ALine)
{
    return IsMarker(ALine) || IsEscapedMarker(ALine) ? QStringLiteral("\\") + ALine : ALine;
}

// The kind of a message is not stored as such: the prefix is tested first and decides over the
// marker. Errors are written under the Bot marker, so the prefix is what tells them from answers.
TMessageKind KindOf(const QString& AText, TReadState AState)
{
    for (const char* prefix : { "Error:", "Unsupported value:", "Unknown error." })
        if (AText.startsWith(QLatin1String(prefix)))
            return mkError;
    return AState == rsBot ? mkAssistant : mkUser;
}

struct TZipCloser {
    void operator()(zip_t* AZip) const { zip_discard(AZip); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* AFile) const { zip_fclose(AFile); }
};

// The text is copied into the QString, so callers may finish the error object right after this
// call.
QString ZipErrorText(zip_error_t* AError)
{
    return QString::fromUtf8(zip_error_strerror(AError));
}

} // namespace

// A user's "Hi" answered by "Yes" becomes "[@#/%&New chat]", "Hi", "[@#/%&Bot]", "Yes", each
// followed by CR LF.
QByteArray ConversationsToText(const TStoredConversations& AConversations)
{
    QString text;
    for (const TStoredConversation& conversation : AConversations) {
        // An empty conversation still gets its marker and a blank line; the reader opens a
        // conversation for the marker and drops the blank text.
        if (conversation.Messages.empty()) {
            text += MarkerNewChat + LineBreak + LineBreak;
            continue;
        }
        bool first = true;
        for (const TStoredMessage& message : conversation.Messages) {
            text += (first ? MarkerNewChat : message.Kind == mkUser ? MarkerUser : MarkerBot) + LineBreak;
            QStringList lines = message.Text.split(LineBreak);
            for (QString& line : lines)
                line = EscapeLine(line);
            text += lines.join(LineBreak) + LineBreak;
            first = false;
        }
    }
    return text.toUtf8();
}

TStoredConversations ConversationsFromText(const QByteArray& AText)
{
    TStoredConversations result;
    TReadState state = rsNone;
    QString accumulated;
    // Stores the text collected under the current marker. A New chat marker opens a conversation
    // even when no text follows it.
    auto flush = [&] {
        if (state == rsNone)
            return; // text before the first marker waits for the first message
        if (state == rsNewChat)
            result.emplace_back();
        // Blank messages are dropped, and so is text under a User or Bot marker that comes before
        // any New chat marker, as there is no conversation to hold it.
        if (!result.empty() && !accumulated.trimmed().isEmpty())
            result.back().Messages.push_back({ accumulated, KindOf(accumulated, state) });
        state = rsNone;
        accumulated.clear();
    };
    QString text = QString::fromUtf8(AText);
    // Reducing CR LF to a bare line feed lets text with either kind of line end be parsed; the
    // loop below puts CR LF back.
    text.replace(LineBreak, QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last line starts no line of its own
    for (const QString& line : lines) {
        if (IsMarker(line)) {
            // The flush has to come before the new state is set, since it reads the old one to
            // place and classify the finished message.
            flush();
            state = line == MarkerNewChat ? rsNewChat : line == MarkerUser ? rsUser : rsBot;
            continue;
        }
        accumulated += (IsEscapedMarker(line) ? line.mid(1) : line) + LineBreak;
    }
    // No marker follows the last message, so it is stored here.
    flush();
    return result;
}

bool WriteConversationsFile(const QString& AFilename, const TStoredConversations& AConversations, QString& AError)
{
    // libzip does not copy this buffer and reads it during zip_close, so it must stay alive and
    // unchanged until then.
    const QByteArray text = ConversationsToText(AConversations);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archiveSource = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!archiveSource) {
        AError = ZipErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_source_keep(archiveSource); // read back after the archive is closed
    // Owns the extra reference taken above; the archive consumes the other one when it is closed
    // or discarded.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> archiveBytes(archiveSource, &zip_source_free);
    zip_t* zip = zip_open_from_source(archiveSource, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(archiveSource); // the reference zip_open_from_source did not take
        AError = ZipErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    zip_source_t* entry = zip_source_buffer(zip, text.constData(), zip_uint64_t(text.size()), 0);
    const zip_int64_t index = entry ? zip_file_add(zip, "Conversations", entry, ZIP_FL_ENC_UTF_8) : -1;
    // The archive takes over the entry source only when adding succeeds, so after a failure it is
    // still ours to free.
    if (index < 0) {
        if (entry)
            zip_source_free(entry);
        AError = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    // A failed close leaves the archive open. Its error text must be fetched before zip_discard
    // frees it.
    if (zip_close(zip) != 0) {
        AError = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }

    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(archiveSource, &stat) == 0 && zip_source_open(archiveSource) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(archiveSource, bytes.data(), stat.size);
        zip_source_close(archiveSource);
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    // A failed stat, open or short read all arrive here with no bytes, before the target file has
    // been touched.
    if (bytes.isEmpty()) {
        AError = QStringLiteral("The archive could not be built.");
        return false;
    }
    QSaveFile file(AFilename);
    // QSaveFile writes to a temporary file and commit() renames it over the target; leaving
    // earlier drops the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        AError = QStringLiteral("%1: %2").arg(AFilename, file.errorString());
        return false;
    }
    return true;
}

// AConversations is assigned only after the whole entry has been read, so a failure leaves the
// caller's list as it was.
bool ReadConversationsFile(const QString& AFilename, TStoredConversations& AConversations, QString& AError)
{
    QFile file(AFilename);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("%1: %2").arg(AFilename, file.errorString());
        return false;
    }
    // The archive reads straight from this array, so it is declared before the zip handle and
    // therefore outlives it.
    const QByteArray bytes = file.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        // A failed open does not take the source over; after a successful one the archive frees
        // it.
        if (source)
            zip_source_free(source);
        AError = QStringLiteral("%1: %2").arg(AFilename, ZipErrorText(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    std::unique_ptr<zip_t, TZipCloser> zip(opened);
    // Declared after the archive handle so that it is destroyed first: the entry must be closed
    // before zip_discard.
    std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen(zip.get(), "Conversations", 0));
    if (!entry) {
        AError = QStringLiteral("%1: %2").arg(AFilename, QString::fromUtf8(zip_strerror(zip.get())));
        return false;
    }
    // The archive's stated size is not trusted: read at most one byte past the limit.
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0) {
            AError = QStringLiteral("%1: %2").arg(AFilename, QString::fromUtf8(zip_file_strerror(entry.get())));
            return false;
        }
        if (read == 0)
            break;
        text.append(buffer, qsizetype(read));
        // Checked after every chunk of up to 65536 bytes, so memory use stays within the limit
        // plus one chunk. An entry of exactly the limit passes.
        if (text.size() > MaxConversationsSize) {
            AError = QStringLiteral("%1: the conversations are larger than %2 MB.")
                         .arg(AFilename)
                         .arg(MaxConversationsSize / (1024 * 1024));
            return false;
        }
    }
    AConversations = ConversationsFromText(text);
    return true;
}
