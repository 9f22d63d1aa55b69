#pragma once

#include "FoldRangeScan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The expectations for one definition, read from tests/fixtures/highlighters/<name>.tokens
// (UTF-8):
//
//   <snippet: any number of lines of the language>
//   ====
//   <token text><TAB><element name>        one line per expected token, in text order
//   ==== folds                             optional: expected fold ranges
//   <first line>-<last line>               1-based lines of the snippet
//   ==== comments                          optional: the comment symbols of the definition
//   line<TAB><symbol>                      a line comment, in definition order
//   block<TAB><open><TAB><close>           a block comment pair, in definition order
//
// The token lines list the snippet's tokens in order, leaving out whitespace-only tokens
// and tokens of the plain "Editor" element, so they name only what is highlighted. A
// table without a "folds" section expects no fold ranges; one without "comments" expects
// no comment symbols.
struct TTokenTableEntry {
    QString Text;
    QString Element;
    bool operator==(const TTokenTableEntry&) const = default;
};

struct TTokenTable {
    QStringList Snippet;
    QList<TTokenTableEntry> Tokens;
    std::optional<QList<TFoldRange>> Folds;
    QStringList LineComments;
    QStringList BlockComments; // open at 2k, close at 2k + 1
    QString Error; // not empty when the file could not be read
};

TTokenTable ReadTokenTable(const QString& AFileName);

// The token lines of a table, as they would be written to a file.
QString FormatTokenEntries(const QList<TTokenTableEntry>& AEntries);
QString FormatFoldRanges(const QList<TFoldRange>& ARanges);
