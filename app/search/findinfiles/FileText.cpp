#include "app/search/findinfiles/FileText.h"

#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QByteArray ReadAllBytes(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(file.errorString());
    return bytes;
}

QString DecodeUTF8Strict(const QByteArray& ABytes, qsizetype AMarkLength)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(ABytes).sliced(AMarkLength));
    if (decoder.hasError())
        throw Exception(QStringLiteral("The file is not valid UTF-8."));
    return text;
}

} // namespace

QString LoadFileText(const QString& AFileName, TEncoding* AEncoding)
{
    const QByteArray bytes = ReadAllBytes(AFileName);
    TEncoding* encoding = AEncoding;
    const int markLength = TEncoding::GetBufferEncoding(bytes, encoding, TEncoding::UTF8());
    QString text;
    if (encoding->CodePage() == 65001 && !AEncoding)
        text = DecodeUTF8Strict(bytes, markLength);
    else
        text = encoding->GetString(bytes.constData() + markLength, bytes.size() - markLength);
    if (text.contains(QChar(0)))
        text.replace(QChar(0), QChar(0x1A));
    return text;
}

QString LoadFileTextWithRetry(const QString& AFileName)
{
    try {
        return LoadFileText(AFileName);
    } catch (const Exception&) {
        return LoadFileText(AFileName, TEncoding::ANSI());
    }
}
