#pragma once

#include "app/viewers/sqlformatter/SQLFormatterOptions.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <span>

enum TKeywordType : uint8_t { ktOperatorKeyword, ktFunctionKeyword, ktDataTypeKeyword, ktOtherKeyword };

// One word of the generated table: its type and the dialects (bit = TDatabase ordinal)
// that know it with that type.
struct TSQLKeywordEntry {
    const char* Word;
    TKeywordType KeywordType;
    uint16_t Dialects;
};

// Every entry, sorted by word; a word appears once per dialect at most.
std::span<const TSQLKeywordEntry> SQLKeywordEntries();

using TSQLKeywordList = QHash<QString, TKeywordType>;

// The upper-case words of one dialect with their types.
TSQLKeywordList CreateKeywordList(TDatabase ADatabase);
