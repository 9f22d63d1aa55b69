#pragma once

#include "platform/codecs/NetEncoding.h"
#include "platform/runtime/Exception.h"

#include <cstdint>

class TBaseNCoder;
class TEncoding;

// The codings of the control's encode and decode commands, in their stored order.
enum TInkoryCoding : std::uint8_t {
    eASCIIDecimal,
    eBase32,
    eBase64,
    eBase85,
    eBase91,
    eBase128,
    eBase256,
    eBase1024,
    eBase4096,
    eBase64WithLineBreaks,
    eBinary,
    eHex,
    eHexWithoutSpaces,
    eHTML,
    eOctal,
    eRotate5,
    eRotate13,
    eRotate18,
    eRotate47,
    eURL,
    eNone
};

// The text codecs. Decoders first "prepare" their input: CR LF and LF become spaces
// and the ends are trimmed of characters below 33; tokens are the runs between spaces.
// Every Decode gives back the text its Encode was given, for any UTF-16 text.
// Decimal, hexadecimal and binary decoding never fail (a token that is no number gives
// code 0); octal decoding raises EConvertError on a token that is not octal.

// Each code unit as its decimal value, separated by single spaces.
class TASCIIDecimalEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// Each UTF-8 byte (surrogates without a partner included, see LooseUtf8) as eight binary
// digits, most significant first, separated by single spaces; decoding reads every
// eight digits, spaces removed, as one byte ("1" sets a bit, anything else does not)
// and drops a shorter last group.
class TBinaryEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// The UTF-8 bytes as two upper-case hexadecimal digits each, each followed by a space.
// Decoding reads each token as a hexadecimal number: values up to FF are bytes, read
// together as UTF-8; a larger value is a code unit of its own.
class THexEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// Each code unit as four hexadecimal digits, separated by single spaces; the
// little-endian form swaps the two bytes of each unit ("A" gives 4100).
class THexBigEndianEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

class THexLittleEndianEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// As the three above with nothing between the digits; decoding reads groups of two
// (UTF-8 bytes) or four digits from the start and drops a shorter last group.
class THexWithoutSpacesEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

class THexBigEndianWithoutSpacesEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

class THexLittleEndianWithoutSpacesEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// Each code unit in octal without leading zeros, separated by single spaces.
class TOctalEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;
};

// Rotation ciphers; decoding is encoding. ROT5: digits; ROT13: ASCII letters within
// their case; ROT18: both; ROT47: the characters 33 to 126.
class TRotate5Encoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override { return Encode(AInput); }
};

class TRotate13Encoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override { return Encode(AInput); }
};

class TRotate18Encoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override { return Encode(AInput); }
};

class TRotate47Encoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override { return Encode(AInput); }
};

// The Base-N codecs over the coders of platform/codecs (their text forms, UTF-8);
// Base64 here is one line without breaks. Invalid input raises EBaseNError.
class TBaseNEncoding : public TNetEncoding {
public:
    QString Encode(const QString& AInput) const override;
    QString Decode(const QString& AInput) const override;

protected:
    explicit TBaseNEncoding(const TBaseNCoder& ACoder)
        : FCoder(ACoder)
    {
    }

private:
    const TBaseNCoder& FCoder;
};

class TBase32Encoding : public TBaseNEncoding {
public:
    TBase32Encoding();
};
class TBase64NoLineBreaksEncoding : public TBaseNEncoding {
public:
    TBase64NoLineBreaksEncoding();
};
class TBase85Encoding : public TBaseNEncoding {
public:
    TBase85Encoding();
};
class TBase91Encoding : public TBaseNEncoding {
public:
    TBase91Encoding();
};
class TBase128Encoding : public TBaseNEncoding {
public:
    TBase128Encoding();
};
class TBase256Encoding : public TBaseNEncoding {
public:
    TBase256Encoding();
};
class TBase1024Encoding : public TBaseNEncoding {
public:
    TBase1024Encoding();
};
class TBase4096Encoding : public TBaseNEncoding {
public:
    TBase4096Encoding();
};

// Shared instances, made on first use from any thread; callers never free them.
const TNetEncoding& ASCIIDecimalEncoding();
const TNetEncoding& BinaryEncoding();
const TNetEncoding& HexEncoding();
const TNetEncoding& HexBigEndianEncoding();
const TNetEncoding& HexLittleEndianEncoding();
const TNetEncoding& HexWithoutSpacesEncoding();
const TNetEncoding& HexBigEndianWithoutSpacesEncoding();
const TNetEncoding& HexLittleEndianWithoutSpacesEncoding();
const TNetEncoding& OctalEncoding();
const TNetEncoding& Rotate5Encoding();
const TNetEncoding& Rotate13Encoding();
const TNetEncoding& Rotate18Encoding();
const TNetEncoding& Rotate47Encoding();
const TNetEncoding& Base32Encoding();
const TNetEncoding& Base64NoLineBreaksEncoding();
const TNetEncoding& Base85Encoding();
const TNetEncoding& Base91Encoding();
const TNetEncoding& Base128Encoding();
const TNetEncoding& Base256Encoding();
const TNetEncoding& Base1024Encoding();
const TNetEncoding& Base4096Encoding();

// Raised when a byte coding meets a character the text's encoding cannot hold: coding
// its bytes would silently lose it.
class EInkoryCodingException : public Exception {
public:
    using Exception::Exception;
};

// Encodes or decodes AText in ACoding. AEncoding is the buffer's encoding: it picks the
// hexadecimal codec (UTF-16 big or little endian) and gives the bytes of the byte
// codings (Base64 with line breaks, HTML, URL). eNone gives an empty text.
QString InkoryEncodeText(TInkoryCoding ACoding, const QString& AText, TEncoding* AEncoding);
QString InkoryDecodeText(TInkoryCoding ACoding, const QString& AText, TEncoding* AEncoding);
