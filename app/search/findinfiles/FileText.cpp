#include "app/search/findinfiles/FileText.h"

#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole file into memory that AReserve(size, bytes to keep) gives, answering
// its size. Straight system calls into the caller's buffer: a search reads thousands of
// files, and a fresh buffer and the file class's extra status calls for each cost more
// than the reading. One read asks for a byte more than the size: getting the size alone
// tells the end without a further call.
template <typename TReserve> qsizetype ReadWholeFile(const QString& AFileName, TReserve AReserve)
{
    auto fail = [&](int AError) {
        throw Exception(
            QStringLiteral("%1: %2").arg(AFileName, QString::fromStdString(std::generic_category().message(AError))));
    };
    const QByteArray name = QFile::encodeName(AFileName);
    // Without waiting: opening a named pipe for reading would block until a writer came.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(errno);
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } closer { fd };
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        fail(errno);
    if (S_ISDIR(status.st_mode))
        fail(EISDIR);
    // Pipes, sockets and devices have no end to wait for (a pipe without a writer, an
    // endless device): only stored files are read.
    if (!S_ISREG(status.st_mode))
        fail(ENODEV);
    qsizetype size = 0;
    // Files of the system's own folders may tell a size of 0 and still hold text.
    qsizetype wanted = qMax(qsizetype(status.st_size) + 1, qsizetype(64 * 1024));
    char* data = AReserve(wanted, 0);
    for (;;) {
        const ssize_t read = ::read(fd, data + size, size_t(wanted - size));
        if (read < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        size += qsizetype(read);
        if (read == 0 || size == qsizetype(status.st_size))
            break; // the end, or the whole size with the extra byte not there
        if (size == wanted) {
            // The file grew meanwhile, or its size is unknown: more room.
            wanted *= 2;
            data = AReserve(wanted, size);
        }
    }
    return size;
}

} // namespace

void ReadFileBytes(const QString& AFileName, QByteArray& ABytes)
{
    const qsizetype size = ReadWholeFile(AFileName, [&](qsizetype ASize, qsizetype) {
        ABytes.resize(ASize);
        return ABytes.data();
    });
    ABytes.resize(size);
}

namespace {

constexpr qsizetype FileBytesAlignment = 64;

} // namespace

TFileBytes::~TFileBytes()
{
    std::free(FData);
}

char* TFileBytes::Reserve(qsizetype ASize, qsizetype AKeep)
{
    // Room for the NUL after the end, rounded up as the aligned allocation wants it.
    const qsizetype needed = (ASize + 1 + FileBytesAlignment - 1) / FileBytesAlignment * FileBytesAlignment;
    if (needed <= FCapacity)
        return FData;
    auto* data = static_cast<char*>(std::aligned_alloc(size_t(FileBytesAlignment), size_t(needed)));
    if (!data)
        throw std::bad_alloc();
    if (AKeep > 0)
        std::memcpy(data, FData, size_t(AKeep));
    std::free(FData);
    FData = data;
    FCapacity = needed;
    return FData;
}

const QByteArray& TFileBytes::Read(const QString& AFileName)
{
    FBytes = QByteArray(); // lets go of the memory before it changes
    const qsizetype size
        = ReadWholeFile(AFileName, [this](qsizetype ASize, qsizetype AKeep) { return Reserve(ASize, AKeep); });
    FData[size] = 0;
    FBytes = QByteArray::fromRawData(FData, size);
    return FBytes;
}

namespace {

void DecodeUTF8Strict(const QByteArray& ABytes, qsizetype AMarkLength, QString& AText)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes = QByteArrayView(ABytes).sliced(AMarkLength);
    AText.resize(bytes.size());
    QChar* end = decoder.appendToBuffer(AText.data(), bytes);
    AText.resize(end - AText.constData());
    if (decoder.hasError())
        throw Exception(QStringLiteral("The file is not valid UTF-8."));
}

} // namespace

void DecodeFileBytes(const QByteArray& ABytes, TEncoding* AEncoding, QString& AText)
{
    TEncoding* encoding = AEncoding;
    const int markLength = TEncoding::GetBufferEncoding(ABytes, encoding, TEncoding::UTF8());
    if (encoding->CodePage() == 65001 && !AEncoding)
        DecodeUTF8Strict(ABytes, markLength, AText);
    else
        AText = encoding->GetString(ABytes.constData() + markLength, ABytes.size() - markLength);
    if (AText.contains(QChar(0)))
        AText.replace(QChar(0), QChar(0x1A));
}

void DecodeFileBytesWithRetry(const QByteArray& ABytes, QString& AText)
{
    try {
        DecodeFileBytes(ABytes, nullptr, AText);
    } catch (const Exception&) {
        DecodeFileBytes(ABytes, TEncoding::ANSI(), AText);
    }
}

void LoadFileText(const QString& AFileName, TEncoding* AEncoding, QByteArray& ABytes, QString& AText)
{
    ReadFileBytes(AFileName, ABytes);
    DecodeFileBytes(ABytes, AEncoding, AText);
}

QString LoadFileText(const QString& AFileName, TEncoding* AEncoding)
{
    QByteArray bytes;
    QString text;
    LoadFileText(AFileName, AEncoding, bytes, text);
    return text;
}

void LoadFileTextWithRetry(const QString& AFileName, QByteArray& ABytes, QString& AText)
{
    ReadFileBytes(AFileName, ABytes);
    DecodeFileBytesWithRetry(ABytes, AText);
}

QString LoadFileTextWithRetry(const QString& AFileName)
{
    QByteArray bytes;
    QString text;
    LoadFileTextWithRetry(AFileName, bytes, text);
    return text;
}
