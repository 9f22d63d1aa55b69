/*
 * Drives the editor's format and convert commands on real files opened in tabs, then compares the
 * resulting text, caret, bookmarks, undo state and error messages. The fixture shows the window
 * and swaps the global error reporter for a list, so a test can tell messages sent there from
 * those the base fixture collects in Errors. Tests open text through OpenText, run a command on
 * the active editor and read the outcome from that same editor. The table of format cases feeds
 * one loop, while selections, bookmarks, bad input, converters and SQL have tests of their own.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/marks/InkoryMarkList.h"

namespace {

class TEditorFormatTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, because Window is used right after it.
        TDocumentsTest::SetUp();
        SetReportErrorProc([this](const QString& AMessage, QWidget*) { Reports.append(AMessage); });
        Window.show();
    }
    void TearDown() override
    {
        // The reporter is global and its lambda holds this fixture's pointer, so it is emptied
        // before the fixture goes away; a later report would otherwise write to a dead object.
        SetReportErrorProc({});
        // The options container outlives a single test, so the default that the database test
        // changes is put back here.
        OptionsContainer()->SetDefaultSQLHighlighter(QStringLiteral("SQL - Standard"));
        TDocumentsTest::TearDown();
    }
    TInkory* OpenText(const QString& AText)
    {
        // The counter gives each text its own file name (f1.txt, f2.txt), so a second call in one
        // test opens a new document rather than the one already open.
        Editor->Open(File(QStringLiteral("f%1.txt").arg(++Files), AText.toUtf8()));
        return Editor->GetActiveEditor();
    }
    // Positions are { Char, Line } with Char counted from 1 and Line from 0; the end position lies
    // just after the last selected character.
    void Select(TInkory* AEditor, TInkoryTextPosition AStart, TInkoryTextPosition AEnd)
    {
        AEditor->SetSelectionStartPosition(AStart);
        AEditor->SetSelectionEndPosition(AEnd);
    }
    QString ActiveCaption() const { return Pages->tabText(Pages->currentIndex()); }

    QStringList Reports;
    int Files = 0;
};

// Input is the whole document text and Expected the whole result, line breaks included; Name only
// labels a failure through SCOPED_TRACE.
struct TFormatCase {
    const char* Name;
    TFormatType Kind;
    const char* Input;
    const char* Expected;
};

// Numbers must come out as they were written (1.50 and 1e3, not 1.5 and 1000) and keys in their
// old order. An indented XML result ends with a line break, while the JSON results do not.
const TFormatCase FormatCases[] = {
    { "JsonOneLineKeepsKeyOrderAndNumbers", ftJSON, "{\n  \"z\": 1.50,\n  \"a\": [1e3, true]\n}\n",
        R"({"z":1.50,"a":[1e3,true]})" },
    { "Json4IndentsByFourWithTheDocumentsBreak", ftJSON4, R"({"a":{"b":1}})",
        "{\n    \"a\": {\n        \"b\": 1\n    }\n}" },
    { "Json2", ftJSON2, R"([1,2])", "[\n  1,\n  2\n]" },
    { "Json2BlankInsideEmptyBracketsIsTrimmed", ftJSON2, R"({"y":[ ],"z":{}})",
        "{\n  \"y\": [\n\n  ],\n  \"z\": {\n\n  }\n}" },
    { "XmlIndented", ftXML, "<a><b x='1'>t</b></a>", "<a>\n  <b x=\"1\">t</b>\n</a>\n" },
    { "XmlMinified", ftXMLMinify, "<a>\n  <b>t</b>\n</a>", "<a><b>t</b></a>" },
};

class TFormatKindsTest : public TEditorFormatTest { };

TEST_F(TFormatKindsTest, EachKindFormatsTheWholeTextAsOneUndoStep)
{
    for (const TFormatCase& c : FormatCases) {
        SCOPED_TRACE(c.Name);
        const QString input = QString::fromUtf8(c.Input);
        TInkory* editor = OpenText(input);
        // The caret starts at Char 2 because formatting moves it to Char 1; from there the undo
        // check can tell a restored caret from one that was simply left at the start.
        editor->SetTextPosition({ 2, 0 });
        Editor->FormatFile(c.Kind);
        EXPECT_EQ(editor->Text(), QString::fromUtf8(c.Expected));
        EXPECT_EQ(editor->TextPosition().Line, 0);
        EXPECT_EQ(editor->TextPosition().Char, 1);
        EXPECT_TRUE(ActiveCaption().endsWith(u'~')) << ActiveCaption().toStdString();
        // A single undo has to bring back the full input, so the format may not be split into
        // several undo steps.
        editor->DoUndo();
        EXPECT_EQ(editor->Text(), input);
        EXPECT_EQ(editor->TextPosition().Char, 2) << "undo puts the caret back";
    }
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(TFormatKindsTest, FormattingASelectionChangesOnlyTheSelection)
{
    TInkory* editor = OpenText(QStringLiteral("keep  \nx = {\"a\":1}  // c\nend  "));
    // In the second line the object starts at Char 5 and its closing brace is Char 11, so the
    // exclusive end is 12.
    Select(editor, { 5, 1 }, { 12, 1 });
    Editor->FormatFile(ftJSON2);
    EXPECT_EQ(editor->Text().toStdString(), "keep  \nx = {\n  \"a\": 1\n}  // c\nend  ")
        << "the text and blanks around the selection stay";
    EXPECT_EQ(editor->TextPosition().Line, 1);
    EXPECT_EQ(editor->TextPosition().Char, 5) << "the caret stays at the selection's start";
}

TEST_F(TFormatKindsTest, BookmarksBeyondTheNewEndMoveToTheLastLine)
{
    QString text = QStringLiteral("[");
    for (int i = 0; i < 49; ++i)
        text += QStringLiteral("\n%1,").arg(i);
    text += QStringLiteral("\n0]");
    TInkory* editor = OpenText(text);
    editor->SetBookmark(1, { 1, 40 });
    editor->SetBookmark(2, { 1, 0 });
    Editor->FormatFile(ftJSON);
    ASSERT_EQ(editor->Lines()->Count(), 1);
    ASSERT_EQ(editor->Bookmarks()->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(editor->Bookmarks()->Items(i)->Line, 0);
}

TEST_F(TFormatKindsTest, BadXmlIsReportedWithLineAndColumnAndLeavesTheText)
{
    const QString bad = QStringLiteral("<a>\n<b></c>\n</a>");
    TInkory* editor = OpenText(bad);
    // A failed format is reported through the global reporter, so it lands in Reports; the failed
    // conversion further down lands in Errors instead.
    Editor->FormatFile(ftXML);
    EXPECT_EQ(editor->Text(), bad);
    EXPECT_FALSE(editor->Modified());
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].contains(QStringLiteral("line 2"))) << Reports[0].toStdString();

    Editor->XMLToJSON();
    EXPECT_EQ(editor->Text(), bad);
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(editor->CanUndo()) << "nothing to undo after a failed conversion";
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("line 2"))) << Errors[0].toStdString();
}

TEST_F(TFormatKindsTest, ConvertersReplaceTheTextAndSwitchTheHighlighter)
{
    TInkory* editor = OpenText(QStringLiteral("[]"));
    Editor->JSONToXML();
    EXPECT_EQ(editor->Text(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root></root>\n"));
    EXPECT_EQ(editor->Highlighter()->Name(), QStringLiteral("XML"));

    // The doubled backslash puts the JSON escape itself into the document, so the JSON is valid.
    // The character it stands for is not allowed in XML 1.0, so the conversion is refused and the
    // message names the JSON path $.a.
    const QString control = QStringLiteral("{\"a\": \"\\u000e\"}");
    editor = OpenText(control);
    Editor->JSONToXML();
    EXPECT_EQ(editor->Text(), control) << "no XML that a parser would refuse";
    EXPECT_FALSE(editor->Modified());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("$.a"))) << Errors[0].toStdString();

    editor = OpenText(QStringLiteral("{\"a\":\"\"}"));
    Editor->JSONToXML();
    EXPECT_EQ(
        editor->Text(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <a></a>\n</root>\n"));

    // Malformed JSON takes another route than the refused character above: the text is replaced by
    // a small error document.
    editor = OpenText(QStringLiteral("{\"a\": [1}"));
    Editor->JSONToXML();
    EXPECT_EQ(editor->Text(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><error>Invalid JSON</error>"));

    editor = OpenText(QStringLiteral("text <a><b>1</b></a> more"));
    // The XML runs from Char 6 to Char 20, so the exclusive end is 21 and the words on both sides
    // stay out of the conversion.
    Select(editor, { 6, 0 }, { 21, 0 });
    Editor->XMLToJSON();
    EXPECT_EQ(editor->Text(), QStringLiteral("text {\n  \"b\": \"1\"\n} more")) << "only the selection is converted";
    ASSERT_NE(editor->Highlighter(), nullptr);
    EXPECT_EQ(editor->Highlighter()->Name(), QStringLiteral("JSON"));
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("text <a><b>1</b></a> more"));
}

TEST_F(TFormatKindsTest, DatabaseComesFromTheSqlHighlighterOrTheDefault)
{
    // Name and Database are the expected results. A highlighter whose name starts with "SQL" is
    // used directly, and otherwise the default decides; "sql - Oracle" shows that the match is
    // case-sensitive, as it yields the PostgreSQL default.
    const struct {
        const char* Highlighter;
        const char* Default;
        const char* Name;
        TDatabase Database;
    } cases[] = {
        { "SQL - MySQL", "SQL - Standard", "SQL - MySQL", dbMySQL },
        { "Text", "SQL - Standard", "SQL - Standard", dbStandard },
        { "Text", "SQL - Oracle", "SQL - Oracle", dbOracle },
        { "sql - Oracle", "SQL - PostgreSQL", "SQL - PostgreSQL", dbPostgreSQL },
    };
    TInkory* editor = OpenText(QStringLiteral("select 1"));
    for (const auto& c : cases) {
        editor->Highlighter()->SetName(QString::fromUtf8(c.Highlighter));
        OptionsContainer()->SetDefaultSQLHighlighter(QString::fromUtf8(c.Default));
        // Starts from a value that no case expects, so a call that leaves the output untouched
        // fails the check.
        TDatabase database = dbFirebird;
        EXPECT_EQ(TEditor::GetDatabase(editor, database), QString::fromUtf8(c.Name)) << c.Highlighter;
        EXPECT_EQ(database, c.Database) << c.Highlighter;
    }
}

TEST_F(TFormatKindsTest, SqlIsFormattedInPlace)
{
    SQLFormatterOptionsContainer()->SetSelectSQLHighlighter(false);
    TInkory* editor = OpenText(QStringLiteral("select a,b from t where x=1"));
    Editor->FormatFile(ftSQL);
    // Only a changed text of more than one line is required, so the formatter's exact layout can
    // change without breaking this test.
    EXPECT_NE(editor->Text(), QStringLiteral("select a,b from t where x=1"));
    EXPECT_GT(editor->Lines()->Count(), 1);
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("select a,b from t where x=1"));
}

} // namespace
