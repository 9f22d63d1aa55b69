/*
 * Fixes the formatter's exact output and tests the parts it is built from. Most tests send text
 * through Format or FormatWith, where a callback adjusts the settings before formatting, and
 * compare the result after Lf has reduced line ends to a plain newline. Others go below that
 * level: they call the case conversion on a formatter with hand-made options, drive
 * TSQLFormattingState directly, or run tokenizer, parser and formatter in sequence to watch the
 * log.
 */
#include "app/viewers/sqlformatter/SQLFormatter.h"
#include "app/viewers/sqlformatter/SQLTokenParser.h"

#include "tests/app/viewers/sqlformatter/SQLFormatterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Callback for FormatWith that turns the layout away from the defaults. Keyword and label case are
// swapped, from 0 and 1 to 1 and 0, so the expected texts show keywords in lower case and names in
// upper case.
void ChangedOptions(TSQLFormatterOptionsContainer& ASettings)
{
    ASettings.SetTrailingCommas(false);
    ASettings.SetSpaceAfterComma(true);
    ASettings.SetAlignKeywordsRightInStatements(false);
    ASettings.SetExpandInLists(true);
    ASettings.SetBreakJoinOnSections(true);
    ASettings.SetExpandGroupByClause(true);
    ASettings.SetExpandInsertStatements(true);
    ASettings.SetIndentLength(4);
    ASettings.SetCapitalizationKeywords(1);
    ASettings.SetCapitalizationLabels(0);
}

} // namespace

// With right-aligned keywords, the first word of a clause ends in column 6, the width of SELECT:
// two spaces before FROM, one before WHERE, three before AND. A subquery shifts this by its own
// start: its SELECT follows 12 characters, so its FROM gets 12 + 2 = 14 spaces.
TEST(SQLFormatter, RulesUnderDefaultSettings)
{
    const struct {
        const char* Input;
        const char* Output;
    } cases[] = {
        { "select a, b from t where x = 1 and y = 2", "SELECT a,\n       b\n  FROM t\n WHERE x = 1\n   AND y = 2" },
        { "select a from t1 inner join t2 on t1.id = t2.id and t1.x = t2.x left join t3 on t3.id = t1.id",
            "SELECT a\n  FROM t1\n INNER JOIN t2 ON t1.id = t2.id\n   AND t1.x = t2.x\n  LEFT JOIN t3 ON t3.id = "
            "t1.id" },
        { "select a from t where a in (1, 2, 3) and b between 1 and 2 or c = 3",
            "SELECT a\n  FROM t\n WHERE a IN (1, 2, 3)\n   AND b BETWEEN 1 AND 2\n    OR c = 3" },
        { "select a, b from t group by a, b order by a desc, b",
            "SELECT a,\n       b\n  FROM t\n GROUP BY a, b\n ORDER BY a desc, b" },
        { "insert into t (a, b) values (1, 2)", "INSERT INTO t (a, b) VALUES (1, 2)" },
        { "create table t (id int, longer_name varchar(10), constraint pk primary key (id))",
            "CREATE TABLE t (\n  id          INT,\n  longer_name VARCHAR(10),\n  CONSTRAINT pk PRIMARY key(id)\n)" },
        { "select a from t union all select b from u", "SELECT a\n  FROM t\n\n UNION ALL\n\nSELECT b\n  FROM u" },
        { "update t set a = 1, b = 2 where c = 3", "UPDATE t\n   SET a = 1,\n       b = 2\n WHERE c = 3" },
        { "select a from t where b = (select max(c) from u)",
            "SELECT a\n  FROM t\n WHERE b = (SELECT MAX(c)\n              FROM u)" },
        { "select 1E5, 0xff, 'Str' from t", "SELECT 1e5,\n       0xFF,\n       'Str'\n  FROM t" },
        { "SET @a = t.b", "SET @a = t .b" },
        { "select a -- note\nfrom t", "SELECT a -- note\n  FROM t" },
        { "SELECT CASE WHEN a = 1 THEN CASE WHEN b = 2 THEN 'x' END END FROM t",
            "SELECT CASE \n         WHEN a = 1 THEN\n           CASE \n             WHEN b = 2 THEN 'x'\n       END\n  "
            "     "
            "END\n  FROM t" },
        { "select 1; select 2", "SELECT 1;\n       \nSELECT 2" },
        { "SET @a = 1; SET @b = 2;", "SET @a = 1 ;\nSET @b = 2 ;" }, // no blank line in a run of SET
        { "select a from t where (b = 1",
            "-- ERRORS ENCOUNTERED DURING SQL PARSING.\nSELECT a\n  FROM t\n WHERE (b = 1" },
    };
    // Apart from line ends the comparison is exact, so blanks at a line's end count: the space
    // after CASE and the seven spaces on the line between the two SELECT statements belong to the
    // expected text.
    for (const auto& c : cases)
        EXPECT_EQ(Lf(Format(QString::fromUtf8(c.Input))), QString::fromUtf8(c.Output)) << c.Input;
}

