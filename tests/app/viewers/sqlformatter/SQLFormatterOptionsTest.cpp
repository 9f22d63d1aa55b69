/*
 * Checks how settings reach the formatter and how FormatSQL behaves for its callers. A
 * TSQLFormatterOptionsContainer holds the settings, reads and writes them as an ini section, and
 * is turned by CreateSQLFormatterOptions into the options object the formatter works with. Further
 * tests cover the dialect chosen from a highlighter name, the error for deep nesting and the
 * warning header. FormatSQL takes its settings from one process-wide container, so a test that
 * changes that container has to free it again, or later tests would see the changed values.
 */
#include "app/viewers/sqlformatter/FormatSQL.h"
#include "app/viewers/sqlformatter/SQLParseTree.h"

#include "tests/app/foundation/FoundationTestSupport.h"
#include "tests/app/viewers/sqlformatter/SQLFormatterTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SQLFormatterOptions, NewContainerHoldsTheKeyTableDefaults)
{
    // Also what a run without a settings file uses: never all-zero values.
    const TSQLFormatterOptionsContainer settings;
    EXPECT_TRUE(settings.AlignKeywordsRightInStatements());
    EXPECT_FALSE(settings.ExpandInLists());
    EXPECT_TRUE(settings.TrailingCommas());
    EXPECT_EQ(settings.IndentLength(), 2);
    EXPECT_EQ(settings.CapitalizationKeywords(), 0);
    EXPECT_EQ(settings.CapitalizationLabels(), 1);
    const auto options = CreateSQLFormatterOptions(settings);
    // Two spaces follow from the container's values: an indent length of 2 without tabs.
    EXPECT_EQ(options->IndentString(), "  ");
    EXPECT_FALSE(options->ExpandInLists());
    EXPECT_EQ(options->FCaseLabel, 1);
    // The settings do not reach these; the constructor's values stay.
    EXPECT_EQ(options->MaxLineWidth(), 999);
    EXPECT_EQ(options->NewClauseLineBreaks(), 1);
    EXPECT_EQ(options->SpacesPerTab(), 2);
    // An options object built directly has defaults of its own: a tab and expanded IN lists, where
    // the container gives two spaces and unexpanded ones. Code that skips
    // CreateSQLFormatterOptions gets these.
    EXPECT_EQ(TSQLFormatterOptions().IndentString(), "\t");
    EXPECT_TRUE(TSQLFormatterOptions().ExpandInLists());
}

TEST(SQLFormatterOptions, ReadAndWriteTheSection)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath("settings.ini");
    // The file starts with a foreign section only. The first read therefore finds no formatter
    // settings, and the check after writing shows that the other section is kept.
    WriteBytes(ini, "[Other]\nA=1\n");
    TSQLFormatterOptionsContainer settings;
    settings.ReadIniFile(ini);
    EXPECT_FALSE(settings.ExpandInLists()); // no section: key-table defaults
    EXPECT_EQ(settings.IndentLength(), 2);

    settings.SetExpandInLists(true);
    settings.SetIndentLength(4);
    settings.SetCapitalizationKeywords(2);
    settings.SetSpaceAfterComma(true);
    settings.WriteIniFile(ini);
    const QString written = QString::fromUtf8(ReadBytes(ini));
    EXPECT_TRUE(written.contains("[SQLFormatter]"));
    EXPECT_TRUE(written.contains("ExpandInLists=True"));
    EXPECT_TRUE(written.contains("IndentLength=4"));
    EXPECT_TRUE(written.contains("[Other]"));

    // A fresh container starts from the defaults, so the 4 and the expanded lists can only have
    // come from the file.
    TSQLFormatterOptionsContainer read;
    read.ReadIniFile(ini);
    EXPECT_TRUE(read.ExpandInLists());
    EXPECT_EQ(read.IndentLength(), 4);
    const auto options = CreateSQLFormatterOptions(read);
    EXPECT_EQ(options->FCaseKeyword, 2);
    // This setting has another name on each side: SpaceAfterComma in the container becomes
    // SpaceAfterExpandedComma in the options.
    EXPECT_TRUE(options->SpaceAfterExpandedComma());
    EXPECT_EQ(options->IndentString(), "    ");
    // A damaged value gives a bounded indentation, not a huge allocation.
    read.SetIndentLength(2000000000);
    EXPECT_EQ(CreateSQLFormatterOptions(read)->IndentString().size(), 100);
}

