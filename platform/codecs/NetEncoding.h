#pragma once

#include <QByteArray>
#include <QString>

// A text-to-text codec. Shared instances are made on first use (thread-safe), kept until
// the program ends and never freed by callers; codecs keep no state between calls.
class TNetEncoding {
public:
    virtual ~TNetEncoding() = default;

    virtual QString Encode(const QString& AInput) const = 0;
    virtual QString Decode(const QString& AInput) const = 0;

    // The published byte codecs. Base64: MIME, lines of 76 characters ended by CR LF
    // (none after the last). URL: RFC 3986 percent-encoding of every byte outside the
    // unreserved set. HTML: "&", "<", ">", '"' and "'" as entities.
    static const TNetEncoding& Base64();
    static const TNetEncoding& URL();
    static const TNetEncoding& HTML();

    // The byte forms, for codecs that work on a text's bytes in a chosen encoding. The
    // default takes the bytes as Latin-1 text.
    virtual QByteArray EncodeBytes(const QByteArray& AInput) const;
    virtual QByteArray DecodeBytes(const QByteArray& AInput) const;
};

// Base64 with line breaks; decoding skips white space and raises EBaseNError on
// anything else outside the alphabet. Its text form codes the text's UTF-8.
class TBase64Encoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
    QByteArray EncodeBytes(const QByteArray& AInput) const override;
    QByteArray DecodeBytes(const QByteArray& AInput) const override;
};

// Percent-encoding; "%" not followed by two hexadecimal digits stays as it is, and "+"
// is a plus sign (not a space). Its text form codes the text's UTF-8.
class TURLEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
    QByteArray EncodeBytes(const QByteArray& AInput) const override;
    QByteArray DecodeBytes(const QByteArray& AInput) const override;
};

// HTML character references. Decoding knows decimal and hexadecimal references and the
// common named ones; an unknown or unterminated reference stays as it is.
class THTMLEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};
