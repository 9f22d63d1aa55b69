#include "app/search/findinfiles/FileText.h"

#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QStringDecoder>

void ReadFileBytes(const QString& AFileName, QByteArray& ABytes)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    // Into the caller's buffer: a search reads thousands of files, and a fresh buffer
    // for each costs more than the reading.
    const qint64 size = file.size();
    if (size > 0 && !file.isSequential()) {
        ABytes.resize(qsizetype(size));
        const qint64 read = file.read(ABytes.data(), size);
        if (read < 0)
            throw Exception(file.errorString());
        ABytes.resize(qsizetype(read));
        // A file that grew meanwhile: the rest too.
        if (!file.atEnd())
            ABytes += file.readAll();
    } else
        ABytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(file.errorString());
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
