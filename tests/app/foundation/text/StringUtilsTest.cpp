/*
 * Pins down the exact output of the text helpers: marker cuts, JSON and XML formatting, minifying
 * and validation from an editor. Most tests feed literal input and compare whole strings, so
 * blanks and line breaks count. The XML tests that can report a problem first create a TReports
 * object, which catches the messages for as long as it lives. FormatXML and ValidateXML are then
 * judged by both their result and the messages collected.
 */
#include "app/foundation/text/StringUtils.h"

#include "app/foundation/ErrorReport.h"
#include "inkory/core/control/CustomInkory.h"

#include <gtest/gtest.h>

TEST(StringUtilsTest, MarkerCuts)
{
    const QString entry = QStringLiteral("Git files (*.gitattributes, *.gitignore)");
    EXPECT_EQ(GetTextBetween(entry, QStringLiteral("("), QStringLiteral(")")),
        QStringLiteral("*.gitattributes, *.gitignore"));
    // A missing opening marker means the cut starts at the beginning of the text, but a missing
    // closing marker gives an empty result.
    EXPECT_EQ(GetTextBetween(QStringLiteral("ab)c"), QStringLiteral("("), QStringLiteral(")")), QStringLiteral("ab"));
    EXPECT_EQ(GetTextBetween(QStringLiteral("(abc"), QStringLiteral("("), QStringLiteral(")")), QString());
    // Both "=" helpers cut at the first match and return the whole text when there is none.
    // GetTextAfter gives an empty string in that case, so the two "after" helpers cannot be
    // swapped.
    EXPECT_EQ(GetTextBefore(QStringLiteral("="), QStringLiteral("a=b=c")), QStringLiteral("a"));
    EXPECT_EQ(GetTextBefore(QStringLiteral("="), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(GetTextAfterChar(QStringLiteral("="), QStringLiteral("a=b=c")), QStringLiteral("b=c"));
    EXPECT_EQ(GetTextAfterChar(QStringLiteral("="), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(GetTextAfter(QStringLiteral("=>"), QStringLiteral("a=>b")), QStringLiteral("b"));
    EXPECT_EQ(GetTextAfter(QStringLiteral("=>"), QStringLiteral("ab")), QString());

    // Unescaped, the text is a, three backslashes, a quote and b. Index 4 is the quote, and the
    // run that ends just before it has length 3.
    EXPECT_EQ(CountCharsBefore(QStringLiteral("a\\\\\\\"b"), 4, u'\\'), 3);
    // Position 3 is just past the end. The character before it is b, so the run is empty although
    // a backslash stands further left.
    EXPECT_EQ(CountCharsBefore(QStringLiteral("a\\b"), 3, u'\\'), 0);
    // A position beyond the text counts back from its end.
    EXPECT_EQ(CountCharsBefore(QStringLiteral("\\\\"), 99, u'\\'), 2);

    const QStringList words { QStringLiteral("Alpha"), QStringLiteral("Ärger") };
    EXPECT_TRUE(MatchString(QStringLiteral("Alpha"), words, true));
    EXPECT_FALSE(MatchString(QStringLiteral("alpha"), words, true));
    // Ignoring case has to work for letters outside ASCII too. The whole word must match, so
    // "Alph" below finds nothing.
    EXPECT_TRUE(MatchString(QStringLiteral("ärger"), words, false));
    EXPECT_FALSE(MatchString(QStringLiteral("Alph"), words, false));
}

TEST(StringUtilsTest, FormatJSON)
{
    const QString text = QStringLiteral(R"({ "a" : [1, 2], "b": "x, y" })");
    // The blank before the colon goes and one is put after it. The comma in "x, y" causes no break
    // because it is inside a string.
    EXPECT_EQ(FormatJSON(text, 2, QStringLiteral("\r\n")),
        QStringLiteral("{\r\n  \"a\": [\r\n    1,\r\n    2\r\n  ],\r\n  \"b\": \"x, y\"\r\n}"));
    // An empty object still gets both line breaks, and the line between them holds just the
    // indent.
    EXPECT_EQ(FormatJSON(QStringLiteral("{}"), 2, QStringLiteral("\n")), QStringLiteral("{\n  \n}"));

    struct Case {
        const char* Input;
        const char* Minified;
    };
    const Case cases[] = {
        { "{ \"a\" : [ 1 , 2 ] ,\n\t\"b\" : \"x y\" }", "{\"a\":[1,2],\"b\":\"x y\"}" },
        { R"({"q": "say \"hi , there\" "})", R"({"q":"say \"hi , there\" "})" }, // escaped quotes stay in the string
        { R"({"p": "c:\\" , "n": 1})", R"({"p":"c:\\","n":1})" }, // two backslashes end it
        { "[1, 2]\0[3, 4]", "[1,2]" }, // the text ends at a NUL
        { "]] , [1 ]", "]],[1]" }, // unbalanced: never blanks in minify mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        // The case with a NUL is the one that starts with "[1". Its length is passed by hand, 6 +
        // 1 + 6 = 13 bytes, because -1 stops at the first NUL and the part after it would never
        // reach FormatJSON.
        const QString input = QString::fromUtf8(c.Input, c.Input[0] == '[' && c.Input[1] == '1' ? 13 : -1);
        // An indent of -1 selects minify mode, where the given line break does not show up in the
        // result.
        EXPECT_EQ(FormatJSON(input, -1, QStringLiteral("\n")), QString::fromUtf8(c.Minified));
    }
    // Stray closing brackets stay at the left edge, and the next level starts over.
    EXPECT_EQ(
        FormatJSON(QStringLiteral("]}{\"a\":1}"), 2, QStringLiteral("\n")), QStringLiteral("\n]\n}{\n  \"a\": 1\n}"));
}

TEST(StringUtilsTest, MinifyXML)
{
    struct Case {
        const char* Name;
        const char* Input;
        const char* Output;
    };
    // Whitespace with a line break vanishes between tags of the content, but shrinks to one blank
    // next to text, between attributes, in a value and in the DOCTYPE. Whitespace without a break
    // stays, as in "two  words". CDATA sections and comments are copied unchanged.
    const Case cases[] = {
        { "layout", "<a>\n  <b x=\"1\">t</b>\n  <c/>\n</a>\n", "<a><b x=\"1\">t</b><c/></a>" },
        { "crlf layout", "<a>\r\n\t<b/>\r\n</a>", "<a><b/></a>" },
        { "attributes on lines", "<a\n   x=\"1\"\r\n   y='2'>t</a>", "<a x=\"1\" y='2'>t</a>" },
        { "line break in a value", "<a x=\"1\r\n2\"/>", "<a x=\"1 2\"/>" },
        { "greater-than in a value", "<a x=\"1 > 0\">\n<b/>\n</a>", "<a x=\"1 > 0\"><b/></a>" },
        { "inner spacing", "<p>two  words</p>", "<p>two  words</p>" },
        { "mixed-content blanks", "<p>Some <b>bold</b> <i>it</i>\n  text</p>",
            "<p>Some <b>bold</b> <i>it</i> text</p>" },
        { "text spanning lines", "<p>one\ntwo</p>", "<p>one two</p>" },
        { "cdata and comments", "<a>\n<![CDATA[x < y\n  > z]]>\n<!-- a\n b -->\n</a>",
            "<a><![CDATA[x < y\n  > z]]><!-- a\n b --></a>" },
        { "text after the last tag", "<a/>\ntail", "<a/> tail" },
        { "declaration and doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n  <!ENTITY e \"v>w\">\n]>\n<a>&e;</a>",
            "<?xml version=\"1.0\"?><!DOCTYPE a [ <!ENTITY e \"v>w\"> ]><a>&e;</a>" },
        { "unterminated comment", "<a><!-- open", "<a><!-- open" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MinifyXML(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Output));
    }
}

namespace {

// Routes both report hooks into lists. The handlers capture this, so the destructor has to unhook
// them before the lists are gone. A second object alive at the same time would take the hooks
// over, and its end would leave the first one without any.
struct TReports {
    QStringList Errors;
    QStringList Informations;
    TReports()
    {
        SetReportErrorProc([this](const QString& AMessage, QWidget*) { Errors << AMessage; });
        SetReportInformationProc([this](const QString& AMessage, QWidget*) { Informations << AMessage; });
    }
    ~TReports()
    {
        SetReportErrorProc({});
        SetReportInformationProc({});
    }
};

} // namespace

TEST(StringUtilsTest, FormatXML)
{
    TReports reports;
    // Elements that hold only elements are spread over lines. <b> holds text and stays on one
    // line, and the two blanks before <c> give way to the new layout.
    EXPECT_EQ(FormatXML(QStringLiteral("<a><b x=\"1\">t</b>  <c><d/></c></a>")),
        QStringLiteral("<a>\n  <b x=\"1\">t</b>\n  <c>\n    <d/>\n  </c>\n</a>\n"));
    // The declaration is kept as written (the text is UTF-16 whatever it declares);
    // mixed content, CDATA, comments and entity references stay.
    const QString input
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                         "<!DOCTYPE a [<!ENTITY e \"v\">]><a>x <b>ä</b> y<![CDATA[<z>]]><!--c-->&e;</a>");
    const QString output = FormatXML(input);
    EXPECT_TRUE(output.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE a")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("<a>x <b>ä</b> y<![CDATA[<z>]]><!--c-->&e;</a>")))
        << output.toStdString();
    EXPECT_TRUE(reports.Errors.isEmpty());

    const QString bad = QStringLiteral("<a>\n<b></a>");
    // Text that cannot be parsed comes back unchanged, with one message. The wrong closing tag is
    // on the second line, and the message counts from 1.
    EXPECT_EQ(FormatXML(bad), bad);
    ASSERT_EQ(reports.Errors.size(), 1);
    EXPECT_TRUE(reports.Errors[0].contains(QStringLiteral("line 2"))) << reports.Errors[0].toStdString();
}

TEST(StringUtilsTest, ValidateXMLMovesTheCaretToTheError)
{
    TReports reports;
    TInkory editor;
    editor.SetText(QStringLiteral("<a>\n  <b>\n</a>"));
    EXPECT_FALSE(ValidateXML(&editor));
    ASSERT_EQ(reports.Errors.size(), 1);
    // Editor lines count from 0, so 2 is the third line, where </a> closes the wrong element.
    EXPECT_EQ(editor.TextPosition().Line, 2);

    editor.SetText(QStringLiteral("<a><b/></a>"));
    EXPECT_TRUE(ValidateXML(&editor));
    // Comparing the whole list also proves that the failed check above reported no success.
    EXPECT_EQ(reports.Informations, QStringList { QStringLiteral("Document is valid.") });
    EXPECT_FALSE(ValidateXML(nullptr));
}
