#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

class TEncoding;

// A piece of markup made once per export (a style, a paragraph opening) and written
// many times: kept in both forms so that neither writer converts it per line.
struct THTMLPiece {
    THTMLPiece() = default;
    explicit THTMLPiece(const QString& AText)
        : Text(AText)
        , Utf8(AText.toUtf8())
    {
    }
    QString Text;
    QByteArray Utf8;
};

// Collects the document straight as UTF-8 bytes: markup is copied, text escaped and
// encoded in one pass. Each finished line goes to AFlush once a megabyte has gathered.
// The bytes equal those of building the document as UTF-16 and converting it at the end,
// also for a surrogate pair that two texts split and for lone surrogates.
class THTMLUtf8Writer {
public:
    using TFlush = std::function<void(const char* AData, qsizetype ASize)>;
    explicit THTMLUtf8Writer(TFlush AFlush = {});

    void Put(QLatin1StringView AMarkup) { Append(AMarkup.data(), AMarkup.size()); }
    void Put(const THTMLPiece& APiece) { Append(APiece.Utf8.constData(), APiece.Utf8.size()); }
    void Number(int AValue);
    // Escaped as the document's text: markup characters and every space as entities.
    void Text(QStringView AText);
    void EndLine();
    // Hands what is left to the flush function.
    void Finish();
    // The document collected so far (without a flush function: all of it).
    QByteArray Bytes() const { return QByteArray(FOut.data(), FSize); }

private:
    // Room for ASize more bytes; returns where they go.
    char* Reserve(qsizetype ASize)
    {
        if (FSize + ASize > qsizetype(FOut.size()))
            FOut.resize(std::max(FOut.size() * 2, std::size_t(FSize + ASize)));
        return FOut.data() + FSize;
    }
    void Append(const char* AData, qsizetype ASize)
    {
        EndPendingSurrogate();
        std::memcpy(Reserve(ASize), AData, std::size_t(ASize));
        FSize += ASize;
    }
    void EndPendingSurrogate()
    {
        if (FHighSurrogate)
            WriteLoneSurrogate();
    }
    void WriteLoneSurrogate();

    TFlush FFlush;
    char16_t FHighSurrogate = 0; // the last text ended with it: the next text may complete it
    std::vector<char> FOut; // a plain buffer: appends are copies without checks of sharing
    qsizetype FSize = 0; // bytes of FOut in use
};

// Collects the document as UTF-16, for the clipboard fragment and for encodings other
// than UTF-8, where characters the encoding lacks become character references.
class THTMLUtf16Writer {
public:
    using TFlush = std::function<void(const QString&)>;
    // AEncoding: what the document is written in; nil or one holding every character
    // writes text as it is.
    THTMLUtf16Writer(TEncoding* AEncoding, TFlush AFlush = {});

    void Put(QLatin1StringView AMarkup) { FOut += AMarkup; }
    void Put(const THTMLPiece& APiece) { FOut += APiece.Text; }
    void Number(int AValue) { FOut += QString::number(AValue); }
    void Text(QStringView AText);
    void EndLine();
    void Finish();
    const QString& String() const { return FOut; }

private:
    TEncoding* FEncoding;
    TFlush FFlush;
    QString FOut;
    bool FReferences;
};
