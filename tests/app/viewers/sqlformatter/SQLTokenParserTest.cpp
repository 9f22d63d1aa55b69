/*
 * Checks how SQL text becomes a parse tree, by turning the tree into one line of text and
 * comparing that with an expected shape. Parse runs the tokenizer and then the parser for the same
 * dialect and keeps both the tree and its shape, so a test can look at error marks as well as
 * structure. The cases cover the main constructs, faulty input that still has to yield a tree, GO
 * lines between batches, and nesting so deep that the parser has to give up with an exception.
 */
#include "app/viewers/sqlformatter/SQLTokenParser.h"

#include "tests/app/viewers/sqlformatter/SQLFormatterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The tree in a compact form: "Type[text](children)", white space left out, the root's
// own type too; "!" marks a container with an error.
QString Dump(const TNode* ANode)
{
    // Works depth first: the node's type, its text, its simpleText in braces, the error mark, then
    // the children in parentheses. The order is fixed because the expected shapes are compared as
    // whole strings.
    QString text = NodeTypeName(ANode->NodeType());
    if (!ANode->TextValue().isEmpty())
        text += u'[' + ANode->TextValue() + u']';
    // Compound keywords carry their joined words here, while the children keep the source
    // spelling: "left outer join" gives {LEFT OUTER JOIN} followed by [left], [outer] and [join].
    const QString simple = ANode->GetAttributeValue(QStringLiteral("simpleText"));
    if (!simple.isEmpty())
        text += u'{' + simple + u'}';
    if (!ANode->GetAttributeValue(QStringLiteral("hasError")).isEmpty())
        text += u'!';
    QStringList children;
    // White space is skipped at this level, so an expected shape does not depend on how the input
    // is spaced.
    for (const auto& child : ANode->Children())
        if (child->NodeType() != ntWhitespace)
            children << Dump(child.get());
    if (!children.isEmpty())
        text += u'(' + children.join(u' ') + u')';
    return text;
}

struct TParsed {
    std::unique_ptr<TParseTree> Tree;
    QString Shape;
};

// Tokenizer and parser must get the same dialect, since both depend on it. Both objects and the
// options end with this call while the tree lives on in the result, so the tree must not refer
// back to them.
TParsed Parse(const QString& AText, TDatabase ADatabase = dbStandard)
{
    TSQLTokenizer tokenizer(ADatabase);
    TSQLTokenParser parser(ADatabase);
    TSQLFormatterOptions options;
    TParsed parsed;
    parsed.Tree = parser.Execute(tokenizer.Execute(AText), &options);
    QStringList statements;
    // The root itself is not dumped; its children are joined by " | ", so a bar in a shape means
    // that a new statement began.
    for (const auto& child : parsed.Tree->Children())
        statements << Dump(child.get());
    parsed.Shape = statements.join(QStringLiteral(" | "));
    return parsed;
}

} // namespace

