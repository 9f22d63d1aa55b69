#pragma once

#include "platform/runtime/Exception.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexDigitValue(QChar AChar);

// Errors of the hex editor's own checks; the message is shown to the user as is.
class EHexEditor : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened, or a read-only file was to be overwritten.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

enum THexEditorCaretKind : uint8_t { ckFull, ckLeft, ckBottom, ckAuto };
enum THexEditorTranslationKind : uint8_t { tkAsIs, tkDos8, tkASCII, tkCustom };
enum THexEditorProgressKind : uint8_t { pkLoad, pkSave, pkFind };

// Positions are 64-bit so that files of several gigabytes can be shown and edited.
struct THexEditorBookmark {
    qint64 Position = -1; // data position, -1 when unset
    bool InCharField = false;
    bool operator==(const THexEditorBookmark&) const = default;
};
using THexEditorBookmarks = std::array<THexEditorBookmark, 10>;

enum THexEditorOffsetFormatFlag : uint8_t { offCalcWidth, offCalcRow, offCalcColumn, offBytesPerUnit };

struct THexEditorOffsetFormat {
    QString Format; // the text as set
    QString Prefix;
    QString Suffix;
    int MinWidth = 1; // minimum digit count
    uint8_t Flags = 0; // bit per THexEditorOffsetFormatFlag
    uint8_t Radix = 16; // 2..16
    uint8_t BytesPerUnit = 1; // a position is divided by this before it is printed

    bool Has(THexEditorOffsetFormatFlag AFlag) const { return Flags & (1u << AFlag); }
};

extern const QString SDataOutOfBounds;

// Two digits a byte, upper-case, no separators; with ASwapNibbles the low nibble first.
QString ConvertBinToHex(const QByteArray& AData, bool ASwapNibbles = false);
// Keeps only hex digits (either case) and pairs them into bytes; a last unpaired digit
// is dropped. With ASwapNibbles the first digit of a pair is the low nibble.
QByteArray ConvertHexToBin(const QString& AText, bool ASwapNibbles = false);

// Digits of AValue (unsigned) in ARadix, left-padded with "0" to AMinWidth; no digits at
// all for 0 with a minimum width of 0.
QString IntToRadix(quint64 AValue, int ARadix, int AMinWidth, bool ALowerCase = false);
// Reads hexadecimal digits; raises EHexEditor for a character that is not one.
qint64 RadixToInt(const QString& AText, int ARadix = 16);

// Parses [unit part][width part][radix] ":" prefix "|" suffix (numbers hexadecimal).
// The unit of "r%", "c%" and "%" is taken from the given counts; raises EHexEditor.
THexEditorOffsetFormat ParseOffsetFormat(
    const QString& AFormat, int ABytesPerRow, int ABytesPerColumn, int ARulerBytesPerUnit);

bool IsValidBytesPerUnit(int AValue);

// A free name for a scratch file: the system's temporary folder, eight hexadecimal
// digits of the tick count and the extension ".QRXT".
QString GetHexEditorTempFileName();

// A byte of a character translation as the ANSI code page's byte, and back.
uint8_t TranslateToAnsi(THexEditorTranslationKind AFrom, uint8_t AByte);
uint8_t TranslateFromAnsi(THexEditorTranslationKind ATo, uint8_t AByte);