TEST(SQLFormatterOptions, AssignCopiesEverySettingSoCancelCanRestore)
{
    TSQLFormatterOptionsContainer settings;
    TSQLFormatterOptionsContainer saved;
    // Assign copies from its argument into the object it is called on. The snapshot has to be
    // taken before the edits below, and the later call in the other direction brings the old
    // values back.
    saved.Assign(&settings);
    // Each of the three values is moved away from its default (true, 1 and false), so a setting
    // that Assign left out would show up below.
    settings.SetExpandCommaLists(false);
    settings.SetCapitalizationViews(3);
    settings.SetIndentUseTab(true);
    settings.Assign(&saved); // the options window was cancelled
    EXPECT_TRUE(settings.ExpandCommaLists());
    EXPECT_EQ(settings.CapitalizationViews(), 1);
    EXPECT_FALSE(settings.IndentUseTab());
    EXPECT_THROW(settings.Assign(nullptr), EConvertError);
}

// The dialect is found with or without parentheses around its name. A plain "SQL" and a name of
// another language both give dbStandard.
TEST(SQLFormatterOptions, DialectFromHighlighterName)
{
    const struct {
        const char* Name;
        TDatabase Database;
    } cases[] = { { "SQL (Standard)", dbStandard }, { "SQL (PostgreSQL)", dbPostgreSQL }, { "SQL - MySQL", dbMySQL },
        { "SQL (MariaDB)", dbMariaDB }, { "SQL (InterBase)", dbInterbase }, { "SQL (Transact)", dbTransact },
        { "SQL (SQLite)", dbSQLite }, { "SQL", dbStandard }, { "JSON", dbStandard } };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseFromHighlighterName(QString::fromUtf8(c.Name)), c.Database) << c.Name;
}

TEST(FormatSQL, ProcessWideSettingsAndErrors)
{
    // Mode 1 writes keywords in lower case, so the first result shows that FormatSQL reads the
    // process-wide container without being handed it.
    SQLFormatterOptionsContainer()->SetCapitalizationKeywords(1);
    QString result = QStringLiteral("unchanged");
    FormatSQL(QStringLiteral("SELECT a FROM t"), dbStandard, TDBObjectList(), result);
    EXPECT_EQ(Lf(result), "select a\n  from t");
    // After this call the next use starts from the defaults again, hence the upper-case SELECT
    // below. It also keeps the lower-case setting from leaking into other tests of the same
    // process.
    FreeSQLFormatterOptionsContainer();
    FormatSQL(QStringLiteral("SELECT a FROM t"), dbStandard, TDBObjectList(), result);
    EXPECT_EQ(Lf(result), "SELECT a\n  FROM t");

    // Too deep a text ends with a clear error and leaves the result alone.
    result = QStringLiteral("unchanged");
    // The message is checked as well as the type, so the exception is caught by hand; ADD_FAILURE
    // reports a call that returns normally. The 100000 nested parentheses are far beyond what the
    // parser accepts.
    try {
        FormatSQL(QString(100000, u'(') + QString(100000, u')'), dbStandard, TDBObjectList(), result);
        ADD_FAILURE() << "no error";
    } catch (const ESQLNestingTooDeep& error) {
        EXPECT_TRUE(error.Message().contains("nested too deeply"));
    }
    EXPECT_EQ(result, "unchanged");
}

TEST(FormatSQL, WarningHeader)
{
    // The unclosed parenthesis causes the warning. The start is compared without Lf, so the CR LF
    // after the header is checked too.
    const QString once = Format("select (a from t");
    EXPECT_TRUE(once.startsWith("-- ERRORS ENCOUNTERED DURING SQL PARSING.\r\nSELECT")) << qPrintable(once);
    EXPECT_EQ(Format(once), once); // the old header is replaced, not repeated
    // Once the text parses the header goes.
    EXPECT_EQ(Lf(Format("-- ERRORS ENCOUNTERED DURING SQL PARSING.\nselect a from t")), "SELECT a\n  FROM t");
    // A comment that merely begins like it is the user's and stays.
    EXPECT_TRUE(Format("-- ERRORS ENCOUNTERED DURING SQL PARSING. mine\nselect 1").contains("mine"));
}
