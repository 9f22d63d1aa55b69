#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QChar>
#include <QString>

#include <cstdint>

// What may follow a token. btUnspecified behaves as btTerm once the symbol list is built.
enum TInkoryBreakType : std::uint8_t { btUnspecified, btAny, btTerm };

// The kind of a range or key list; the order is stored and matched by name.
enum TInkoryRangeType : std::uint8_t {
    ttUnspecified,
    ttAddress,
    ttAssemblerComment,
    ttAssemblerReservedWord,
    ttAttribute,
    ttBlockComment,
    ttCharacter,
    ttDirective,
    ttHexNumber,
    ttHighlightedBlock,
    ttHighlightedBlockSymbol,
    ttLineComment,
    ttMailtoLink,
    ttMethod,
    ttMethodName,
    ttNumber,
    ttReservedWord,
    ttString,
    ttSymbol,
    ttWebLink
};

// Case functions of a range: one for text characters, one for stored symbols. A
// case-insensitive range uses HighlighterCaseUpper on both sides, so a symbol matches
// whatever the letter case of the text.
using TInkoryCaseFunction = QChar (*)(QChar);
using TInkoryStringCaseFunction = QString (*)(const QString&);

// CaseUpper's mappings (a-z and the Turkish letters to plain ASCII capitals), and the
// simple Unicode upper case for every other letter.
QChar HighlighterCaseUpper(QChar AChar);
QString HighlighterStringCaseUpper(const QString& AText);

// The 31 printable ASCII punctuation characters except "_": every new range's delimiters.
const TInkoryCharSet& DefaultRangeDelimiters();
// #0, tab, LF, CR, #26 and space: added to every range's delimiters; also the blanks.
const TInkoryCharSet& BaseDelimiters();

const QString& RangeTypeName(TInkoryRangeType AType); // without the "tt" prefix
