#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <memory>

class TEncodingDecoder;

// A text encoding: converts between UTF-16 text and bytes of one code page.
// The shared instances returned by the static accessors live until the program ends;
// callers never free them, and they may be fetched and used from any thread (every
// conversion works on its own converter state).
// Invalid or unmappable bytes decode to U+FFFD; conversions never throw.
class TEncoding {
public:
    static TEncoding* UTF8(); // UTF-8, preamble EF BB BF
    static TEncoding* Unicode(); // UTF-16 LE, preamble FF FE
    static TEncoding* BigEndianUnicode(); // UTF-16 BE, preamble FE FF
    static TEncoding* UTF7();
    static TEncoding* ASCII();
    // The ANSI code page is a setting (default 1252), never the locale's codec.
    static TEncoding* ANSI();
    static TEncoding* Default(); // same as ANSI()
    static void SetANSICodePage(int ACodePage);
    static int ANSICodePage();

    // nullptr when no converter exists for the code page or name.
    static TEncoding* GetEncoding(int ACodePage);
    static TEncoding* GetEncoding(const QString& AName);

    // Byte-order-mark detection. When AEncoding is null it is set from the buffer's
    // mark (UTF-8, UTF-16 LE or BE) or, without a mark, to ADefault (Default() when
    // null). When AEncoding is given, only its own preamble is looked for. Returns the
    // length of the mark found, 0 when none.
    static int GetBufferEncoding(const QByteArray& ABuffer, TEncoding*& AEncoding, TEncoding* ADefault = nullptr);

    virtual ~TEncoding();
    virtual QByteArray GetPreamble() const;

    QByteArray GetBytes(const QString& AText) const; // no preamble written
    // The index (in UTF-16 code units) of the first character of AText that this
    // encoding cannot hold and GetBytes would replace, -1 when every character fits.
    qsizetype FirstUnencodable(QStringView AText) const;
    QString GetString(const QByteArray& ABytes) const; // a leading mark is kept as U+FEFF
    QString GetString(const char* AData, qsizetype ASize) const;
    // A stateful decoder for reading in blocks: a sequence cut by the end of one block
    // is completed by the next.
    std::unique_ptr<TEncodingDecoder> CreateDecoder() const;

    int CodePage() const { return FCodePage; }
    QString EncodingName() const { return FName; }
    bool IsSingleByte() const { return FSingleByte; }

protected:
    enum class TKind { Icu, Utf8, Utf16LE, Utf16BE, Hz };
    // AIcuName names the converter; ACodePage is the number the rest of the program
    // stores for this encoding.
    TEncoding(int ACodePage, const QString& AIcuName, TKind AKind = TKind::Icu);

private:
    friend class TEncodingRegistry;
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;

    int FCodePage;
    TKind FKind;
    QString FName;
    QByteArray FIcuName;
    bool FSingleByte = false;
};

// UTF-8 with the mark EF BB BF as preamble.
class TUTF8Encoding : public TEncoding {
public:
    TUTF8Encoding();
};

class TEncodingDecoder {
public:
    virtual ~TEncodingDecoder() = default;
    // Decodes the bytes; with AFlush, an incomplete sequence at the end becomes U+FFFD.
    virtual QString Decode(const char* AData, qsizetype ASize, bool AFlush) = 0;
    // The most characters ASize bytes can decode to; -1 when the decoder cannot write
    // into a buffer of the caller's.
    virtual qsizetype MaxDecodedSize(qsizetype ASize) const
    {
        Q_UNUSED(ASize);
        return -1;
    }
    // Decodes as Decode does into AOut, which has room for MaxDecodedSize(ASize)
    // characters, sparing a string of its own; returns the characters written.
    virtual qsizetype DecodeInto(const char* AData, qsizetype ASize, bool AFlush, QChar* AOut)
    {
        const QString text = Decode(AData, ASize, AFlush);
        std::copy(text.cbegin(), text.cend(), AOut);
        return text.size();
    }
    // True once bytes that are not valid in the encoding were met (decoded as U+FFFD).
    virtual bool HasError() const { return false; }
};
