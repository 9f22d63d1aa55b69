/*
 * Builds one dialect's word-to-type lookup by filtering the shared keyword table on the bit that
 * stands for that dialect.
 */
#include "app/viewers/sqlformatter/SQLKeywords.h"

TSQLKeywordList CreateKeywordList(TDatabase ADatabase)
{
    TSQLKeywordList list;
    const uint16_t bit = uint16_t(1u << ADatabase);
    list.reserve(800);
    for (const TSQLKeywordEntry& entry : SQLKeywordEntries())
        if (entry.Dialects & bit)
            list.insert(QString::fromLatin1(entry.Word), entry.KeywordType);
    return list;
}