// Commas now lead their line and clauses start at the left margin. UPDATE is the exception: its
// SET and WHERE stay right-aligned although that setting is off.
TEST(SQLFormatter, RulesUnderChangedSettings)
{
    const struct {
        const char* Input;
        const char* Output;
    } cases[] = {
        { "select a, b from t group by a, b", "select A\n    , B\nfrom T\ngroup by A\n    , B" },
        { "select a from t1 inner join t2 on t1.id = t2.id and t1.x = t2.x",
            "select A\nfrom T1\ninner join T2\n    on T1.ID = T2.ID\n        and T1.X = T2.X" },
        { "select a from t where a in (1, 2)", "select A\nfrom T\nwhere A in (1\n            , 2)" },
        { "insert into t (a, b) values (1, 2)", "insert into T (\n    A\n    , B\n)\nvalues (\n    1\n    , 2\n)" },
        { "update t set a = 1 where b = 2", "update T\n   set A = 1\n where B = 2" },
    };
    // These rows run in the Transact dialect, while the table of default rules names no dialect.
    for (const auto& c : cases)
        EXPECT_EQ(Lf(FormatWith(QString::fromUtf8(c.Input), ChangedOptions, dbTransact)), QString::fromUtf8(c.Output))
            << c.Input;
    // Without comma expansion a long list stays on one line: nothing wraps at a width.
    QString list;
    // Adds 300 names, each followed by a comma and a space, 3490 characters in all. That is well
    // beyond the 999 the options give as maximum line width. The x in the statement closes the
    // list.
    for (int i = 0; i < 300; ++i)
        list += QStringLiteral("column_%1, ").arg(i);
    const QString flat = FormatWith(
        "select " + list + "x from t", [](TSQLFormatterOptionsContainer& s) { s.SetExpandCommaLists(false); });
    // The one line break is the one before FROM.
    EXPECT_EQ(Lf(flat).count(u'\n'), 1);
}

TEST(SQLFormatter, CapitalizationModes)
{
    TSQLFormatterOptions options;
    // Gives mode 255 something to borrow: it follows the keyword mode, so "MiXed" comes out in
    // lower case.
    options.FCaseKeyword = 1;
    TSQLFormatter formatter(&options);
    const struct {
        const char* Word;
        int Mode;
        const char* Result;
    } cases[] = {
        { "select", 0, "SELECT" },
        { "SeLeCt", 1, "select" },
        { "straße", 0, "STRASSE" }, // full case mapping
        { ":PARAM", 2, ":Param" },
        { "ÉMILE", 2, "Émile" }, // only ASCII letters change in mode 2
        { "x", 2, "x" },
        { "MiXed", 255, "mixed" }, // as keywords
        { "MiXed", 3, "MiXed" },
        { "MiXed", 7, "MiXed" },
    };
    // Modes 0 and 1 convert the whole word. Mode 2 makes the first letter a capital and lowers the
    // rest: the colon of ":PARAM" does not use up the capital, so P keeps it, whereas É does count
    // as the first letter, so the M after it is lowered. Modes 3 and 7 leave the word alone.
    for (const auto& c : cases)
        EXPECT_EQ(
            formatter.FormatCase(QString::fromUtf8(c.Word), TSQLCapitalization(c.Mode)), QString::fromUtf8(c.Result))
            << c.Word << " " << c.Mode;
    // The options are changed after the formatter was built; it was given their address and is
    // expected to see the new values.
    options.FCaseParameter = 0;
    options.FCaseLabel = 1;
    // The leading colon selects the parameter mode, here 0, and gives ":P". A name without it
    // follows the label mode, here 1.
    EXPECT_EQ(formatter.FormatNameCase(":p"), ":P");
    EXPECT_EQ(formatter.FormatNameCase("Name"), "name");
    // Through the settings: 3 leaves every word as written.
    EXPECT_EQ(Lf(FormatWith("Select MyCol From T",
                  [](TSQLFormatterOptionsContainer& s) {
                      s.SetCapitalizationKeywords(3);
                      s.SetCapitalizationLabels(3);
                  })),
        "Select MyCol\n  From T");
}

