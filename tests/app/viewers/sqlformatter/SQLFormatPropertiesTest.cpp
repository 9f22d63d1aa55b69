// Properties that hold for any text: formatting its own output changes nothing, and the
// output holds the input's tokens, with literals, quoted names and comments exact.
#include "app/viewers/sqlformatter/SQLTokenizer.h"
#include "bench/support/SQLBenchText.h"
#include "tests/app/viewers/sqlformatter/SQLFormatterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// What the comparison keeps of a token: its type and a copy of its text, without position or
// surrounding blanks, which formatting is free to change.
struct TSignificantToken {
    TSQLTokenType Type;
    QString Value;
};

// Tokenizes the text in the given dialect and keeps only what formatting must preserve. Whitespace
// and line breaks are dropped, because the formatter replaces them with its own.
std::vector<TSignificantToken> SignificantTokens(const QString& AText, TDatabase ADatabase)
{
    TSQLTokenizer tokenizer(ADatabase);
    std::vector<TSignificantToken> tokens;
    for (const TSQLToken& token : tokenizer.Execute(AText).FItems) {
        if (token.TokenType() == ttWhitespace || token.TokenType() == ttLineBreak)
            continue;
        // The formatter puts this warning line before text it could not parse, so it has no
        // counterpart in the input. It is skipped only while no other token has been kept; the
        // same comment further down counts as the user's and is compared.
        if (token.TokenType() == ttSingleLineComment && tokens.empty()
            && token.Value().trimmed() == QLatin1String("ERRORS ENCOUNTERED DURING SQL PARSING."))
            continue;
        QString value = token.Value();
        // Cuts spaces, tabs, carriage returns and other characters up to U+0020 from the end of a
        // line comment, so that a difference only at the line's end does not count. Block comments
        // keep their full text.
        if (token.TokenType() == ttSingleLineComment)
            while (!value.isEmpty() && value.back().unicode() <= 0x20)
                value.chop(1);
        tokens.push_back({ token.TokenType(), value });
    }
    return tokens;
}

// Names the token types that must survive character for character. The rest may change case under
// the capitalization settings; numbers do as well, since 1E5 is written as 1e5.
bool IsExact(TSQLTokenType AType)
{
    switch (AType) {
    case ttString:
    case ttQuotedString:
    case ttBracketQuotedName:
    case ttSingleLineComment:
    case ttMultiLineComment:
        return true;
    default:
        return false;
    }
}

// Formats the input once, tokenizes input and output in the same dialect and compares the two
// lists pair by pair, so a lost, added, split or reordered token shows up.
void ExpectSameTokens(const QString& AInput, TDatabase ADatabase)
{
    const QString output = Format(AInput, ADatabase);
    const auto before = SignificantTokens(AInput, ADatabase);
    const auto after = SignificantTokens(output, ADatabase);
    // The loop below uses one index for both lists, so unequal sizes must end the function here;
    // otherwise it could read past the end of the shorter list. The assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(before.size(), after.size()) << qPrintable(AInput) << "\n=>\n" << qPrintable(output);
    for (size_t i = 0; i < before.size(); ++i) {
        // A failure names the token's index and at most the first 200 characters of the input,
        // which keeps messages short for the long generated text.
        SCOPED_TRACE(qPrintable(QStringLiteral("token %1 of %2").arg(i).arg(AInput.left(200))));
        EXPECT_EQ(before[i].Type, after[i].Type) << qPrintable(before[i].Value) << " / " << qPrintable(after[i].Value);
        // The type comes from the input's token, so the input decides how strictly a pair is
        // compared. With case folding, select and SELECT match, while a literal 'x' that became
        // 'X' fails.
        if (IsExact(before[i].Type))
            EXPECT_EQ(before[i].Value, after[i].Value);
        else
            EXPECT_EQ(before[i].Value.toCaseFolded(), after[i].Value.toCaseFolded());
    }
}

// Feeds the formatter its own output and expects no further change. Both sides pass through Lf, so
// the kind of line end plays no part.
void ExpectIdempotent(const QString& AInput, TDatabase ADatabase)
{
    const QString once = Format(AInput, ADatabase);
    EXPECT_EQ(Lf(Format(once, ADatabase)), Lf(once)) << qPrintable(AInput);
}

