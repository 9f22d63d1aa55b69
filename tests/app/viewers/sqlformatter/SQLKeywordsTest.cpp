/*
 * Pins the keyword tables behind the SQL parser to exact numbers and sample entries, dialect by
 * dialect. The tests read the tables by three routes: the list built for one dialect, the raw
 * entries of the whole table, and the text that a parser gives for its dialect. A word added,
 * dropped or moved to another dialect therefore has to be matched by new counts here.
 */
#include "app/viewers/sqlformatter/SQLTokenParser.h"

#include <gtest/gtest.h>

#include <set>

TEST(SQLKeywords, DialectCounts)
{
    const struct {
        TDatabase Database;
        int Count;
    } counts[] = { { dbFirebird, 349 }, { dbInformix, 751 }, { dbInterbase, 296 }, { dbMariaDB, 251 }, { dbMySQL, 753 },
        { dbOracle, 355 }, { dbPostgreSQL, 629 }, { dbSQLite, 148 }, { dbStandard, 364 }, { dbSybase, 319 },
        { dbTransact, 193 } };
    for (const auto& c : counts)
        EXPECT_EQ(CreateKeywordList(c.Database).size(), c.Count) << int(c.Database);
    // The set folds words that several dialects share: the dialect counts above add up to 4408,
    // but only 1677 different words remain.
    std::set<QString> all;
    for (const TSQLKeywordEntry& entry : SQLKeywordEntries())
        all.insert(QString::fromLatin1(entry.Word));
    EXPECT_EQ(all.size(), 1677u);
}

TEST(SQLKeywords, SampleWords)
{
    // The same word can differ by dialect: LIST is a function in Firebird, another keyword in
    // Informix and no keyword in Transact.
    const struct {
        TDatabase Database;
        const char* Word;
        int Type; // -1: no keyword of the dialect
    } samples[] = {
        { dbFirebird, "LIST", ktFunctionKeyword },
        { dbInformix, "LIST", ktOtherKeyword },
        { dbTransact, "LIST", -1 },
        { dbTransact, "VALUE", ktFunctionKeyword },
        { dbPostgreSQL, "VALUE", ktOtherKeyword },
        { dbMySQL, "YEAR", ktFunctionKeyword },
        { dbStandard, "YEAR", ktOtherKeyword },
        { dbSQLite, "SELECT", ktOtherKeyword },
        { dbSQLite, "AND", ktOperatorKeyword },
        { dbStandard, "VARCHAR", ktDataTypeKeyword },
        { dbTransact, "VARCHAR", -1 },
        { dbPostgreSQL, "ILIKE", ktFunctionKeyword },
        { dbFirebird, "RDB$DB_KEY", ktOtherKeyword },
        { dbStandard, "END-EXEC", ktOtherKeyword },
        { dbOracle, "VARCHAR2", ktDataTypeKeyword },
        { dbSybase, "SELECT", ktOtherKeyword },
    };
    for (const auto& s : samples) {
        const TSQLKeywordList list = CreateKeywordList(s.Database);
        const auto found = list.constFind(QString::fromLatin1(s.Word));
        EXPECT_EQ(found == list.constEnd() ? -1 : int(found.value()), s.Type) << s.Word << " in " << int(s.Database);
    }
}

TEST(SQLKeywords, KeywordsListsTheDialectSortedByCodeUnit)
{
    const QStringList sqlite = TSQLTokenParser(dbSQLite).Keywords().split(QStringLiteral("\r\n"));
    EXPECT_EQ(sqlite.size(), 148);
    EXPECT_FALSE(TSQLTokenParser(dbSQLite).Keywords().endsWith(u'\n'));
    const QStringList postgres = TSQLTokenParser(dbPostgreSQL).Keywords().split(QStringLiteral("\r\n"));
    // Code unit order puts S (0x53) before the underscore (0x5F), so CHARACTERS comes first; a
    // locale-aware sort could turn the two round.
    EXPECT_LT(postgres.indexOf("CHARACTERS"), postgres.indexOf("CHARACTER_LENGTH"));
    EXPECT_TRUE(std::is_sorted(postgres.begin(), postgres.end()));
}