TEST(SQLFormatter, OutputState)
{
    // The indentation is a single tab character, but its length is counted in columns: the second
    // argument makes one tab worth 2.
    TSQLFormattingState tabs(QStringLiteral("\t"), 2, 999, 0);
    EXPECT_EQ(tabs.IndentLength(), 2);
    TSQLFormattingState state(QStringLiteral("  "), 2, 999, 0);
    state.AddOutputContent("a");
    state.AddOutputLineBreak();
    state.AddOutputLineBreak();
    state.AddOutputLineBreak();
    state.AddOutputContent("b");
    EXPECT_EQ(Lf(state.DumpOutput()), "a\n\nb"); // at most one blank line
    // Only the last line counts, and it holds just the "b".
    EXPECT_EQ(state.CurrentLineLength(), 1);
    state.AddOutputLineBreak();
    EXPECT_EQ(state.CurrentLineLength(), 1); // a final break starts no new line

    // The most recent keyword is remembered per indentation level and stored in upper case. "by"
    // is not recorded, so FROM stays current on level 2, and going back to level 1 finds SELECT
    // again.
    state.SetIndentLevel(1);
    state.SetRecentKeyword("select");
    state.SetIndentLevel(2);
    state.SetRecentKeyword("from");
    state.SetRecentKeyword("by");
    EXPECT_EQ(state.FLastKeyword, "FROM");
    EXPECT_EQ(state.GetRecentKeyword(), "FROM");
    state.SetIndentLevel(1);
    EXPECT_EQ(state.GetRecentKeyword(), "SELECT");
    state.ResetKeywords();
    EXPECT_EQ(state.GetRecentKeyword(), "");
}

// Runs the three stages by hand, because the log callback has to be set on the formatter before
// Execute.
TEST(SQLFormatter, LogReportsEachNode)
{
    TSQLTokenizer tokenizer;
    TSQLTokenParser parser(dbStandard);
    TSQLFormatterOptions options;
    const auto tree = parser.Execute(tokenizer.Execute("select a"), &options);
    TSQLFormatter formatter(&options);
    QStringList log;
    formatter.OnLog = [&log](const QString& ALine) { log << ALine; };
    formatter.Execute(tree.get());
    // A parent is logged before its children, in text order. The keyword and the name carry their
    // text after a colon, while the statement, the clause and the whitespace show only their type.
    EXPECT_EQ(log, QStringList({ "SQLStatement", "SQLClause", "SelectKeyword: select", "Whitespace", "OtherNode: a" }));
}

TEST(SQLFormatter, LiteralsAndCommentsStayAsWritten)
{
    // Multi-line literals and comments inside parentheses get no indentation inserted.
    const QString input = "select (a + ('x\r\n  y' || /* c\r\nd */ b)) from t";
    const QString output = Format(input);
    // Compared without Lf, so the CR LF inside the literal must survive as well as its two spaces.
    EXPECT_TRUE(output.contains("'x\r\n  y'")) << qPrintable(output);
    EXPECT_TRUE(output.contains("/* c\r\nd */")) << qPrintable(output);
    // A line comment never swallows what the rules put after it.
    const QString commented = Format("select case when a -- why\nthen 1 end from t");
    EXPECT_TRUE(Lf(commented).contains("-- why\n")) << qPrintable(commented);
    EXPECT_TRUE(commented.contains("THEN 1")) << qPrintable(commented);
}

TEST(SQLFormatter, IndentationWithTabs)
{
    // Builds the settings callback for one tab width. The length is captured by value because the
    // returned lambda is called after this one has ended.
    const auto withTabs = [](int ALength) {
        return [ALength](TSQLFormatterOptionsContainer& s) {
            s.SetIndentUseTab(true);
            s.SetIndentLength(ALength);
        };
    };
    // The two spaces before FROM are less than a tab of width 4 and stay spaces. The four spaces
    // inside the literal and the comment are text, not indentation, and stay too.
    EXPECT_EQ(Lf(FormatWith("select a, b from t where c = 'x    y' -- a    b", withTabs(4))),
        "SELECT a,\n\t\t b\n  FROM t\n WHERE c = 'x    y' -- a    b");
    // At width 2, the seven columns before b become three tabs and one space, and the two before
    // FROM become one tab.
    EXPECT_EQ(Lf(FormatWith("select a, b from t", withTabs(2))), "SELECT a,\n\t\t\t b\n\tFROM t");
    // A line inside a literal keeps its spaces.
    EXPECT_EQ(Lf(FormatWith("select ('a\n    b') from t", withTabs(2))), "SELECT ('a\n    b')\n\tFROM t");
    // An empty indentation string: no indentation, and tabs change nothing.
    const QString flat = Lf(FormatWith("select a from t where b = (select c from u)", withTabs(0)));
    EXPECT_FALSE(flat.contains(u'\t'));
    // The same text with length 0 and no tabs must give an identical result, which shows that the
    // tab setting has no effect of its own.
    EXPECT_EQ(flat, Lf(FormatWith("select a from t where b = (select c from u)", [](TSQLFormatterOptionsContainer& s) {
        s.SetIndentLength(0);
    })));
}
