#include "app/viewers/sqlformatter/SQLTokenizer.h"
#include "tests/app/viewers/sqlformatter/SQLFormatterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tokens as "type:value" joined by spaces, white space shown as "_".
QString Describe(const QString& AText, TDatabase ADatabase = dbStandard)
{
    static const char* const names[] = { "none", "(", ")", "br", "_", "word", "line", "block", "str", "nstr", "bracket",
        "quoted", ",", ".", ";", ":", "*", "=", "money", "num", "bin", "op", "pseudo", "^", "||" };
    TSQLTokenizer tokenizer(ADatabase);
    QStringList parts;
    for (const TSQLToken& token : tokenizer.Execute(AText).FItems) {
        QString part = QString::fromLatin1(names[token.TokenType()]);
        if (token.TokenType() != ttWhitespace && token.TokenType() != ttLineBreak && !token.Value().isEmpty()
            && token.Value() != part)
            part += u':' + token.Value();
        parts << part;
    }
    return parts.join(u' ');
}

} // namespace

TEST(SQLTokenizer, TokenTable)
{
    const struct {
        const char* Input;
        const char* Tokens;
    } cases[] = {
        { "a-1", "word:a num:-1" },
        { "a - 0", "word:a _ op:- _ num:0" },
        { "1e-5", "num:1e-5" },
        { "1e+5", "num:1e+5" }, // the sign belongs to the exponent
        { "1.5E3 .5 007 0.25", "num:1.5E3 _ num:.5 _ num:007 _ num:0.25" },
        { "0x1F 0xg", "bin:0x1F _ bin:0x word:g" },
        { "$12.50 $abc $", "money:$12.50 _ pseudo:$abc _ money:$" },
        { "/* a /* b */ c */", "block: a /* b */ c " },
        { "'it''s'", "str:'it''s'" },
        { "\"a\"\"b\"", "quoted:\"a\"\"b\"" },
        { "[a]]b]", "bracket:a]]b" },
        { "a||b a|b", "word:a || word:b _ word:a op:| word:b" },
        { "N'x' e'y' n", "str:N'x' _ str:e'y' _ word:n" }, // a prefix letter is part of its string
        { "x = 1", "word:x _ op:= _ num:1" },
        { "*= <> <= != !x >= %= -= /= ~",
            "* op:= _ op:<> _ op:<= _ op:!= _ word:! word:x _ op:>= _ op:%= _ op:-= _ op:/= _ op:~" },
        { "a.b(c, d); ::e^f", "word:a . word:b ( word:c , _ word:d ) ; _ : : word:e ^ word:f" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Tokens)) << c.Input;
}

TEST(SQLTokenizer, CommentsAndLineBreaks)
{
    // A line comment keeps its line break; a blank line after it is a line-break token.
    EXPECT_EQ(Describe("--c\r\n\r\nx"), "line:c\r\n br word:x");
    // White space after a line break that follows a number is dropped; the next token
    // remembers that it starts a line.
    TSQLTokenizer tokenizer;
    const TSQLTokenList& tokens = tokenizer.Execute("SELECT 1\n  GO");
    ASSERT_EQ(tokens.Count(), 4);
    EXPECT_EQ(tokens[3].Value(), "GO");
    EXPECT_TRUE(tokens[3].FAfterLineBreak);
    // A comment after a blank line keeps the blank line, after a single break it does not.
    EXPECT_EQ(Describe("1,\n\n-- c"), "num:1 , br line: c");
    EXPECT_EQ(Describe("1,\n/* c */"), "num:1 , block: c ");
}

TEST(SQLTokenizer, UnterminatedInputIsFlaggedAndClosed)
{
    const struct {
        const char* Input;
        const char* Tokens;
    } cases[] = {
        { "'abc", "str:'abc'" },
        { "\"ab", "quoted:\"ab\"" },
        { "[ab", "bracket:ab" },
        { "/* ab", "block: ab" },
    };
    for (const auto& c : cases) {
        TSQLTokenizer tokenizer;
        EXPECT_TRUE(tokenizer.Execute(QString::fromUtf8(c.Input)).HasUnfinishedToken()) << c.Input;
        EXPECT_EQ(Describe(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Tokens));
    }
    TSQLTokenizer tokenizer;
    EXPECT_FALSE(tokenizer.Execute("'done' -- comment").HasUnfinishedToken());
    EXPECT_EQ(Describe("a <"), "word:a _ op:<");
    EXPECT_EQ(Describe("a |"), "word:a _ op:|");
    EXPECT_EQ(Describe("a -"), "word:a _ op:-");
    EXPECT_EQ(Describe("a !"), "word:a _ word:!");
}

TEST(SQLTokenizer, DialectQuotingAndComments)
{
    // MySQL and MariaDB: "#" comments, back-quoted names, backslash escapes.
    EXPECT_EQ(Describe("`a``b` # note\n'x\\'y'", dbMySQL), "quoted:`a``b` _ line:# note\n str:'x\\'y'");
    EXPECT_EQ(Describe("'x\\'y'", dbMariaDB), "str:'x\\'y'");
    EXPECT_EQ(Describe("\"a\\\"b\"", dbMySQL), "quoted:\"a\\\"b\"");
    // Elsewhere "#" and the back quote are word characters and a backslash is text.
    EXPECT_EQ(Describe("#t 'a\\' b", dbTransact), "word:#t _ str:'a\\' _ word:b");
    // PostgreSQL: dollar quotes, tagged or not; positional parameters stay.
    EXPECT_EQ(Describe("$$it's$$ $fn$ a $$ b $fn$ $1", dbPostgreSQL), "str:$$it's$$ _ str:$fn$ a $$ b $fn$ _ money:$1");
    TSQLTokenizer tokenizer(dbPostgreSQL);
    const TSQLTokenList& tokens = tokenizer.Execute("$q$ open");
    EXPECT_TRUE(tokens.HasUnfinishedToken());
    EXPECT_EQ(tokens[0].Value(), "$q$ open$q$");
}

TEST(SQLTokenizer, CursorOverTheList)
{
    TSQLTokenizer tokenizer;
    tokenizer.Execute("Select x");
    EXPECT_TRUE(tokenizer.Bof());
    EXPECT_TRUE(tokenizer.TokenIs("SELECT", false));
    EXPECT_FALSE(tokenizer.TokenIs("SELECT", true));
    tokenizer.Last();
    QString text;
    tokenizer.TokenStr(text);
    EXPECT_EQ(text, "x");
    tokenizer.Next();
    EXPECT_TRUE(tokenizer.Eof());
    EXPECT_EQ(tokenizer.TokenType(), ttNone);
    tokenizer.TokenStr(text);
    EXPECT_TRUE(text.isEmpty());
}