TEST(SQLTokenParser, ShapesOfMainConstructs)
{
    // Several cases come in pairs or show a choice. A semicolon splits "SELECT 1; SELECT 2" into
    // two statements, while without it the second SELECT only opens a new clause. In "a BETWEEN 1
    // AND 2 AND b = 3" the first AND closes the lower bound and the second is a logical
    // AndOperator. Empty input still gives one statement with one empty clause.
    const struct {
        TDatabase Database;
        const char* Input;
        const char* Shape;
    } cases[] = {
        { dbStandard, "", "SQLStatement(SQLClause)" },
        { dbStandard, "SELECT a FROM t WHERE b = 1",
            "SQLStatement(SQLClause(SelectKeyword[SELECT] OtherNode[a]) "
            "SQLClause(OtherKeyword[FROM] SelectionTarget(OtherNode[t])) "
            "SQLClause(OtherKeyword[WHERE] OtherNode[b] OtherOperator[=] NumberValue[1]))" },
        { dbStandard, "SELECT 1; SELECT 2",
            "SQLStatement(SQLClause(SelectKeyword[SELECT] NumberValue[1] Semicolon[;])) | "
            "SQLStatement(SQLClause(SelectKeyword[SELECT] NumberValue[2]))" },
        { dbStandard, "SELECT 1 SELECT 2",
            "SQLStatement(SQLClause(SelectKeyword[SELECT] NumberValue[1]) SQLClause(SelectKeyword[SELECT] "
            "NumberValue[2]))" },
        { dbStandard, "x IN (1, 2)",
            "SQLStatement(SQLClause(OtherNode[x] AlphaOperator[IN] InParens(NumberValue[1] Comma[,] "
            "NumberValue[2])))" },
        { dbStandard, "COUNT(*)", "SQLStatement(SQLClause(FunctionKeyword[COUNT] FunctionParens(Asterisk[*])))" },
        { dbStandard, "VARCHAR(10)",
            "SQLStatement(SQLClause(DataTypeKeyword[VARCHAR] DDLDetailParens(NumberValue[10])))" },
        { dbStandard, "a BETWEEN 1 AND 2 AND b = 3",
            "SQLStatement(SQLClause(OtherNode[a] BetweenCondition(ContainerOpen(OtherKeyword[BETWEEN]) "
            "BetweenLowerBound(NumberValue[1]) ContainerClose(OtherKeyword[AND]) BetweenUpperBound(NumberValue[2])) "
            "AndOperator(OtherKeyword[AND]) OtherNode[b] OtherOperator[=] NumberValue[3]))" },
        { dbStandard, "lbl: SELECT 1",
            "SQLStatement(SQLClause(Label[lbl:]) SQLClause(SelectKeyword[SELECT] NumberValue[1]))" },
        { dbPostgreSQL, "x::y", "SQLStatement(SQLClause(OtherNode[x] ScopeResolutionOperator[::] OtherNode[y]))" },
        { dbStandard, "left outer join t2 on t1.a = t2.a",
            "SQLStatement(SQLClause(CompoundKeyword{LEFT OUTER JOIN}(OtherKeyword[left] OtherKeyword[outer] "
            "OtherKeyword[join]) SelectionTarget(OtherNode[t2]) JoinOnSection(ContainerOpen(OtherKeyword[on]) "
            "ContainerContentBody(OtherNode[t1] Period[.] OtherNode[a] OtherOperator[=] OtherNode[t2] Period[.] "
            "OtherNode[a]))))" },
        { dbStandard, "CASE WHEN a THEN 1 ELSE 2 END",
            "SQLStatement(SQLClause(CaseStatement(ContainerOpen(OtherKeyword[CASE]) CaseInput "
            "CaseWhen(ContainerOpen(OtherKeyword[WHEN]) ContainerContentBody(OtherNode[a]) "
            "CaseThen(ContainerOpen(OtherKeyword[THEN]) ContainerContentBody(NumberValue[1]))) "
            "CaseElse(ContainerOpen(OtherKeyword[ELSE]) ContainerContentBody(NumberValue[2])) "
            "ContainerClose(OtherKeyword[END]))))" },
        { dbTransact, "IF @a = 1 SET @b = 2",
            "SQLStatement(SQLClause(IfStatement(ContainerOpen(OtherKeyword[IF]) BooleanExpression(OtherNode[@a] "
            "OtherOperator[=] NumberValue[1]) ContainerSingleStatementBody(SQLStatement(SQLClause(OtherKeyword[SET] "
            "OtherNode[@b] OtherOperator[=] NumberValue[2]))))))" },
        { dbTransact, "BEGIN SELECT 1 END",
            "SQLStatement(SQLClause(BeginEndBlock(ContainerOpen(OtherKeyword[BEGIN]) "
            "ContainerMultiStatementBody(SQLStatement(SQLClause(SelectKeyword[SELECT] NumberValue[1]))) "
            "ContainerClose(OtherKeyword[END]))))" },
        { dbTransact, "with c as (select 1) select * from c",
            "SQLStatement(SQLClause(CTEWithClause(ContainerOpen(OtherKeyword[with]) CTEAlias(OtherNode[c]) "
            "CTEAsBlock(ContainerOpen(OtherKeyword[as]) ContainerContentBody(SelectionTargetParens(SQLClause("
            "SelectKeyword[select] NumberValue[1])))) ContainerContentBody)) SQLClause(SelectKeyword[select] "
            "Asterisk[*]) SQLClause(OtherKeyword[from] SelectionTarget(OtherNode[c])))" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(QString::fromUtf8(c.Input), c.Database).Shape, QString::fromUtf8(c.Shape)) << c.Input;
}

TEST(SQLTokenParser, ErrorsAreMarkedNotRaised)
{
    // The last two cases guard against false alarms: balanced parentheses and a complete TRY and
    // CATCH pair must stay free of errors. In the GO case the batch ends while BEGIN is still
    // open, which counts as an error although an END follows.
    const struct {
        TDatabase Database;
        const char* Input;
        bool Error;
    } cases[] = {
        { dbStandard, ")", true },
        { dbStandard, "SELECT (1", true },
        { dbStandard, "SELECT 'open", true },
        { dbStandard, "WHEN x", true },
        { dbTransact, "END", true },
        { dbTransact, "ELSE SELECT 1", true },
        { dbTransact, "BEGIN SELECT 1\nGO\nEND", true },
        { dbStandard, "a : b", true },
        { dbStandard, "SELECT (1) FROM t", false },
        { dbTransact, "BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH", false },
    };
    for (const auto& c : cases) {
        const TParsed parsed = Parse(QString::fromUtf8(c.Input), c.Database);
        EXPECT_EQ(parsed.Tree->ErrorFound(), c.Error) << c.Input << "\n" << qPrintable(parsed.Shape);
        // The error is kept twice, as a flag and as the errorFound attribute of the root, and both
        // must agree for good and bad input alike.
        EXPECT_EQ(parsed.Tree->GetAttributeValue("errorFound") == "1", c.Error) << c.Input;
    }
    // The stray parenthesis stays in the tree as an OtherNode, so no source text is lost, and the
    // mark goes on the clause that holds it.
    EXPECT_EQ(Parse(")").Shape, "SQLStatement(SQLClause!(OtherNode[)]))");
}

TEST(SQLTokenParser, GoSeparatesBatchesOnlyAloneOnItsLine)
{
    // Spaces around GO and a line comment before it are allowed, but other words on the same line
    // are not: "GO SELECT b" has no separator.
    const struct {
        const char* Input;
        bool Separator;
    } cases[] = {
        { "SELECT a\nGO\nSELECT b", true },
        { "SELECT 1\nGO\nSELECT 2", true }, // after a number, whose line break the tokenizer drops
        { "SELECT 1;\n  GO  \nSELECT 2", true },
        { "SELECT 1 -- note\nGO", true },
        { "GO", true },
        { "SELECT 1 GO", false },
        { "SELECT a\nGO SELECT b", false },
    };
    for (const auto& c : cases) {
        const QString shape = Parse(QString::fromUtf8(c.Input), dbTransact).Shape;
        EXPECT_EQ(shape.contains("BatchSeparator"), c.Separator) << c.Input << "\n" << qPrintable(shape);
    }
}

TEST(SQLTokenParser, DeepNestingEndsWithAnErrorNotACrash)
{
    // The parentheses are balanced, so it is the depth alone that raises the exception and not a
    // missing closer.
    const QString deep = QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_THROW(Parse(deep), ESQLNestingTooDeep);
    QString blocks;
    // BEGIN blocks nest without any parentheses, so the depth limit has to cover this route
    // through the parser too.
    for (int i = 0; i < 100000; ++i)
        blocks += QLatin1String("BEGIN ");
    EXPECT_THROW(Parse(blocks, dbTransact), ESQLNestingTooDeep);
    // Nesting within the limit parses and formats.
    const QString fine = QString(200, u'(') + u'1' + QString(200, u')');
    EXPECT_FALSE(Parse(fine).Tree->ErrorFound());
    // The 200 closing parentheses must come out as one unbroken run, so the formatter may not put
    // spaces or line breaks between them here.
    EXPECT_TRUE(Format(fine).contains(QString(200, u')')));
}