// Inputs that reach most rules: statements, blocks, DDL, permissions, MERGE, cursors,
// errors and the dialects' own quoting.
const struct {
    TDatabase Database;
    const char* Text;
    bool Repaired = false; // formatting completes the text, so a second run finds no error
} Cases[] = {
    { dbStandard, "select a, b from t where x = 1 and y = 2 or z between 1 and 5 order by a, b" },
    { dbStandard, "select a from t1 left outer join t2 on t1.id = t2.id and t2.x > 0 where t1.b like 'x%'" },
    { dbStandard, "SELECT CASE WHEN a = 1 THEN CASE WHEN b = 2 THEN 'x' ELSE 'y' END ELSE 'z' END FROM t" },
    { dbStandard, "with cte (a, b) as (select 1, 2), c2 as (select 3) select * from cte union all select * from c2" },
    { dbStandard, "create table t (id int primary key, \"Name\" varchar(10) not null, constraint pk check (id > 0))" },
    { dbStandard, "insert into t (a, b) values (1, 'it''s'); update t set a = 1e-5, b = 1e+5 where c = -3;" },
    { dbStandard, "select count(*), x from t group by x having count(*) > 1 -- tail comment\n/* block\n comment */" },
    { dbStandard, "select a from t where b in (select c from u where d not in (1, 2)) and exists (select 1)" },
    { dbStandard, "select ) from ((t" },
    { dbStandard, "select 'unterminated", true },
    { dbTransact, "BEGIN TRY\n  EXEC dbo.p @a = 1\nEND TRY\nBEGIN CATCH\n  SELECT ERROR_MESSAGE()\nEND CATCH\nGO\n" },
    { dbTransact, "IF @x = 1 BEGIN SELECT 1 END ELSE SELECT 2; WHILE @i < 10 SET @i = @i + 1" },
    { dbTransact, "DECLARE c CURSOR FOR SELECT a FROM t FOR UPDATE OF a; OPEN c; FETCH NEXT FROM c INTO @a" },
    { dbTransact,
        "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.a = s.a WHEN NOT MATCHED "
        "THEN INSERT (id) VALUES (s.id);" },
    { dbTransact, "GRANT SELECT, INSERT ON dbo.t TO alice WITH GRANT OPTION; REVOKE ALL ON t FROM bob CASCADE" },
    { dbTransact, "CREATE PROCEDURE dbo.p @a INT AS BEGIN SET NOCOUNT ON; SELECT [a]]b] FROM [t] END" },
    { dbTransact, "SELECT N'national', 0xFF, $12.50, a::b, lbl: SELECT 1" },
    { dbFirebird, "SET TERM ^ ; CREATE TRIGGER t1 FOR t ACTIVE AFTER INSERT OR UPDATE AS BEGIN new.x = 1; END ^" },
    { dbFirebird, "EXECUTE BLOCK AS DECLARE VARIABLE i INT; BEGIN FOR SELECT a FROM t INTO :i DO BEGIN END END" },
    { dbMySQL, "select `weird name`, 'a\\'b' from t # hash comment\nwhere x = \"q\\\"s\"" },
    { dbPostgreSQL, "select $$a 'b' $$ || $tag$x$tag$, e'\\n', x::int from t where y = $1 -- c" },
    { dbOracle, "select a from t where b = :param and c = 1 -- one\n-- two\nselect d from u" },
    { dbStandard, "SELECT a, /* mid */ b FROM t WHERE c = 'multi\r\nline' AND d IN ('x\r\n  y', 2)" },
    { dbStandard, "select (a + (b * (c - 'x\r\ny'))) from t -- end" },
    { dbStandard, "select a from t where x = 1 -- c\nand y = (select 1 -- inner\n)" },
    // Comments between words that a rule takes together stay comments.
    { dbStandard, "DELETE /* which */ FROM t WHERE a = 1" },
    { dbTransact, "CREATE OR /* a */ ALTER -- b\nVIEW v AS SELECT 1" },
};

} // namespace

// Each row runs in its own dialect because quoting depends on it: backquoted names belong to
// MySQL, $tag$ strings to PostgreSQL.
TEST(SQLFormatProperties, CaseTableKeepsTokensAndIsIdempotent)
{
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        ExpectSameTokens(text, c.Database);
        // The token check above still runs for a row marked Repaired, here the unterminated
        // literal. Only the second formatting is left out.
        if (!c.Repaired)
            ExpectIdempotent(text, c.Database);
    }
}

// Runs both checks on one long generated text instead of short single cases, so the statements are
// also formatted one after another in the same run.
TEST(SQLFormatProperties, GeneratedStatementsKeepTokensAndAreIdempotent)
{
    const QString text = GenerateSQLStatements(400);
    ExpectSameTokens(text, dbPostgreSQL);
    ExpectIdempotent(text, dbPostgreSQL);
}
