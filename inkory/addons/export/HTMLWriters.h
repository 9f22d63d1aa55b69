#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <functional>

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
    using TFlush = std::function<void(const QByteArray&)>;
    explicit THTMLUtf8Writer(TFlush AFlush = {});

    void Put(QLatin1StringView AMarkup)
    {
        EndPendingSurrogate();
        FOut.append(AMarkup.data(), AMarkup.size());
    }
    void Put(const THTMLPiece& APiece)
    {
        EndPendingSurrogate();
        FOut.append(APiece.Utf8);
    }
    void Number(int AValue);
    // Escaped as the document's text: markup characters and every space as entities.
    void Text(QStringView AText);
    void EndLine();
    // Hands what is left to the flush function.
    void Finish();
    // The document collected so far (without a flush function: all of it).
    const QByteArray& Bytes() const { return FOut; }

private:
    void EndPendingSurrogate()
    {
        if (FHighSurrogate)
            WriteLoneSurrogate();
    }
    void WriteLoneSurrogate();

    TFlush FFlush;
    char16_t FHighSurrogate = 0; // the last text ended with it: the next text may complete it
    QByteArray FOut;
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
