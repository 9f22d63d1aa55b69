#pragma once

#include "platform/runtime/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

// Raised when a text is not valid in the coder's base; the message names the base, the
// character and its position (from 1).
class EBaseNError : public Exception {
public:
    using Exception::Exception;
};

// A Base-N coder: bytes to text over an alphabet and back. The text forms code the
// text's UTF-8 (LooseUtf8, so any UTF-16 text comes back unchanged). Decoding skips
// spaces, tabs and line breaks, so wrapped text decodes. Stateless; any thread.
class TBaseNCoder {
public:
    virtual ~TBaseNCoder() = default;

    virtual QString Encode(const QByteArray& ABytes) const = 0;
    virtual QByteArray Decode(QStringView AText) const = 0; // raises EBaseNError
    QString EncodeString(const QString& AText) const;
    QString DecodeToString(const QString& AText) const;

protected:
    static bool IsSkipped(QChar AChar);
    [[noreturn]] static void Fail(const QString& AName, const QString& AReason, QChar AChar, qsizetype AIndex);
};

// The bases that are powers of two share one packing: the bytes are read as one bit
// string, most significant bit first, and cut into groups of log2(N) bits, each written
// as the alphabet's character of that value; a last short group is filled with zero
// bits. With a padding character the text is filled up to a whole block (the fewest
// characters that hold a whole number of bytes), as RFC 4648 does for Base32 and
// Base64. Where one character holds more than a byte (Base1024, Base4096) the
// characters alone cannot tell how many bytes the last block had, so there the number
// of padding characters is the number of bytes the last block lacks (Base4096: one
// byte gives 1 character and "==", two give 2 characters and "="). Decoding takes the
// padding only at the end, and refuses a last group that cannot have come from whole
// bytes.
//
// The alphabets, chosen so that every character is printable and none is a space:
//   Base32   "A".."Z", "2".."7" (RFC 4648), padding "="
//   Base64   "A".."Z", "a".."z", "0".."9", "+", "/" (RFC 4648), padding "="
//   Base128  U+0100..U+017F (Latin Extended-A, letter value = code - 0x100), padding "="
//   Base256  U+2800..U+28FF (Braille patterns: the dots are the byte's bits), no padding
//   Base1024 U+4E00..U+51FF (CJK ideographs), padding "="
//   Base4096 U+4E00..U+5DFF (CJK ideographs), padding "="
class TBitPackCoder : public TBaseNCoder {
public:
    // AAlphabet holds 2^ABits characters; APadding is null for no padding.
    TBitPackCoder(QString AName, int ABits, QString AAlphabet, QChar APadding);

    QString Encode(const QByteArray& ABytes) const override;
    QByteArray Decode(QStringView AText) const override;

private:
    int ValueOf(QChar AChar) const; // -1 outside the alphabet

    QString FName;
    int FBits;
    QString FAlphabet;
    QChar FPadding;
    int FBlockChars; // characters per whole block
    bool FContiguous; // the alphabet is one run of codes (values found by subtraction)
};

// The shared coders, made on first use (thread-safe) and kept until the program ends.
const TBaseNCoder& Base32Coder();
const TBaseNCoder& Base64Coder();
const TBaseNCoder& Base85Coder();
const TBaseNCoder& Base91Coder();
const TBaseNCoder& Base128Coder();
const TBaseNCoder& Base256Coder();
const TBaseNCoder& Base1024Coder();
const TBaseNCoder& Base4096Coder();
